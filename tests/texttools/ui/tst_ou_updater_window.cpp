/*
 * Drives the OU Updater window (TForm18) over a small Gothic II folder in a temporary directory.
 * init writes a dialogue script with one name used twice, a voice-set script, an Externals script
 * and a test script, and resets the global OUData and AudioFiles. Button13 scans the scripts,
 * writes OU.BIN and OU.CSL and fills the problem list, whose items map lines back to files;
 * Button14 runs the dubbing check against loose WAV files and VDF archives. Double-clicks on the
 * problem pane open or show a script in the fake editor. cleanup empties the folder so each test
 * starts from what init wrote.
 */
#include "app/language_table.h"
#include "app/ui/language_applier.h"
#include "editor/ui/code_editor.h"
#include "platform/file_io.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "support/vdfs_writer.h"
#include "texttools/ou_data.h"
#include "texttools/ou_files.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/ou_updater_window.h"
#include "support/test_files.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Stands in for the program runner: every program counts as runnable, detached starts are recorded
// in Started and reported as started, and the other calls return empty results.
class RecordingRunner : public vx::ProgramRunner {
public:
    QList<vx::ProgramCall> Started;
    QString whyNotRunnable(const QString&) const override { return {}; }
    bool startDetached(const vx::ProgramCall& call, QString*) override
    {
        Started.append(call);
        return true;
    }
    vx::RunOutcome runAndWait(const vx::ProgramCall&, int) override { return {}; }
    std::unique_ptr<QProcess> startWatched(const vx::ProgramCall&, QString*) override { return nullptr; }
};

}  // namespace

// The OU Updater driven through its controls over a small game folder.
class OuUpdaterWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void languageRowsFindTheirControls();
    void updateWritesBothFilesWithTheExactSummary();
    void bothBoxesOffOnlyScans();
    void problemsOpenTheirScriptsAtTheLine();
    void missingGameFolderAndUnreadableScripts();
    void dubbingCheckListsUndubbedLines();
    void specialFilesAreKeptInTheirFile();
    void otherButtons();

private:
    QString dialogue() const { return game + "/_work/Data/Scripts/Content/Story/Dialoge/DIA_Bandit.d"; }

    QTemporaryDir dir;
    QString game;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TForm18> form;
};

void OuUpdaterWindowTest::init()
{
    // Every test relies on the folder, so a failed temporary directory stops here.
    QVERIFY(dir.isValid());
    game = dir.path() + QStringLiteral("/Gothic II");
    shell = std::make_unique<FakeShellService>();
    shell->Settings.PathGothic = game;
    shell->ProgramFolder = dir.path() + QStringLiteral("/program/");
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    // OUData and AudioFiles are globals that survive between tests, so they are cleared before
    // each.
    vx::OUData = {};
    vx::AudioFiles.clear();

    vxtest::writeTestFile(dialogue(), "// Bandit\r\nfunc void DIA_Bandit_Hello_Info ()\r\n{\r\n"
                          "\tAI_Output (other, self, \"DIA_Bandit_Hello_15_00\"); //Hello.\r\n"
                          "\tAI_Output (self, other, \"DIA_Bandit_Hello_12_01\"); //What do you want?\r\n"
                          "\tAI_Output (self, other, \"DIA_Bandit_Hello_12_01\"); //Get lost!\r\n"
                          "};\r\n");
    vxtest::writeTestFile(game + "/_work/Data/Scripts/Content/AI/Magic/SVM.d",
              "instance SVM_12 (C_SVM)\n{\n\tSmallTalk01 = \"SVM_12_SmallTalk01\"; //Now what?\n};\n");
    // Its unit is never expected in any result, so Externals.D is left out of the scan.
    vxtest::writeTestFile(game + "/_work/Data/Scripts/Content/Story/Externals.D",
              "AI_Output (self, other, \"EXT_01\"); //never read\n");
    // Read only when CheckBox3 is off, as bothBoxesOffOnlyScans shows.
    vxtest::writeTestFile(game + "/_work/Data/Scripts/Content/Test_Skripts/Test.d",
              "AI_Output (self, other, \"TEST_01\"); //test\n");
    form = std::make_unique<TForm18>();
}

