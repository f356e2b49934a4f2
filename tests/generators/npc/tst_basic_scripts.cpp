/*
 * Checks the script-patching side of the generator. A scripts type number maps to an archive path,
 * an offered flag and a code page. PacketPatches gives a list of FilePatch records, and PatchFile
 * applies one to a script in a throwaway tree built by writeTree. ApplyInsertions resolves 1-based
 * line and column places. InstallPacket copies the packet files and then patches the scripts, and
 * on any failure it puts the tree back as it was. Failures are forced through global fault hooks,
 * which each test clears again before it asserts.
 */
#include "generators/npc/basic_scripts.h"

#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "support/program_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// The basic scripts: which archive a type takes, and the packet's patches at their exact
// places, never twice, in the file's own encoding.
class BasicScriptsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void archiveOfEachType_data();
    void archiveOfEachType();
    void patchesLandAtTheirPlaces();
    void secondRunPatchesNothing();
    void windows1252FileKeepsItsBytes();
    void placeThatDoesNotExistWritesNothing();
    void scriptsThatDoNotReadCleanlyAreLeftAsTheyAre_data();
    void scriptsThatDoNotReadCleanlyAreLeftAsTheyAre();
    void insertionPlaces_data();
    void insertionPlaces();
    void typeThirteenTeachesElsewhere();
    void packetInstallIsAllOrNothing_data();
    void packetInstallIsAllOrNothing();
    void failedWritePutsBackWhatWasWritten();
};

namespace {

// Builds count lines by replacing "%1" with the 1-based line number, each followed by lineBreak;
// for example "FILE_%1.D" with count 2 gives "FILE_1.D\r\nFILE_2.D\r\n". Line n of the result
// therefore carries the number n.
QByteArray numberedLines(const char* pattern, int count, const char* lineBreak = "\r\n")
{
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += QByteArray(pattern).replace("%1", QByteArray::number(i)) + lineBreak;
    return out;
}

// Creates the parent folders first so nested script paths can be written. Returns true only when
// the open succeeds and every byte is written; WriteOnly replaces any earlier content.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An unreadable or missing file reads as an empty array.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Splits on '\n' only, so CRLF lines keep their trailing '\r' and element i is line i+1; a final
// break leaves an empty last element.
QList<QByteArray> linesOf(const QString& path) { return readBytes(path).split('\n'); }

// A long line so that every column of the patches exists.
const char* const LongLine = "  // line %1 .........................................................................................";

// The four scripts as an unpacked tree holds them.
void writeTree(const QString& root)
{
    writeBytes(root + QStringLiteral("/Content/Gothic.src"), numberedLines("STORY\\FILE_%1.D", 1300));
    writeBytes(root + QStringLiteral("/Content/Story/Text.d"), numberedLines("const string TEXT_%1 = \"x\";", 900));
    writeBytes(root + QStringLiteral("/Content/Story/B_Story/B_GetLearnCostAttribute.d"), numberedLines(LongLine, 400));
    writeBytes(root + QStringLiteral("/Content/Story/B_Story/B_TeachAttributePoints.d"), numberedLines(LongLine, 40));
}

// Returns a default FilePatch when no patch path ends with the given name.
FilePatch patchOf(const QList<FilePatch>& patches, const char* file)
{
    for (const FilePatch& p : patches)
        if (p.File.endsWith(QLatin1String(file)))
            return p;
    return {};
}

}  // namespace

// Rows pair a type with its archive under the "/p/" root, whether it is offered, and its code
// page; types 10 and 11 are the ones not offered here.
void BasicScriptsTest::archiveOfEachType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QByteArray>("codePage");
    QTest::newRow("17") << 17 << QStringLiteral("/p/library/scripts/alone/G2DEU.7z") << true << QByteArray("windows-1252");
    QTest::newRow("2") << 2 << QStringLiteral("/p/library/scripts/extended/G1DEU.7z") << true << QByteArray("windows-1252");
    QTest::newRow("1") << 1 << QStringLiteral("/p/library/scripts/extended/G1ENG.7z") << true << QByteArray("windows-1252");
    QTest::newRow("13") << 13 << QStringLiteral("/p/library/scripts/extended/G2CZE.7z") << true << QByteArray("windows-1250");
    QTest::newRow("19") << 19 << QStringLiteral("/p/library/scripts/alone/G2POL.7z") << true << QByteArray("windows-1250");
    QTest::newRow("10") << 10 << QStringLiteral("/p/library/scripts/alone/G1RUS.7z") << false << QByteArray("windows-1251");
    QTest::newRow("11") << 11 << QStringLiteral("/p/library/scripts/extended/G2ENG.7z") << false << QByteArray("windows-1252");
}

