/*
 * Tests the dubbing check on a generated game folder. The check gathers sound names from loose
 * speech files and from VDFS volumes in Data/ and Data/ModVDF/, reads the AI_Output names in the
 * scripts, and reports the lines that have no sound and the volumes it could not read. The hooks
 * record the stages of a run, and the options choose which volumes and scripts take part.
 */
#include "texttools/dubbing_check.h"

#include "support/vdfs_writer.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;
using vxtest::VdfsNode;

namespace {

QString fakeLang(int n)
{
    // Problem texts are built from numbered messages; turning each number into "L<n>" lets the
    // expected strings below check which message was used.
    return QStringLiteral("L%1").arg(n);
}

// A game folder: loose speech files, a volume in Data/ with space-padded names and a .WAVE
// entry, a cut-off volume, a mod volume in a subfolder of Data/ModVDF/, and dialogue scripts.
struct Fixture {
    QTemporaryDir dir;
    QString game;
    QString dialogue;
    QString special;

    Fixture()
    {
        game = dir.path() + QStringLiteral("/Gothic II");
        const QByteArray wav(120, 'w');
        vxtest::writeTestFile(game + "/_work/Data/Sound/Speech/sub/deeper/bandit_hello_12_01.wav", wav);
        vxtest::writeTestFile(game + "/_work/Data/Sound/Speech/LOOSE_02.Wav", wav);
        vxtest::writeTestFile(game + "/_work/Data/Sound/Speech/readme.txt", "DIA_X_00");
        // Only the .WAV and .WAVE entries are expected to give sound names; the .TXT entry is
        // named in the scripts but must still count as undubbed.
        vxtest::writeTestFile(game + "/Data/Speech.vdf",
                  vxtest::vdfsBytesOf({VdfsNode::dir("SPEECH", {VdfsNode::file("DIA_A_01.WAV", wav),
                                                                 VdfsNode::file("DIA_B_02.WAVE", wav),
                                                                 VdfsNode::file("DIA_C_03.TXT", wav)})}));
        QByteArray cut = vxtest::vdfsBytesOf({VdfsNode::file("DIA_E_05.WAV", wav)});
        // Keeping half of the first 80-byte entry makes the table run past the end of the file.
        vxtest::writeTestFile(game + "/Data/broken.VDF", cut.left(296 + 40));  // the table is cut off
        vxtest::writeTestFile(game + "/Data/ModVDF/old/Mod.mod", vxtest::vdfsBytesOf({VdfsNode::file("dia_d_04.wav", wav)}));
        vxtest::writeTestFile(game + "/Data/notes.txt", "x");
        dialogue = game + "/_work/Data/Scripts/Content/Story/Dialoge/DIA_All.d";
        vxtest::writeTestFile(dialogue, "func void F ()\n{\n"
                            "\tAI_Output (self, other, \"BANDIT_Hello_12_01\"); //Hello\n"
                            "\tAI_Output (self, other, \"DIA_A_01\"); //a\n"
                            "\tAI_Output (self, other, \"DIA_B_02\"); //b\n"
                            "\tAI_Output (self, other, \"DIA_C_03\"); //c\n"
                            "\tAI_Output (self, other, \"DIA_D_04\"); //d\n"
                            "\tAI_Output (self, other, \"DIA_E_05\"); //e\n"
                            "\tAI_Output (self, other, \"DIA_F_06\"); //f\n"
                            "\tAI_Output (self, other, \"dia_f_06\"); //other text\n"
                            "\tAI_Output (self, other, \"LOOSE_02\"); //l\n"
                            "};\n");
        special = game + "/_work/Data/Scripts/Content/Story/Items_Functions.d";
        vxtest::writeTestFile(special, "AI_Output (self, other, \"SPF_01\"); //s\n");
    }
};

QStringList names(const DubbingResult& r)
{
    QStringList out;
    // Each undubbed unit is shown as "Name@Line", for example "DIA_C_03@6".
    for (int i : r.Undubbed)
        out << r.Units.Data.at(i).Name + u'@' + QString::number(r.Units.Data.at(i).Line);
    return out;
}

}  // namespace

class DubbingCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void soundNames();
    void volumesAndFoldersGiveTheirSpeechNames();
    void checkFindsUndubbedLinesAndSkipsDamagedVolumes();
    void optionsChooseScriptsAndVolumes();
};

