/*
 * Drives the New File window (TForm6) with scripted clicks and checks four things: the result a
 * show call returns, the name left in its edit box, its mark, and the calls it makes to its hooks.
 * init builds a fresh window for each test, and every text the window shows is "L" followed by
 * that text's number, so a shown text can be recognised by its number. init also records each
 * showNoFilePanel call in panel, and cleanup deletes the window. Tests that show the window first
 * set dialogs->modalHandler. The handler runs while the window is up, and the value it returns is
 * what the show call gives back.
 */
#include "app/ui/controls.h"
#include "editor/ui/new_file_window.h"
#include "support/scripted_dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The New File window with scripted clicks: what it returns and when it sets its mark.
class NewFileWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void createAndCancel_data();
    void createAndCancel();
    void openFileClosesOnlyWhenATabIsOpen_data();
    void openFileClosesOnlyWhenATabIsOpen();
    void openProjectClosesOnlyWhenOneIsLoaded();
    void changeLogLinkSetsTheMark();
    void exitProgramIsEnabledByTheWayOfShowing();
    void namesThatLeadOutOfTheFolderAreRefused_data();
    void namesThatLeadOutOfTheFolderAreRefused();
    void defaultNameFromTheLanguageFileIsChecked();

private:
    // Recreated by init for every test and deleted by cleanup, so no state carries over from one
    // row to the next.
    TForm6* form = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    // Each value passed to showNoFilePanel, in call order; init empties it.
    QList<bool> panel;
};

void NewFileWindowTest::init()
{
    dialogs = ScriptedDialogs::install();
    form = new TForm6();
    // Text 90 becomes "L90", so the default file name these tests expect is "L90.d".
    form->SetTexts([](int n) { return QStringLiteral("L%1").arg(n); });
    panel.clear();
    form->hooks.showNoFilePanel = [this](bool on) { panel.append(on); };
}

void NewFileWindowTest::cleanup()
{
    delete form;
    form = nullptr;
}

void NewFileWindowTest::createAndCancel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("name");
    // Button10 with an empty box gives mrOk and fills in the default "L90.d", while a typed name
    // is kept. Button12 replaces the typed text with the default and the result stays mrCancel.
    // Button13 empties the box. Button11, or closing with no button, keeps the typed text.
    QTest::newRow("create, empty box") << "" << "Button10" << int(TForm6::mrOk) << "L90.d";
    QTest::newRow("create, named") << "Test.d" << "Button10" << int(TForm6::mrOk) << "Test.d";
    QTest::newRow("default then create") << "x" << "Button12" << int(TForm6::mrCancel) << "L90.d";
    QTest::newRow("clear") << "x" << "Button13" << int(TForm6::mrCancel) << "";
    QTest::newRow("cancel") << "x.d" << "Button11" << int(TForm6::mrCancel) << "x.d";
    QTest::newRow("closed") << "x.d" << "" << int(TForm6::mrCancel) << "x.d";
}

void NewFileWindowTest::createAndCancel()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QString, name);
    // Types the row's text and then clicks the named button by object name. An empty name stands
    // for closing the window without a button, so d->result() is whatever the window already held.
    dialogs->modalHandler = [&](QDialog* d) {
        form->LabeledEdit1->Edit->setText(typed);
        if (!button.isEmpty())
            d->findChild<QPushButton*>(button)->click();
        return d->result();
    };
    // Starts from 0 so the final compare shows that neither creating nor cancelling sets the mark.
    form->SetMark(0);
    QCOMPARE(form->ShowWithoutClose(true), result);
    QCOMPARE(form->LabeledEdit1->Edit->text(), name);
    QCOMPARE(form->Mark(), 0);
    QCOMPARE(panel, (QList<bool>{true, false}));  // shown while open, hidden after
}

void NewFileWindowTest::openFileClosesOnlyWhenATabIsOpen_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("mark");
    // With two tabs open, the window closes as Rejected and sets mark 1. With no tab it stays open
    // and the mark stays 0.
    QTest::newRow("tabs open, dialog cancelled") << 2 << 1;
    QTest::newRow("no tab") << 0 << 0;
}

void NewFileWindowTest::openFileClosesOnlyWhenATabIsOpen()
{
    QFETCH(int, tabs);
    QFETCH(int, mark);
    int opened = 0;
    form->hooks.openFiles = [&] { ++opened; };
    form->hooks.tabCount = [&] { return tabs; };
    form->SetMark(0);
    // -1 is neither Accepted nor Rejected, so finding it after the click means the window did not
    // close itself.
    form->setResult(-1);
    // Button15 calls openFiles once in both rows and only then consults tabCount to decide whether
    // to close.
    form->Button15Click();
    QCOMPARE(opened, 1);
    QCOMPARE(form->Mark(), mark);
    QCOMPARE(form->result(), mark ? int(QDialog::Rejected) : -1);  // -1: still open
}

