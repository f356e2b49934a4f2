#include "app/app_paths.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/encodings.h"
#include "editor/file_text.h"
#include "editor/tab_lists.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/file_commands.h"
#include "app/ui/controls.h"
#include "editor/ui/folder_view.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/split_window.h"
#include "editor/open_question.h"
#include "editor/ui/tab_loading_window.h"
#include "gamefiles/ui/ini_creator_window.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/ou_updater_window.h"
#include "texttools/ui/text_tool_parts.h"
#include "app/language_table.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/text_codec.h"
#include "support/file_commands_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/vdfs_writer.h"
#include "support/system_locale.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// One load or save at a time: files handed over, dropped or written by a tool while another
// step goes on wait for it, and the text held for a save refuses changes.
class FileStepsTest : public QObject, private FileCommandsFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void filesHandedOverDuringALargeLoadOpenAfterIt();
    void aLargeSaveWritesTheTextItBeganWith();
    void aLoadUnderASaveLeavesTheSaveItsCancel();
    void heldTextOutlivesItsDocument();
    void handOversOpenInTheOrderTheyCame_data();
    void handOversOpenInTheOrderTheyCame();
    void cancelOfALoadWithinASaveStopsTheLoadAlone();
    void heldTabRefusesEveryChange_data();
    void heldTabRefusesEveryChange();
    void toolWritesWaitForTheStepGoingOn_data();
    void toolWritesWaitForTheStepGoingOn();
};

void FileStepsTest::filesHandedOverDuringALargeLoadOpenAfterIt()
{
    const QString large = dir->filePath(QStringLiteral("Large.d"));
    writeFile(large, QByteArray("func void B_Short () {};\r\n").repeated(800000));
    QStringList small;
    for (const char* name : {"a.d", "b.d", "c.d"}) {
        small.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(small.last(), "instance x (C_NPC) {};\r\n");
    }
    // While the large file loads, a second start hands two files over and a third is dropped:
    // they wait, and open after it, in the order they came.
    bool handed = false;
    whenNoticeShows([&] {
        handed = true;
        form->UniqueInstance1OtherInstance({small.at(1), small.at(0)});
        form->FormDropFiles({small.at(2)});
        QCOMPARE(Edits.size(), 0);
    });
    QVERIFY(form->Files()->OpenFile(large, false));
    QVERIFY(handed);
    QTRY_COMPARE(Edits.size(), 4);
    QStringList order;
    for (int i = 0; i < Edits.size(); ++i)
        order.append(Edits[i].FilePath + Edits[i].FileName);
    QCOMPARE(order, (QStringList{large, small.at(1), small.at(0), small.at(2)}));
    QVERIFY(dialogs->asked.isEmpty());
}

// A large modified tab is saved. While it is written, a second start hands over the tab's own
// file and another one, and something tries to change the tab's text: the file holds the text
// the tab held as the save began, the tab is that text, saved, and the handed files open after
// the save (the tab's own is the file it holds: nothing to take).
void FileStepsTest::aLargeSaveWritesTheTextItBeganWith()
{
    const QString path = dir->filePath(QStringLiteral("Large.d"));
    const QByteArray all = QByteArray("func void B_Gr\xFC\xDF" "e () { AI_Output (self, other, \"DIA_1\"); };\r\n").repeated(300000);
    writeFile(path, all);
    const QString other = dir->filePath(QStringLiteral("Other.d"));
    writeFile(other, "instance x (C_NPC) {};\r\n");
    QVERIFY(form->Files()->OpenFile(path, false));
    Edits[0].Edit->insertAt(QStringLiteral("// \u00C4nderung\r\n"), 0, 0);
    const QString began = textOf(0);

    bool meanwhile = false;
    whenNoticeShows([&] {
        meanwhile = true;
        QVERIFY(form->Files()->StepRunning());
        form->UniqueInstance1OtherInstance({path, other});
        Edits[0].Edit->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "// typed meanwhile\r\n");
        Edits[0].Edit->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 10UL, 2000L);
        QCOMPARE(Edits.size(), 1);
    });
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(meanwhile);
    QVERIFY(!form->Files()->StepRunning());
    QCOMPARE(bytesOf(path), QByteArray("// \xC4nderung\r\n") + all);
    QVERIFY(textOf(0) == began);
    QVERIFY(!Edits[0].Changed);
    QTRY_COMPARE(Edits.size(), 2);
    QCOMPARE(IndexOfTabPath(other), 1);
    QVERIFY(textOf(0) == began);
    QVERIFY(!Edits[0].Changed);
    QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
    // The tab takes edits again once the save is over.
    Edits[0].Edit->insertAt(QStringLiteral("x"), 0, 0);
    QVERIFY(Edits[0].Changed);
}

