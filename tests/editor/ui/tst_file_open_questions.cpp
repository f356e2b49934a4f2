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

// The question before a binary, a very large file or one with a very long line opens: asked
// on every way a file reaches an editor, with its figures, and not again for a file it was
// answered for.
class FileOpenQuestionsTest : public QObject, private FileCommandsFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    // By kind of file, so that each can run on its own (a very large file takes seconds a row).
    void everyRouteAsksBeforeABinaryOpens_data() { routeRows({"binary"}, {}); }
    void everyRouteAsksBeforeABinaryOpens() { askedOnItsRoute(); }
    void everyRouteAsksBeforeALongLineOpens_data() { routeRows({"long line"}, {}); }
    void everyRouteAsksBeforeALongLineOpens() { askedOnItsRoute(); }
    void everyRouteOpensAScriptWithoutAsking_data() { routeRows({"script"}, {}); }
    void everyRouteOpensAScriptWithoutAsking() { askedOnItsRoute(); }
    void aVeryLargeFileIsAskedAboutOnTheWaysIntoATab_data() { routeRows({"huge"}, TabRoutes); }
    void aVeryLargeFileIsAskedAboutOnTheWaysIntoATab() { askedOnItsRoute(); }
    void aVeryLargeFileIsAskedAboutInTheSplitWindowAndOnAReload_data() { routeRows({"huge"}, OtherRoutes); }
    void aVeryLargeFileIsAskedAboutInTheSplitWindowAndOnAReload() { askedOnItsRoute(); }
    void lastTabsAskAgainOnlyAboutAFileThatChanged();
    void questionGivesItsFiguresInTheInterfaceLanguage_data();
    void questionGivesItsFiguresInTheInterfaceLanguage();
    void reloadAsksAgainOnlyAboutWhatTheFileBecame_data();
    void reloadAsksAgainOnlyAboutWhatTheFileBecame();

private:
    // Every way a file reaches an editor: those that open a tab, and the others.
    static inline const QStringList TabRoutes{"open", "open ansi", "drop", "second start", "reopen", "folder view",
                                              "last tabs"};
    static inline const QStringList OtherRoutes{"split window", "folder view split window", "reload",
                                                "open ansi of an open tab"};
    // The rows of the files of `kinds` taken on `routes` (all when empty).
    static void routeRows(const QStringList& kinds, const QStringList& routes);
    // A file of the row's kind reaches an editor on the row's route, and the question is
    // answered as the row says.
    void askedOnItsRoute();
};

void FileOpenQuestionsTest::routeRows(const QStringList& kinds, const QStringList& routes)
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("kind");  // binary, huge, long line, script
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<bool>("opened");
    const auto row = [&](const QString& name, const QString& route, const QString& kind, const QVariant& answer,
                         bool opened) {
        if (kinds.contains(kind) && (routes.isEmpty() || routes.contains(route)))
            QTest::newRow(qPrintable(name)) << route << kind << answer << opened;
    };
    const QVariant escape = ScriptedDialogs::press(ScriptedDialogs::Key::Escape);
    const QVariant enter = ScriptedDialogs::press(ScriptedDialogs::Key::Enter);
    // Every way a file reaches an editor: a binary, a very large file and one with a very long
    // line are asked about, and Escape shows nothing; a script opens without a question.
    for (const QString& route : TabRoutes + OtherRoutes) {
        for (const QString kind : {"binary", "huge", "long line"})
            row(route + QStringLiteral(", ") + kind + QStringLiteral(", Escape"), route, kind, escape, false);
        row(route + QStringLiteral(", script"), route, "script", QVariant(), true);
    }
    row("open, Enter", "open", "binary", enter, false);
    row("second start, Enter", "second start", "long line", enter, false);
    row("box closed", "open", "binary", QVariant(), false);
    row("open, Open as text", "open", "binary", QVariant(0), true);
    row("open ansi, Open as text", "open ansi", "binary", QVariant(0), true);
    row("huge, Open as text", "open", "huge", QVariant(0), true);
    row("long line, Open as text", "drop", "long line", QVariant(0), true);
    row("last tabs, Open as text", "last tabs", "binary", QVariant(0), true);
    row("split window, Open as text", "split window", "binary", QVariant(0), true);
    row("reload, Open as text", "reload", "huge", QVariant(0), true);
}