void BasicScriptsTest::archiveOfEachType()
{
    QFETCH(int, type);
    QFETCH(QString, archive);
    QFETCH(bool, offered);
    QFETCH(QByteArray, codePage);
    // The root is passed with its trailing slash, and the expected path simply continues it.
    QCOMPARE(ScriptsArchivePath(QStringLiteral("/p/"), type), archive);
    QCOMPARE(IsScriptsTypeOffered(type), offered);
    QCOMPARE(ScriptsCodePage(type), codePage);
    // The boolean is expected to be true exactly for types above 10, so 11, 13, 17 and 19 are true
    // here and 1, 2 and 10 are false.
    QCOMPARE(IsGothic2ScriptsType(type), type > 10);
}

void BasicScriptsTest::patchesLandAtTheirPlaces()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeTree(root);
    // Type 17 patches four scripts, one for each file writeTree creates.
    const QList<FilePatch> patches = PacketPatches(17);
    QCOMPARE(patches.size(), 4);
    // FilePatch::File is relative to the tree root, hence the root prefix.
    for (const FilePatch& p : patches)
        QCOMPARE(int(PatchFile(root + QLatin1Char('/') + p.File, p, "windows-1252").What), int(PatchOutcome::Patched));

    const QList<QByteArray> src = linesOf(root + QStringLiteral("/Content/Gothic.src"));
    QCOMPARE(src.at(350), QByteArray("STORY\\FILE_351.D\r"));
    QCOMPARE(src.at(351), QByteArray("STORY\\MyFunctions.d\r"));
    QCOMPARE(src.at(352), QByteArray("STORY\\FILE_352.D\r"));

    const QList<QByteArray> text = linesOf(root + QStringLiteral("/Content/Story/Text.d"));
    QCOMPARE(text.at(890), QByteArray("const string PRINT_LearnHP1 = \"HP + 1\";\r"));
    QCOMPARE(text.at(891), QByteArray("const string PRINT_LearnHP5 = \"HP + 5\";\r"));
    QCOMPARE(text.at(892), QByteArray("\r"));
    QVERIFY(text.at(893).startsWith("const string TEXT_891 "));

    const QList<QByteArray> cost = linesOf(root + QStringLiteral("/Content/Story/B_Story/B_GetLearnCostAttribute.d"));
    QCOMPARE(cost.at(351), QByteArray("  // ------ Kosten f\xFCr HITPOINTS MAX ------\r"));
    QCOMPARE(cost.at(359), QByteArray("  };\r"));
    QCOMPARE(cost.at(360), QByteArray("\r"));
    QVERIFY(cost.at(361).startsWith("  // line 352 "));

    const QList<QByteArray> teach = linesOf(root + QStringLiteral("/Content/Story/B_Story/B_TeachAttributePoints.d"));
    QCOMPARE(teach.at(20).mid(79, 31), QByteArray(" && (attrib!=ATR_HITPOINTS_MAX)"));
    QCOMPARE(teach.at(20).left(79), QByteArray(LongLine).replace("%1", "21").left(79));
    QCOMPARE(teach.at(30), QByteArray(LongLine).replace("%1", "31").left(82) + "\r");
    QCOMPARE(teach.at(31), QByteArray("  else if (attrib == ATR_HITPOINTS_MAX) { realAttribute = oth.attribute[ATR_HITPOINTS_MAX]; }") +
                               QByteArray(LongLine).replace("%1", "31").mid(82) + "\r");
}

