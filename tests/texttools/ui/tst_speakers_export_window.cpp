/*
 * Drives the Export Texts For Speakers window (TForm22) with fake editor tabs and a small game
 * folder in a temporary directory. The radio buttons pick the open tabs or the dialogue folder,
 * ComboBox1 holds a voice, and the check boxes choose how dubbed lines are treated. BitBtn2 writes
 * the export into Memo1 and a status into Label6. The data-driven test covers game folders where
 * speech files cannot be looked up, and the last test saves Memo1 through a scripted dialog.
 */
#include "editor/ui/code_editor.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "texttools/ui/speakers_export_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One dialogue whose npc is VLK_5_Bob, with one line of voice 15 and one of voice 05.
const QString Script = QStringLiteral("instance DIA_Bob_Hi (C_INFO) { npc = VLK_5_Bob; };\r\n"
                                      "func void DIA_Bob_Hi_Info () {\r\n"
                                      "\tAI_Output (other, self, \"Bob_Hi_15_00\"); //Hello\r\n"
                                      "\tAI_Output (self, other, \"Bob_Hi_05_01\"); //Hi\r\n};\r\n");

// Creates the parent folders, then writes the bytes; a failed open fails the test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Export Texts For Speakers over fake tabs and a small game folder.
class SpeakersExportWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void actualFileWithoutATabSaysSo();
    void openTabsWithDubbedMarks();
    void dialogueFolderScope();
    void speechFilesNotLookedUpAreSaid_data();
    void speechFilesNotLookedUpAreSaid();
    void saveText();

private:
    QTemporaryDir dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TForm22> form;
};

void SpeakersExportWindowTest::init()
{
    shell = std::make_unique<FakeShellService>();
    shell->Settings.PathGothic = dir.path() + QStringLiteral("/Gothic");
    shell->ProgramFolder = dir.path() + QStringLiteral("/program/");
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm22>();
}

void SpeakersExportWindowTest::cleanup()
{
    form.reset();
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
}

void SpeakersExportWindowTest::actualFileWithoutATabSaysSo()
{
    form->Memo1->setText(QStringLiteral("earlier export"));
    // With no tab open in the default scope, the export leaves Memo1 as it was and gives the
    // reason in Label6.
    form->BitBtn2->click();
    QCOMPARE(form->Memo1->text(), QStringLiteral("earlier export"));
    QVERIFY(form->Label6->text().contains(QStringLiteral("L1189")));
}

void SpeakersExportWindowTest::openTabsWithDubbedMarks()
{
    // One recording in the game's speech folder.
    writeFile(dir.path() + QStringLiteral("/Gothic/_work/Data/Sound/Speech/BOB_HI_15_00.WAV"), "RIFF");
    editor->addTab(dir.path() + u'/', QStringLiteral("DIA_Bob.d"), Script);
    editor->addTab(dir.path() + u'/', QStringLiteral("Other.d"), QStringLiteral("// nothing\r\n"));
    // RadioButton2 takes the open tabs; ComboBox1 holds voice 5, Bob's.
    form->RadioButton2->setChecked(true);
    form->ComboBox1->setEditText(QStringLiteral("5"));
    form->BitBtn2->click();
    const QString text = form->Memo1->text();
    // The voice-15 line has its recording and carries the L583 mark; Bob's line ends right after
    // its text, unmarked.
    QVERIFY(text.contains(QStringLiteral("1. L582: \"Hello\" - L583")));
    QVERIFY(text.contains(QStringLiteral("1. Bob: \"Hi\"\r\n")));
    QVERIFY(text.contains(QStringLiteral("L585 1: DIA_Bob.d")));
    QVERIFY(!text.contains(QStringLiteral("Other.d")));  // voice 12, filtered out
    // After the lines come the counts, one under each of L575 and L576.
    QVERIFY(text.contains(QStringLiteral("L575: 1")));
    QVERIFY(text.contains(QStringLiteral("L576: 1")));
    QVERIFY(form->Label6->text().startsWith(QStringLiteral("L589: L592 ")));
    // L1103 starts the footer for speech files that were not looked up; here they were.
    QVERIFY(!form->Label6->text().contains(QStringLiteral("L1103")));
    QVERIFY(dialogs->asked.isEmpty());

    // An archive that cannot be read: the counts stand, and the archive is named after them.
    const QString broken = dir.path() + QStringLiteral("/Gothic/Data/Speech_Broken.vdf");
    // Four bytes are no readable archive.
    writeFile(broken, "VDFS");
    form->BitBtn2->click();
    const QStringList lines = form->Memo1->text().split(QStringLiteral("\r\n"));
    const int unread = lines.indexOf(QStringLiteral("L1106"));
    QVERIFY(unread > 0);
    // L1106 follows the counts, and the line after it names the archive.
    QCOMPARE(lines.at(unread - 1), QStringLiteral("L576: 1"));
    QCOMPARE(lines.at(unread + 1), QStringLiteral("L1141 ") + broken);
    QVERIFY(form->Label6->text().endsWith(QStringLiteral(" L1106")));
    // Label6 ends with the same mark and names the archive in its tooltip.
    QCOMPARE(form->Label6->toolTip(), QStringLiteral("L1141 ") + broken);
}