void FileOpenQuestionsTest::askedOnItsRoute()
{
    QFETCH(QString, route);
    QFETCH(QString, kind);
    QFETCH(QVariant, answer);
    QFETCH(bool, opened);
    const bool huge = kind == QLatin1String("huge");
    const bool longLine = kind == QLatin1String("long line");
    const bool script = kind == QLatin1String("script");
    const bool split = route.contains(QLatin1String("split window"));
    const bool reload = route == QLatin1String("reload") || route == QLatin1String("open ansi of an open tab");
    // In the game's script folder, where the folder view shows it.
    const QString scripts = dir->filePath(QStringLiteral("Game/_work/Data/Scripts/"));
    QVERIFY(QDir().mkpath(scripts));
    Settings.PathGothic = dir->filePath(QStringLiteral("Game"));
    const QString path = scripts + QStringLiteral("File.d");
    QByteArray bytes;
    if (script) {
        bytes = QByteArray("func void B_Short () {};\r\n").repeated(1000);
    } else if (longLine) {
        // One line of more than the 4 MiB from which a line is asked about, between short ones.
        const QByteArray lines = QByteArray("func void B_Short () {};\r\n").repeated(100);
        bytes = lines + "const string TEXT = \"" + QByteArray(4 << 20, 'x') + "\";\r\n" + lines;
    } else if (huge) {
        // Text of short lines, and more than 64 MiB of it (made once: it takes a while).
        static const QByteArray hugeText = [] {
            const QByteArray block = QByteArray("instance PC_Hero (C_NPC) { name = \"Held\"; };\r\n").repeated(20000);
            QByteArray text;
            while (text.size() <= (qint64(64) << 20))
                text += block;
            return text;
        }();
        bytes = hugeText;
    } else {
        bytes = volumeBytes();
    }
    const auto writeOutside = [&](const QByteArray& b) {
        // As another program writes it: no tab follows it by itself.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(b), b.size());
    };
    if (reload) {
        writeOutside("old");
        QVERIFY(form->Files()->OpenFile(path, false));
        QCOMPARE(textOf(0), QStringLiteral("old"));
    }
    writeOutside(bytes);
    const qint64 size = QFileInfo(path).size();

    if (route == QLatin1String("reopen")) {
        Settings.ReopenActive = true;
        form->Files()->ReopenAdd(path);
    } else if (route == QLatin1String("last tabs")) {
        Settings.OpenLastTabsOnStart = true;
        writeFile(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs, vx::encodeTabList({path}, 0));
    } else if (route.startsWith(QLatin1String("folder view"))) {
        form->FillFolderView(Settings.PathGothic);
        const int node = form->FolderView()->Model().findFirst(QStringLiteral("File.d"));
        QVERIFY(node >= 0);
        QTreeWidgetItem* item = form->FolderView()->ItemOfNode(node);
        form->FolderView()->TreeView2->setCurrentItem(item);
        item->setSelected(true);
    }
    const QList<QVariant> answers = answer.isValid() ? QList<QVariant>{answer} : QList<QVariant>{};
    dialogs->questions.clear();
    dialogs->asked.clear();
    if (route == QLatin1String("open") || route == QLatin1String("open ansi")) {
        dialogs->answers = QList<QVariant>{QStringList{path}} + answers;
        if (route == QLatin1String("open"))
            form->Files()->Button1Click();
        else
            form->Files()->MenuItem406Click();
    } else if (route == QLatin1String("split window")) {
        dialogs->answers = QList<QVariant>{path} + answers;
        form->SplitWindow()->BitBtn27Click();
    } else {
        dialogs->answers = answers;
        if (route == QLatin1String("drop"))
            form->FormDropFiles({path});
        else if (route == QLatin1String("second start"))
            form->UniqueInstance1OtherInstance({path});
        else if (route == QLatin1String("reopen"))
            form->Files()->ReopenLoadItem(0);
        else if (route == QLatin1String("folder view"))
            form->FolderView()->TreeView2DblClick();
        else if (route == QLatin1String("folder view split window"))
            form->FolderView()->MenuItem430Click();
        else if (route == QLatin1String("last tabs"))
            form->TabsLoad();
        else if (route == QLatin1String("reload"))
            form->Files()->MenuItem58Click();
        else
            form->Files()->OpenFile(path, true);
    }

    if (script) {
        QVERIFY2(dialogs->questions.isEmpty(), qPrintable(dialogs->questions.value(0).text));
    } else {
        // The question names the file, its size and what it costs; only a click opens it.
        QCOMPARE(dialogs->questions.size(), 1);
        const ScriptedDialogs::Asked& q = dialogs->questions.first();
        QVERIFY(q.text.contains(path));
        QVERIFY2(q.text.contains(QStringLiteral(" (") + vx::sizeText(size, QLocale(QLocale::English), QStringLiteral("%1 B")) +
                                 QStringLiteral(")\n")),
                 qPrintable(q.text));
        QVERIFY(q.text.contains(huge       ? QStringLiteral("very large")
                                : longLine ? QStringLiteral("has a very long line")
                                           : QStringLiteral("not look like text")));
        // The line, how long it is and what showing it costs.
        QCOMPARE(q.text.contains(QStringLiteral("lines is 4.2 MB long")), longLine);
        QCOMPARE(q.text.contains(QStringLiteral("can take minutes")), longLine);
        QVERIFY(q.text.contains(QStringLiteral("In a tab it takes about ")));
        const QString cancel = form->GetLangString(68);
        QCOMPARE(q.answers, (QStringList{QStringLiteral("Open as text"), cancel}));
        QCOMPARE(q.enterAnswer(), cancel);
        QCOMPARE(q.escapeAnswer(), cancel);
    }
    QVERIFY2(!dialogs->asked.join(u'\n').contains(QStringLiteral("error")), qPrintable(dialogs->asked.join(u'\n')));
    if (split) {
        TSplitWindow* w = form->SplitWindow();
        QCOMPARE(w->Label86->text(), opened ? QStringLiteral("File.d") : QString());
        QCOMPARE(w->SynEdit3->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) > 0, opened);
        QCOMPARE(Edits.size(), 0);
    } else if (reload) {
        QCOMPARE(Edits.size(), 1);
        QCOMPARE(textOf(0) == QStringLiteral("old"), !opened);
        QVERIFY(!Edits[0].Changed);
    } else {
        QCOMPARE(IndexOfTabPath(path) >= 0, opened);
        QCOMPARE(Edits.size(), opened ? 1 : 0);
    }
    if (route == QLatin1String("reopen"))
        QCOMPARE(form->Files()->ReopenEntries().contains(path), !opened);  // a cancelled open keeps its entry
    if (opened && huge) {
        const TCodeEditor* e = split ? form->SplitWindow()->SynEdit3 : Edits[0].Edit;
        QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), size);
        if (!split)
            QVERIFY(Edits[0].PassesLeftOut);
    }
    QVERIFY(!Form17->isVisible());
}

