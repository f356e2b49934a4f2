/*
 * Data-driven test that, for each question that could cost the user data, checks that Enter and
 * Escape both give the answer that keeps it. keysKeepTheData_data builds a table of Row values:
 * the keeping answer, the window expected to own the box, a setup that puts the question, and a
 * check run afterwards. Each Row is added twice, once answered with Enter and once with Escape.
 * keysKeepTheData fills a Scene with the fixture, its scripted dialogs and the key, runs the
 * setup, and checks the last recorded question. It then compares the box's parent with the asker
 * and runs the check. init gives every row a fresh ProgramFixture with English texts and a shown
 * main window, and cleanup drops it.
 */
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/encodings.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/file_commands.h"
#include "editor/ui/folder_view.h"
#include "editor/ui/project_window.h"
#include "editor/ui/rename_window.h"
#include "editor/ui/search_replace_window.h"
#include "editor/ui/split_window.h"
#include "gamefiles/game_launch.h"
#include "gamefiles/ui/game_launcher.h"
#include "gamefiles/ui/game_menus.h"
#include "gamefiles/ui/zen_repairer_window.h"
#include "gamefiles/ui/zen_updater_window.h"
#include "generators/npc/ui/basic_script_creator_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/process_probe.h"
#include "support/program_files.h"
#include "support/program_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/system_locale.h"

#include <QDir>
#include <QProcess>
#include <QThread>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

// Every question of the program whose answers include one that costs the user data (it
// overwrites, deletes, replaces or converts a file, discards unsaved text, closes unsaved work
// or reloads over edits), put by the real windows: Enter and Escape give the answer that
// keeps, the box belongs to the window that asks, and after either key the data is as it was.
class DestructiveQuestionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each table row, so no row sees files, tabs or settings left by another.
    void init();
    void cleanup();
    // Fills the table: one Row per question, each added twice, once per key.
    void keysKeepTheData_data();
    // Runs one table row: the setup, then the shared checks on the last question, then the row's
    // own check.
    void keysKeepTheData();

private:
    // Owned here, so cleanup can drop it and init can make a fresh one for the next row.
    std::unique_ptr<ProgramFixture> program;
};

namespace {

using Key = ScriptedDialogs::Key;

// What one scene of the table works on.
struct Scene {
    // Borrowed from the test's fixture; it must outlive the Scene.
    ProgramFixture* program = nullptr;
    // The fixture's scripted dialogs. Setups put their answers into answers, and the checks read
    // what was asked from questions.
    ScriptedDialogs* dialogs = nullptr;
    // Copied into dialogs->answers by each setup, at the place where the destructive question
    // comes in the order of questions.
    QVariant key;         // the scripted key press that answers the question
    QString file;         // the file of the scene
    QString other;        // another file that must stay as it is
    QByteArray bytes;     // what `file` held before
    QString text;         // what the tab (or window) held before
    // Index into Edits; it stays -1 until a setup opens or finds a tab, so tabText and
    // tabAndFileKept need a setup that sets it.
    int tab = -1;
    // Shared pointer, so the locale change lasts as long as this Scene, which is to the end of
    // keysKeepTheData.
    std::shared_ptr<SystemLocaleForTest> locale;  // the system's code pages the scene stands in
    // Its deleter kills the process and waits, so no process outlives the row, even when a check
    // fails.
    std::shared_ptr<QProcess> game;               // a stand-in for a game that still runs