void SpeakersExportWindowTest::dialogueFolderScope()
{
    const QString folder = dir.path() + QStringLiteral("/Gothic/_work/Data/Scripts/Content/Story/Dialoge/");
    writeFile(folder + QStringLiteral("DIA_Bob.D"), Script.toUtf8());
    writeFile(folder + QStringLiteral("notes.txt"), "AI_Output (self, other, \"X_1_2\"); //no");
    // RadioButton3 reads the dialogue folder: the .D file is taken though its extension is upper
    // case, notes.txt is skipped, and with CheckBox4 off no line gets the dubbed mark.
    form->RadioButton3->setChecked(true);
    form->CheckBox4->setChecked(false);
    form->BitBtn2->click();
    const QString text = form->Memo1->text();
    QVERIFY(text.contains(QStringLiteral("L585 1: DIA_Bob.D")));
    QVERIFY(text.contains(QStringLiteral("1. Bob: \"Hi\"")));
    QVERIFY(!text.contains(QStringLiteral("notes.txt")));
    QVERIFY(!text.contains(QStringLiteral("L583")));
}

void SpeakersExportWindowTest::speechFilesNotLookedUpAreSaid_data()
{
    QTest::addColumn<QString>("game");        // below the test folder; empty: none set
    QTest::addColumn<bool>("onlyNonDubbed");  // else Denote Dubbed alone
    QTest::addColumn<QString>("footer");      // the footer line in place of the counts
    QTest::newRow("no game folder") << QString() << false << QStringLiteral("L1103 L1104");
    QTest::newRow("no game folder, only non-dubbed") << QString() << true << QStringLiteral("L1103 L1104");
    QTest::newRow("missing game folder") << QStringLiteral("/Gone") << false << QStringLiteral("L1103 L1105 ");
    // The folder is looked at as set: "Here " is not the folder "Here" that exists.
    QTest::newRow("game folder with a trailing space") << QStringLiteral("/Here ") << false
                                                       << QStringLiteral("L1103 L1105 ");
    // A folder that exists but holds no speech file is no game folder.
    QTest::newRow("folder without speech files") << QStringLiteral("/Here") << false << QStringLiteral("L1103 L1111 ");
    QTest::newRow("folder without speech files, only non-dubbed")
        << QStringLiteral("/Here") << true << QStringLiteral("L1103 L1111 ");
}

void SpeakersExportWindowTest::speechFilesNotLookedUpAreSaid()
{
    QFETCH(QString, game);
    QFETCH(bool, onlyNonDubbed);
    QFETCH(QString, footer);
    // Here always exists, so the trailing-space row names a path right beside a real folder.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Here")));
    // An empty row value leaves no game folder set; otherwise the folder lies below the test
    // folder.
    shell->Settings.PathGothic = game.isEmpty() ? QString() : dir.path() + game;
    editor->addTab(dir.path() + u'/', QStringLiteral("DIA_Bob.d"), Script);
    form->RadioButton2->setChecked(true);
    // CheckBox3 and CheckBox4 are set opposite, so exactly one of them is on in each row.
    form->CheckBox3->setChecked(onlyNonDubbed);
    form->CheckBox4->setChecked(!onlyNonDubbed);
    form->BitBtn2->click();
    const QStringList text = form->Memo1->text().split(QStringLiteral("\r\n"));
    // The row's footer, followed by the game folder in native separators when one is set.
    const QString expected = game.isEmpty() ? footer : footer + QDir::toNativeSeparators(dir.path() + game);
    // Said once, right after the line counts, and no dubbed counts that would mean nothing.
    QCOMPARE(text.filter(QStringLiteral("L1103")), QStringList{expected});
    // The footer comes right after L574 with its one counted line.
    QCOMPARE(text.at(text.indexOf(expected) - 1), QStringLiteral("L574:  1"));
    QVERIFY(text.filter(QStringLiteral("L575")).isEmpty());
    QVERIFY(text.filter(QStringLiteral("L576")).isEmpty());
    QVERIFY(text.contains(QStringLiteral("1. Bob: \"Hi\"")));  // all lines, none marked
    QVERIFY2(form->Label6->text().startsWith(QStringLiteral("L589: L592 ")), qPrintable(form->Label6->text()));
    QVERIFY2(form->Label6->text().endsWith(expected), qPrintable(form->Label6->text()));
}

void SpeakersExportWindowTest::saveText()
{
    form->Memo1->setText(QStringLiteral("Pro mluvčí\r\n"));
    const QString path = dir.path() + QStringLiteral("/out.txt");
    dialogs->answers = {path};
    // BitBtn3 writes Memo1 to the chosen path as UTF-8, so č survives, and makes saves/texts below
    // the program folder.
    form->BitBtn3->click();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Pro mluvčí\r\n"));
    QVERIFY(QFileInfo(shell->ProgramFolder + QStringLiteral("saves/texts")).isDir());
}

QTEST_MAIN(SpeakersExportWindowTest)
#include "tst_speakers_export_window.moc"
