/*
 * Drives the main window's bridge to the external letter-conversion program by copying a program
 * into a throwaway application folder and pressing the window's buttons, menu items and
 * tool-window buttons. init rebuilds the globals, a temporary ApplicationFolder, scripted dialogs
 * and the three forms before each test, and cleanup takes them down again so no global is left
 * pointing at a destroyed form. Each test installs a program with installTool, opens a tab with
 * newTab, then checks the tab text, its Changed flag, the questions recorded by the dialogs, the
 * override cursor and which controls are enabled. The FAKE_QUINTREL_MODE environment variable
 * picks the failure the program acts out.
 */
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/editor_service.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "support/program_files.h"
#include "support/scripted_dialogs.h"
#include "texttools/quintrel_bridge.h"
#include "texttools/ui/speakers_export_window.h"
#include "texttools/ui/text_ex_importer_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// The main window's bridge to the letter-conversion tool, run against a stand-in tool that
// upper-cases the text and reports version 2.5.
class QuintrelBridgeWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before and cleanup after every test function, so each test starts from
    // default settings and a fresh, empty folder.
    void init();
    void cleanup();
    void activeTabIsConvertedAsOneUndoStep();
    void unchangedTextStillMarksTheTabModified();
    void missingToolLeavesTheTextAlone();
    void failedRunLeavesTheTextAlone_data();
    void failedRunLeavesTheTextAlone();
    void everyEntryConvertsTheActiveTab();
    void statusFollowsTheLanguage();
    void toolWindowsConvertTheirOwnText();

private:
    // Copies a program to the place the bridge looks for it under ApplicationFolder.
    void installTool(const QString& program);
    // Opens a tab holding the given text, marked unmodified, and returns its index in Edits.
    int newTab(const QString& text);
    // Finds a control on the main window by object name; findChild gives null when the name is
    // absent.
    QLabel* label(const char* name) const { return form->findChild<QLabel*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(QLatin1String(name)); }

    // Owned here while the global Form1 points at it; the other two forms likewise back Form14 and
    // Form22.
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm14> form14;
    std::unique_ptr<TForm22> form22;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    // Holds the real application folder so cleanup can put it back.
    QString savedApplicationFolder;
};

void QuintrelBridgeWindowTest::init()
{
    // Reset so a language or option set by an earlier test cannot leak into this one.
    Settings = vx::TSettings();
    Settings.SearchForUpdates = false;
    NoSavePeriod = true;
    folder = std::make_unique<QTemporaryDir>();
    savedApplicationFolder = ApplicationFolder;
    // The bridge and newTab work inside the temporary folder, which is joined with a trailing
    // slash.
    ApplicationFolder = folder->path() + u'/';
    dialogs = ScriptedDialogs::install();
    // The tool windows are built and published through their globals before TForm1 is constructed.
    form14 = std::make_unique<TForm14>();
    form22 = std::make_unique<TForm22>();
    Form14 = form14.get();
    Form22 = form22.get();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    // Long enough for normal runs; failing runs drop it to 400 so a hung program ends quickly.
    form->QuintrelTimeoutMs = 10000;
}

void QuintrelBridgeWindowTest::cleanup()
{
    // Clears any mode a test left set, so it cannot reach the next test.
    qunsetenv("FAKE_QUINTREL_MODE");
    // The main window goes first and the globals are nulled before the tool windows they name are
    // destroyed.
    form.reset();
    Form1 = nullptr;
    Form14 = nullptr;
    Form22 = nullptr;
    form14.reset();
    form22.reset();
    Edits.clear();
    DialogService::install(nullptr);
    Settings = vx::TSettings();
    NoSavePeriod = false;
    ApplicationFolder = savedApplicationFolder;
    folder.reset();
}