void FileOpenQuestionsTest::lastTabsAskAgainOnlyAboutAFileThatChanged()
{
    Settings.OpenLastTabsOnStart = true;
    const QString path = dir->filePath(QStringLiteral("Long.d"));
    const QString plain = dir->filePath(QStringLiteral("Plain.d"));
    const QByteArray lines = QByteArray("func void B_Short () {};\r\n").repeated(100);
    const QByteArray longLine = lines + "const string TEXT = \"" + QByteArray(4 << 20, 'x') + "\";\r\n";
    writeFile(path, longLine);
    writeFile(plain, lines);
    dialogs->answers = {0};  // Open as text
    QVERIFY(form->Files()->OpenFile(path, false));
    QVERIFY(form->Files()->OpenFile(plain, false));
    QCOMPARE(dialogs->questions.size(), 1);
    form->TabsSave();
    // The list still reads as before: a path on each line, the index last; the line that
    // keeps the answer is no path.
    const QStringList listed = vx::listFileLines(
        QString::fromUtf8(bytesOf(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs)));
    QCOMPARE(listed.size(), 4);
    QCOMPARE(listed.at(0), path);
    QVERIFY(!vx::isListablePath(listed.at(1)));
    QCOMPARE(listed.at(2), plain);
    QCOMPARE(listed.at(3), QStringLiteral("1"));

    // The next start opens it as it is without asking.
    restartForm();
    dialogs->questions.clear();
    form->TabsLoad();
    QVERIFY2(dialogs->questions.isEmpty(), qPrintable(dialogs->questions.value(0).text));
    QCOMPARE(Edits.size(), 2);
    QCOMPARE(textOf(0).size(), longLine.size());
    // Saved by the tab, it is still the file the answer was about.
    Edits[0].Edit->insertAt(QStringLiteral("// x\r\n"), 0, 0);
    QVERIFY(form->SaveMyFile(0, false));
    form->TabsSave();
    restartForm();
    form->TabsLoad();
    QVERIFY(dialogs->questions.isEmpty());
    QCOMPARE(Edits.size(), 2);

    // Changed by another program since (a letter of the same size): asked again, and not
    // opened on Cancel.
    form->TabsSave();
    restartForm();
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(f.size() - 10));
        QCOMPARE(f.write("y"), qint64(1));
    }
    dialogs->answers = {1};
    form->TabsLoad();
    QCOMPARE(dialogs->questions.size(), 1);
    QVERIFY(dialogs->questions.first().text.contains(path));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, QStringLiteral("Plain.d"));
}