void OuUpdaterWindowTest::cleanup()
{
    form.reset();
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
    // Removes what a test added, such as links and WAV files, and makes the folder again for the
    // next init.
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
}

void OuUpdaterWindowTest::languageRowsFindTheirControls()
{
    TForm20 other;
    // Resolves window names as the language table uses them: Form18 to this test's form, Form20 to
    // a local Im/Exporter, anything else to nullptr.
    const LanguageApplier::WindowFinder windows = [&](const QString& name) -> QWidget* {
        return name == u"Form18" ? static_cast<QWidget*>(form.get()) : name == u"Form20" ? &other : nullptr;
    };
    int rows = 0;
    // Every row for the two windows must resolve to its control, and more than 40 such rows must
    // exist.
    for (const vx::LanguageRow& row : vx::builtInLanguageTable().rows) {
        if (row.window != u"Form18" && row.window != u"Form20")
            continue;
        ++rows;
        const LanguageApplier::RowCheck c = LanguageApplier::checkRow(row, windows);
        QVERIFY2(c.state == LanguageApplier::RowState::Resolved, qPrintable(row.describe() + u' ' + c.detail));
    }
    QVERIFY(rows > 40);
    // The settings tick the Top boxes and colour these editors by their names.
    QVERIFY(qobject_cast<QCheckBox*>(LanguageApplier::findControl(form.get(), QStringLiteral("CheckBox8"))));
    QVERIFY(qobject_cast<QCheckBox*>(LanguageApplier::findControl(&other, QStringLiteral("CheckBox6"))));
    for (const char* name : {"SynEdit1", "SynEdit2"}) {
        QVERIFY(qobject_cast<TCodeEditor*>(LanguageApplier::findControl(form.get(), QString::fromLatin1(name))));
        QVERIFY(qobject_cast<TCodeEditor*>(LanguageApplier::findControl(&other, QString::fromLatin1(name))));
    }
}

void OuUpdaterWindowTest::updateWritesBothFilesWithTheExactSummary()
{
    // Button13 runs the update with the default boxes, writing both files into Content/Cutscene
    // below the game folder.
    form->Button13->click();
    const QString cutscene = game + "/_work/Data/Scripts/Content/Cutscene/";
    const vx::ReadResult bin = vx::readWholeFile(cutscene + "OU.BIN");
    QVERIFY(bin.ok);
    const vx::OuBinContents c = vx::readOuBin(bin.bytes, false, "windows-1252");
    QVERIFY(c.ok());
    // The voice-set unit comes first, then the dialogue lines in file order; the duplicate name is
    // kept twice, each with its own text.
    QCOMPARE(c.Names, (QStringList{"SVM_12_SmallTalk01", "DIA_Bandit_Hello_15_00", "DIA_Bandit_Hello_12_01",
                                   "DIA_Bandit_Hello_12_01"}));
    QCOMPARE(c.Texts, (QStringList{"Now what?", "Hello.", "What do you want?", "Get lost!"}));
    const vx::ReadResult csl = vx::readWholeFile(cutscene + "OU.CSL");
    // OU.CSL is a ZenGin text archive with one entry per unit, each naming its WAV file, and it
    // ends with four empty blocks.
    QVERIFY(csl.bytes.startsWith("ZenGin Archive\r\n"));
    QVERIFY(csl.bytes.contains("text=string:Get lost!\r\nname=string:DIA_Bandit_Hello_12_01.WAV\r\n"));
    QVERIFY(csl.bytes.endsWith("[]\r\n[]\r\n[]\r\n[]\r\n"));

    const QString folder = QFileInfo(dialogue()).path() + u'/';
    // Header lines, then the duplicate report and the file report, then the summary counts.
    QCOMPARE(form->ProblemList().lines(), (QStringList{
                                              "L207: \"DIA_Bandit.d\".",
                                              "L741: \"" + folder + "\".",
                                              "L725 \"DIA_Bandit_Hello_12_01\" L726! (L720 6)",
                                              "L727 \"DIA_Bandit.d\". (L720 5)",
                                              "L401 2 L402.",
                                              "L403 0 L404 0 L405.",
                                              "L406: 4.",
                                          }));
    QCOMPARE(form->ProblemItems(), (vx::TSyntaxItems{{QString(), -1},
                                                     {QString(), -1},
                                                     {dialogue(), 6},
                                                     {dialogue(), 5},
                                                     {QString(), -1},
                                                     {QString(), -1},
                                                     {QString(), -1}}));
    // The problem pane shows the same seven lines as ProblemList.
    QCOMPARE(form->SynEdit2->lines(), 7);
    QCOMPARE(form->SynEdit2->text(2).trimmed(), form->ProblemList().lines().at(2));
    QCOMPARE(form->Label5->text(), QStringLiteral("L407 3 L408 4 L409"));
    QCOMPARE(form->ProgressBar1->value(), 2);  // the dialogue and the voice-set file
    QCOMPARE(form->MemoList->toPlainText().split(u'\n').size(), 3);
    QCOMPARE(vx::OUData.Data.size(), 4);

    // The older scanner reports the same name once per pair after the files are written.
    form->CheckBox9->setChecked(true);
    form->Button13->click();
    QCOMPARE(form->ProblemList().lines().first(), QStringLiteral("L392: \"DIA_Bandit_Hello_12_01\" (2x) L393 "
                                                                 "\"DIA_Bandit.d\" L394 \"DIA_Bandit.d\"."));
    QCOMPARE(form->ProblemList().lines().at(1), QStringLiteral("L401 1 L402."));
    // The older scan leaves one entry in the global Problems list.
    QCOMPARE(vx::Problems.size(), 1);
}