// A file loaded while a save shows its progress: once the load is over, the notice shows the
// save again, and its Cancel still stops it.
void FileStepsTest::aLoadUnderASaveLeavesTheSaveItsCancel()
{
    Form17->SetTexts([](int n) { return QStringLiteral("L%1").arg(n); });
    Form17->LoadBegin(QStringLiteral("/mod/Saved.d"), 1000, TForm17::FileAction::Save);
    Form17->LoadRead(250);
    Form17->LoadBegin(QStringLiteral("/mod/Loaded.d"), 1000, TForm17::FileAction::Open);
    Form17->Button1->click();
    QVERIFY(Form17->LoadCancelled());  // the load is stopped
    Form17->LoadEnd();
    QVERIFY(Form17->isVisible());
    QVERIFY(Form17->Button1->isVisible());
    QVERIFY(!Form17->LoadCancelled());  // not the save
    // It names the save again, as far as it had come.
    QVERIFY2(Form17->Label2->text().endsWith(QStringLiteral("/mod/Saved.d \u2014 25%")),
             qPrintable(Form17->Label2->text()));
    QCOMPARE(Form17->ProgressBar1->value(), 25);
    Form17->LoadRead(500);
    QVERIFY2(Form17->Label2->text().contains(QStringLiteral("/mod/Saved.d")), qPrintable(Form17->Label2->text()));
    QCOMPARE(Form17->ProgressBar1->value(), 50);
    Form17->Button1->click();
    QVERIFY(Form17->LoadCancelled());
    Form17->LoadEnd();
    QVERIFY(!Form17->isVisible());
    QVERIFY(!Form17->Button1->isVisible());
}

// The text held for a save stays as it was, where it was, when the editor takes another
// document meanwhile, and the editor takes edits again once the hold goes.
void FileStepsTest::heldTextOutlivesItsDocument()
{
    TCodeEditor editor;
    // A large file's text, in a document of its own that only the editor holds.
    const QByteArray held = QByteArray("func void B_Held () {};\r\n").repeated(200000);
    editor.LoadBegin(held.size());
    QVERIFY(editor.LoadAppend(-1, held));
    QVERIFY(editor.LoadEnd(TCodeEditor::EolWindows));
    QVERIFY(!editor.isReadOnly());
    {
        const std::unique_ptr<TCodeEditor::TextHold> hold = editor.HoldText();
        QVERIFY(hold->Utf8() == held);
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "refused");
        editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 100L);
        QVERIFY(hold->Utf8() == held);
        // Another document takes the held one's place in the editor.
        editor.LoadBegin(16);
        QVERIFY(editor.LoadAppend(-1, "another text"));
        QVERIFY(editor.LoadEnd(TCodeEditor::EolWindows));
        QCOMPARE(editor.text(), QStringLiteral("another text"));
        QVERIFY(hold->Utf8() == held);
    }
    editor.insertAt(QStringLiteral("// "), 0, 0);
    QCOMPARE(editor.text(), QStringLiteral("// another text"));
    {
        // Read-only while held, as it was before afterwards.
        const std::unique_ptr<TCodeEditor::TextHold> hold = editor.HoldText();
        QVERIFY(editor.isReadOnly());
    }
    QVERIFY(!editor.isReadOnly());
}

void FileStepsTest::handOversOpenInTheOrderTheyCame_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("handed over as a large load ends, while another waits") << QStringLiteral("load ends");
    QTest::newRow("dropped while the question before opening a file is open") << QStringLiteral("question");
    QTest::newRow("handed over while the first of the files chosen in Open loads") << QStringLiteral("chosen");
    QTest::newRow("handed over while the tabs of the last session reopen") << QStringLiteral("last tabs");
}

