/*
 * Tests SpeakersExport, which builds a report of the spoken lines in dialogue scripts. Begin
 * writes the head with a marker. Each AddScript adds a script's header and its AI_Output lines and
 * returns whether the script was taken. Finish appends the totals and an optional address. The
 * options choose a voice filter, how dubbed lines are handled and which names and hints appear,
 * and the speech-file names given to the constructor decide which lines count as dubbed.
 * speakersVoiceFilter and speakersDialogueScripts are checked on their own.
 */
#include "texttools/speakers_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

namespace {

QString lang(int line)
{
    // Gives "L<n>" for language line n, e.g. lang(585) is "L585", so expected lines show which
    // language line was used.
    return QStringLiteral("L%1").arg(line);
}

const QString Stars = QStringLiteral(";=======================================================");

// One line for each speaker, plus an AI_Output that is commented out and one inside a string
// literal; the expected report takes only the first two.
const QString Atmus = QStringLiteral(
    "instance DIA_Atmus_New (C_INFO)\r\n"
    "{\r\n"
    "\tnpc = NPC_901_Atmus;\r\n"
    "};\r\n"
    "func void DIA_Atmus_New_Info ()\r\n"
    "{\r\n"
    "\tAI_Output (other, self, \"Atmus_New_15_01\"); //Who are you?\r\n"
    "\tAI_Output (self, other, \"Atmus_New_12_02\"); // I am Atmus.\r\n"
    "\t//AI_Output (self, other, \"Atmus_New_12_03\"); //Never said.\r\n"
    "\tPrint (\"AI_Output (self, other, \\\"X\\\"); //in a string\");\r\n"
    "};\r\n");
// Bob's only line is voice 5, so the filter "12" leaves this script out.
const QString Bob = QStringLiteral(
    "instance DIA_Bob_Hi (C_INFO) { npc = VLK_5_Bob; };\r\n"
    "func void DIA_Bob_Hi_Info () { AI_Output (self, other, \"Bob_Hi_05_00\"); //Hi. };\r\n");
// No line of the NPC: the default voice 12 stays.
const QString HeroOnly = QStringLiteral(
    "func void X () {\r\n\tAI_Output (other, self, \"Hero_Ask_15_00\"); //Anybody here?\r\n};\r\n");

// The head written by Begin: a blank, a separator, the marker passed to Begin, a separator and a
// blank.
QStringList head()
{
    return {" ", Stars, "MARK", Stars, " "};
}

QStringList scriptHeader(int n, const QString& file, const QString& npc, const QString& name, int voice)
{
    return {" ",
            Stars,
            Stars,
            QStringLiteral("L585 %1: %2").arg(n).arg(file),
            "L586: " + npc,
            "L587: " + name,
            QStringLiteral("L588: %1").arg(voice),
            Stars,
            Stars,
            " "};
}

}  // namespace

class SpeakersExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goldenWithVoiceFilter();
    void onlyNonDubbedWithDenote();
    void shortNameGetsNoHeader();
    void voiceFilterText_data();
    void voiceFilterText();
    void dialogueFolderScripts();
};

void SpeakersExportTest::goldenWithVoiceFilter()
{
    SpeakersOptions o;
    o.Voices = QStringLiteral("12");
    // The lowercase name still matches Atmus_New_15_01, so that line counts as dubbed and gets the
    // L583 mark.
    SpeakersExport x(o, lang, {QStringLiteral("atmus_new_15_01")});
    x.Begin(QStringLiteral("MARK"));
    QVERIFY(x.AddScript(QStringLiteral("DIA_Atmus.d"), Atmus));
    QVERIFY(!x.AddScript(QStringLiteral("DIA_Bob.d"), Bob));  // voice 5: left out, not counted
    QVERIFY(x.AddScript(QStringLiteral("Hero.d"), HeroOnly));
    x.Finish(QStringLiteral("https://example.org/dubbing/"));

    QStringList expected = head();
    expected += scriptHeader(1, "DIA_Atmus.d", "NPC_901_Atmus", "Atmus", 12);
    // The title comes from DIA_Atmus_New: "New", with the hero shown as L582 and the NPC as Atmus.
    expected += QStringList{" ", " ", Stars, "L581 (L582 & Atmus): New", Stars,
                            " ", "L584: Atmus_New_15_01.wav", "1. L582: \"Who are you?\" - L583",
                            " ", "L584: Atmus_New_12_02.wav", "1. Atmus: \" I am Atmus.\"",
                            " "};
    // Hero.d is numbered 2 because Bob wasn't counted, and it shows the NPC and name of the
    // previous script.
    expected += scriptHeader(2, "Hero.d", "NPC_901_Atmus", "Atmus", 12);
    expected += QStringList{" ", " ", Stars, "L581 (L582 & Atmus): Ask", Stars,
                            " ", "L584: Hero_Ask_15_00.wav", "2. L582: \"Anybody here?\"",
                            " "};
    expected += QStringList{" ", " ", Stars, Stars, Stars, " ", "L571:", " ",
                            "L572: 2", "L573: 1", "L574:  2", "L575: 1", "L576: 2",
                            " ", Stars, " ", "L577:", " ", "L578", "L579: WAV",
                            "L580: IMA ADPCM 44kHz, 4Bit, Mono.", " ", "L595: https://example.org/dubbing/",
                            " ", Stars, Stars, Stars};
    QCOMPARE(x.Lines(), expected);
    // Text() puts CR LF between lines, as the search for "\r\n1. Atmus: " shows.
    QVERIFY(x.Text().contains(QStringLiteral("\r\n1. Atmus: ")));
}

