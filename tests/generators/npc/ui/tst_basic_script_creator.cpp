/*
 * Tests TForm24 end to end. init gives each test a fresh temporary root with a program folder, a
 * game folder, and fake shell and dialog services. writeLibrary fills the program folder with a
 * scripts archive and the packet's files. A test then queues answers for the folder dialog and the
 * shell's yes/no question and calls BitBtn2Click. Afterwards it checks the report in Label16, the
 * files under dest(), and what the default handler was asked to open.
 */
#include "generators/npc/basic_scripts.h"
#include "generators/npc/ui/basic_script_creator_window.h"
#include "platform/shell.h"
#include "support/fake_services.h"
#include "support/language_rows.h"
#include "support/program_files.h"
#include "support/scripted_dialogs.h"
#include "support/seven_zip.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// The Basic Script Creator against fake services and a real 7z archive made here: the archive
// of each type, an install with the script packet, a second install, what a missing or unsafe
// archive does, the questions before anything is unpacked, the packet box and the Top box.
class BasicScriptCreatorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void archiveFollowsTheChosenType();
    void installUnpacksCopiesAndPatches();
    void secondInstallPatchesNothingTwice();
    void packetThatCannotBePatchedChangesNothing();
    void missingArchiveIsReportedAndNothingPatched();
    void unsafeArchiveIsRefused();
    void damagedArchiveLeavesTheFolderAsItWas();
    void questionsComeBeforeUnpacking();
    void packetBoxIsForGothic2Only();
    void languageRowsFindTheirControls();

private:
    QString root() const { return dir->path(); }
    // The destination is mod/Scripts under the temporary root, not a folder inside the game.
    QString dest() const { return dir->filePath(QStringLiteral("mod/Scripts")); }
    // Gives the teach script 40 long lines by default. Fewer lines leave the packet no place to
    // patch in that file.
    void writeLibrary(int teachLines = 40);
    QByteArray read(const QString& relative) const;

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TForm24> form;
    // Every path the form asks to open, in order.
    QStringList opened;
};

namespace {

// Repeats pattern count times with %1 replaced by 1, 2, and so on, each line ending in CRLF:
// numbered("F_%1", 2) gives "F_1\r\nF_2\r\n".
QByteArray numbered(const char* pattern, int count)
{
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += QByteArray(pattern).replace("%1", QByteArray::number(i)) + "\r\n";
    return out;
}

const char* const LongLine = "  // line %1 ..........................................................................................";

}  // namespace

void BasicScriptCreatorTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    // Ends with a slash because archive, packet and expected paths are built by appending to this
    // folder.
    shell->ProgramFolder = root() + QStringLiteral("/program/");
    shell->Settings.PathGothic = root() + QStringLiteral("/game");
    // Creates the game's Scripts folder so the folder dialog can start there.
    QDir().mkpath(root() + QStringLiteral("/game/_WORK/data/Scripts"));
    dialogs = ScriptedDialogs::install();
    // Records what would be opened and reports success, so nothing really opens.
    vx::setDefaultHandlerOverride([this](const QString& what) {
        opened.append(what);
        return true;
    });
    form = std::make_unique<TForm24>();
}

void BasicScriptCreatorTest::cleanup()
{
    // The form goes first, while the services it was made with are still installed.
    form.reset();
    vx::setDefaultHandlerOverride({});
    DialogService::install(nullptr);
    shell.reset();
    dir.reset();
    opened.clear();
}

void BasicScriptCreatorTest::writeLibrary(int teachLines)
{
    // The archive for type 17 holds a 400-line Gothic.src, a 900-line Text.d, a cost script whose
    // first line is in Windows-1252, and a teach script of teachLines long lines.
    const QByteArray archive = makeSevenZip({
        {QStringLiteral("Content/Gothic.src"), numbered("STORY\\FILE_%1.D", 400)},
        {QStringLiteral("Content/Story/Text.d"), numbered("const string TEXT_%1 = \"x\";", 900)},
        {QStringLiteral("Content/Story/B_Story/B_GetLearnCostAttribute.d"),
         "// Lernkosten f\xFCr Attribute\r\n" + numbered("  x = %1;", 399)},
        {QStringLiteral("Content/Story/B_Story/B_TeachAttributePoints.d"), numbered(LongLine, teachLines)},
    });
    QVERIFY(writeTestFile(vx::ScriptsArchivePath(shell->ProgramFolder, 17), archive));
    const QString packet = vx::PacketFolder(shell->ProgramFolder);
    QVERIFY(writeTestFile(packet + QStringLiteral("Myfunctions.d"), "func void MyFunction() {};\r\n"));
    QVERIFY(writeTestFile(packet + QStringLiteral("myspawn.d"), "func void MySpawn() {};\r\n"));
    QVERIFY(writeTestFile(packet + QStringLiteral("ReadMe.txt"), "Read me\r\n"));
}