void OuUpdaterWindowTest::bothBoxesOffOnlyScans()
{
    // With CheckBox1 and CheckBox2 off neither file is written, though the Cutscene folder is
    // still made.
    form->CheckBox1->setChecked(false);
    form->CheckBox2->setChecked(false);
    form->CheckBox3->setChecked(false);  // the test scripts are read too
    form->Button13->click();
    const QString cutscene = game + "/_work/Data/Scripts/Content/Cutscene/";
    QVERIFY(QFileInfo(cutscene).isDir());
    QVERIFY(!QFileInfo::exists(cutscene + "OU.BIN"));
    QVERIFY(!QFileInfo::exists(cutscene + "OU.CSL"));
    // Five units: the four from before plus TEST_01, with Externals.D still left out.
    QCOMPARE(vx::OUData.Data.size(), 5);
    QCOMPARE(form->ProblemList().lines().mid(4),
             (QStringList{"L401 2 L402.", "L403 0 L404 0 L405.", "L406: 5."}));
}

void OuUpdaterWindowTest::problemsOpenTheirScriptsAtTheLine()
{
    form->Button13->click();
    form->SynEdit2DblClick(0);  // a header line: nothing
    // A line past the end opens nothing either.
    form->SynEdit2DblClick(99);
    QVERIFY(editor->Opened.isEmpty());
    form->SynEdit2DblClick(2);
    QCOMPARE(editor->Opened, QStringList{dialogue() + ":5"});

    // A tab that holds the file is shown as it is, the last of them.
    const QString folder = QFileInfo(dialogue()).path() + u'/';
    editor->addTab(folder, QStringLiteral("DIA_Bandit.d"), QStringLiteral("edited"));
    editor->addTab(QStringLiteral("/elsewhere/"), QStringLiteral("DIA_Bandit.d"));
    editor->addTab(folder, QStringLiteral("DIA_Bandit.d"), QStringLiteral("edited too"));
    form->SynEdit2DblClick(3);
    QCOMPARE(editor->Shown, QStringList{"2:4"});
    QCOMPARE(editor->Active, 2);
    // Opened still holds only the earlier double-click.
    QCOMPARE(editor->Opened.size(), 1);
}