// The first pass's outcomes are not checked; only the second pass must find every patch in place
// and leave each file byte for byte as it was.
void BasicScriptsTest::secondRunPatchesNothing()
{
    QTemporaryDir dir;
    writeTree(dir.path());
    for (const FilePatch& p : PacketPatches(12))
        PatchFile(dir.path() + QLatin1Char('/') + p.File, p, "windows-1252");
    for (const FilePatch& p : PacketPatches(12)) {
        const QString path = dir.path() + QLatin1Char('/') + p.File;
        const QByteArray before = readBytes(path);
        QCOMPARE(int(PatchFile(path, p, "windows-1252").What), int(PatchOutcome::AlreadyPatched));
        QCOMPARE(readBytes(path), before);
    }
}

// Every line of this file holds bytes outside ASCII, so reading and writing through the wrong
// encoding would change them.
void BasicScriptsTest::windows1252FileKeepsItsBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B_GetLearnCostAttribute.d"));
    const QByteArray original = "// Lernkosten f\xFCr Attribute\r\n" + numberedLines("  x = %1; // \xE4\xF6\xFC\xDF", 80);
    QVERIFY(writeBytes(path, original));
    const FilePatch p = patchOf(PacketPatches(16), "B_GetLearnCostAttribute.d");
    QCOMPARE(p.Insertions.first().Line, 75);
    QCOMPARE(int(PatchFile(path, p, "windows-1252").What), int(PatchOutcome::Patched));
    const QByteArray after = readBytes(path);
    const qsizetype at = original.indexOf("  x = 74;");
    // The expected block is the insertion text as Latin-1 bytes with each "\n" written as "\r\n".
    // All original bytes must stay around it, unchanged.
    QByteArray block = p.Insertions.first().Text.toLatin1();
    block.replace("\n", "\r\n");
    QCOMPARE(after, original.left(at) + block + original.mid(at));
}

void BasicScriptsTest::placeThatDoesNotExistWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Gothic.src"));
    const QByteArray shortFile = numberedLines("FILE_%1.D", 10);
    writeBytes(path, shortFile);
    const PatchOutcome o = PatchFile(path, patchOf(PacketPatches(17), "Gothic.src"), "windows-1252");
    QCOMPARE(int(o.What), int(PatchOutcome::BadPlace));
    // The reason names the failing place as "line:column".
    QCOMPARE(o.Reason, QStringLiteral("352:1"));
    QCOMPARE(readBytes(path), shortFile);
    // A missing file is reported as CannotRead even with an empty patch that inserts nothing.
    QCOMPARE(int(PatchFile(dir.filePath(QStringLiteral("missing.d")), FilePatch{}, "windows-1252").What),
             int(PatchOutcome::CannotRead));
}

void BasicScriptsTest::scriptsThatDoNotReadCleanlyAreLeftAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("outcome");
    // A UTF-16 little-endian mark, then each character of the line followed by a zero byte.
    QByteArray wide("\xFF\xFE");
    for (const char c : QByteArray("AI\\*.d\r\n"))
        wide += QByteArray(1, c) + QByteArray(1, '\0');
    // Written back, the bad bytes would become the bytes of U+FFFD.
    QTest::newRow("UTF-8 mark, a byte that is no UTF-8") << QByteArray("\xEF\xBB\xBF" "AI\\*.d\r\n// f\xFCr\r\n")
                                                         << int(PatchOutcome::Damaged);
    // One more byte leaves an odd length, so the last 16-bit unit is cut.
    QTest::newRow("UTF-16 mark, a cut unit at the end") << wide + QByteArray(1, 'x') << int(PatchOutcome::Damaged);
    // Clean ones, and bytes of the code page that no character stands for, are patched.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "AI\\*.d\r\n// f\xC3\xBCr\r\n")
                                << int(PatchOutcome::Patched);
    // The clean UTF-16 file must be patched and keep its encoding, which the byte checks below
    // rely on.
    QTest::newRow("UTF-16 mark") << wide << int(PatchOutcome::Patched);
    QTest::newRow("windows-1252, undefined bytes") << QByteArray("AI\\*.d\r\n// \x81\x8D\x8F\x90\x9D\r\n")
                                                   << int(PatchOutcome::Patched);
}