void FileStepsTest::handOversOpenInTheOrderTheyCame()
{
    QFETCH(QString, moment);
    QStringList small;
    for (const char* name : {"a.d", "b.d"}) {
        small.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(small.last(), "instance x (C_NPC) {};\r\n");
    }
    QString first;
    if (moment == QLatin1String("load ends")) {
        first = dir->filePath(QStringLiteral("Large.d"));
        writeFile(first, QByteArray("func void B_Short () {};\r\n").repeated(800000));
        // Handed over while the large file loads: it waits.
        whenNoticeShows([&] { form->UniqueInstance1OtherInstance({small.at(0)}); });
        QVERIFY(form->Files()->OpenFile(first, false));
        // The load is over and the first file has not opened yet when the next one comes.
        QCOMPARE(Edits.size(), 1);
        form->UniqueInstance1OtherInstance({small.at(1)});
    } else if (moment == QLatin1String("question")) {
        first = dir->filePath(QStringLiteral("Volume.vdf"));
        writeFile(first, volumeBytes());
        dialogs->answers = {0};  // Open as text
        dialogs->whileAsking = [&] { form->FormDropFiles({small.at(0), small.at(1)}); };
        QVERIFY(form->Files()->OpenFile(first, false));
        QCOMPARE(dialogs->questions.size(), 1);
    } else {
        first = dir->filePath(QStringLiteral("Large.d"));
        writeFile(first, QByteArray("func void B_Short () {};\r\n").repeated(800000));
        whenNoticeShows([&] { form->UniqueInstance1OtherInstance({small.at(1)}); });
        if (moment == QLatin1String("chosen")) {
            dialogs->answers = {QStringList{first, small.at(0)}};
            form->Files()->Button1Click();
        } else {
            Settings.OpenLastTabsOnStart = true;
            writeFile(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs, vx::encodeTabList({first, small.at(0)}, 0));
            form->Files()->TabsLoad();
        }
        QCOMPARE(Edits.size(), 2);
    }
    QTRY_COMPARE(Edits.size(), 3);
    QStringList order;
    for (int i = 0; i < Edits.size(); ++i)
        order.append(Edits[i].FilePath + Edits[i].FileName);
    QCOMPARE(order, (QStringList{first, small.at(0), small.at(1)}));
}

// A large modified tab is saved; while its notice shows, a large file is read into another
// editor (as the split window's Open reads one) and the user cancels that read: it stops, and
// the save, whose writing is held until then, goes on and writes the whole text.
void FileStepsTest::cancelOfALoadWithinASaveStopsTheLoadAlone()
{
    const QString path = dir->filePath(QStringLiteral("Large.d"));
    const QByteArray all = QByteArray("func void B_Gr\xFC\xDF" "e () { AI_Output (self, other, \"DIA_1\"); };\r\n").repeated(300000);
    writeFile(path, all);
    const QString other = dir->filePath(QStringLiteral("Other.d"));
    writeFile(other, QByteArray("func void B_Short () {};\r\n").repeated(800000));
    QVERIFY(form->Files()->OpenFile(path, false));
    Edits[0].Edit->insertAt(QStringLiteral("// \u00C4nderung\r\n"), 0, 0);

    QSemaphore letGo;
    std::atomic<bool> held = false;
    vx::setAtomicWriteFaultForTesting([&](vx::AtomicWriteStep step, qint64 written) {
        if (step == vx::AtomicWriteStep::Write && written > 0 && !held.exchange(true))
            letGo.acquire();
        return std::error_code();
    });
    bool released = false;
    const auto release = [&] {
        if (!std::exchange(released, true))
            letGo.release();
    };
    const auto restore = qScopeGuard([&] {
        release();
        vx::setAtomicWriteFaultForTesting({});
    });
    bool cancelled = false;
    std::function<void()> cancelTheLoad = [&] {
        QTimer::singleShot(1, [&] {
            if (!Form17->Label2->text().contains(QStringLiteral("Other.d"))) {
                cancelTheLoad();
                return;
            }
            Form17->Button1->click();
            cancelled = true;
            release();
        });
    };
    bool loadStopped = false;
    bool saveShownAgain = false;
    whenNoticeShows([&] {
        cancelTheLoad();
        TCodeEditor editor;
        vx::TabFileLoad load(other, "windows-1252");
        QVERIFY(load.open().isEmpty());
        QString error;
        loadStopped = !form->Files()->LoadIntoEditor(editor, load, other, error) && error.isEmpty();
        saveShownAgain = Form17->isVisible() && Form17->Label2->text().contains(QStringLiteral("Large.d"));
        release();
    });
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(cancelled);
    QVERIFY(loadStopped);
    QVERIFY(saveShownAgain);
    QCOMPARE(bytesOf(path), QByteArray("// \xC4nderung\r\n") + all);
    QVERIFY(!Edits[0].Changed);
    QVERIFY(!Form17->isVisible());
}

