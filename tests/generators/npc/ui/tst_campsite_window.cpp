/*
 * Tests TForm16 with a fake shell whose program folder is a fresh temporary directory, plus
 * scripted answers for its file dialogs. The form keeps one memo and one counter per list, indexed
 * by the vx camp list constants. Camp and SetCamp move a whole CampDescription out of and into the
 * form, and the tests compare it after saving, loading and clearing.
 */
#include "app/ui/controls.h"
#include "generators/npc/ui/campsite_window.h"
#include "support/fake_services.h"
#include "support/language_rows.h"
#include "support/scripted_dialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// The Campsite window: its counters and figures, saving and loading camps, a damaged file,
// Clear, the Top box and its language rows.
class CampsiteWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void countersAndFigures();
    void saveAndLoadRestoreTheCamp();
    void damagedFileChangesNothing();
    void clearEmptiesEverything();
    void languageRowsFindTheirControls();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TForm16> form;
};

void CampsiteWindowTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    // With the trailing slash, the camps folder becomes saves/camps/ under this directory.
    shell->ProgramFolder = dir->path() + QLatin1Char('/');
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm16>();
}

void CampsiteWindowTest::cleanup()
{
    // The form goes before the services it was made with.
    form.reset();
    DialogService::install(nullptr);
    shell.reset();
    dir.reset();
}

void CampsiteWindowTest::countersAndFigures()
{
    form->Memos[vx::CampSleep]->setPlainText(QStringLiteral("A\nB\nC\n"));
    form->Memos[vx::CampGuard]->setPlainText(QStringLiteral("G"));
    // Each counter shows its memo's line count; the newline after C adds no line.
    QCOMPARE(form->Counters[vx::CampSleep]->text(), QStringLiteral("WPs: 3"));
    QCOMPARE(form->Counters[vx::CampGuard]->text(), QStringLiteral("WPs: 1"));
    // Label26 and Label27 follow every edit: with 3 sleep lines and 1 guard line they show 2 and
    // 4.
    QCOMPARE(form->Label26->text(), QStringLiteral("L263: 2 L262."));
    QCOMPARE(form->Label27->text(), QStringLiteral("L269: 4 L262."));
    form->Memos[vx::CampGuard]->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
    // Five guard lines move them to 10 and 6.
    QCOMPARE(form->Label26->text(), QStringLiteral("L263: 10 L262."));
    QCOMPARE(form->Label27->text(), QStringLiteral("L269: 6 L262."));
    form->Memos[vx::CampPee]->setPlainText(QStringLiteral("\n\nP"));  // empty lines are waypoints too
    QCOMPARE(form->Counters[vx::CampPee]->text(), QStringLiteral("WPs: 3"));
    // With lists filled, the camp counts as set.
    QVERIFY(form->IsCampSet());
}

void CampsiteWindowTest::saveAndLoadRestoreTheCamp()
{
    vx::CampDescription camp;
    camp.Name = QStringLiteral("Hunters");
    // Empty entries inside and at the end of a list belong to the camp and must survive saving and
    // loading.
    camp.Lists[vx::CampSleep] = {QStringLiteral("BED_1"), QString(), QStringLiteral("BED_3")};
    camp.Lists[vx::CampSmallTalk] = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")};
    camp.Lists[vx::CampPee] = {QStringLiteral("BUSH"), QString()};
    camp.InPairs = false;
    form->SetCamp(camp);
    QCOMPARE(form->Camp(), camp);
    // InPairs false shows as RadioButton2 being checked.
    QVERIFY(form->RadioButton2->isChecked());

    // Saved without an extension, into the camps folder the dialog starts in.
    const QString path = form->CampFolder() + QStringLiteral("hunters");
    dialogs->answers = {QVariant(path)};
    form->Button1Click();
    // Saving adds .cmp to a name that has no extension.
    QVERIFY(QFile::exists(path + QStringLiteral(".cmp")));
    QCOMPARE(form->CampFolder(), dir->path() + QStringLiteral("/saves/camps/"));

    // Clearing unsets the camp and returns the pairing choice to RadioButton1.
    form->Button4Click();
    QVERIFY(!form->IsCampSet());
    QVERIFY(form->RadioButton1->isChecked());
    dialogs->answers = {QVariant(path + QStringLiteral(".cmp"))};
    form->Button2Click();
    QCOMPARE(form->Camp(), camp);
    // The loaded empty sleep entry still counts, so the counter shows 3.
    QCOMPARE(form->Counters[vx::CampSleep]->text(), QStringLiteral("WPs: 3"));

    // Cancelling either dialog changes nothing.
    dialogs->answers = {QVariant(QString())};
    form->Button4Click();
    form->Button2Click();
    QVERIFY(!form->IsCampSet());
}

void CampsiteWindowTest::damagedFileChangesNothing()
{
    vx::CampDescription camp;
    camp.Name = QStringLiteral("Kept");
    camp.Lists[vx::CampGuard] = {QStringLiteral("GATE")};
    form->SetCamp(camp);
    const QString path = dir->filePath(QStringLiteral("bad.cmp"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file breaks off under Guard WPs with a count of -2.
    f.write("[Campsite Name]\r\nBroken\r\n[Sleep WPs]\r\n1\r\nBED\r\n[Guard WPs]\r\n-2\r\n");
    f.close();
    dialogs->answers = {QVariant(path)};
    form->Button2Click();
    QCOMPARE(form->Camp(), camp);
    // The error names the file between two texts.
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: L1225 ") + path + QStringLiteral(" L1226"));
}

void CampsiteWindowTest::clearEmptiesEverything()
{
    form->LabeledEdit1->Edit->setText(QStringLiteral("X"));
    // The name, every memo and the pairing are set before clearing, so each one must be reset.
    for (QPlainTextEdit* m : form->Memos)
        m->setPlainText(QStringLiteral("wp"));
    form->RadioButton2->setChecked(true);
    // Clears with a real mouse click on Button4 instead of calling Button4Click.
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    QCOMPARE(form->Camp(), vx::CampDescription{});
    // The counters follow the cleared memos.
    QCOMPARE(form->Counters[vx::CampStand]->text(), QStringLiteral("WPs: 0"));
}

void CampsiteWindowTest::languageRowsFindTheirControls()
{
    const LanguageRowCount c = languageRowsOf(form.get());
    QCOMPARE(c.resolved, c.rows);
    QCOMPARE(c.rows, 25);  // with the captions of the seven lists
}

QTEST_MAIN(CampsiteWindowTest)
#include "tst_campsite_window.moc"