void SpeakersExportTest::onlyNonDubbedWithDenote()
{
    SpeakersOptions o;
    o.OnlyNonDubbed = true;
    o.DenoteDubbed = true;
    o.AddDialogNames = false;
    o.AddFileNames = false;
    o.AddHint = false;
    SpeakersExport x(o, lang, {QStringLiteral("ATMUS_NEW_15_01")});
    x.Begin(QStringLiteral("MARK"));
    QVERIFY(x.AddScript(QStringLiteral("a.d"), Atmus));
    x.Finish(QString());
    QStringList expected = head();
    expected += scriptHeader(1, "a.d", "NPC_901_Atmus", "Atmus", 12);
    // Only the undubbed NPC line is left; with dialog names, file names and the hint off, nothing
    // else follows the header.
    expected += QStringList{"1. Atmus: \" I am Atmus.\"", " "};
    expected += QStringList{" ", " ", Stars, Stars, Stars, " ", "L571:", " ",
                            "L572: 1", "L573: 1", "L574:  0", "L575: 0", "L576: 1",
                            " ", Stars, Stars, Stars};
    QCOMPARE(x.Lines(), expected);

    // Without either dubbing option the speech files do not matter and no count is shown.
    o.OnlyNonDubbed = o.DenoteDubbed = false;
    SpeakersExport plain(o, lang, {QStringLiteral("ATMUS_NEW_15_01")});
    plain.Begin(QStringLiteral("MARK"));
    plain.AddScript(QStringLiteral("a.d"), Atmus);
    plain.Finish(QString());
    // The hero line is still counted when neither dubbing option is on.
    QCOMPARE(plain.NumberOfHeroTalks, 1);
    QVERIFY(!plain.Text().contains(QStringLiteral("L583")));
    QVERIFY(!plain.Text().contains(QStringLiteral("L575")));
}

void SpeakersExportTest::shortNameGetsNoHeader()
{
    SpeakersOptions o;
    o.DenoteDubbed = false;
    SpeakersExport x(o, lang);
    x.Begin(QStringLiteral("MARK"));
    x.AddScript(QStringLiteral("s.d"), QStringLiteral("AI_Output (self, other, \"Hello_01\"); //Hi\r\n"
                                                      "AI_Output (self, other, \"Bye\"); //Bye\r\n"));
    const QStringList lines = x.Lines();
    // Neither speech name gives a dialog title, so no L581 line appears.
    QVERIFY(!lines.join(u'\n').contains(QStringLiteral("L581")));
    QVERIFY(lines.contains(QStringLiteral("L584: Hello_01.wav")));
    // With no NPC line seen, the speaker is still shown as Atmus.
    QVERIFY(lines.contains(QStringLiteral("2. Atmus: \"Bye\"")));
}

void SpeakersExportTest::voiceFilterText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("voice");  // -1: all
    QTest::newRow("All") << "All" << -1;
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("blanks") << " 7 " << 7;
    QTest::newRow("not a number") << "twelve" << -1;
    // A negative voice is refused the same way as text.
    QTest::newRow("negative") << "-3" << -1;
    QTest::newRow("empty") << "" << -1;
}

void SpeakersExportTest::voiceFilterText()
{
    QFETCH(QString, text);
    QFETCH(int, voice);
    const std::optional<int> v = speakersVoiceFilter(text);
    // An empty optional stands for "all" and is compared as -1.
    QCOMPARE(v.value_or(-1), voice);
}

void SpeakersExportTest::dialogueFolderScripts()
{
    QTemporaryDir game;
    // The dialogue scripts are looked for under this fixed path inside the game folder.
    QVERIFY(QDir(game.path()).mkpath(QStringLiteral("_WORK/data/Scripts/content/Story/DIALOGE/sub")));
    const QString folder = game.path() + QStringLiteral("/_WORK/data/Scripts/content/Story/DIALOGE/");
    // Only the files ending in .d in either letter case, not hidden and not in the subfolder, are
    // expected back.
    for (const char* name : {"b.d", "A.D", ".hidden.d", "c.src", "d.dd", "sub/e.d"}) {
        QFile f(folder + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QStringList found = speakersDialogueScripts(game.path());
    // Sorted regardless of case, so A.D comes before b.d.
    QCOMPARE(found, (QStringList{folder + "A.D", folder + "b.d"}));
    QCOMPARE(speakersDialogueScripts(game.path() + QStringLiteral("/nothing")), QStringList{});
    // A missing folder and an empty path both give an empty list.
    QCOMPARE(speakersDialogueScripts(QString()), QStringList{});
}

QTEST_GUILESS_MAIN(SpeakersExportTest)
#include "tst_speakers_export.moc"