QByteArray BasicScriptCreatorTest::read(const QString& relative) const
{
    QFile f(dest() + QLatin1Char('/') + relative);
    // A missing file reads as empty, so an absent file compares equal to an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BasicScriptCreatorTest::archiveFollowsTheChosenType()
{
    QCOMPARE(form->ScriptsType, 17);
    // A radio button's index is its type minus one: type 17 is RadioButtons[16].
    QVERIFY(form->RadioButtons[16]->isChecked());
    QCOMPARE(form->GetPathOfArchive(), shell->ProgramFolder + QStringLiteral("library/scripts/alone/G2DEU.7z"));
    form->RadioButtons[1]->click();
    QCOMPARE(form->ScriptsType, 2);
    QCOMPARE(form->GetPathOfArchive(), shell->ProgramFolder + QStringLiteral("library/scripts/extended/G1DEU.7z"));
    // setChecked without a click must also update the type and the path.
    form->RadioButtons[12]->setChecked(true);
    QCOMPARE(form->GetPathOfArchive(), shell->ProgramFolder + QStringLiteral("library/scripts/extended/G2CZE.7z"));
    // Types the library has no archives for cannot be chosen.
    for (int type = 1; type <= 20; ++type)
        QCOMPARE(!form->RadioButtons[type - 1]->isHidden(), vx::IsScriptsTypeOffered(type));
}

void BasicScriptCreatorTest::installUnpacksCopiesAndPatches()
{
    writeLibrary();
    // Checking the packet box opens its web page, which becomes the first entry in opened.
    form->CheckBox2->setChecked(true);
    QCOMPARE(opened.size(), 1);  // the packet's web page
    // The folder dialog returns dest, and the single yes/no question is answered yes.
    dialogs->answers = {QVariant(dest())};
    shell->SureAnswers = {true};
    form->BitBtn2Click();

    // The folder dialog started in the game's Scripts folder created in init.
    QCOMPARE(dialogs->startFolders, QStringList{root() + QStringLiteral("/game/_WORK/data/Scripts")});
    QCOMPARE(shell->SureAsked, QList<int>{0});
    QCOMPARE(form->Label16->text(), QStringLiteral("L628: L635"));
    QCOMPARE(read(QStringLiteral("Content/Story/Myfunctions.d")), QByteArray("func void MyFunction() {};\r\n"));
    QCOMPARE(read(QStringLiteral("Content/Story/NPC/myspawn.d")), QByteArray("func void MySpawn() {};\r\n"));
    const QList<QByteArray> src = read(QStringLiteral("Content/Gothic.src")).split('\n');
    // src splits on LF, so each line keeps its CR. Index 351 held FILE_352 before; the packet's
    // line goes there, and FILE_352 moves to index 352.
    QCOMPARE(src.at(351), QByteArray("STORY\\MyFunctions.d\r"));
    QCOMPARE(src.at(352), QByteArray("STORY\\FILE_352.D\r"));
    const QByteArray cost = read(QStringLiteral("Content/Story/B_Story/B_GetLearnCostAttribute.d"));
    QVERIFY(cost.startsWith("// Lernkosten f\xFCr Attribute\r\n"));  // still Windows-1252
    // The cost script gains a block but keeps its encoding, and the teach script gains a
    // condition.
    QVERIFY(cost.contains("  // ------ Kosten f\xFCr HITPOINTS MAX ------\r\n"));
    QVERIFY(read(QStringLiteral("Content/Story/B_Story/B_TeachAttributePoints.d")).contains(" && (attrib!=ATR_HITPOINTS_MAX)"));
    // Then the read-me and the folder open.
    QCOMPARE(opened.mid(1), (QStringList{vx::PacketFolder(shell->ProgramFolder) + QStringLiteral("ReadMe.txt"), dest()}));
    // Destination keeps the chosen folder, and BitBtn3Click opens it again.
    QCOMPARE(form->Destination(), dest());

    form->BitBtn3Click();
    QCOMPARE(opened.last(), dest());
}

void BasicScriptCreatorTest::secondInstallPatchesNothingTwice()
{
    writeLibrary();
    form->CheckBox2->setChecked(true);
    dialogs->answers = {QVariant(dest())};
    shell->SureAnswers = {true};
    form->BitBtn2Click();
    const QByteArray src = read(QStringLiteral("Content/Gothic.src"));

    // The same folder again, with an unpacker that leaves the patched files in place.
    shell->UnpackAnswer = true;
    // dest is no longer empty, so a second answer of yes goes ahead into the full folder.
    dialogs->answers = {QVariant(dest()), QVariant(true)};
    shell->SureAnswers = {true};
    form->BitBtn2Click();
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("question: L1231"));
    // Gothic.src is byte for byte the same after the second install and still names MyFunctions.d
    // once.
    QCOMPARE(read(QStringLiteral("Content/Gothic.src")), src);
    QCOMPARE(src.count("MyFunctions.d"), 1);
    QVERIFY(form->Label16->text().startsWith(QLatin1String("L628: L635 L1234 Content/Gothic.src, ")));
}

