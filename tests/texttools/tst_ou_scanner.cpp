/*
 * Tests the search for spoken units in script files: OuScanner and OuOldScanner on text, the file
 * mode chosen from a path, the file lists of a game folder, the run over files with hooks and read
 * failures, and the checks for doubled names. Each scan appends TOUDataItem entries holding name,
 * upper-case key, text, file and line to the TOUData it is given. Problems go to an optional
 * ResultList. lang maps message number n to "Ln", so expected report lines show message numbers
 * and their arguments.
 */
#include "texttools/ou_scanner.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

namespace {

QString fakeLang(int n)
{
    return QStringLiteral("L%1").arg(n);
}
const LangFn lang = fakeLang;

// Units in short form: NAME|TEXT@LINE.
QStringList shortUnits(const TOUData& d)
{
    // Joins each unit as NAME|TEXT@LINE, so one list comparison checks order, names, texts and
    // lines together.
    QStringList out;
    for (const TOUDataItem& u : d.Data)
        out << u.Name + u'|' + u.Text + u'@' + QString::number(u.Line);
    return out;
}

}  // namespace

class OuScannerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scannerFindsUnits_data();
    void scannerFindsUnits();
    void conflictsAreReportedWithParallelTargets();
    void nameKeysAndFileModes();
    void fileListIsSortedAndFiltered();
    void dubbingListTakesSpecialFilesOnce();
    void runOverFilesSkipsAndStopsAtUnreadableFiles();
    void oldScannerWorksOnText();
    void searchForDoublesReportsEveryPair();
    void firstOfEachNameKeepsTheFirst();
    void cutsceneFolderIsCreatedOnlyInAGameFolder();
};

void OuScannerTest::scannerFindsUnits_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("units");

    const QString d = QStringLiteral("/g/DIA_X.d");
    // The text is everything after "//", including its leading space.
    QTest::newRow("comment text keeps its leading space")
        << d << QStringLiteral("\tAI_Output (self, other, \"X_01\"); // Hello\n") << QStringList{"X_01| Hello@1"};
    QTest::newRow("any letter case of the word")
        << d << QStringLiteral("ai_output(self,other,\"X_01\"); //a\n") << QStringList{"X_01|a@1"};
    QTest::newRow("a tab before the bracket still makes the call")
        << d << QStringLiteral("AI_Output\t(self, other, \"X_02\"); //Hi\n") << QStringList{"X_02|Hi@1"};
    // Only the whole word counts, so B_AI_Output and MyAI_Output make no unit.
    QTest::newRow("a longer word ending in AI_Output is another word")
        << d << QStringLiteral("B_AI_Output (self, other, \"X_03\"); //no\nMyAI_Output(a,b,\"Y\"); //no\n")
        << QStringList{};
    QTest::newRow("calls in comments and strings are not seen")
        << d
        << QStringLiteral("// AI_Output (self, other, \"C_01\"); //c\n/* AI_Output (self, other, \"C_02\"); //c\n*/\n"
                          "Print (\"AI_Output (self, other, C_03); //c\");\n")
        << QStringList{};
    QTest::newRow("the first string after the call is the name")
        << d << QStringLiteral("AI_Output (self, other, \"X_05\");\nInfo_AddChoice (d, \"Choice\", f); //later\n")
        << QStringList{"X_05|later@1"};
    QTest::newRow("a call on a last line without a line break is completed")
        << d << QStringLiteral("AI_Output (self, other, \"X_06\"); //End") << QStringList{"X_06|End@1"};
    QTest::newRow("a call without any comment keeps an empty text")
        << d << QStringLiteral("AI_Output (self, other, \"X_07\");\n") << QStringList{"X_07|@1"};
    // "x_08" folds to the same key with the same text, so only the first unit is kept, in its own
    // spelling.
    QTest::newRow("same name and text twice is one unit, any case")
        << d << QStringLiteral("AI_Output (self, other, \"X_08\"); //t\nAI_Output (self, other, \"x_08\"); //t\n")
        << QStringList{"X_08|t@1"};
    QTest::newRow("a string not closed on its line ends there")
        << d << QStringLiteral("AI_Output (self, other, \"X_09); //t\nAI_Output (self, other, \"X_10\"); //u\n")
        << QStringList{"|@1", "X_10|u@2"};
    QTest::newRow("LF line ends with blank lines")
        << d << QStringLiteral("a;\n\n\n\nAI_Output (self, other, \"L_01\"); //t\n") << QStringList{"L_01|t@5"};
    QTest::newRow("CR LF line ends with blank lines")
        << d << QStringLiteral("a;\r\n\r\n\r\nAI_Output (self, other, \"L_02\"); //t\r\n") << QStringList{"L_02|t@4"};
    QTest::newRow("CR alone and LF CR count as breaks each")
        << d << QStringLiteral("a;\n\r\r\nAI_Output (self, other, \"L_03\"); //t\r") << QStringList{"L_03|t@4"};
    QTest::newRow("block comments count their lines")
        << d << QStringLiteral("/*\n\n*/ AI_Output (self, other, \"L_04\"); //t\n") << QStringList{"L_04|t@3"};
    // In the voice-set file, strings assigned before Instance make no unit. Inside, each assigned
    // string is a unit named by its value, and an AI_Output call still makes one.
    QTest::newRow("the voice-set file: strings after INSTANCE are units")
        << QStringLiteral("/g/AI/svm.D")
        << QStringLiteral("const string NOT_1 = \"NOT_A_UNIT\"; //nope\nInstance SVM_0 (C_SVM)\n{\n"
                          "\tSmallTalk01 = \"SVM_0_SmallTalk01\"; //Hello there\n"
                          "\tSmallTalk02 = \"SVM_0_SmallTalk02\";\n"
                          "\tAI_Output (self, other, \"NOT_2\");\n"
                          "\tDead = \"SVM_0_Dead\"; //Aargh\n};\n")
        << QStringList{"SVM_0_SmallTalk01|Hello there@4", "SVM_0_SmallTalk02|@5", "NOT_2|@6", "SVM_0_Dead|Aargh@7"};
}