void BasicScriptsTest::scriptsThatDoNotReadCleanlyAreLeftAsTheyAre()
{
    QFETCH(QByteArray, script);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Gothic.src"));
    QVERIFY(writeBytes(path, script));
    const FilePatch patch{QStringLiteral("Gothic.src"), {{2, 1, QStringLiteral("STORY\\MyFunctions.d\n")}}};
    QCOMPARE(int(PatchFile(path, patch, "windows-1252").What), outcome);
    // Files that are not patched must keep every byte.
    if (outcome != int(PatchOutcome::Patched)) {
        QCOMPARE(readBytes(path), script);
        return;
    }
    // Every byte of the script stays; the line comes in before the second line.
    const QByteArray after = readBytes(path);
    // The script grows by the inserted line, in whatever encoding the file uses.
    QCOMPARE(after.size() > script.size(), true);
    QVERIFY(after.startsWith(script.left(script.indexOf('\n') + 1)));
    // In UTF-16 the first '\n' byte is followed by its zero high byte, so the unchanged tail
    // starts two bytes later; in the other files it starts one byte later.
    QVERIFY(after.endsWith(script.mid(script.indexOf('\n') + (script.startsWith("\xFF\xFE") ? 2 : 1))));
}

void BasicScriptsTest::insertionPlaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("result");
    QTest::newRow("start of line 2") << QStringLiteral("ab\ncd") << 2 << 1 << QStringLiteral("ab\nXcd");
    QTest::newRow("end of a line") << QStringLiteral("ab\ncd") << 1 << 3 << QStringLiteral("abX\ncd");
    QTest::newRow("after the final break") << QStringLiteral("ab\r\n") << 2 << 1 << QStringLiteral("ab\r\nX");
    QTest::newRow("column past the line") << QStringLiteral("ab\ncd") << 1 << 4 << QString();
    QTest::newRow("line past the text") << QStringLiteral("ab\ncd") << 3 << 1 << QString();
    QTest::newRow("line zero") << QStringLiteral("ab") << 0 << 1 << QString();
    QTest::newRow("old Mac breaks") << QStringLiteral("ab\rcd") << 2 << 2 << QStringLiteral("ab\rcXd");
}

void BasicScriptsTest::insertionPlaces()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, result);
    const PatchedText p = ApplyInsertions(text, {{line, column, QStringLiteral("X")}});
    // An impossible place makes ok() false, and the text comes back unchanged.
    QCOMPARE(p.ok(), !result.isEmpty());
    QCOMPARE(p.Text, result.isEmpty() ? text : result);
}

void BasicScriptsTest::typeThirteenTeachesElsewhere()
{
    const FilePatch teach = patchOf(PacketPatches(13), "B_TeachAttributePoints.d");
    QCOMPARE(teach.Insertions.size(), 2);
    QCOMPARE(teach.Insertions[0].Line, 24);
    QCOMPARE(teach.Insertions[0].Column, 3);
    QCOMPARE(teach.Insertions[1].Line, 8);
    QCOMPARE(teach.Insertions[1].Column, 87);
    QCOMPARE(patchOf(PacketPatches(13), "Gothic.src").Insertions[0].Line, 1261);
    QCOMPARE(patchOf(PacketPatches(19), "Gothic.src").Insertions[0].Line, 294);
    QCOMPARE(patchOf(PacketPatches(17), "B_GetLearnCostAttribute.d").Insertions[0].Line, 352);
    QCOMPARE(patchOf(PacketPatches(12), "B_GetLearnCostAttribute.d").Insertions[0].Line, 41);
    // A second insertion into the same line comes first in the text: the first one's place stays.
    const PatchedText p = ApplyInsertions(QStringLiteral("0123456789\nabcdefghij"), {{2, 4, QStringLiteral("\nX")}, {1, 3, QStringLiteral("Y")}});
    QCOMPARE(p.Text, QStringLiteral("01Y23456789\nabc\nXdefghij"));
}