void BasicScriptCreatorTest::packetThatCannotBePatchedChangesNothing()
{
    // The last script the packet patches is too short for its place: the scripts patched
    // before it must not stay half done.
    writeLibrary(10);
    form->CheckBox2->setChecked(true);
    dialogs->answers = {QVariant(dest())};
    shell->SureAnswers = {true};
    form->BitBtn2Click();
    const QString teach = dest() + QStringLiteral("/Content/Story/B_Story/B_TeachAttributePoints.d");
    // Until shell->Lines has an entry for 1235, the report shows L1235 in its place after the
    // teach script's full path.
    QCOMPARE(form->Label16->text(), QStringLiteral("L628: L1130 L1233 ") + teach + QStringLiteral(" (L1235)"));
    // Every unpacked file is back to its archive contents, and neither packet copy exists.
    QCOMPARE(read(QStringLiteral("Content/Gothic.src")), numbered("STORY\\FILE_%1.D", 400));
    QCOMPARE(read(QStringLiteral("Content/Story/Text.d")), numbered("const string TEXT_%1 = \"x\";", 900));
    QVERIFY(!read(QStringLiteral("Content/Story/B_Story/B_GetLearnCostAttribute.d")).contains("HITPOINTS MAX"));
    QCOMPARE(read(QStringLiteral("Content/Story/B_Story/B_TeachAttributePoints.d")), numbered(LongLine, 10));
    QVERIFY(!QFile::exists(dest() + QStringLiteral("/Content/Story/Myfunctions.d")));
    QVERIFY(!QFile::exists(dest() + QStringLiteral("/Content/Story/NPC/myspawn.d")));

    // In words: the file and its place.
    shell->Lines.insert(1235, QStringLiteral("line %1, column %2 does not exist"));
    // The failed run left unpacked files in dest, so the full-folder question needs a yes again.
    dialogs->answers = {QVariant(dest()), QVariant(true)};
    shell->SureAnswers = {true};
    form->BitBtn2Click();
    QVERIFY(form->Label16->text().endsWith(QStringLiteral(" (line 31, column 83 does not exist)")));
}

void BasicScriptCreatorTest::missingArchiveIsReportedAndNothingPatched()
{
    form->RadioButtons[1]->setChecked(true);  // German Gothic 1 extension: no archive here
    // Creates the destination empty, so the test can show that nothing was written into it.
    QVERIFY(QDir().mkpath(dest()));
    dialogs->answers = {QVariant(dest())};
    shell->SureAnswers = {true};
    form->BitBtn2Click();
    // The report shows the failure and lacks L635, which a successful install shows.
    QVERIFY(form->Label16->text().startsWith(QLatin1String("L628: L1230 ")));
    QVERIFY(!form->Label16->text().contains(QLatin1String("L635")));
    QVERIFY(opened.isEmpty());  // no "done", no folder
    QVERIFY(QDir(dest()).isEmpty());
}

void BasicScriptCreatorTest::unsafeArchiveIsRefused()
{
    // The second entry's path climbs out of the destination: from mod/Scripts it would land at
    // mod/outside.d, the file checked below.
    QVERIFY(writeTestFile(vx::ScriptsArchivePath(shell->ProgramFolder, 17),
                          makeSevenZip({{QStringLiteral("Content/Gothic.src"), "x\r\n"},
                                        {QStringLiteral("../outside.d"), "evil"}})));
    dialogs->answers = {QVariant(dest())};
    shell->SureAnswers = {true};
    form->BitBtn2Click();
    // The archive is refused with the same report start as a missing archive.
    QVERIFY(form->Label16->text().startsWith(QLatin1String("L628: L1230 ")));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("mod/outside.d"))));
    QVERIFY(opened.isEmpty());
}