void QuintrelBridgeWindowTest::installTool(const QString& program)
{
    const QString target = vx::quintrelToolPath(ApplicationFolder);
    // A failed QVERIFY here returns only from this helper, not from the calling test.
    QVERIFY(QFile::copy(program, target));
    // The copy must be executable by its owner for the bridge to run it.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

int QuintrelBridgeWindowTest::newTab(const QString& text)
{
    const int i = vx::editorService().newFileAuto(ApplicationFolder, QStringLiteral("a.d"));
    Edits[i].Edit->setText(text);
    // Cleared so tests can tell whether a conversion marked the tab modified.
    Edits[i].Changed = false;
    return i;
}

void QuintrelBridgeWindowTest::activeTabIsConvertedAsOneUndoStep()
{
    installTool(QStringLiteral(VX_FAKE_QUINTREL));
    const int i = newTab(QStringLiteral("func void a () { // ě\r\n};\r\n"));
    // Reading the version fills Label4 and enables the convert buttons in both the main window and
    // the tool window.
    form->CheckQuintrelVersion();
    QCOMPARE(label("Label4")->text(), QStringLiteral("Quintrel 64bit v2.5"));
    QVERIFY(button("Button13")->isEnabled());
    QVERIFY(form14->Button13->isEnabled());

    button("Button13")->click();
    // Only ASCII letters change; the ě and the \r\n endings come back as they were.
    QCOMPARE(Edits[i].Edit->text(), QStringLiteral("FUNC VOID A () { // ě\r\n};\r\n"));
    QVERIFY(Edits[i].Changed);
    QVERIFY(dialogs->asked.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
    // One undo restores the whole original text.
    Edits[i].Edit->undo();
    QCOMPARE(Edits[i].Edit->text(), QStringLiteral("func void a () { // ě\r\n};\r\n"));
    // Nothing is left in the program folder.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{vx::quintrelToolName()});
}

void QuintrelBridgeWindowTest::unchangedTextStillMarksTheTabModified()
{
    // Runs a different program, given text it has nothing to change; the tab still becomes
    // modified.
    installTool(QStringLiteral(VX_QUINTREL_TOOL));
    const int i = newTab(QStringLiteral("NOTHING TO DO\r\n"));
    form->Quintrel(false, 0);
    QCOMPARE(Edits[i].Edit->text(), QStringLiteral("NOTHING TO DO\r\n"));
    QVERIFY(Edits[i].Changed);
    QVERIFY(dialogs->asked.isEmpty());
}

void QuintrelBridgeWindowTest::missingToolLeavesTheTextAlone()
{
    // No program is installed, so the bridge finds nothing to run.
    const int i = newTab(QStringLiteral("abc"));
    form->Quintrel(true, 0);
    QCOMPARE(Edits[i].Edit->text(), QStringLiteral("abc"));
    QVERIFY(!Edits[i].Changed);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.at(0).startsWith(QStringLiteral("error: ")));
    QVERIFY(!QApplication::overrideCursor());
    // With no program, every convert control stays disabled and no newer version is flagged.
    QVERIFY(!button("Button13")->isEnabled());
    QVERIFY(!button("Button14")->isEnabled());
    QVERIFY(!form14->Button13->isEnabled());
    QVERIFY(!label("Label5")->isEnabled());
    QVERIFY(!NewerQuintrel);
}

void QuintrelBridgeWindowTest::failedRunLeavesTheTextAlone_data()
{
    QTest::addColumn<QByteArray>("mode");
    // Each row names a failure the program acts out.
    QTest::newRow("no version file") << QByteArray("noversion");
    QTest::newRow("malformed version file") << QByteArray("badversion");
    QTest::newRow("hung") << QByteArray("hang");
    QTest::newRow("crash") << QByteArray("crash");
}

void QuintrelBridgeWindowTest::failedRunLeavesTheTextAlone()
{
    QFETCH(QByteArray, mode);
    installTool(QStringLiteral(VX_FAKE_QUINTREL));
    QVERIFY(writeNumberedLanguageFile(folder->path()));
    form->SetLanguage();
    const int i = newTab(QStringLiteral("abc"));
    // Sets the short timeout and the mode only for the one call, then puts both back.
    const auto failingRun = [&] {
        form->QuintrelTimeoutMs = 400;
        qputenv("FAKE_QUINTREL_MODE", mode);
        const bool converted = form->Quintrel(true, 0);
        qunsetenv("FAKE_QUINTREL_MODE");
        form->QuintrelTimeoutMs = 10000;
        return converted;
    };

    // A tool that has never answered: it is there, so the panel says that it did not answer.
    QVERIFY(!failingRun());
    QCOMPARE(Edits[i].Edit->text(), QStringLiteral("abc"));
    QVERIFY(!Edits[i].Changed);
    QCOMPARE(dialogs->asked.size(), 1);
    // With the numbered language file, each shown text names the language entry it came from.
    QVERIFY(dialogs->asked.at(0).startsWith(QStringLiteral("error: L1180\n")));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(label("Label4")->text(), QStringLiteral("L1107"));
    // The dialog text is the error line followed by Label4's tooltip.
    QCOMPARE(QStringLiteral("error: L1180\n") + label("Label4")->toolTip(), dialogs->asked.at(0));
    QVERIFY(!button("Button13")->isEnabled());

    // Once its version is known, one failed run keeps it and the buttons, and says why.
    form->CheckQuintrelVersion();
    QCOMPARE(label("Label4")->text(), QStringLiteral("Quintrel 64bit v2.5"));
    QVERIFY(label("Label4")->toolTip().isEmpty());
    QVERIFY(!failingRun());
    QCOMPARE(dialogs->asked.size(), 2);
    // A second failure reports the same message as the first.
    QCOMPARE(dialogs->asked.at(1), dialogs->asked.at(0));
    QCOMPARE(Edits[i].Edit->text(), QStringLiteral("abc"));
    // The language labels are still applied after the failure.
    QCOMPARE(label("Label3")->text(), QStringLiteral("L8:"));
    QCOMPARE(label("Label4")->text(), QStringLiteral("Quintrel 64bit v2.5"));
    for (QPushButton* b : {button("Button13"), button("Button14"), form14->Button13, form14->Button14})
        QVERIFY(b->isEnabled());

    // Asking for the version by hand reports a failure too, and keeps what is known.
    form->QuintrelTimeoutMs = 400;
    qputenv("FAKE_QUINTREL_MODE", mode);
    form->Button15Click();
    qunsetenv("FAKE_QUINTREL_MODE");
    QCOMPARE(dialogs->asked.size(), 3);
    // A version check that fails reports a different entry than a failed conversion does.
    QVERIFY(dialogs->asked.at(2).startsWith(QStringLiteral("error: L1108\n")));
    QCOMPARE(label("Label4")->text(), QStringLiteral("Quintrel 64bit v2.5"));
    QVERIFY(button("Button13")->isEnabled());
    // The tool answers again: nothing more to report.
    form->QuintrelTimeoutMs = 10000;
    form->Button15Click();
    // A successful check asks nothing, so the count stays at three.
    QCOMPARE(dialogs->asked.size(), 3);
}

void QuintrelBridgeWindowTest::everyEntryConvertsTheActiveTab()
{
    installTool(QStringLiteral(VX_FAKE_QUINTREL));
    form->CheckQuintrelVersion();
    const int i = newTab(QString());
    // Resets the text to "x" each time, so every entry is judged on its own.
    const auto converts = [&](const std::function<void()>& press) {
        Edits[i].Edit->setText(QStringLiteral("x"));
        press();
        return Edits[i].Edit->text() == QStringLiteral("X");
    };
    // The dialogue toolbar, the narrow tool strip and the Dialog menu.
    for (const char* name : {"ToolButton41", "ToolButton40", "SpeedButton8", "SpeedButton12"}) {
        // Several buttons can share a name, and each one must convert.
        const QList<QToolButton*> buttons = form->findChildren<QToolButton*>(QLatin1String(name));
        QVERIFY2(!buttons.isEmpty(), name);
        for (QToolButton* b : buttons)
            QVERIFY2(converts([b] { b->click(); }), name);
    }
    for (const char* name : {"MenuItem69", "MenuItem70"}) {
        QAction* a = form->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(a, name);
        QVERIFY2(converts([a] { a->trigger(); }), name);
    }
    QVERIFY(dialogs->asked.isEmpty());
}

void QuintrelBridgeWindowTest::statusFollowsTheLanguage()
{
    installTool(QStringLiteral(VX_FAKE_QUINTREL));
    QVERIFY(writeNumberedLanguageFile(folder->path()));
    QStringList german;
    // Enough German entries to cover 1107 and 1184.
    for (int i = 0; i < 1300; ++i)
        german.append(QStringLiteral("D%1").arg(i));
    QVERIFY(writeTestFile(folder->path() + QStringLiteral("/data/lng_deu.dat"), german.join(QStringLiteral("\r\n")).toUtf8()));
    form->SetLanguage();
    // A tool that did not answer, and why.
    qputenv("FAKE_QUINTREL_MODE", "noversion");
    form->CheckQuintrelVersion();
    qunsetenv("FAKE_QUINTREL_MODE");
    QCOMPARE(label("Label4")->text(), QStringLiteral("L1107"));
    QCOMPARE(label("Label4")->toolTip(), QStringLiteral("L1184"));
    // Language 1 selects the German file just written; the labels and the tooltip switch to it.
    Settings.Language = 1;
    form->SetLanguage();
    QCOMPARE(label("Label3")->text(), QStringLiteral("D8:"));
    QCOMPARE(label("Label4")->text(), QStringLiteral("D1107"));
    QCOMPARE(label("Label4")->toolTip(), QStringLiteral("D1184"));
    // A tool that answered.
    form->CheckQuintrelVersion();
    Settings.Language = 0;
    form->SetLanguage();
    QCOMPARE(label("Label3")->text(), QStringLiteral("L8:"));
    QCOMPARE(label("Label4")->text(), QStringLiteral("Quintrel 64bit v2.5"));
}

void QuintrelBridgeWindowTest::toolWindowsConvertTheirOwnText()
{
    installTool(QStringLiteral(VX_FAKE_QUINTREL));
    form->CheckQuintrelVersion();  // connects the tool windows' buttons
    const int i = newTab(QStringLiteral("tab text"));

    form14->Memo1->setText(QStringLiteral("line one\r\nline two"));
    form14->Button13->click();
    // The tool window's own memo is converted, and one undo restores it.
    QCOMPARE(form14->Memo1->text(), QStringLiteral("LINE ONE\r\nLINE TWO"));
    form14->Memo1->undo();
    QCOMPARE(form14->Memo1->text(), QStringLiteral("line one\r\nline two"));

    form22->Memo1->setText(QStringLiteral("speakers"));
    QVERIFY(form22->Button14->isEnabled());
    form22->Button14->click();
    QCOMPARE(form22->Memo1->text(), QStringLiteral("SPEAKERS"));
    // The speakers window stays open after converting; it is hidden here before the tab is
    // checked.
    QVERIFY(form22->isVisible());
    form22->hide();

    // The tab is not touched by the windows' conversions.
    QCOMPARE(Edits[i].Edit->text(), QStringLiteral("tab text"));
    QVERIFY(!Edits[i].Changed);
}

// QTEST_MAIN creates the QApplication and runs every private slot as a test.
QTEST_MAIN(QuintrelBridgeWindowTest)
#include "tst_quintrel_bridge.moc"
