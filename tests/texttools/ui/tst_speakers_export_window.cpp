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

const QString Script = QStringLiteral("instance DIA_Bob_Hi (C_INFO) { npc = VLK_5_Bob; };\r\n"
                                      "func void DIA_Bob_Hi_Info () {\r\n"
                                      "\tAI_Output (other, self, \"Bob_Hi_15_00\"); //Hello\r\n"
                                      "\tAI_Output (self, other, \"Bob_Hi_05_01\"); //Hi\r\n};\r\n");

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
    form->RadioButton2->setChecked(true);
    form->ComboBox1->setEditText(QStringLiteral("5"));
    form->BitBtn2->click();
    const QString text = form->Memo1->text();
    QVERIFY(text.contains(QStringLiteral("1. L582: \"Hello\" - L583")));
    QVERIFY(text.contains(QStringLiteral("1. Bob: \"Hi\"\r\n")));
    QVERIFY(text.contains(QStringLiteral("L585 1: DIA_Bob.d")));
    QVERIFY(!text.contains(QStringLiteral("Other.d")));  // voice 12, filtered out
    QVERIFY(text.contains(QStringLiteral("L575: 1")));
    QVERIFY(text.contains(QStringLiteral("L576: 1")));
    QVERIFY(form->Label6->text().startsWith(QStringLiteral("L589: L592 ")));
    QVERIFY(dialogs->asked.isEmpty());
}

void SpeakersExportWindowTest::dialogueFolderScope()
{
    const QString folder = dir.path() + QStringLiteral("/Gothic/_work/Data/Scripts/Content/Story/Dialoge/");
    writeFile(folder + QStringLiteral("DIA_Bob.D"), Script.toUtf8());
    writeFile(folder + QStringLiteral("notes.txt"), "AI_Output (self, other, \"X_1_2\"); //no");
    form->RadioButton3->setChecked(true);
    form->CheckBox4->setChecked(false);
    form->BitBtn2->click();
    const QString text = form->Memo1->text();
    QVERIFY(text.contains(QStringLiteral("L585 1: DIA_Bob.D")));
    QVERIFY(text.contains(QStringLiteral("1. Bob: \"Hi\"")));
    QVERIFY(!text.contains(QStringLiteral("notes.txt")));
    QVERIFY(!text.contains(QStringLiteral("L583")));
}

void SpeakersExportWindowTest::saveText()
{
    form->Memo1->setText(QStringLiteral("Pro mluvčí\r\n"));
    const QString path = dir.path() + QStringLiteral("/out.txt");
    dialogs->answers = {path};
    form->BitBtn3->click();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Pro mluvčí\r\n"));
    QVERIFY(QFileInfo(shell->ProgramFolder + QStringLiteral("saves/texts")).isDir());
}

QTEST_MAIN(SpeakersExportWindowTest)
#include "tst_speakers_export_window.moc"