void OuScannerTest::scannerFindsUnits()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QStringList, units);
    TOUData data;
    ResultList problems;
    OuScanner scanner(data, &problems, lang);
    // The mode comes from the path, so the svm.D row is scanned as a voice set.
    scanner.scanText(text, file, ouFileModeOf(file));
    QCOMPARE(shortUnits(data), units);
    QCOMPARE(scanner.problemsNum(), 0);
    for (const TOUDataItem& u : data.Data) {
        QCOMPARE(u.NameUp, u.Name.toUpper());
        QCOMPARE(u.FileName, file);
    }
}

void OuScannerTest::conflictsAreReportedWithParallelTargets()
{
    TOUData data;
    ResultList problems;
    OuScanner scanner(data, &problems, lang);
    const QString a = QStringLiteral("/g/Story/A.d");
    const QString b = QStringLiteral("/g/Story/B.d");
    scanner.scanText(u"AI_Output (self, other, \"N_01\"); //one\n", a, OuFileMode::Ordinary);
    scanner.scanText(u"\n\nAI_Output (self, other, \"n_01\"); //two\n"
                     u"AI_Output (self, other, \"N_01\"); //two\n"    // same as the nearest: dropped
                     u"AI_Output (self, other, \"N_01\"); //one\n",  // nearest says two: a conflict
                     b, OuFileMode::Ordinary);
    QCOMPARE(shortUnits(data), (QStringList{"N_01|one@1", "n_01|two@3", "N_01|one@5"}));
    // Each of the two conflicts writes two lines, the new unit first and then the earlier one. The
    // two lines before them carry no location.
    QCOMPARE(scanner.problemsNum(), 4);
    QCOMPARE(problems.lines(), (QStringList{
                                   "L207: \"B.d\".",
                                   "L741: \"/g/Story/\".",
                                   "L725 \"n_01\" L726! (L720 3)",
                                   "L727 \"A.d\". (L720 1)",
                                   "L725 \"N_01\" L726! (L720 5)",
                                   "L727 \"B.d\". (L720 3)",
                               }));
    QCOMPARE(problems.items(), (TSyntaxItems{{QString(), -1}, {QString(), -1}, {b, 3}, {a, 1}, {b, 5}, {b, 3}}));

    // Without a problem list nothing is written, and the units are the same.
    TOUData quiet;
    // With no problem list, a conflict is neither written nor counted, but both units are still
    // kept.
    OuScanner silent(quiet, nullptr, lang);
    silent.scanText(u"AI_Output (a, b, \"N\"); //x\nAI_Output (a, b, \"N\"); //y\n", a, OuFileMode::Ordinary);
    QCOMPARE(quiet.Data.size(), 2);
    QCOMPARE(silent.problemsNum(), 0);
}