// A spoil value is "kind:path". The kind "packet" deletes a packet file, "remove" deletes a script
// from the tree, and "short" cuts a script to 10 lines.
void BasicScriptsTest::packetInstallIsAllOrNothing_data()
{
    // What is wrong with the tree or the packet, how the install ends, and the file it names.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // For CopyFailed rows the outcome column is not compared; CopyError must be set instead.
    QTest::newRow("packet file missing") << "packet:myspawn.d" << int(PacketInstall::CopyFailed)
                                         << int(PatchOutcome::Patched) << "myspawn.d" << "";
    QTest::newRow("script missing") << "remove:Content/Story/B_Story/B_GetLearnCostAttribute.d"
                                    << int(PacketInstall::PatchFailed) << int(PatchOutcome::CannotRead)
                                    << "B_GetLearnCostAttribute.d" << "";
    // A 10-line teach script cannot reach 31:83, and this script is patched last, so all the
    // earlier writes must be undone.
    QTest::newRow("place that does not exist (the last script)")
        << "short:Content/Story/B_Story/B_TeachAttributePoints.d" << int(PacketInstall::PatchFailed)
        << int(PatchOutcome::BadPlace) << "B_TeachAttributePoints.d" << "31:83";
}

void BasicScriptsTest::packetInstallIsAllOrNothing()
{
    QFETCH(QString, spoil);
    QFETCH(int, failed);
    QFETCH(int, outcome);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The trailing slash lets packet file names be appended directly.
    const QString packet = dir.filePath(QStringLiteral("packet/"));
    const QString dest = dir.filePath(QStringLiteral("dest"));
    writeTree(dest);
    QVERIFY(writeBytes(packet + QStringLiteral("Myfunctions.d"), "func void MyFunction() {};\r\n"));
    QVERIFY(writeBytes(packet + QStringLiteral("myspawn.d"), "func void MySpawn() {};\r\n"));
    // The kind comes before the first ':'; the rest is the path.
    const QString kind = spoil.section(QLatin1Char(':'), 0, 0);
    const QString what = spoil.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("packet"))
        QVERIFY(QFile::remove(packet + what));
    else if (kind == QLatin1String("remove"))
        QVERIFY(QFile::remove(dest + QLatin1Char('/') + what));
    else if (kind == QLatin1String("short"))
        QVERIFY(writeBytes(dest + QLatin1Char('/') + what, numberedLines(LongLine, 10)));
    // A snapshot of every file under the tree and its bytes, compared after the failed install.
    const QMap<QString, QByteArray> before = folderTree(dest);

    const PacketInstall r = InstallPacket(packet, dest, 17);
    QCOMPARE(int(r.Failed), failed);
    // The message shows the file that was actually named when the check fails.
    QVERIFY2(r.File.endsWith(file), qPrintable(r.File));
    if (failed == PacketInstall::CopyFailed)
        QVERIFY(!r.CopyError.isEmpty());
    else
        QCOMPARE(int(r.Patch.What), outcome);
    // Only the BadPlace row gives a reason to compare.
    if (!reason.isEmpty())
        QCOMPARE(r.Patch.Reason, reason);
    // Every file as before: no copy made, no script patched.
    QCOMPARE(folderTree(dest), before);
}