    // Resolves a path inside the fixture's program folder.
    QString path(const QString& relative) const { return program->path(relative); }
    // Reads the file's raw bytes, so checks compare bytes rather than decoded text.
    QByteArray bytesOf(const QString& p) const { return vx::readWholeFile(p).bytes; }
    // Reads the current text of the tab at index tab in the global Edits list.
    QString tabText() const { return Edits[tab].Edit->text(); }
    // Writes a file and opens it in a tab holding an unsaved edit.
    void openModified(const QString& relative, const QByteArray& content)
    {
        // Sets file, bytes and tab, so tabAndFileKept can later compare against them.
        file = path(relative);
        bytes = content;
        QVERIFY(writeTestFile(file, content));
        // Opens without the ANSI path (false); the tab it opens becomes the active one, which the
        // next line takes.
        Form1->OpenFile(file, false);
        tab = Form1->ActiveTabIndex();
        // Appending marks the tab changed, and the next line checks that, so every later question
        // meets unsaved work.
        Edits[tab].Edit->append(QStringLiteral("// mine\r\n"));
        QVERIFY(Edits[tab].Changed);
        // The text after the edit, which tabAndFileKept expects to find unchanged.
        text = tabText();
    }
    // The tab still holds the unsaved edit, and the file what it held.
    void tabAndFileKept() const
    {
        // Checked first, so that a tab closed by a wrong answer fails here instead of indexing
        // Edits out of range.
        QVERIFY(tab >= 0 && tab < Edits.size());
        QCOMPARE(tabText(), text);
        QVERIFY(Edits[tab].Changed);
        // The file on disk must still hold the bytes written before the question.
        QCOMPARE(bytesOf(file), bytes);
    }
    // The last question named the file it was about, first.
    void questionNamedTheFile() const
    {
        // Only the last question counts; rows that put an earlier question (such as a file dialog)
        // before it are not checked here.
        const QString asked = dialogs->questions.last().text;
        // The question must begin with the full path followed by a blank line, for example
        // ".../mod/a.d\n\n...".
        QVERIFY2(asked.startsWith(file + QStringLiteral("\n\n")), qPrintable(asked));
    }
    // A launch journal that a game start left for the game folder `game`: a file the launch
    // made there, which putting the folder back deletes.
    void journalFor(const QString& game, vx::LaunchJournal journal = {})
    {
        // The scene's file becomes the file the journal names, so a check on its bytes shows
        // whether putting the folder back deleted it.
        file = game + QStringLiteral("/made_by_the_launch.txt");
        bytes = "made by the launch";
        QVERIFY(writeTestFile(file, bytes));
        // Any other fields of the journal the caller passed, such as a running game's pid, are
        // kept; only the folder and the steps are set here.
        journal.gameFolder = game;
        // One Created step with the name relative to the game folder, matching the file written
        // just above.
        journal.steps = {{vx::LaunchStep::Created, {}, QStringLiteral("made_by_the_launch.txt"), {}}};
        // Written where the program looks for a waiting launch journal.
        QVERIFY(writeTestFile(path(QStringLiteral("data/launch_journal.json")), vx::journalToBytes(journal)));
    }
};

// One question of the table. It is copied into two QTest rows, so its lambdas must not hold state
// that one run changes for the other.
struct Row {
    // Compared as button text against the question's answers and its Enter and Escape answers.
    QString safe;                          // the answer Enter and Escape must give
    // A function, not a pointer, because the windows exist only once the fixture is made in init.
    std::function<QWidget*()> asker;       // the window the box belongs to
    std::function<void(Scene&)> ask;       // sets up the scene and puts the question
    // Runs only after the shared checks on the question have passed.
    std::function<void(Scene&)> kept;      // after the answer: nothing was lost
};

// Reads Form1 at call time, so each row gets the main window of its own fixture.
QWidget* mainWindow() { return Form1; }

}  // namespace

// Needed so Row can travel in a QVariant, which QTest::addColumn<Row> and QFETCH(Row, …) need.
Q_DECLARE_METATYPE(Row)

