/*
 * Drives the OU Im/Exporter window (TForm20) through its buttons against fake shell and editor
 * services, with file dialogs answered from a queue. Each test gets a fresh form from init, made
 * after the fakes and the scripted dialogs it uses, and cleanup tears them down in the reverse
 * order. OU.BIN files are built in memory by ouBin, written into a temporary folder and read into
 * the two panes. They are then written back and decoded again to compare units. Other tests cover
 * the pane file and clipboard buttons, the code-page conversion, the case popup and the
 * letter-conversion callback.
 */
#include "editor/ui/code_editor.h"
#include "platform/file_io.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "support/shown_path.h"
#include "texttools/ou_data.h"
#include "texttools/ou_files.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "support/test_files.h"
#include "support/system_locale.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Builds OU.BIN bytes for the given name/text pairs in their order: each pair becomes one TOUData
// item, the items are encoded in codePage, and the result is wrapped with a fixed stamp. The code
// page is Windows-1252 unless one is given.
QByteArray ouBin(const QList<std::pair<QString, QString>>& units, const QByteArray& codePage = "windows-1252")
{
    vx::TOUData d;
    for (const auto& [name, text] : units) {
        vx::TOUDataItem u;
        u.Name = name;
        u.Text = text;
        d.Data.append(u);
    }
    // The stamp's text, number and version come back in Label1 and Label2 after a read, so
    // readFillsThePanesAndLabels compares against exactly these values.
    const vx::OuFileStamp stamp{QStringLiteral("1.2.2003 4:05:06"), 64, vx::TVersion{4, 9, 0}, QStringLiteral("Old")};
    return vx::buildOuBin(vx::encodeOuUnits(d, codePage), stamp, codePage);
}

}  // namespace

// The OU Im/Exporter driven through its buttons, with scripted file dialogs.
class OuImExporterWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void readFillsThePanesAndLabels();
    void writeRefusesUnequalOrEmptyPanes();
    void readAndWriteBackGivesTheSameUnits();
    void paneFilesAndClipboard();
    void encodingRoundTrip();
    void popupCaseChangesOnlyAsciiLetters();
    void letterConversionButtonsWaitForTheTool();

private:
    // Holds the game and program folders and lives as long as the test object, so files written by
    // one test are still there in the next.
    QTemporaryDir dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    // Set by ScriptedDialogs::install in init; cleanup installs nullptr in its place, so the
    // pointer is only used between the two.
    ScriptedDialogs* dialogs = nullptr;
    // Created last in init and reset first in cleanup, so the window never exists without the
    // fakes and dialogs it was built with.
    std::unique_ptr<TForm20> form;
};

void OuImExporterWindowTest::init()
{
    shell = std::make_unique<FakeShellService>();
    shell->Settings.PathGothic = dir.path() + QStringLiteral("/Gothic");
    shell->ProgramFolder = dir.path() + QStringLiteral("/program/");
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm20>();
}

void OuImExporterWindowTest::cleanup()
{
    form.reset();
    // Removes the scripted dialogs before the fakes go, so no later test finds this test's queue
    // of answers.
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
}

void OuImExporterWindowTest::readFillsThePanesAndLabels()
{
    const QString path = dir.filePath(QStringLiteral("OU.BIN"));
    vxtest::writeTestFile(path, ouBin({{"A_01", " First"}, {"B_02", QString::fromUtf8(" Grüße")}}));
    // Reads the same file with CheckBox1 on and off and expects the same panes and labels both
    // times, so the box makes no difference for these two units.
    for (bool special : {true, false}) {
        form->CheckBox1->setChecked(special);
        // One queued answer per click: the open dialog of BitBtn1 takes this path.
        dialogs->answers << path;
        form->BitBtn1->click();
        // Texts go to SynEdit1 and names to SynEdit2, line by line in file order, with the leading
        // space of each text kept.
        QCOMPARE(TForm20::PaneLines(form->SynEdit1), (QStringList{" First", QString::fromUtf8(" Grüße")}));
        QCOMPARE(TForm20::PaneLines(form->SynEdit2), (QStringList{"A_01", "B_02"}));
        QCOMPARE(form->Label1->text(), QStringLiteral("L514: Vyxtrelda 64bit, v4.9 Old"));
        QCOMPARE(form->Label2->text(), QStringLiteral("L515: 1.2.2003 4:05:06"));
        // The path whole, or shortened in the middle to the label's width.
        QVERIFY(form->Label3->text().startsWith(QStringLiteral("L504: ")));
        QVERIFY2(showsPath(form->Label3->text(), QDir::toNativeSeparators(path)), qPrintable(form->Label3->text()));
        QCOMPARE(form->Label5->text(), QStringLiteral("L516: 2"));
        QCOMPARE(form->Label6->text(), QStringLiteral("-|"));
        QVERIFY(form->Label7->text().startsWith(u"L517: "));
        QCOMPARE(form->Label4->text(), QStringLiteral("L502: L505."));
        // SynEdit3 is checked only by its number of line breaks.
        QCOMPARE(form->SynEdit3->text().count(u'\n'), 7);
    }

    // A file that ends early: what was read stays, the reason is shown.
    const QByteArray whole = ouBin({{"A_01", "one"}, {"B_02", "two"}});
    vxtest::writeTestFile(path, whole.left(whole.size() - 119 - 176));  // 10 bytes of the second block left
    dialogs->answers << path;
    form->BitBtn1->click();
    // Only the first, complete unit reaches the names pane; the partial second one is dropped.
    QCOMPARE(TForm20::PaneLines(form->SynEdit2), QStringList{"A_01"});
    // The error names the file in native separators, followed by the reason.
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("error: ") + QDir::toNativeSeparators(path) + ": L1164");

    // A cancelled dialog changes nothing.
    form->BitBtn1->click();
    // No answer is queued, so the dialog returns nothing and the pane keeps the one name from the
    // short file.
    QCOMPARE(TForm20::PaneLines(form->SynEdit2), QStringList{"A_01"});
}