// The fault hooks count each file the install writes. The counts show the order: first the two
// packet copies, then the .src file, Text.d, the cost script and the teach script.
void BasicScriptsTest::failedWritePutsBackWhatWasWritten()
{
    QTemporaryDir dir;
    const QString packet = dir.filePath(QStringLiteral("packet/"));
    const QString dest = dir.filePath(QStringLiteral("dest"));
    writeTree(dest);
    QVERIFY(writeBytes(packet + QStringLiteral("Myfunctions.d"), "func void MyFunction() {};\r\n"));
    QVERIFY(writeBytes(packet + QStringLiteral("myspawn.d"), "func void MySpawn() {};\r\n"));
    // One packet file is there from before (it is put back), the other is new (it goes again).
    QVERIFY(writeBytes(dest + QStringLiteral("/Content/Story/Myfunctions.d"), "// mine\r\n"));
    const QMap<QString, QByteArray> before = folderTree(dest);

    // The fifth file written (the third script) fails: the two copies and two scripts before
    // it are put back.
    int creates = 0;
    setAtomicWriteFaultForTesting([&creates](AtomicWriteStep step, qint64) {
        // The && means only Create steps raise the count, and only the fifth one fails.
        return step == AtomicWriteStep::Create && ++creates == 5 ? std::make_error_code(std::errc::no_space_on_device)
                                                                  : std::error_code();
    });
    const PacketInstall r = InstallPacket(packet, dest, 17);
    // Cleared before asserting, because a failed QCOMPARE returns at once and would leave the hook
    // in place for later tests.
    setAtomicWriteFaultForTesting({});
    QCOMPARE(int(r.Failed), int(PacketInstall::WriteFailed));
    QVERIFY2(r.File.endsWith(QLatin1String("B_GetLearnCostAttribute.d")), qPrintable(r.File));
    // A write failure fills CopyError too.
    QVERIFY(!r.CopyError.isEmpty());
    QVERIFY(r.NotRestored.isEmpty());
    QCOMPARE(folderTree(dest), before);

    // A file that cannot be put back is named.
    creates = 0;
    setAtomicWriteFaultForTesting([&creates](AtomicWriteStep step, qint64) {
        // With >= every create from the fifth on fails, including those that would write old
        // contents back, so restoring cannot succeed for those files.
        return step == AtomicWriteStep::Create && ++creates >= 5 ? std::make_error_code(std::errc::no_space_on_device)
                                                                  : std::error_code();
    });
    const PacketInstall stuck = InstallPacket(packet, dest, 17);
    setAtomicWriteFaultForTesting({});
    QCOMPARE(int(stuck.Failed), int(PacketInstall::WriteFailed));
    // Put back in the opposite order: the scripts and the packet file that was there before;
    // the new packet file is simply removed again.
    QCOMPARE(stuck.NotRestored.size(), 3);
    // NotRestored lists the files in the reverse of their writing order: Text.d, then the .src
    // file, then the earlier Myfunctions.d.
    QVERIFY(stuck.NotRestored[0].endsWith(QLatin1String("Text.d")));
    QVERIFY(stuck.NotRestored[1].endsWith(QLatin1String("Gothic.src")));
    QVERIFY(stuck.NotRestored[2].endsWith(QLatin1String("Myfunctions.d")));
    // The new packet file is not left behind in the tree.
    QVERIFY(!QFile::exists(dest + QStringLiteral("/Content/Story/NPC/myspawn.d")));

    // A file in the way that cannot be read could not be put back: the install stops there,
    // leaves it alone and puts back what it wrote before.
    const QString dest2 = dir.filePath(QStringLiteral("dest2"));
    writeTree(dest2);
    QVERIFY(writeBytes(dest2 + QStringLiteral("/Content/Story/Myfunctions.d"), "// mine\r\n"));
    // Both packet files already exist in dest2, and myspawn.d is made unreadable below.
    QVERIFY(writeBytes(dest2 + QStringLiteral("/Content/Story/NPC/myspawn.d"), "// unreadable\r\n"));
    const QMap<QString, QByteArray> before2 = folderTree(dest2);
    setFileReadFaultForTesting([](const QString& path, FileReadStep step, qint64, qint64) {
        // The path check matches only the copy under dest2; the packet's own myspawn.d still reads
        // normally.
        return step == FileReadStep::Open && path.endsWith(QLatin1String("dest2/Content/Story/NPC/myspawn.d"))
                   ? std::make_error_code(std::errc::permission_denied)
                   : std::error_code();
    });
    const PacketInstall blocked = InstallPacket(packet, dest2, 17);
    setFileReadFaultForTesting({});
    // The blocked file is named, it stays as it was, and the Myfunctions.d written before it goes
    // back to its old bytes.
    QCOMPARE(int(blocked.Failed), int(PacketInstall::WriteFailed));
    QVERIFY2(blocked.File.endsWith(QLatin1String("myspawn.d")), qPrintable(blocked.File));
    QVERIFY(!blocked.CopyError.isEmpty());
    QVERIFY(blocked.NotRestored.isEmpty());
    QCOMPARE(folderTree(dest2), before2);
}

// The tests need no application object.
QTEST_APPLESS_MAIN(BasicScriptsTest)
#include "tst_basic_scripts.moc"