void OuScannerTest::nameKeysAndFileModes()
{
    // Only ASCII letters are raised, so "ä" stays lower case.
    QCOMPARE(ouNameKey(QStringLiteral("bär_hello_12_01")), QStringLiteral("BäR_HELLO_12_01"));
    const struct {
        const char* path;
        OuFileMode mode;
    } cases[] = {
        {"/g/AI/SVM.D", OuFileMode::VoiceSet},      {"/g/AI/Svm.d", OuFileMode::VoiceSet},
        {"/g/x/externals.d", OuFileMode::Skipped},  {"/g/Story/Trialoge.D", OuFileMode::Skipped},
        {"/g/Story/DIA_SVM.d", OuFileMode::Ordinary}, {"/g/Story/A.d", OuFileMode::Ordinary},
    };
    for (const auto& c : cases)
        QVERIFY2(ouFileModeOf(QString::fromLatin1(c.path)) == c.mode, c.path);
}

void OuScannerTest::fileListIsSortedAndFiltered()
{
    QTemporaryDir dir;
    const QString game = dir.path();
    const QString content = game + QStringLiteral("/_WORK/data/Scripts/content/");
    for (const char* rel : {"Story/Dialoge/DIA_b.d", "Story/Dialoge/dia_A.D", "Story/Dialoge/notes.txt",
                            "Story/.hidden/H.d", "Test_Skripts/T.d", "Story/test_skripts/U.d", "AI/zz.d", "a.d"})
        QVERIFY(vxtest::writeTestFile(content + QString::fromLatin1(rel), "x"));

    const auto rel = [&](const QStringList& files) {
        QStringList out;
        for (const QString& f : files)
            out << f.mid(content.size());
        return out;
    };
    // Only .d files of any case are listed, hidden folders are left out, and paths are sorted
    // without regard to case, so "a.d" precedes "AI/zz.d". The game path is found despite its
    // mixed-case folders. With true, folders named test_skripts in any case are dropped as well.
    QCOMPARE(rel(CreateFileList(game, true)),
             (QStringList{"a.d", "AI/zz.d", "Story/Dialoge/dia_A.D", "Story/Dialoge/DIA_b.d"}));
    QCOMPARE(rel(CreateFileList(game, false)),
             (QStringList{"a.d", "AI/zz.d", "Story/Dialoge/dia_A.D", "Story/Dialoge/DIA_b.d", "Story/test_skripts/U.d",
                          "Test_Skripts/T.d"}));
    // The cutscene path keeps the spelling of the folders found on disk.
    QCOMPARE(ouCutsceneFolder(game), content + QStringLiteral("Cutscene/"));
}

void OuScannerTest::dubbingListTakesSpecialFilesOnce()
{
    QTemporaryDir dir;
    const QString game = dir.path();
    const QString scripts = game + QStringLiteral("/_work/Data/Scripts/");
    for (const char* rel : {"Content/Story/Dialoge/DIA_A.d", "Content/Story/Items_Functions.d", "System/Menu.d"})
        QVERIFY(vxtest::writeTestFile(scripts + QString::fromLatin1(rel), "x"));
    // The special list holds a backslash path, the same file in another case, a missing file, an
    // already listed file and an empty entry.
    const QStringList special{QStringLiteral("Content\\Story\\items_functions.d"),
                              QStringLiteral("Content/Story/Items_Functions.d"), QStringLiteral("Content/Missing.d"),
                              QStringLiteral("Content/Story/Dialoge/DIA_A.d"), QString()};
    // Items_Functions.d appears once, in its on-disk spelling. The missing and empty entries are
    // dropped, and DIA_A.d is not repeated.
    QCOMPARE(CreateListOfObjects(game, true, true, &special),
             (QStringList{scripts + "Content/Story/Dialoge/DIA_A.d", scripts + "Content/Story/Items_Functions.d"}));
    // Without the special list, Items_Functions.d is left out.
    QCOMPARE(CreateListOfObjects(game, true, true, nullptr), QStringList{scripts + "Content/Story/Dialoge/DIA_A.d"});
    // With the first flag false, all three written files are listed, Menu.d included.
    QCOMPARE(CreateListOfObjects(game, false, true, &special).size(), 3);
}