void OuUpdaterWindowTest::missingGameFolderAndUnreadableScripts()
{
    // A link to a path that does not exist makes a script that cannot be read.
    QVERIFY(QFile::link(dir.path() + "/nowhere", game + "/_work/Data/Scripts/Content/Broken.d"));
    form->Button13->click();
    // The unreadable file stops the update with one error naming it, and OU.BIN is not written.
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(u"error: L1162 "));
    QVERIFY(dialogs->asked.first().contains(u"Broken.d"));
    QVERIFY(!QFileInfo::exists(game + "/_work/Data/Scripts/Content/Cutscene/OU.BIN"));

    // With a game folder that does not exist, both the update and the dubbing check show only L398
    // and create nothing.
    shell->Settings.PathGothic = dir.path() + "/missing";
    form->Button13->click();
    QCOMPARE(form->ProblemList().lines(), QStringList{"L398"});
    form->Button14->click();
    QCOMPARE(form->ProblemList().lines(), QStringList{"L398"});
    QVERIFY(!QFileInfo::exists(dir.path() + "/missing"));
}

void OuUpdaterWindowTest::dubbingCheckListsUndubbedLines()
{
    // Two 200-byte recordings, one loose in the speech folder and one inside a VDF archive built
    // for the test; cut.vdf holds 100 bytes that are no archive.
    const QByteArray wav(200, 'w');
    vxtest::writeTestFile(game + "/_work/Data/Sound/Speech/DIA_BANDIT_HELLO_15_00.WAV", wav);
    vxtest::writeTestFile(game + "/Data/Speech.VDF",
              vxtest::vdfsBytesOf({vxtest::VdfsNode::file("SVM_12_SMALLTALK01.WAV", wav)}));
    vxtest::writeTestFile(game + "/Data/cut.vdf", QByteArray(100, 'x'));
    form->Button14->click();
    // The unreadable archive is listed first; only DIA_Bandit_Hello_12_01 lacks a recording, and
    // it is reported once with its file although the script uses it twice.
    QCOMPARE(form->ProblemList().lines(),
             (QStringList{"L1141 " + game + "/Data/cut.vdf",
                          "L395: DIA_Bandit_Hello_12_01 L393 " + dialogue() + ".",
                          "L415 0 L404 0 L405.", "L416: 1."}));
    QCOMPARE(form->ProblemItems().at(1), (vx::TSyntaxItem{dialogue(), 5}));
    QCOMPARE(form->Label5->text(), QStringLiteral("L407 3 L417 1 L418)"));
    // The recording names from the loose file and the archive, without extension.
    QCOMPARE(vx::AudioFiles, (QStringList{"DIA_BANDIT_HELLO_15_00", "SVM_12_SMALLTALK01"}));
    // Both archives that were looked at are listed, the unreadable one too.
    QCOMPARE(form->MemoList2->toPlainText(), game + "/Data/cut.vdf\n" + game + "/Data/Speech.VDF");
    QCOMPARE(vx::OUData.Data.size(), 0);  // the list of the last Update OU is left alone
}