void FileStepsTest::heldTabRefusesEveryChange_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change : {"insert", "insertAt", "append", "setText", "clear", "setTextSilently", "replaceSelectedText",
                               "removeSelectedText", "ReplaceAllText", "typed letter", "paste"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// The text held for a save refuses every change, also those through which the editor
// component lifts its read-only state for itself; once the hold goes, each change is made.
void FileStepsTest::heldTabRefusesEveryChange()
{
    QFETCH(QString, change);
    TCodeEditor editor;
    editor.setText(QStringLiteral("func void B_Held () {};\r\n"));
    const QString before = editor.text();
    const auto make = [&] {
        editor.setSelection(0, 0, 0, 4);
        if (change == QLatin1String("insert"))
            editor.insert(QStringLiteral("x"));
        else if (change == QLatin1String("insertAt"))
            editor.insertAt(QStringLiteral("x"), 0, 2);
        else if (change == QLatin1String("append"))
            editor.append(QStringLiteral("x"));
        else if (change == QLatin1String("setText"))
            editor.setText(QStringLiteral("x"));
        else if (change == QLatin1String("clear"))
            editor.clear();
        else if (change == QLatin1String("setTextSilently"))
            editor.setTextSilently(QStringLiteral("x"));
        else if (change == QLatin1String("replaceSelectedText"))
            editor.replaceSelectedText(QStringLiteral("x"));
        else if (change == QLatin1String("removeSelectedText"))
            editor.removeSelectedText();
        else if (change == QLatin1String("ReplaceAllText"))
            editor.ReplaceAllText(QStringLiteral("x"));
        else if (change == QLatin1String("typed letter"))
            QTest::keyClick(&editor, Qt::Key_X);
        else if (change == QLatin1String("paste")) {
            QApplication::clipboard()->setText(QStringLiteral("x"));
            editor.paste();
        }
    };
    {
        const std::unique_ptr<TCodeEditor::TextHold> hold = editor.HoldText();
        make();
        QCOMPARE(editor.text(), before);
        QVERIFY(editor.isReadOnly());
        QVERIFY(hold->Utf8() == before.toUtf8());
    }
    QVERIFY(!editor.isReadOnly());
    make();
    QVERIFY(editor.text() != before);
}

void FileStepsTest::toolWritesWaitForTheStepGoingOn_data()
{
    QTest::addColumn<QString>("tool");
    for (const char* tool : {"main window", "INI Creator", "text list", "OU Im-/Exporter", "OU Updater"})
        QTest::newRow(tool) << QString::fromLatin1(tool);
}

// A tool that writes a file a tab may hold writes it once the load or save going on is over.
void FileStepsTest::toolWritesWaitForTheStepGoingOn()
{
    QFETCH(QString, tool);
    QString path = dir->filePath(QStringLiteral("Written.txt"));
    std::unique_ptr<QWidget> window;
    std::function<void()> write;
    if (tool == QLatin1String("main window")) {
        write = [&] { form->SaveAFile(path, QStringLiteral("func void B_Saved () {};\r\n")); };
    } else if (tool == QLatin1String("INI Creator")) {
        auto* w = new TForm23();
        window.reset(w);
        dialogs->answers = {path};
        write = [w] { w->BitBtn10Click(); };
    } else if (tool == QLatin1String("text list")) {
        dialogs->answers = {path};
        write = [&] { saveTextListAs(form.get(), QStringLiteral("Save"), QStringLiteral("*"), QStringLiteral("line\r\n")); };
    } else if (tool == QLatin1String("OU Im-/Exporter")) {
        auto* w = new TForm20();
        window.reset(w);
        w->SynEdit1->setText(QStringLiteral("Hello."));
        w->SynEdit2->setText(QStringLiteral("DIA_Hello_15_00"));
        dialogs->answers = {path};
        write = [w] { w->BitBtn2Click(); };
    } else {
        Settings.PathGothic = dir->filePath(QStringLiteral("Game"));
        QVERIFY(QDir().mkpath(Settings.PathGothic + QStringLiteral("/_work/Data/Scripts/Content/Cutscene")));
        writeFile(Settings.PathGothic + QStringLiteral("/_work/Data/Scripts/Content/DIA_Hello.d"),
                  "func void DIA_Hello_Info ()\r\n{\r\n\tAI_Output (other, self, \"DIA_Hello_15_00\"); //Hello.\r\n};\r\n");
        path = Settings.PathGothic + QStringLiteral("/_work/Data/Scripts/Content/Cutscene/OU.CSL");
        auto* w = new TForm18();
        window.reset(w);
        write = [w] { w->Button13Click(); };
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, "old");
    {
        const TFileCommands::Step saving(form->Files());
        write();
        QCoreApplication::processEvents();
        QCOMPARE(bytesOf(path), QByteArray("old"));
    }
    QTRY_VERIFY(bytesOf(path) != "old");
    QVERIFY(!bytesOf(path).isEmpty());
    for (const QString& box : std::as_const(dialogs->asked))
        QVERIFY2(!box.startsWith(QLatin1String("error")), qPrintable(box));
}

QTEST_MAIN(FileStepsTest)
#include "tst_file_steps.moc"