void FileOpenQuestionsTest::questionGivesItsFiguresInTheInterfaceLanguage_data()
{
    QTest::addColumn<int>("language");  // as Settings.Language
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("size");  // of the file, as the question writes it
    QTest::newRow("English, binary") << 0 << "binary" << "4.1 kB";
    QTest::newRow("English, long line") << 0 << "long line" << "4.2 MB";
    QTest::newRow("German, binary") << 1 << "binary" << "4,1 kB";
    QTest::newRow("German, long line") << 1 << "long line" << "4,2 MB";
    QTest::newRow("Russian, binary") << 4 << "binary" << QStringLiteral("4,1 \u043A\u0411");
    QTest::newRow("Russian, long line") << 4 << "long line" << QStringLiteral("4,2 \u041C\u0411");
}

void FileOpenQuestionsTest::questionGivesItsFiguresInTheInterfaceLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, kind);
    QFETCH(QString, size);
    Settings.Language = language;
    const bool longLine = kind == QLatin1String("long line");
    const QString path = dir->filePath(QStringLiteral("File.d"));
    const QByteArray bytes = longLine ? QByteArray("\"" + QByteArray((4 << 20) + 100, 'x') + "\"\r\n")
                                      : QByteArray("MZ" + QByteArray(94, '\0') + QByteArray("func void B () {};\r\n").repeated(200).left(4000));
    writeFile(path, bytes);
    dialogs->answers = {1};  // Cancel
    QVERIFY(!form->Files()->OpenFile(path, false));
    QCOMPARE(dialogs->questions.size(), 1);
    const QString text = dialogs->questions.first().text;
    // The figures as the program works them out, in the interface language's number form.
    vx::TabFileLoad load(path, "windows-1252");
    QVERIFY(load.open().isEmpty());
    QVERIFY(load.measureRest());
    const vx::OpenAdvice advice = vx::adviseOpening(load.shape(), Settings.SpellCheck.Activated);
    const QString memory = vx::sizeText(advice.memoryBytes, vx::interfaceLocale(language), QStringLiteral("%1 B"));
    QVERIFY2(text.contains(QStringLiteral(" (") + size + QStringLiteral(")\n")), qPrintable(text));
    if (longLine)
        QVERIFY2(text.contains(QStringLiteral("lines is ") + size + QStringLiteral(" long")), qPrintable(text));
    // Opening the line takes a while; the small binary opens at once, and the question says
    // so by leaving out the words about it.
    QCOMPARE(advice.takesAWhile, longLine);
    const QString memoryLine = longLine ? QStringLiteral("In a tab it takes about %1 of memory, and opening it takes a while.")
                                        : QStringLiteral("In a tab it takes about %1 of memory.");
    QVERIFY2(text.contains(QLatin1Char('\n') + memoryLine.arg(memory) + QStringLiteral("\n\n")), qPrintable(text));
    QVERIFY(memory.contains(language == 0 ? QLatin1Char('.') : QLatin1Char(',')));
}