void DubbingCheckTest::soundNames()
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"a.wav", "a"}, {"a.b.WAV", "a.b"}, {"noext", "noext"}, {"dir.x/noext", "dir.x/noext"},
                 {"dir\\x.wav", "dir\\x"}, {".wav", ""}};
    for (const auto& c : cases)
        QCOMPARE(soundNameOf(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
}

void DubbingCheckTest::volumesAndFoldersGiveTheirSpeechNames()
{
    Fixture f;
    TAudioFiles audio;
    addSpeechFolder(f.game + "/_work/Data/Sound/Speech/", audio);
    // Subfolders are searched, a ".Wav" extension is accepted, and readme.txt adds nothing.
    QCOMPARE(audio, (QStringList{"LOOSE_02", "bandit_hello_12_01"}));

    // The two flags choose the volumes of Data/ and the mod volumes; the volumes of Data/ come
    // first, including the upper-case .VDF, and notes.txt is not listed.
    QCOMPARE(listSpeechVolumes(f.game, true, true),
             (QStringList{f.game + "/Data/broken.VDF", f.game + "/Data/Speech.vdf", f.game + "/Data/ModVDF/old/Mod.mod"}));
    QCOMPARE(listSpeechVolumes(f.game, false, true), QStringList{f.game + "/Data/ModVDF/old/Mod.mod"});
    QVERIFY(listSpeechVolumes(f.game, false, false).isEmpty());

    audio.clear();
    QVERIFY(addVolumeSounds(f.game + "/Data/Speech.vdf", audio));
    QCOMPARE(audio, (QStringList{"DIA_A_01", "DIA_B_02"}));

    VolumeProblem problem;
    QVERIFY(!addVolumeSounds(f.game + "/Data/broken.VDF", audio, &problem));
    QCOMPARE(problem.Error, VdfsError::TableOutside);
    QCOMPARE(problem.Path, f.game + "/Data/broken.VDF");
    QVERIFY(!addVolumeSounds(f.game + "/Data/missing.vdf", audio, &problem));
    QCOMPARE(problem.Error, VdfsError::CannotOpen);
    // Neither failing volume added any names.
    QCOMPARE(audio.size(), 2);
}

void DubbingCheckTest::checkFindsUndubbedLinesAndSkipsDamagedVolumes()
{
    Fixture f;
    QList<DubbingStage> stages;
    QStringList volumesRead;
    DubbingHooks hooks;
    hooks.stage = [&](DubbingStage s, const QString& detail) {
        stages << s;
        if (s == DubbingStage::ReadVolume)
            volumesRead << QFileInfo(detail).fileName();
    };
    // With the default options both kinds of volume are read; the damaged one is reported and the
    // run still succeeds.
    const DubbingResult r = runDubbingCheck(f.game, DubbingOptions{}, "windows-1252", hooks);
    QVERIFY(r.Ok);
    QCOMPARE(volumesRead, (QStringList{"broken.VDF", "Speech.vdf", "Mod.mod"}));
    QCOMPARE(stages.first(), DubbingStage::ListScripts);
    QCOMPARE(stages.last(), DubbingStage::Compare);
    QCOMPARE(r.Damaged.size(), 1);
    QCOMPARE(r.Damaged.at(0).Error, VdfsError::TableOutside);
    // The dialogue file and the special file (the whole script tree is read).
    QCOMPARE(r.Scripts.size(), 2);
    // DIA_D_04 counts as dubbed by the mod's dia_d_04, so names match regardless of case, while
    // DIA_E_05 stays undubbed because its only sound is in the damaged volume.
    QCOMPARE(names(r), (QStringList{"DIA_C_03@6", "DIA_E_05@8", "DIA_F_06@9", "SPF_01@1"}));
    QCOMPARE(r.Audio, (QStringList{"LOOSE_02", "bandit_hello_12_01", "DIA_A_01", "DIA_B_02", "dia_d_04"}));

    ResultList problems;
    TProblems found;
    writeDubbingProblems(r, problems, found, fakeLang);
    // The damaged volume's problem comes first and has no line, which is marked by -1.
    QCOMPARE(problems.lines().at(0), QStringLiteral("L1142 ") + f.game + "/Data/broken.VDF");
    QCOMPARE(problems.items().at(0).Line, -1);
    QCOMPARE(problems.lines().at(1), QStringLiteral("L395: DIA_C_03 L393 ") + f.dialogue + u'.');
    QCOMPARE(problems.items().at(1), (TSyntaxItem{f.dialogue, 6}));
    // That makes five problems in all: the damaged volume plus the four undubbed lines.
    QCOMPARE(problems.size(), 5);
    QCOMPARE(found.size(), 4);
    QCOMPARE(found.at(0).Line, 2);
    QCOMPARE(found.at(3).FileName1, f.special);
}

void DubbingCheckTest::optionsChooseScriptsAndVolumes()
{
    Fixture f;
    DubbingOptions o;
    o.ScanVdf = false;
    o.ScanMod = false;
    o.OnlyDialogueFolder = true;
    // Without volumes only the loose files count, so all six DIA_ names are undubbed, while
    // BANDIT_Hello_12_01 and LOOSE_02 are not.
    DubbingResult r = runDubbingCheck(f.game, o, "windows-1252");
    QVERIFY(r.Volumes.isEmpty());
    QCOMPARE(r.Scripts, QStringList{f.dialogue});
    QCOMPARE(names(r), (QStringList{"DIA_A_01@4", "DIA_B_02@5", "DIA_C_03@6", "DIA_D_04@7", "DIA_E_05@8", "DIA_F_06@9"}));

    o.SpecialFiles = true;
    // A special file is named by its path under the scripts folder, written with backslashes.
    o.SpecialFileLines = {QStringLiteral("Content\\Story\\Items_Functions.d")};
    o.Old = true;
    r = runDubbingCheck(f.game, o, "windows-1252");
    QCOMPARE(r.Scripts, (QStringList{f.dialogue, f.special}));
    // The older scanner gives the line of the comment, here the same line.
    QCOMPARE(names(r).last(), QStringLiteral("SPF_01@1"));
    // Nine AI_Output lines in the dialogue file plus SPF_01 make ten, and the repeated name leaves
    // nine units.
    QCOMPARE(r.Units.Data.size(), 9);  // DIA_F_06 once
}

QTEST_GUILESS_MAIN(DubbingCheckTest)
#include "tst_dubbing_check.moc"
