/*
 * Tests how the main window answers the editor service and the shell service that generators and
 * tools call. Each test builds a fresh TForm1, publishes it through the global Form1 and works on
 * its tabs through vx::editorService(), whose tab indexes address the global Edits list. cleanup
 * destroys the form and then checks that neither service remains, so a test can only reach the
 * services while its own form exists.
 */
#include "app/shell_service.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/editor_service.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_highlighter.h"
#include "editor/ui/edit_tab.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main window answers the services of the generators and tools.
class ServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void insertedLinesLandAboveTheCaretAsOneUndoStep();
    void nothingHappensWithoutATab();
    void newTabsAndTheirRecords();
    void replacingTheTextIsOneUndoStep();
    void replacingARangeCountsCharacters();
    void aTabWrittenInItsOwnCodePage();
    void toolEditorsGetTheChosenHighlighter();
    void openFileAtALine();
    void shellAnswersFromTheRunningProgram();

private:
    std::unique_ptr<TForm1> form;
};

// The scripted dialogs are installed before the form is built, so a question raised while the
// window is constructed already has its scripted answer.
void ServicesTest::init()
{
    ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
}

// Edits is cleared after the form is gone because the list is global and would otherwise carry
// this test's tabs into the next one; the two checks below confirm the services went away with the
// window.
void ServicesTest::cleanup()
{
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
    QVERIFY(!vx::hasShellService());
    QVERIFY(!vx::hasEditorService());
}

void ServicesTest::insertedLinesLandAboveTheCaretAsOneUndoStep()
{
    vx::EditorService& ed = vx::editorService();
    const int i = ed.newFileAuto(QStringLiteral("/tmp/"), QStringLiteral("a.d"));
    TCodeEditor* e = Edits[i].Edit;
    e->setText(QStringLiteral("first\r\nsecond\r\n"));
    e->setCursorPosition(1, 3);
    QVERIFY(ed.insertLines({QStringLiteral("x"), QStringLiteral(""), QStringLiteral("y")}));
    QCOMPARE(e->text(), QStringLiteral("first\r\nx\r\n\r\ny\r\nsecond\r\n"));
    int line = 0, index = 0;
    e->getCursorPosition(&line, &index);
    QCOMPARE(line, 4);
    QCOMPARE(index, 3);
    e->undo();
    QCOMPARE(e->text(), QStringLiteral("first\r\nsecond\r\n"));
}

// On a form that has never been shown, every call reports failure or an empty answer instead of
// touching a tab: false, -1 for the active tab, and an empty text for index 0.
void ServicesTest::nothingHappensWithoutATab()
{
    // A main window that has not been shown yet holds no tab.
    QCOMPARE(vx::editorService().tabCount(), 0);
    QVERIFY(!vx::editorService().insertLines({QStringLiteral("x")}));
    QCOMPARE(vx::editorService().activeTab(), -1);
    QCOMPARE(vx::editorService().tabText(0), QString());
    QVERIFY(!vx::editorService().replaceTabText(0, QStringLiteral("x")));
}

// The folder given without a trailing slash comes back as "/tmp/npcs/", and a new tab starts out
// marked as changed with an empty dialogue record until setTabDialog fills it.
void ServicesTest::newTabsAndTheirRecords()
{
    vx::EditorService& ed = vx::editorService();
    const int i = ed.newFileAuto(QStringLiteral("/tmp/npcs"), QStringLiteral("NPC_1.d"));
    QCOMPARE(ed.activeTab(), i);
    const vx::EditorTabInfo t = ed.tab(i);
    QCOMPARE(t.FileName, QStringLiteral("NPC_1.d"));
    QCOMPARE(t.FilePath, QStringLiteral("/tmp/npcs/"));
    QVERIFY(t.Changed);
    QCOMPARE(t.Dialog, vx::TDialog{});
    vx::TDialog d;
    d.NPC = QStringLiteral("PC_Hero");
    ed.setTabDialog(i, d);
    QCOMPARE(ed.tab(i).Dialog.NPC, QStringLiteral("PC_Hero"));
}

// replaceTabText swaps the whole text as a single undo step, so one undo brings back "old".
void ServicesTest::replacingTheTextIsOneUndoStep()
{
    vx::EditorService& ed = vx::editorService();
    const int i = ed.newFileAuto(QStringLiteral("/tmp/"), QStringLiteral("b.d"));
    Edits[i].Edit->setText(QStringLiteral("old"));
    QVERIFY(ed.replaceTabText(i, QStringLiteral("new\r\ntext")));
    QCOMPARE(ed.tabText(i), QStringLiteral("new\r\ntext"));
    Edits[i].Edit->undo();
    QCOMPARE(ed.tabText(i), QStringLiteral("old"));
}