void FileOpenQuestionsTest::reloadAsksAgainOnlyAboutWhatTheFileBecame_data()
{
    QTest::addColumn<QString>("before");  // the file as the tab read it
    QTest::addColumn<QString>("after");   // the file as the reload finds it
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("questions");
    QTest::newRow("long line, changed, modified tab") << "long line" << "long line" << true << 1;
    QTest::newRow("long line, changed") << "long line" << "long line" << false << 0;
    QTest::newRow("binary, changed, modified tab") << "binary" << "binary" << true << 1;
    QTest::newRow("text that became binary, modified tab") << "text" << "binary" << true << 2;
    QTest::newRow("text that became binary") << "text" << "binary" << false << 1;
    QTest::newRow("text that got a long line, modified tab") << "text" << "long line" << true << 2;
    QTest::newRow("long line that became binary, modified tab") << "long line" << "binary long line" << true << 2;
}

// Reloading a tab asks whether to drop its changes, and asks about opening the file as text
// only for what the file did not show when the tab read it.
void FileOpenQuestionsTest::reloadAsksAgainOnlyAboutWhatTheFileBecame()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, modified);
    QFETCH(int, questions);
    const QString path = dir->filePath(QStringLiteral("File.d"));
    const auto bytesOfShape = [](const QString& shape, const QByteArray& mark) -> QByteArray {
        const QByteArray lines = QByteArray("func void B_Short () {};\r\n").repeated(100);
        const QByteArray longLine = "const string TEXT = \"" + QByteArray(4 << 20, 'x') + "\";\r\n";
        if (shape == QLatin1String("text"))
            return mark + lines;
        if (shape == QLatin1String("long line"))
            return mark + lines + longLine + lines;
        if (shape == QLatin1String("binary"))
            return volumeBytes() + mark;
        return QByteArray("MZ") + QByteArray(94, '\0') + mark + longLine;
    };
    const auto writeOutside = [&](const QByteArray& b) {
        // As another program writes it: no tab follows it by itself.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(b), b.size());
    };
    writeOutside(bytesOfShape(before, "// read\r\n"));
    dialogs->answers = {0};  // Open as text, when asked
    QVERIFY(form->Files()->OpenFile(path, false));
    if (modified)
        Edits[0].Edit->insertAt(QStringLiteral("// mine\r\n"), 0, 0);
    QCOMPARE(Edits[0].Changed, modified);
    writeOutside(bytesOfShape(after, "// changed\r\n"));

    dialogs->questions.clear();
    dialogs->answers = modified ? QList<QVariant>{true, 0} : QList<QVariant>{0};  // Reload, Open as text
    form->Files()->ReloadFile();
    QCOMPARE(dialogs->questions.size(), questions);
    // The tab holds the file as it is now.
    QVERIFY(vx::diskStateOf(Edits[0].Disk, path) == vx::DiskState::Same);
    QVERIFY(!Edits[0].Changed);
    QVERIFY(textOf(0).contains(QStringLiteral("// changed")));
}

QTEST_MAIN(FileOpenQuestionsTest)
#include "tst_file_open_questions.moc"