void OuUpdaterWindowTest::specialFilesAreKeptInTheirFile()
{
    // Without a list file the default entry is Items_Functions.d.
    QCOMPARE(form->SpecialFiles(), QStringList{"Content\\Story\\Items_Functions.d"});
    form.reset();
    // The list lives below the program's data folder; the form was dropped first so that a new one
    // reads the written list when it is built.
    const QString list = TForm18::SpecialFilesPath();
    QVERIFY(list.startsWith(shell->ProgramFolder + "data/"));
    QVERIFY(vxtest::writeTestFile(list, "Content\\Story\\Extra.d\r\nContent\\Story\\Other.d\r\n"));
    form = std::make_unique<TForm18>();
    // Used from the start, before the editor was ever shown.
    QCOMPARE(form->SpecialFiles(), (QStringList{"Content\\Story\\Extra.d", "Content\\Story\\Other.d"}));

    vxtest::writeTestFile(game + "/_work/Data/Scripts/Content/Story/Extra.d", "AI_Output (self, other, \"EXTRA_01\"); //x\n");
    // With these four boxes the check reads two scripts, one of them Extra.d, whose unrecorded
    // line is reported.
    form->CheckBox4->setChecked(true);
    form->CheckBox6->setChecked(true);
    form->CheckBox5->setChecked(false);
    form->CheckBox7->setChecked(false);
    form->Button14->click();
    QCOMPARE(form->LastDubbingCheck().Scripts.size(), 2);
    QVERIFY(form->ProblemList().lines().contains(u"L395: EXTRA_01 L393 " + game +
                                                 "/_work/Data/Scripts/Content/Story/Extra.d."));

    // Button1 shows the list editor; each change is written to the list file at once, one
    // CRLF-ended line per entry.
    form->Button1->click();
    QVERIFY(form->Memo2->isVisibleTo(form.get()));
    form->Memo2->setPlainText(QStringLiteral("Content\\A.d"));
    QCOMPARE(vx::readWholeFile(list).bytes, QByteArray("Content\\A.d\r\n"));

    // A list that cannot be written is said once, not at every key, and again after it
    // could be written in between.
    QVERIFY(QFile::remove(list));
    // A folder at the list's path makes the write fail.
    QVERIFY(QDir().mkpath(list));
    const qsizetype before = dialogs->asked.size();
    form->Memo2->setPlainText(QStringLiteral("Content\\B.d"));
    form->Memo2->setPlainText(QStringLiteral("Content\\C.d"));
    // Two failing edits raise one message, and it names the list file.
    QCOMPARE(dialogs->asked.size(), before + 1);
    QVERIFY(dialogs->lastAsked().contains(QStringLiteral("spf_lst.dat")));
    QVERIFY(QDir(list).removeRecursively());
    form->Memo2->setPlainText(QStringLiteral("Content\\D.d"));
    // A write that succeeds in between resets this, so the next failure is said again.
    QCOMPARE(vx::readWholeFile(list).bytes, QByteArray("Content\\D.d\r\n"));
    QVERIFY(QFile::remove(list));
    QVERIFY(QDir().mkpath(list));
    form->Memo2->setPlainText(QStringLiteral("Content\\E.d"));
    QCOMPARE(dialogs->asked.size(), before + 2);

    form->Button1->click();
    // A second click hides the editor.
    QVERIFY(!form->Memo2->isVisibleTo(form.get()));
}

void OuUpdaterWindowTest::otherButtons()
{
    // The runner is handed to the fake shell, while calls keeps a pointer for reading what was
    // started.
    auto runner = std::make_unique<RecordingRunner>();
    RecordingRunner* calls = runner.get();
    shell->Runner = std::move(runner);
    const int asked = int(dialogs->asked.size());
    form->Button12->click();
    QVERIFY(calls->Started.isEmpty());  // not installed: nothing starts, and the window says where it belongs
    QCOMPARE(dialogs->asked.size(), asked + 1);
    // The message is an inform box naming Redefix.exe, with the form as its parent.
    QVERIFY2(dialogs->lastAsked().startsWith(QStringLiteral("inform: L1210\n")), qPrintable(dialogs->lastAsked()));
    QVERIFY(dialogs->lastAsked().contains(QStringLiteral("Redefix.exe")));
    QCOMPARE(dialogs->boxParents.last(), form.get());
    const QString redefix = shell->ProgramFolder + "progs/Redefix/Redefix.exe";
    // Once the program file exists, the button starts it detached, with no arguments, in its own
    // folder.
    vxtest::writeTestFile(redefix, "MZ");
    form->Button12->click();
    QCOMPARE(calls->Started.size(), 1);
    QCOMPARE(calls->Started.first().program, redefix);
    QVERIFY(calls->Started.first().arguments.isEmpty());
    QCOMPARE(calls->Started.first().workingFolder, shell->ProgramFolder + "progs/Redefix/");

    form->Button15->click();
    // Button15 asks the shell to show the advanced settings, once.
    QCOMPARE(shell->AdvancedSettingsShown, 1);

    QVERIFY(!form->MemoList->isVisibleTo(form.get()));
    // Label12Click shows MemoList, and Label14Click shows MemoList2.
    form->Label12Click();
    QVERIFY(form->MemoList->isVisibleTo(form.get()));
    form->Label14Click();
    QVERIFY(form->MemoList2->isVisibleTo(form.get()));
    // Showing the window puts the game folder in Label4 with native separators and hides MemoList
    // again.
    form->show();
    QCOMPARE(form->Label4->text(), QDir::toNativeSeparators(game));
    QVERIFY(!form->MemoList->isVisible());
    form->Button11->click();
    // Button11 hides the window.
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(OuUpdaterWindowTest)
#include "tst_ou_updater_window.moc"