// The tab's code page, not the interface language, decides the bytes on disk; setting a code page
// on a tab index that does not exist fails.
void ServicesTest::aTabWrittenInItsOwnCodePage()
{
    // Whatever the interface language, a tab set to Windows-1252 is saved in it.
    QTemporaryDir dir;
    vx::EditorService& ed = vx::editorService();
    const int i = ed.newFileAuto(dir.path(), QStringLiteral("Mod.ini"));
    QVERIFY(ed.setTabCodePage(i, "windows-1252"));
    QVERIFY(!ed.setTabCodePage(i + 1, "windows-1252"));
    QCOMPARE(ed.tab(i).CodePage, QByteArray("windows-1252"));
    QVERIFY(ed.replaceTabText(i, QStringLiteral("Gr\u00F6\u00DFe \u20AC")));
    QVERIFY(form->SaveMyFile(i, false));
    QFile f(dir.path() + QStringLiteral("/Mod.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // In Windows-1252, ö is 0xF6, ß is 0xDF and € is 0x80, each stored as a single byte.
    QCOMPARE(f.readAll(), QByteArray("Gr\xF6\xDF" "e \x80"));
}

// Offsets count characters, not UTF-8 bytes: the first line holds ö and ß (two bytes each in
// UTF-8) and € (three bytes), so a byte offset would land past "old".
void ServicesTest::replacingARangeCountsCharacters()
{
    vx::EditorService& ed = vx::editorService();
    const int i = ed.newFileAuto(QStringLiteral("/tmp/"), QStringLiteral("m.ini"));
    // Characters of two and three UTF-8 bytes before the range.
    const QString text = QStringLiteral("; Größe €\r\nDescription=old\r\nIcon=x\r\n");
    Edits[i].Edit->setText(text);
    const int at = int(text.indexOf(u"old"));
    QVERIFY(ed.replaceTabRange(i, at, 3, QStringLiteral("neu ä")));
    QCOMPARE(ed.tabText(i), QStringLiteral("; Größe €\r\nDescription=neu ä\r\nIcon=x\r\n"));
    int line = 0, index = 0;
    Edits[i].Edit->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    Edits[i].Edit->undo();
    QCOMPARE(ed.tabText(i), text);
    // A range that starts at the end of the text, a negative start and a tab index with no tab (7)
    // are all refused, and the text stays as it was.
    QVERIFY(!ed.replaceTabRange(i, int(text.size()), 1, QStringLiteral("x")));
    QVERIFY(!ed.replaceTabRange(i, -1, 0, QStringLiteral("x")));
    QVERIFY(!ed.replaceTabRange(7, 0, 0, QStringLiteral("x")));
    QCOMPARE(ed.tabText(i), text);
}

// Styling the same view twice replaces its highlighter's kind, so the last choice wins.
void ServicesTest::toolEditorsGetTheChosenHighlighter()
{
    TCodeEditor view;
    vx::editorService().styleCodeViewAs(&view, vx::HighIni);
    QCOMPARE(TEditorHighlighter::Of(&view)->Highlight(), vx::HighIni);
    vx::editorService().styleCodeViewAs(&view, vx::HighTex);
    QCOMPARE(TEditorHighlighter::Of(&view)->Highlight(), vx::HighTex);
}

void ServicesTest::openFileAtALine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.d"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\r\nc\r\n");
    f.close();
    vx::EditorService& ed = vx::editorService();
    QVERIFY(ed.openFile(path, 2));
    int line = 0, index = 0;
    Edits[ed.activeTab()].Edit->getCursorPosition(&line, &index);
    QCOMPARE(line, 2);
    QVERIFY(!ed.openFile(dir.filePath(QStringLiteral("missing.d")), 0));
}

// Each answer mirrors a global of the running program; gameFolder turns the stored backslash path
// into forward slashes and drops the trailing separator.
void ServicesTest::shellAnswersFromTheRunningProgram()
{
    vx::ShellService& sh = vx::shellService();
    QCOMPARE(&sh.settings(), &Settings);
    QCOMPARE(sh.version(), Version);
    QCOMPARE(sh.bitness(), BitApplication);
    QVERIFY(sh.website().startsWith(QLatin1String("https://")));
    Settings.PathGothic = QStringLiteral("C:\\Games\\Gothic II\\");
    QCOMPARE(sh.gameFolder(), QStringLiteral("C:/Games/Gothic II"));
    // While NoSavePeriod is set, the service reports that settings are being applied and refuses
    // to save by rule; the flag is cleared again so the next test starts without it.
    NoSavePeriod = true;
    QVERIFY(sh.applyingSettings());
    QVERIFY(!sh.saveSettingsByRule());
    NoSavePeriod = false;
}

QTEST_MAIN(ServicesTest)
#include "tst_services.moc"