// A scripts archive whose second file is damaged: nothing of it stays in the folder (the file
// it replaced first is back as it was) and the report says so.
void BasicScriptCreatorTest::damagedArchiveLeavesTheFolderAsItWas()
{
    const QByteArray second = numbered("const string TEXT_%1 = \"x\";", 50);
    QByteArray zip = makeStoredZip({{QStringLiteral("Content/Gothic.src"), "STORY\\NEW.D\r\n"},
                                    {QStringLiteral("Content/Story/Text.d"), second}});
    // The stored zip keeps file data uncompressed, so the second file's bytes can be found and
    // changed in place.
    const qsizetype at = zip.indexOf(second);
    QVERIFY(at > 0);
    // Changing one content byte makes the second file disagree with the checksum the zip holds for
    // it, while the first file stays intact.
    zip[at + 7] = 'X';
    QVERIFY(writeTestFile(vx::ScriptsArchivePath(shell->ProgramFolder, 17), zip));
    // The first entry will overwrite this file, and it must come back afterwards.
    QVERIFY(writeTestFile(dest() + QStringLiteral("/Content/Gothic.src"), "the user's own"));
    // dest is not empty, so the second answer confirms going on.
    dialogs->answers = {QVariant(dest()), QVariant(true)};
    shell->SureAnswers = {true};
    form->BitBtn2Click();

    const QString report = form->Label16->text();
    QVERIFY2(report.startsWith(QLatin1String("L628: L1230 L1066 Content/Story/Text.d: ")), qPrintable(report));
    // After the error text, the report ends with L1243 on a line of its own.
    QVERIFY2(report.endsWith(QLatin1String("\nL1243")), qPrintable(report));
    QCOMPARE(read(QStringLiteral("Content/Gothic.src")), QByteArray("the user's own"));
    // Only the restored Gothic.src is left under Content: no Story folder and no hidden leftover.
    QCOMPARE(QDir(dest() + QStringLiteral("/Content")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Gothic.src")});
    QVERIFY(opened.isEmpty());
}

void BasicScriptCreatorTest::questionsComeBeforeUnpacking()
{
    writeLibrary();
    // Cancelling the folder dialog, answering No, or keeping a full folder stops everything.
    dialogs->answers = {QVariant(QString())};
    // The folder dialog is cancelled, so no yes/no answer is needed.
    form->BitBtn2Click();
    dialogs->answers = {QVariant(dest())};
    // A folder is chosen, but the yes/no question is answered no.
    shell->SureAnswers = {false};
    form->BitBtn2Click();
    QVERIFY(writeTestFile(dest() + QStringLiteral("/keep.d"), "mine"));
    // dest now holds keep.d, and the full-folder question is answered no.
    dialogs->answers = {QVariant(dest()), QVariant(false)};
    shell->SureAnswers = {true};
    form->BitBtn2Click();
    // None of the three attempts reached the unpacker.
    QVERIFY(shell->UnpackCalls.isEmpty());
    QCOMPARE(QDir(dest()).entryList(QDir::Files), QStringList{QStringLiteral("keep.d")});
}

void BasicScriptCreatorTest::packetBoxIsForGothic2Only()
{
    form->RadioButtons[1]->setChecked(true);
    form->CheckBox2->setChecked(true);
    // With type 2 chosen, checking the box is undone and no page opens.
    QVERIFY(!form->CheckBox2->isChecked());
    QVERIFY(opened.isEmpty());
    form->RadioButtons[16]->setChecked(true);
    // Clicking the label beside the box checks it as the box would, which opens the page.
    QTest::mouseClick(form->Label15, Qt::LeftButton);
    QVERIFY(form->CheckBox2->isChecked());
    QCOMPARE(opened.size(), 1);  // the web page opens once
    QTest::mouseClick(form->Label19, Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0], opened[1]);
    // Label18 opens the packet's read-me from the program library.
    QTest::mouseClick(form->Label18, Qt::LeftButton);
    QVERIFY(opened.last().endsWith(QLatin1String("library/scripts/packets/QuolvinderScriptPacket/ReadMe.txt")));
}

void BasicScriptCreatorTest::languageRowsFindTheirControls()
{
    const LanguageRowCount c = languageRowsOf(form.get());
    QCOMPARE(c.resolved, c.rows);
    // All 23 language rows of the form resolve to a control.
    QCOMPARE(c.rows, 23);
}

QTEST_MAIN(BasicScriptCreatorTest)
#include "tst_basic_script_creator.moc"