void OuScannerTest::runOverFilesSkipsAndStopsAtUnreadableFiles()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("A.d"));
    const QString ext = dir.filePath(QStringLiteral("Externals.d"));
    const QString svm = dir.filePath(QStringLiteral("SVM.d"));
    const QString broken = dir.filePath(QStringLiteral("Broken.d"));
    // A.d is UTF-8 with CR LF line ends, SVM.d is in Windows-1252, and Broken.d is a link to
    // nothing, so reading it fails.
    QVERIFY(vxtest::writeTestFile(a, "AI_Output (self, other, \"A_01\"); //\xc3\xa4 umlaut\r\n"));  // UTF-8
    QVERIFY(vxtest::writeTestFile(ext, "AI_Output (self, other, \"E_01\"); //no\n"));
    QVERIFY(vxtest::writeTestFile(svm, "instance SVM_1 (C_SVM) { A = \"SVM_1_A\"; //\xe4 cp\n };"));  // Windows-1252
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), broken));

    QStringList seen;
    int steps = 0;
    OuScanHooks hooks;
    // beforeFile gets a zero-based index and the number of paths, and runs for every file, skipped
    // Externals.d included.
    hooks.beforeFile = [&](int i, int count, const QString& path) {
        seen << QStringLiteral("%1/%2 ").arg(i + 1).arg(count) + QFileInfo(path).fileName();
    };
    hooks.step = [&] { ++steps; };

    TOUData data;
    OuScanOutcome out = FindOutputsA({a, ext, svm}, data, nullptr, lang, "windows-1252", hooks);
    QVERIFY(out.Ok);
    // The UTF-8 file is decoded as UTF-8 and the other through the code page. Externals.d adds no
    // unit.
    QCOMPARE(shortUnits(data), (QStringList{QString::fromUtf8("A_01|ä umlaut@1"), QString::fromUtf8("SVM_1_A|ä cp@1")}));
    QCOMPARE(seen, (QStringList{"1/3 A.d", "2/3 Externals.d", "3/3 SVM.d"}));
    // step runs twice, matching ouProgressSteps with false.
    QCOMPARE(steps, 2);
    QCOMPARE(ouProgressSteps({a, ext, svm}, false), 2);
    QCOMPARE(ouProgressSteps({a, ext, svm}, true), 1);

    data.Data.clear();
    // The run stops at the broken link. The unit from A.d stays, and SVM.d adds nothing.
    out = FindOutputsA({a, broken, svm}, data, nullptr, lang, "windows-1252");
    QVERIFY(!out.Ok);
    QCOMPARE(out.FailedPath, broken);
    QVERIFY(!out.Error.isEmpty());
    QCOMPARE(data.Data.size(), 1);  // what was found before stays

    data.Data.clear();
    out = FindOutputs({broken}, data, "windows-1252");
    QVERIFY(!out.Ok);
}