void OuImExporterWindowTest::writeRefusesUnequalOrEmptyPanes()
{
    form->SynEdit1->setText(QStringLiteral("one\ntwo"));
    // Two texts against three names, since the trailing line break adds an empty third line, so
    // the write is refused.
    form->SynEdit2->setText(QStringLiteral("A\nB\n"));  // a trailing empty line
    form->BitBtn2->click();
    QCOMPARE(form->Label4->text(), QStringLiteral("L502: L506"));
    form->SynEdit1->setText(QString());
    form->SynEdit2->setText(QString());
    // With both panes empty the line counts are equal, yet the write is refused too, with a
    // different reason.
    form->BitBtn2->click();
    QCOMPARE(form->Label4->text(), QStringLiteral("L502: L507"));
    // Both refusals come before any file dialog is asked.
    QVERIFY(dialogs->asked.isEmpty());
}

void OuImExporterWindowTest::readAndWriteBackGivesTheSameUnits()
{
    const QString in = dir.filePath(QStringLiteral("in/OU.BIN"));
    const QString out = dir.filePath(QStringLiteral("out/OU.BIN"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    // Holds the locale for this test only, so the window's own code page follows it.
    const SystemLocaleForTest czech("cs_CZ.UTF-8");  // Windows-1250
    const QList<std::pair<QString, QString>> units{{"Z_01", QString::fromUtf8(" Příliš žluťoučký")},
                                                   {"Z_02", QString::fromUtf8(" kůň")}};
    vxtest::writeTestFile(in, ouBin(units, "windows-1250"));
    // BitBtn1 takes the first answer and BitBtn2 the second, so the units read from in are written
    // to out.
    dialogs->answers << in << out;
    form->BitBtn1->click();
    form->BitBtn2->click();
    QCOMPARE(form->Label4->text(), QStringLiteral("L502: L508"));
    // Decoding out in Windows-1250 must give back the same names and texts, so nothing was lost on
    // the way through the panes.
    const vx::OuBinContents c = vx::readOuBin(vx::readWholeFile(out).bytes, false, "windows-1250");
    QCOMPARE(c.Names, (QStringList{"Z_01", "Z_02"}));
    QCOMPARE(c.Texts, (QStringList{QString::fromUtf8(" Příliš žluťoučký"), QString::fromUtf8(" kůň")}));
    // The global OUData also holds the units that were written.
    QCOMPARE(vx::OUData.Data.size(), 2);
    QCOMPARE(vx::OUData.Data.at(1).Text, QString::fromUtf8(" kůň"));

    // A letter the code page lacks is written as '?' and counted in the report.
    form->SynEdit1->setText(QString::fromUtf8("Ωmega\nplain"));
    // SynEdit1 still has two lines against the two names read before, so this write is allowed.
    dialogs->answers << out;
    form->BitBtn2->click();
    QCOMPARE(form->Label4->text(), QStringLiteral("L502: L508 L1160: 1."));
}

void OuImExporterWindowTest::paneFilesAndClipboard()
{
    const QString file = dir.filePath(QStringLiteral("names.txt"));
    form->SynEdit2->setText(QStringLiteral("A_01\nB_02"));
    dialogs->answers << file;
    // BitBtn5 saves the names pane: lines joined by CRLF, with no line break after the last.
    form->BitBtn5->click();
    QCOMPARE(vx::readWholeFile(file).bytes, QByteArray("A_01\r\nB_02"));
    // Saving also makes the saves/texts folder below the program folder.
    QVERIFY(QFileInfo(shell->ProgramFolder + "saves/texts").isDir());

    // The names file is overwritten with UTF-8 bytes and CRLF line ends.
    vxtest::writeTestFile(file, "\xc4\x8c_01\r\nX_02");  // UTF-8
    dialogs->answers << file;
    // BitBtn4 loads the file into the texts pane, decoding UTF-8 and splitting at CRLF.
    form->BitBtn4->click();
    QCOMPARE(TForm20::PaneLines(form->SynEdit1), (QStringList{QString::fromUtf8("Č_01"), "X_02"}));
    // The load is a single undo step: one undo leaves the pane empty.
    form->SynEdit1->undo();
    QVERIFY(form->SynEdit1->text().isEmpty());

    form->SynEdit1->setText(QStringLiteral("line 1\nline 2"));
    // BitBtn7 puts SynEdit1's text on the clipboard unchanged.
    form->BitBtn7->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line 1\nline 2"));
    form->BitBtn12->click();
    QCOMPARE(TForm20::PaneLines(form->SynEdit2), (QStringList{"line 1", "line 2"}));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // BitBtn8 replaces SynEdit1's text with the clipboard's.
    form->BitBtn8->click();
    QCOMPARE(form->SynEdit1->text(), QStringLiteral("pasted"));
    form->BitBtn11->click();
    // BitBtn11 puts SynEdit2's two lines on the clipboard; the comparison ignores carriage returns
    // in the copied line ends.
    QCOMPARE(QApplication::clipboard()->text().remove(u'\r'), QStringLiteral("line 1\nline 2"));
}

void OuImExporterWindowTest::encodingRoundTrip()
{
    // The window offers 27 code pages, starts on CP1251 and has RadioButton1 chosen.
    QCOMPARE(form->ComboBox1->count(), 27);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("CP1251 (Cyrillic)"));
    QVERIFY(form->RadioButton1->isChecked());
    form->SynEdit1->setText(QString::fromUtf8("Привет\nмир"));
    // RadioButton2 with BitBtn13 turns the text into its code-page bytes, one character per byte,
    // keeping the two lines.
    form->RadioButton2->setChecked(true);
    form->BitBtn13->click();
    const QString bytesView = form->SynEdit1->text();
    // The Windows-1251 bytes as OU Write reads the pane (Windows-1252 on a German system).
    QCOMPARE(QString(bytesView).remove(u'\r'), QString::fromUtf8("Ïðèâåò\nìèð"));
    QCOMPARE(TForm20::PaneLines(form->SynEdit1).size(), 2);
    // RadioButton1 with BitBtn13 turns those byte characters back, giving the Cyrillic text again.
    form->RadioButton1->setChecked(true);
    form->BitBtn13->click();
    QCOMPARE(TForm20::PaneLines(form->SynEdit1), (QStringList{QString::fromUtf8("Привет"), QString::fromUtf8("мир")}));
}

void OuImExporterWindowTest::popupCaseChangesOnlyAsciiLetters()
{
    // The window must be shown and active for the focus set below to take.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->SynEdit2->setText(QString::fromUtf8("äbc_Ü1"));
    form->SynEdit2->setFocus();
    QCoreApplication::processEvents();
    // The two case items are found by object name; the test fails if either is missing.
    QAction* upper = form->PopupMenu1->findChild<QAction*>(QStringLiteral("MenuItem223"));
    QAction* lower = form->PopupMenu1->findChild<QAction*>(QStringLiteral("MenuItem224"));
    QVERIFY(upper && lower);
    // The items' enabled state is updated on aboutToShow, emitted by hand here: with no selection
    // the upper-case item is off.
    Q_EMIT form->PopupMenu1->aboutToShow();
    QVERIFY(!upper->isEnabled());
    form->SynEdit2->selectAll();
    Q_EMIT form->PopupMenu1->aboutToShow();
    QVERIFY(upper->isEnabled());
    upper->trigger();
    // Only the ASCII letters b and c change; ä and Ü stay as they were, and lower case turns them
    // back the same way.
    QCOMPARE(form->SynEdit2->text(), QString::fromUtf8("äBC_Ü1"));
    form->SynEdit2->selectAll();
    lower->trigger();
    QCOMPARE(form->SynEdit2->text(), QString::fromUtf8("äbc_Ü1"));
}

void OuImExporterWindowTest::letterConversionButtonsWaitForTheTool()
{
    // Both conversion buttons stay disabled until a conversion function is set.
    QVERIFY(!form->BitBtn9->isEnabled());
    QVERIFY(!form->BitBtn10->isEnabled());
    QList<bool> calls;
    QList<TCodeEditor*> panes;
    // The recorded function keeps the pane and the direction and reports success.
    form->SetLetterConversion([&](TCodeEditor* pane, bool direction) {
        panes << pane;
        calls << direction;
        return true;
    });
    form->BitBtn9->click();
    form->BitBtn10->click();
    // BitBtn9 calls with false and BitBtn10 with true, both on the texts pane SynEdit1.
    QCOMPARE(calls, (QList<bool>{false, true}));
    QCOMPARE(panes, (QList<TCodeEditor*>{form->SynEdit1, form->SynEdit1}));

    form->show();
    // BitBtn14 hides the window.
    form->BitBtn14->click();
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(OuImExporterWindowTest)
#include "tst_ou_im_exporter_window.moc"