void NewFileWindowTest::openProjectClosesOnlyWhenOneIsLoaded()
{
    bool loaded = false;
    // The hook's return decides: false leaves the mark at 0, true sets it to 1.
    form->hooks.openProject = [&] { return loaded; };
    form->SetMark(0);
    form->Button16Click();
    QCOMPARE(form->Mark(), 0);
    loaded = true;
    form->Button16Click();
    QCOMPARE(form->Mark(), 1);
}

void NewFileWindowTest::changeLogLinkSetsTheMark()
{
    int opened = 0;
    form->hooks.openChangeLog = [&] { ++opened; };
    form->SetMark(0);
    // Opens the change log once and sets the mark, the same as the buttons that finish the
    // window's job.
    form->Label1Click();
    QCOMPARE(opened, 1);
    QCOMPARE(form->Mark(), 1);
}

void NewFileWindowTest::exitProgramIsEnabledByTheWayOfShowing()
{
    bool enabled = false;
    // Records Button14's enabled state while the window is shown, then ends the show with
    // Rejected.
    dialogs->modalHandler = [&](QDialog*) {
        enabled = form->Button14->isEnabled();
        return int(QDialog::Rejected);
    };
    form->ShowWithoutClose(true);
    QVERIFY(!enabled);
    form->ShowWithClose(false);
    QVERIFY(enabled);
    // ShowWithoutClose(true) reports true and then false; ShowWithClose(false) adds only one
    // false.
    QCOMPARE(panel, (QList<bool>{true, false, false}));

    int exits = 0;
    bool sure = false;
    // confirmExit gates exitProgram. A refusal calls nothing, and a confirmation exits once and
    // sets mark 1.
    form->hooks.confirmExit = [&] { return sure; };
    form->hooks.exitProgram = [&] { ++exits; };
    form->SetMark(0);
    form->Button14Click();
    QCOMPARE(exits, 0);
    sure = true;
    form->Button14Click();
    QCOMPARE(exits, 1);
    QCOMPARE(form->Mark(), 1);
}

void NewFileWindowTest::namesThatLeadOutOfTheFolderAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // Any slash or backslash, an absolute path, or two dots in a row is refused. A single leading
    // dot, as in ".hidden.d", is accepted.
    QTest::newRow("../x.d") << "../x.d" << true;
    QTest::newRow("x/y.d") << "x/y.d" << true;
    QTest::newRow("backslash") << "..\\..\\x.d" << true;
    QTest::newRow("absolute") << "/tmp/x.d" << true;
    QTest::newRow("only dots") << ".." << true;
    QTest::newRow("dots inside") << "a..d" << true;
    QTest::newRow("plain") << "B_Dialog.d" << false;
    QTest::newRow("one dot") << ".hidden.d" << false;
}

void NewFileWindowTest::namesThatLeadOutOfTheFolderAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    dialogs->modalHandler = [&](QDialog* d) {
        form->LabeledEdit1->Edit->setText(typed);
        // Clicks Create directly; a refused name must not end the window with mrOk.
        form->Button10->click();
        return d->result();
    };
    const int result = form->ShowWithoutClose(false);
    QCOMPARE(result, refused ? int(TForm6::mrCancel) : int(TForm6::mrOk));
    QCOMPARE(form->LabeledEdit1->Edit->text(), typed);  // kept for correcting
    // dialogs->asked lists each dialog in the order shown: first the window itself, then the error
    // text 960 when a name is refused.
    QStringList shown{QStringLiteral("modal: Form6")};
    if (refused)
        shown.append(QStringLiteral("error: L960"));
    QCOMPARE(dialogs->asked, shown);
}

void NewFileWindowTest::defaultNameFromTheLanguageFileIsChecked()
{
    // The language text for the default name is a path that leads upward, so DefaultName falls
    // back to "NewFile.d".
    form->SetTexts([](int n) { return n == 90 ? QStringLiteral("../../evil") : QStringLiteral("L%1").arg(n); });
    QCOMPARE(form->DefaultName(), QStringLiteral("NewFile.d"));
    // Button12 writes DefaultName into the box, so the checked fallback is also what the user
    // sees.
    form->Button12Click();
    QCOMPARE(form->LabeledEdit1->Edit->text(), QStringLiteral("NewFile.d"));
    // A plain text gets ".d" appended. Every other number now yields an empty string, which has no
    // effect on the default name.
    form->SetTexts([](int n) { return n == 90 ? QStringLiteral("NeueDatei") : QString(); });
    QCOMPARE(form->DefaultName(), QStringLiteral("NeueDatei.d"));
}

QTEST_MAIN(NewFileWindowTest)
#include "tst_new_file_window.moc"