void OuScannerTest::oldScannerWorksOnText()
{
    TOUData data;
    OuOldScanner old(data);
    old.scanText(u"func void F ()\n{\n"
                 u"\tAI_Output (self, other, \"O_01\"); // First\n"
                 u"\tB_AI_Output (self, other, \"NO\"); //no\n"
                 u"\tai_output (self, other, \"O_02\");\n"
                 u"\tx = 1; //later comment\n"
                 u"\tAI_Output (self, other, \"o_01\"); // First\n"  // same name key and text: not again
                 u"\tAI_Output (self, other, \"O_01\"); //Other\n"
                 u"};\n",
                 QStringLiteral("/g/A.d"), OuFileMode::Ordinary);
    QCOMPARE(shortUnits(data), (QStringList{"O_01| First@3", "O_02|later comment@6", "O_01|Other@8"}));

    TOUData svm;
    OuOldScanner voices(svm);
    // The string constant before the instance makes no unit.
    voices.scanText(u"const string X = \"NOT\"; //n\ninstance SVM_1 (C_SVM)\n{\n\tA = \"SVM_1_A\"; //Alpha\n"
                    u"\tB = \"SVM_1_B\"; //Beta\n};\n",
                    QStringLiteral("/g/SVM.d"), OuFileMode::VoiceSet);
    QCOMPARE(shortUnits(svm), (QStringList{"SVM_1_A|Alpha@4", "SVM_1_B|Beta@5"}));
}

void OuScannerTest::searchForDoublesReportsEveryPair()
{
    TOUData data;
    const auto add = [&](const char* name, const char* file, int line) {
        TOUDataItem u;
        u.Name = QString::fromLatin1(name);
        u.NameUp = ouNameKey(u.Name);
        u.FileName = QString::fromLatin1(file);
        u.Line = line;
        data.Data.append(u);
    };
    // Three of the four units share the key D_01.
    add("D_01", "/g/A.d", 3);
    add("U_01", "/g/A.d", 4);
    add("d_01", "/g/B.d", 5);
    add("D_01", "/g/C.d", 6);
    ResultList problems;
    // An earlier line in the list must stay, with the results appended after it.
    problems.addVoid(QStringLiteral("scanner output"));
    TProblems found;
    // Every pair among the three is reported: A with B, A with C, B with C. Each line names the
    // pair's first unit, and its item points at that unit's file and line. U_01 has no partner.
    QCOMPARE(SearchForDoubles(data, problems, found, lang), 3);
    QCOMPARE(problems.lines().mid(1), (QStringList{
                                          "L392: \"D_01\" (2x) L393 \"A.d\" L394 \"B.d\".",
                                          "L392: \"D_01\" (2x) L393 \"A.d\" L394 \"C.d\".",
                                          "L392: \"d_01\" (2x) L393 \"B.d\" L394 \"C.d\".",
                                      }));
    QCOMPARE(problems.items().mid(1), (TSyntaxItems{{"/g/A.d", 3}, {"/g/A.d", 3}, {"/g/B.d", 5}}));
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(2).FileName1, QStringLiteral("/g/B.d"));
    QCOMPARE(found.at(2).FileName2, QStringLiteral("/g/C.d"));
    QCOMPARE(found.at(2).Line, 4);
}

void OuScannerTest::firstOfEachNameKeepsTheFirst()
{
    TOUData data;
    // The first unit of each key is kept in its original order, so "B", "a" and the second "A" are
    // dropped.
    for (const char* n : {"A", "b", "B", "C", "a", "A", "D"}) {
        TOUDataItem u;
        u.Name = QString::fromLatin1(n);
        u.NameUp = ouNameKey(u.Name);
        data.Data.append(u);
    }
    QStringList names;
    for (const TOUDataItem& u : firstOfEachName(data).Data)
        names << u.Name;
    QCOMPARE(names, (QStringList{"A", "b", "C", "D"}));
}

void OuScannerTest::cutsceneFolderIsCreatedOnlyInAGameFolder()
{
    QTemporaryDir dir;
    // Neither a missing folder nor an empty path gets a folder created.
    QVERIFY(!RecreateCutsceneFolder(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!RecreateCutsceneFolder(QString()));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("G/_WORK/DATA"))));
    // Creation needs the existing _WORK/DATA and reuses its spelling. No separate _work folder
    // appears, which on a case-sensitive file system would be another folder.
    QVERIFY(RecreateCutsceneFolder(dir.filePath(QStringLiteral("G"))));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("G/_WORK/DATA/Scripts/Content/Cutscene"))).isDir());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("G/_work"))));
}

QTEST_GUILESS_MAIN(OuScannerTest)
#include "tst_ou_scanner.moc"