void DestructiveQuestionsTest::init()
{
    // Made before the language file is written, since the path comes from the fixture's program
    // folder.
    program = std::make_unique<ProgramFixture>();
    // English texts, so the answers read as the user reads them.
    QVERIFY(writeTestFile(program->path(QStringLiteral("data/lng_eng.dat")),
                          readTestFile(QStringLiteral(VX_RESOURCES_DIR "/data/lng_eng.dat"))));
    Form1->LanguageChange(0, false);
    // Shown and exposed, so that boxes get a visible parent and window close events behave as for
    // the user.
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void DestructiveQuestionsTest::cleanup() { program.reset(); }

void DestructiveQuestionsTest::keysKeepTheData_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QVariant>("key");
    // Each call adds two rows, named for example "Remove All / Enter" and "Remove All / Escape";
    // the Row is copied into both.
    const auto add = [](const char* name, Row row) {
        QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(" / Enter")))
            << row << ScriptedDialogs::press(Key::Enter);
        QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(" / Escape")))
            << row << ScriptedDialogs::press(Key::Escape);
    };
    // Check for rows whose only demand is that the unsaved tab and its file were kept.
    const auto keptInTab = [](Scene& s) { s.tabAndFileKept(); };

    // --- main window: quitting, closing, reloading ---
    add("quit with an unsaved tab: Close anyway without saving?",
        {"No", mainWindow,
         [](Scene& s) {
             // Opened first, so that closing the main window meets an unsaved tab.
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             s.dialogs->answers = {s.key};
             // A refused close returns false, so the window must still be up afterwards.
             QVERIFY(!Form1->close());
         },
         [](Scene& s) {
             QVERIFY(Form1->isVisible());
             s.tabAndFileKept();
             // The question lists the files that would be lost, with this file after the last
             // newline.
             QVERIFY(s.dialogs->questions.last().text.endsWith(u'\n' + s.file));  // the files it would lose
         }});
    add("quit while Replace In Files changes files: Keep running / Stop after the current file",
        {"Keep running", mainWindow,
         [](Scene& s) {
             const QString folder = s.path(QStringLiteral("mod"));
             // Twenty files f00.d … f19.d from the zero-padded arg(i, 2, 10, '0'); f19.d comes
             // last.
             for (int i = 0; i < 20; ++i)
                 QVERIFY(writeTestFile(folder + QStringLiteral("/f%1.d").arg(i, 2, 10, QLatin1Char('0')), "hero\r\n"));
             s.file = folder + QStringLiteral("/f19.d");
             // Replacing "hero" with "npc" in "hero\r\n" gives "npc\r\n", which the last file
             // holds once the run goes on to its end.
             s.bytes = "npc\r\n";  // where a run that goes on ends
             Form10->ComboBox1->setEditText(folder);
             Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
             Form10->LabeledEdit2->Edit->setText(QStringLiteral("npc"));
             // Slow enough that the run is under way when the program is closed.
             vx::setFileReadFaultForTesting([](const QString&, vx::FileReadStep step, qint64, qint64) {
                 if (step == vx::FileReadStep::Open)
                     QThread::msleep(15);
                 return std::error_code();
             });
             // Starts Replace In Files with the folder and texts set just above.
             Form10->Button11Click();
             QVERIFY(Form10->FilesRunGoing());
             s.dialogs->answers = {s.key};
             // The close asks because the run is still going; the key answers that question.
             QVERIFY(!Form1->close());
         },
         [](Scene& s) {
             // Kept running: the program stays and the run changes every file.
             QVERIFY(Form1->isVisible());
             // Waits up to 20 s for the run to finish; the program kept running, so it works
             // through every file.
             QTRY_VERIFY_WITH_TIMEOUT(!Form10->FilesRunGoing(), 20000);
             // Clears the read hook so later rows read files without the delay.
             vx::setFileReadFaultForTesting({});
             QCOMPARE(s.bytesOf(s.file), s.bytes);
             // Exactly one question: the close asked once, and the run asked nothing more.
             QCOMPARE(s.dialogs->questions.size(), 1);
         }});
    // Shared check for rows whose question names the file: the name comes first, and the tab and
    // file are unchanged.
    const auto namedAndKept = [](Scene& s) {
        s.questionNamedTheFile();
        s.tabAndFileKept();
    };
    add("Close (Ctrl+W) of an unsaved tab: <file> Close it without saving?",
        {"No", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             s.dialogs->answers = {s.key};
             // Closes the active tab, which holds an unsaved edit.
             Form1->MenuItem24Click();
         },
         namedAndKept});
    add("Reload of an unsaved tab: <file> Reload it from disk and discard your changes?",
        {"No", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             s.dialogs->answers = {s.key};
             Form1->ReloadFile();
         },
         namedAndKept});
    add("Open ANSI onto an unsaved tab: <file> Reload it from disk and discard your changes?",
        {"No", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             s.dialogs->answers = {s.key};
             // Opening again with the ANSI flag a file that is already open in a changed tab asks
             // to reload over the edit.
             Form1->OpenFile(s.file, true);
         },
         namedAndKept});
    add("project window closes its files: an unsaved tab asks in the project window",
        {"No", [] { return static_cast<QWidget*>(Form9); },
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             // A new project with the file in it, so closing the project's files reaches the
             // unsaved tab.
             Form9->MyProject.newProject(s.path(QStringLiteral("saves/projects/")), QStringLiteral("P"));
             QVERIFY(Form9->MyProject.add(s.file));
             // Two answers in order: yes to closing the project's files, then the key for the
             // tab's own question.
             s.dialogs->answers = {true, s.key};  // close the project's files? then the tab
             Form9->Button23Click();
         },
         keptInTab});

    // --- main window: opening a file that is not text, or a very large one ---
    add("Open of a file that is not text: Open as text / Cancel",
        {"Cancel", mainWindow,
         [](Scene& s) {
             s.file = s.path(QStringLiteral("mod/Sounds.vdf"));
             // The literal holds zero bytes, so the length 20 is passed; without it QByteArray
             // would stop at the first zero byte.
             QVERIFY(writeTestFile(s.file, QByteArray("PSVDSC_V2.00\n\r\n\r\0\0\0\x1a\x1a", 20)));
             s.dialogs->answers = {s.key};
             Form1->OpenFile(s.file, false);
         },
         [](Scene& s) {
             // -1 means no tab was opened for the file.
             QCOMPARE(IndexOfTabPath(s.file), -1);
             QVERIFY(s.dialogs->questions.last().text.contains(s.file));
         }});
    add("Open ANSI of a very large file: Open as text / Cancel",
        {"Cancel", mainWindow,
         [](Scene& s) {
             s.file = s.path(QStringLiteral("mod/Huge.d"));
             QByteArray head;
             // About 9000 bytes of text at the head, so the file does not count as binary and the
             // size alone leads to the question.
             for (int i = 0; i < 1000; ++i)
                 head += "// huge\r\n";  // text where the binary test looks
             QVERIFY(writeTestFile(s.file, head));
             QFile f(s.file);
             // 65 << 20 = 68,157,440 bytes (65 MiB). Resizing extends the file without writing the
             // rest.
             QVERIFY(f.resize(qint64(65) << 20));  // sparse: nothing is written beyond the head
             s.dialogs->answers = {s.key};
             Form1->OpenFile(s.file, true);
         },
         [](Scene& s) { QCOMPARE(IndexOfTabPath(s.file), -1); }});

    // --- main window: saving ---
    add("Save over a file changed on disk: Overwrite / Reload / Cancel",
        {"Cancel", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             // New bytes written behind the tab's back make the file on disk differ from what the
             // tab read.
             s.bytes = "// written by another program\r\n";
             QFile f(s.file);
             QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(s.bytes);
             f.close();
             s.dialogs->answers = {s.key};
             // SaveMyFile returns false when the save does not happen.
             QVERIFY(!Form1->SaveMyFile(s.tab, false));
         },
         keptInTab});
    add("Save of a new tab over a file of its name: replace it?",
        {"No", mainWindow,
         [](Scene& s) {
             s.file = s.path(QStringLiteral("mod/New.d"));
             s.bytes = "// already here\r\n";
             QVERIFY(writeTestFile(s.file, s.bytes));
             // A new tab whose name matches a file already on disk, so saving it would replace
             // that file.
             Form1->NewFileAuto(s.path(QStringLiteral("mod/")), QStringLiteral("New.d"));
             s.tab = Form1->ActiveTabIndex();
             Edits[s.tab].Edit->append(QStringLiteral("// generated\r\n"));
             s.text = s.tabText();
             s.dialogs->answers = {s.key};
             QVERIFY(!Form1->SaveMyFile(s.tab, false));
         },
         keptInTab});
    add("Save of letters the code page cannot hold: UTF-8 + BOM / Cancel",
        {"Cancel", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             // Letters that the tab's code page cannot hold, per the row's name, so saving asks
             // before it stores them as UTF-8 with a BOM.
             Edits[s.tab].Edit->append(QStringLiteral("// \u0436\u0434\r\n"));
             s.text = s.tabText();
             s.dialogs->answers = {s.key};
             QVERIFY(!Form1->SaveMyFile(s.tab, false));
         },
         keptInTab});
    add("Save of a German script read in windows-1251: <file> read in windows-1251 ... UTF-8 + BOM / Cancel",
        {"Cancel", mainWindow,
         [](Scene& s) {
             // Sets the system code pages so the file's bytes are read in windows-1251, which the
             // question must mention.
             s.locale = std::make_shared<SystemLocaleForTest>("ru_RU.UTF-8");
             s.openModified(QStringLiteral("mod/german.d"), "// Gr\xFC\xDF dich\r\n");
             Edits[s.tab].Edit->append(QStringLiteral("// \u00e4\r\n"));
             s.text = s.tabText();
             s.dialogs->answers = {s.key};
             QVERIFY(!Form1->SaveMyFile(s.tab, false));
         },
         [](Scene& s) {
             s.tabAndFileKept();
             s.questionNamedTheFile();
             const QString asked = s.dialogs->questions.last().text;
             QVERIFY2(asked.contains(QStringLiteral("read in the code page windows-1251")), qPrintable(asked));
             QVERIFY2(asked.contains(QStringLiteral("stores the text as it is shown now")), qPrintable(asked));
         }});
    add("Save As onto another file: replace it?",
        {"No", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             s.other = s.path(QStringLiteral("mod/b.d"));
             QVERIFY(writeTestFile(s.other, "// b\r\n"));
             // The first answer goes to the Save As file dialog (the other file's path), the
             // second to the replace question.
             s.dialogs->answers = {s.other, s.key};
             Form1->Files()->Button4Click();
         },
         [](Scene& s) {
             s.tabAndFileKept();
             QCOMPARE(s.bytesOf(s.other), QByteArray("// b\r\n"));
             // The tab keeps its name, so it was not moved onto b.d.
             QCOMPARE(Edits[s.tab].FileName, QStringLiteral("a.d"));
         }});
    add("Rename onto another file: replace it? (asked in the Rename window)",
        {"No", [] { return static_cast<QWidget*>(Form7); },
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             s.other = s.path(QStringLiteral("mod/b.d"));
             QVERIFY(writeTestFile(s.other, "// b\r\n"));
             // Shown non-modal, so the box belongs to the Rename window, which the row's asker
             // expects.
             Form7->ShowNonModal();
             Form7->LabeledEdit1->Edit->setText(QStringLiteral("b.d"));
             s.dialogs->answers = {s.key};
             Form7->Button10Click();
         },
         [](Scene& s) {
             s.tabAndFileKept();
             QCOMPARE(s.bytesOf(s.other), QByteArray("// b\r\n"));
             // Declining leaves the window open, so the user can pick another name.
             QVERIFY(Form7->isVisible());  // a No leaves the window open
         }});

    // --- main window: what the program writes, encodings ---
    add("a program write to an unsaved tab: Keep my text / Take the file's text",
        {"Keep my text", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             s.bytes = "// replaced in files\r\n";
             s.dialogs->answers = {s.key};
             // Writes the file as another part of the program would; an empty string means the
             // write succeeded.
             QCOMPARE(vx::writeFileAtomically(s.file, s.bytes), QString());
             // The program notices the write later, so the test waits until the question has been
             // asked.
             QTRY_COMPARE(s.dialogs->questions.size(), 1);
         },
         keptInTab});
    add("encoding conversion of an unsaved tab: convert it anyway?",
        {"No", mainWindow,
         [](Scene& s) {
             Settings.EncodingSaveFileIfChanged = false;
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             s.dialogs->answers = {s.key};
             Form1->Files()->ApplyEncodingE(s.tab, vx::EncCp1250, vx::EncDirToUtf8);
         },
         keptInTab});

    add("encoding conversion that loses letters: convert anyway?",
        {"No", mainWindow,
         [](Scene& s) {
             s.file = s.path(QStringLiteral("mod/lossy.d"));
             // The file's text is stored as UTF-8, and the conversion below goes from UTF-8 to
             // cp1252.
             s.bytes = QStringLiteral("\u017dlu\u0165\r\n").toUtf8();
             QVERIFY(writeTestFile(s.file, s.bytes));
             Form1->OpenFile(s.file, false);
             s.tab = Form1->ActiveTabIndex();
             s.text = s.tabText();
             s.dialogs->answers = {s.key};
             Form1->Files()->ApplyEncodingE(s.tab, vx::EncCp1252, vx::EncDirFromUtf8);
         },
         [](Scene& s) {
             QCOMPARE(s.tabText(), s.text);
             // The file was opened without edits, so a declined conversion must leave the tab
             // unchanged.
             QVERIFY(!Edits[s.tab].Changed);
             QCOMPARE(s.bytesOf(s.file), s.bytes);
         }});

    // --- split window and folder view ---
    add("split window: unsaved text, discard it?",
        {"No", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             TSplitWindow* split = Form1->SplitWindow();
             // The first click copies the tab into the split editor; the edit after it makes the
             // split text modified.
             split->MenuItem426Click();
             split->SynEdit3->append(QStringLiteral("// split\r\n"));
             QVERIFY(split->Modified());
             s.text = split->SynEdit3->text();
             s.dialogs->answers = {s.key};
             // A second copy would replace the modified split text, so this click asks.
             split->MenuItem426Click();  // copy the tab over it
         },
         [](Scene& s) { QCOMPARE(Form1->SplitWindow()->SynEdit3->text(), s.text); }});
    add("split window: Save As onto another file",
        {"No", mainWindow,
         [](Scene& s) {
             s.openModified(QStringLiteral("mod/a.d"), "// a\r\n");
             Form1->SplitWindow()->MenuItem426Click();
             s.other = s.path(QStringLiteral("mod/b.d"));
             QVERIFY(writeTestFile(s.other, "// b\r\n"));
             // The first answer goes to the file dialog and the second to the replace question, as
             // in the main window's Save As row.
             s.dialogs->answers = {s.other, s.key};
             Form1->SplitWindow()->BitBtn38Click();
         },
         [](Scene& s) { QCOMPARE(s.bytesOf(s.other), QByteArray("// b\r\n")); }});
    add("folder view: delete a file",
        {"No", mainWindow,
         [](Scene& s) {
             s.file = s.path(QStringLiteral("Game/_work/Data/Scripts/Content/Story/Startup.d"));
             s.bytes = "// start\r\n";
             QVERIFY(writeTestFile(s.file, s.bytes));
             // The folder view is filled from this game path, so the file created below appears in
             // its tree.
             Settings.PathGothic = s.path(QStringLiteral("Game"));
             Form1->FillFolderView(Settings.PathGothic);
             TFolderView* view = Form1->FolderView();
             // Selects the Startup.d node, so the delete button acts on it.
             view->TreeView2->setCurrentItem(view->ItemOfNode(view->Model().findFirst(QStringLiteral("Startup.d"))));
             s.dialogs->answers = {s.key};
             view->BitBtn9Click();
         },
         [](Scene& s) { QCOMPARE(s.bytesOf(s.file), s.bytes); }});

    // --- project window ---
    const auto withProject = [](Scene& s) {
        s.file = s.path(QStringLiteral("mod/a.d"));
        QVERIFY(writeTestFile(s.file, "// a\r\n"));
        Form9->MyProject.newProject(s.path(QStringLiteral("saves/projects/")), QStringLiteral("P"));
        QVERIFY(Form9->MyProject.add(s.file));
        s.text = Form9->MyProject.text();
    };
    // The project must still be open, with the same list and still marked changed, so nothing was
    // saved, cleared or dropped.
    const auto projectKept = [](Scene& s) {
        QVERIFY(Form9->MyProject.isOpen());
        QCOMPARE(Form9->MyProject.text(), s.text);
        QVERIFY(Form9->MyProject.changed());
    };
    const auto projectWindow = [] { return static_cast<QWidget*>(Form9); };
    add("project window: New Project clears the list",
        {"No", projectWindow,
         [withProject](Scene& s) {
             withProject(s);
             s.dialogs->answers = {s.key};
             Form9->Button20Click();
         },
         projectKept});
    add("project window: Open Project drops the unsaved list",
        {"No", projectWindow,
         [withProject](Scene& s) {
             withProject(s);
             s.dialogs->answers = {s.key};
             // Returns false when the open does not happen, which keeps the unsaved list.
             QVERIFY(!Form9->Button17Click());
         },
         projectKept});
    add("project window: Remove All",
        {"No", projectWindow,
         [withProject](Scene& s) {
             withProject(s);
             s.dialogs->answers = {s.key};
             Form9->Button16Click();
         },
         projectKept});
    add("project window: Close Project with an unsaved list: Save / Discard / Cancel",
        {"Cancel", projectWindow,
         [withProject](Scene& s) {
             withProject(s);
             s.dialogs->answers = {s.key};
             Form9->Button21Click();
         },
         projectKept});
    add("project window: first save over a project of its name",
        {"No", projectWindow,
         [withProject](Scene& s) {
             withProject(s);
             // Puts another file at the project's own path, so the first save would replace it.
             s.other = Form9->MyProject.project();
             QVERIFY(writeTestFile(s.other, "// another project\r\n"));
             s.dialogs->answers = {s.key};
             // False means the project was not saved over that file.
             QVERIFY(!Form9->Button18Click());
         },
         [projectKept](Scene& s) {
             projectKept(s);
             QCOMPARE(s.bytesOf(s.other), QByteArray("// another project\r\n"));
         }});

    // --- generators and game tools ---
    const auto createNpcs = [] { return static_cast<QWidget*>(Form15); };
    add("Create NPCs: a generated file name is taken: Replace / Keep both / Skip",
        {"Skip", createNpcs,
         [](Scene& s) {
             Form15->Memo1->setPlainText(QStringLiteral("Atmus"));
             // The first click generates the NPC's files and opens the script in a tab; the second
             // click meets them already there.
             Form15->Label9Click();
             s.file = s.path(QStringLiteral("saves/npcs/NPC_901_Atmus.d"));
             s.tab = IndexOfTabPath(s.file);
             QVERIFY(s.tab >= 0);
             Edits[s.tab].Edit->append(QStringLiteral("// my edits\r\n"));
             s.text = s.tabText();
             // Questions are cleared, so the checks count only what the second click asks.
             s.dialogs->questions.clear();
             // Two answers are queued in case the program asks once per file; the check then
             // requires that it asked only once.
             s.dialogs->answers = {s.key, s.key};
             Form15->Label9Click();
         },
         [](Scene& s) {
             s.tab = IndexOfTabPath(s.file);
             QCOMPARE(s.tabText(), s.text);
             // One question names every taken file of the NPC: its script and its dialogue.
             QCOMPARE(s.dialogs->questions.size(), 1);
             // The file names checked are those the row's name and its setup give.
             QVERIFY(s.dialogs->questions.first().text.contains(QStringLiteral("NPC_901_Atmus.d")));
             QCOMPARE(s.dialogs->questions.first().enterAnswer(), QStringLiteral("Skip"));
         }});
    add("Create NPCs: Save Fields writes over the saved lists",
        {"No", createNpcs,
         [](Scene& s) {
             s.file = s.path(QStringLiteral("data/gen_npc.dat"));
             s.bytes = "Atmus\r\n";
             QVERIFY(writeTestFile(s.file, s.bytes));
             Form15->Memo1->setPlainText(QStringLiteral("Bodo"));
             s.dialogs->answers = {s.key};
             Form15->Label17Click();
         },
         [](Scene& s) { QCOMPARE(s.bytesOf(s.file), s.bytes); }});
    add("Create NPCs: Load Fields replaces the fields",
        {"No", createNpcs,
         [](Scene& s) {
             Form15->Memo1->setPlainText(QStringLiteral("Bodo"));
             s.dialogs->answers = {s.key};
             Form15->Label20Click();
         },
         [](Scene&) { QCOMPARE(Form15->Memo1->toPlainText(), QStringLiteral("Bodo")); }});
    add("Basic Script Creator: unpacking into a folder that holds files",
        {"No", [] { return static_cast<QWidget*>(Form24); },
         [](Scene& s) {
             s.file = s.path(QStringLiteral("target/Startup.d"));
             s.bytes = "// mine\r\n";
             QVERIFY(writeTestFile(s.file, s.bytes));
             // Answers in order: the target folder, true for the next question, then the key for
             // the question about the folder holding files.
             s.dialogs->answers = {s.path(QStringLiteral("target")), true, s.key};
             Form24->BitBtn2Click();
         },
         [](Scene& s) {
             // The target folder still holds only the user's file, so nothing was unpacked into
             // it.
             QCOMPARE(QDir(s.path(QStringLiteral("target"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("Startup.d")});
             QCOMPARE(s.bytesOf(s.file), s.bytes);
         }});
    add("ZEN Repairer: a compiled world over repairs not saved: Load it anyway?",
        {"No", [] { return static_cast<QWidget*>(Form27); },
         [](Scene& s) {
             const QByteArray header("ZenGin Archive\nver 1\nzCArchiverGeneric\nASCII\nsaveGame 0\nEND\nobjects 1\nEND\n\n");
             s.file = s.path(QStringLiteral("worlds/A.ZEN"));
             s.other = s.path(QStringLiteral("worlds/C.ZEN"));
             // Both worlds start with the same header; A is loaded and then edited in the text
             // view.
             QVERIFY(writeTestFile(s.file, header + "[% oCItem:zCVob 1 2]\n"));
             QVERIFY(writeTestFile(s.other, header + "[MeshAndBsp % 0 0]\n\x01\x02\n"));
             QVERIFY(Form27->LoadZen(s.file));
             Form27->SynEdit1->append(QStringLiteral("vobName=string:MINE\n"));
             s.text = Form27->SynEdit1->text();
             s.dialogs->answers = {s.key};
             // Loading C over the unsaved edit asks; declining makes LoadZen return false.
             QVERIFY(!Form27->LoadZen(s.other));
         },
         [](Scene& s) {
             QCOMPARE(Form27->SynEdit1->text(), s.text);
             // The window still works on A.
             QCOMPARE(Form27->FileName, s.file);
         }});
    add("game launcher: another folder's launch journal: Restore Game Folder / Keep for Later",
        {"Keep for Later", mainWindow,
         [](Scene& s) {
             Settings.PathGothic2 = s.path(QStringLiteral("Gothic II"));
             // A journal for a folder other than PathGothic2, so restoring asks about another
             // folder's journal.
             s.journalFor(s.path(QStringLiteral("Gothic II other")));
             s.dialogs->answers = {s.key};
             Form1->GameMenus->Launcher->RestoreNow();
         },
         [](Scene& s) {
             QCOMPARE(s.bytesOf(s.file), s.bytes);
             // Keeping it for later leaves the journal waiting.
             QCOMPARE(Form1->GameMenus->Launcher->WaitingJournals().size(), 1);
         }});
    add("game launcher: the game still runs: put the game folder back anyway?",
        {"No", mainWindow,
         [](Scene& s) {
#ifdef Q_OS_WIN
             QSKIP("a shell command stands in for the game");
#endif
             s.game = std::shared_ptr<QProcess>(new QProcess, [](QProcess* p) {
                 p->kill();
                 p->waitForFinished(5000);
                 delete p;
             });
             // A sleep of 60 seconds gives a live pid that a journal can record as the game.
             s.game->start(QStringLiteral("sleep"), {QStringLiteral("60")});
             QVERIFY(s.game->waitForStarted(5000));
             Settings.PathGothic2 = s.path(QStringLiteral("Gothic II"));
             vx::LaunchJournal running;
             running.gameStarted = true;
             running.pid = s.game->processId();
             // Retries until a start mark for the pid can be read, since the process may not be
             // visible at once; the assignment repeats on each try.
             QTRY_VERIFY(!(running.processMark = vx::processStartMark(running.pid)).isEmpty());
             s.journalFor(Settings.PathGothic2, running);
             s.dialogs->answers = {s.key};
             Form1->GameMenus->Launcher->RestoreNow();
         },
         [](Scene& s) {
             QCOMPARE(s.bytesOf(s.file), s.bytes);
             // Declining leaves the journal pending, to be put back later.
             QVERIFY(Form1->GameMenus->Launcher->JournalPending());
             QVERIFY(!Form1->GameMenus->Launcher->GameRunning());
         }});
    add("ZEN Files Updater: Update rewrites the worlds",
        {"No", [] { return static_cast<QWidget*>(Form25); },
         [](Scene& s) {
             s.dialogs->answers = {s.key};
             Form25->BitBtn3Click();
         },
         [](Scene& s) { QCOMPARE(s.dialogs->asked.size(), 1); }});  // nothing went on after the No
}

void DestructiveQuestionsTest::keysKeepTheData()
{
    // The table gives the Row and the key press; the key goes into the Scene for the setup to
    // queue.
    QFETCH(Row, row);
    QFETCH(QVariant, key);
    Scene scene;
    scene.program = program.get();
    scene.dialogs = program->dialogs;
    scene.key = key;
    row.ask(scene);
    // A QVERIFY inside the setup lambda returns only from the lambda, so a failure is checked here
    // before the shared checks.
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!scene.dialogs->questions.isEmpty(), "nothing was asked");
    const ScriptedDialogs::Asked& q = scene.dialogs->questions.last();
    // The keeping answer must be one of the box's answers; on failure the message lists them
    // joined with '/'.
    QVERIFY2(q.answers.contains(row.safe), qPrintable(q.answers.join(u'/')));
    // Enter and Escape must both map to the keeping answer, whichever key the row actually
    // pressed.
    QCOMPARE(q.enterAnswer(), row.safe);
    QCOMPARE(q.escapeAnswer(), row.safe);
    // Called after the setup, so the asker's window exists and the box must have it as parent.
    QCOMPARE(q.parent, row.asker());
    // The row's own check that nothing was lost runs last, after the answer has taken effect.
    row.kept(scene);
}

QTEST_MAIN(DestructiveQuestionsTest)
#include "tst_destructive_questions.moc"
