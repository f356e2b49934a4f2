#include "platform/archive_unpack.h"
#include "platform/file_io.h"
#include "platform/stopped_batches.h"
#include "support/failing_syncs.h"
#include "support/program_files.h"
#include "support/small_file_system.h"
#include "support/sparse_tar.h"

#include <QDir>
#include <QMap>
#include <QStorageInfo>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

using namespace vx;
using Reason = UnpackRefusal::Reason;

namespace {

struct Entry {
    const char* name;
    enum Kind { File, Dir, Symlink, Hardlink } kind = File;
    QByteArray data = {};
    const char* target = nullptr;  // links
};

enum class Format { SevenZip, Tar, Zip };

// An archive made with libarchive's own writer, in memory (a zip stores its files as they are).
QByteArray makeArchive(const QList<Entry>& entries, Format format = Format::SevenZip)
{
    archive* a = archive_write_new();
    switch (format) {
    case Format::SevenZip: archive_write_set_format_7zip(a); break;
    case Format::Tar: archive_write_set_format_pax_restricted(a); break;
    case Format::Zip:
        archive_write_set_format_zip(a);
        archive_write_set_options(a, "zip:compression=store");
        break;
    }
    QByteArray buffer(1 << 20, '\0');
    size_t used = 0;
    archive_write_open_memory(a, buffer.data(), size_t(buffer.size()), &used);
    for (const Entry& e : entries) {
        archive_entry* ae = archive_entry_new();
        archive_entry_set_pathname(ae, e.name);
        switch (e.kind) {
        case Entry::File:
            archive_entry_set_filetype(ae, AE_IFREG);
            archive_entry_set_perm(ae, 0644);
            archive_entry_set_size(ae, e.data.size());
            break;
        case Entry::Dir:
            archive_entry_set_filetype(ae, AE_IFDIR);
            archive_entry_set_perm(ae, 0755);
            break;
        case Entry::Symlink:
            archive_entry_set_filetype(ae, AE_IFLNK);
            archive_entry_set_perm(ae, 0777);
            archive_entry_set_symlink(ae, e.target);
            break;
        case Entry::Hardlink:
            archive_entry_set_filetype(ae, AE_IFREG);
            archive_entry_set_hardlink(ae, e.target);
            break;
        }
        archive_write_header(a, ae);
        if (e.kind == Entry::File && !e.data.isEmpty())
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        archive_entry_free(ae);
    }
    archive_write_close(a);
    archive_write_free(a);
    buffer.truncate(qsizetype(used));
    return buffer;
}

QString writeArchive(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The most memory this process has held so far, in bytes; -1 where the system does not say.
qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

QStringList filesBelow(const QString& root)
{
    QStringList out;
    QDir d(root);
    for (const QFileInfo& i : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                             QDir::Name)) {
        if (i.isDir() && !i.isSymLink()) {
            for (const QString& sub : filesBelow(i.filePath()))
                out.append(i.fileName() + u'/' + sub);
        } else {
            out.append(i.fileName());
        }
    }
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(vx::UnpackRefusal::Reason)
Q_DECLARE_METATYPE(vx::AtomicWriteStep)
Q_DECLARE_METATYPE(QList<SparseTarEntry>)
Q_DECLARE_METATYPE(vx::TargetHolds)
Q_DECLARE_METATYPE(vx::KeptCopy)
Q_DECLARE_METATYPE(vx::UndoAction)
Q_DECLARE_METATYPE(vx::UndoTold)

class ArchiveUnpackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entryPaths_data();
    void entryPaths();
    void onlyTheSafeEntryLands();
    void foldersAndNestedFiles();
    void noWriteThroughALinkInTheFolder();
    void damagedArchiveIsAFailure();
    void missingArchiveIsAFailure();
    void inspectWritesNothing();
    void archiveLargerThanTheFreeSpaceIsRefused();
    void largeEntryIsWrittenInBlocks();
    void cancelLeavesTheFolderAsItWas();
    void givenUpUnpackingLeavesTheFolderAsItWas_data();
    void givenUpUnpackingLeavesTheFolderAsItWas();
    void copiesLeftByAKilledUnpackingGo();
    void stoppedUnpackingIsUndoneAtTheNextStart_data();
    void stoppedUnpackingIsUndoneAtTheNextStart();
    void stoppedUnpackingThatCannotBePutBackIsTriedAgain();
    void undoThatFailsLeavesItsRecordForTheNextStart_data();
    void undoThatFailsLeavesItsRecordForTheNextStart();
    void laterWorkIsNeverUndone_data();
    void laterWorkIsNeverUndone();
    void unreadableRecordHoldsEveryUndoBack_data();
    void unreadableRecordHoldsEveryUndoBack();
    void followingTheStartsAdviceLosesNoFile_data();
    void followingTheStartsAdviceLosesNoFile();
    void undoFollowsItsTableForEveryFile_data();
    void undoFollowsItsTableForEveryFile();
    void recordNamingPathsNoBatchWritesIsNotRead_data();
    void recordNamingPathsNoBatchWritesIsNotRead();
    void fullDiskOnARealFileSystem_data();
    void fullDiskOnARealFileSystem();
};

void ArchiveUnpackTest::entryPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<Reason>("reason");
    QTest::newRow("plain") << "ok.asc" << true << "ok.asc" << Reason::Outside;
    QTest::newRow("nested") << "Hum/Armor.asc" << true << "Hum/Armor.asc" << Reason::Outside;
    QTest::newRow("dots and doubled slashes") << "./a//b/./c.asc" << true << "a/b/c.asc" << Reason::Outside;
    QTest::newRow("backslashes") << "Hum\\Armor.asc" << true << "Hum/Armor.asc" << Reason::Outside;
    QTest::newRow("climbs out") << "../evil.asc" << false << "" << Reason::Outside;
    QTest::newRow("climbs out later") << "a/../../evil.asc" << false << "" << Reason::Outside;
    QTest::newRow("climbs with backslashes") << "a\\..\\..\\evil.asc" << false << "" << Reason::Outside;
    QTest::newRow("absolute") << "/abs.asc" << false << "" << Reason::Absolute;
    QTest::newRow("drive letter") << "C:\\abs.asc" << false << "" << Reason::Absolute;
    QTest::newRow("drive-relative") << "C:abs.asc" << false << "" << Reason::Absolute;
    QTest::newRow("stream name") << "a/b.asc:stream" << false << "" << Reason::Outside;
}

void ArchiveUnpackTest::entryPaths()
{
    QFETCH(QString, name);
    QFETCH(bool, allowed);
    QFETCH(QString, relative);
    QFETCH(Reason, reason);
    const EntryPath p = entryPathInFolder(name);
    QCOMPARE(p.allowed, allowed);
    if (allowed)
        QCOMPARE(p.relative, relative);
    else
        QCOMPARE(p.reason, reason);
}

void ArchiveUnpackTest::onlyTheSafeEntryLands()
{
    QTemporaryDir work;
    const QString target = work.filePath(QStringLiteral("game/Anims"));
    QVERIFY(QDir().mkpath(target));
    const QString archive = writeArchive(
        work, QStringLiteral("pack.7z"),
        makeArchive({{"ok.asc", Entry::File, "model"},
                     {"../evil.asc", Entry::File, "evil"},
                     {"/abs.asc", Entry::File, "abs"},
                     {"link", Entry::Symlink, {}, "../../outside.asc"},
                     {"inner-link", Entry::Symlink, {}, "ok.asc"}}));
    QVERIFY(!archive.isEmpty());

    const UnpackResult r = unpackArchive(archive, target);
    QVERIFY2(r.readable, qPrintable(r.error));
    QVERIFY(!r.ok());
    QCOMPARE(r.written, QStringList{QStringLiteral("ok.asc")});
    QCOMPARE(readFile(target + QStringLiteral("/ok.asc")), QByteArray("model"));
    QCOMPARE(filesBelow(target), QStringList{QStringLiteral("ok.asc")});
    // Nothing landed beside or above the folder.
    QCOMPARE(filesBelow(work.filePath(QStringLiteral("game"))), QStringList{QStringLiteral("Anims/ok.asc")});
    QCOMPARE(filesBelow(work.path()), (QStringList{QStringLiteral("game/Anims/ok.asc"), QStringLiteral("pack.7z")}));

    // Every refused entry is reported with its reason.
    QCOMPARE(r.refused.size(), 4);
    QCOMPARE(r.refused.at(0).entry, QStringLiteral("../evil.asc"));
    QCOMPARE(r.refused.at(0).reason, Reason::Outside);
    QCOMPARE(r.refused.at(1).entry, QStringLiteral("/abs.asc"));
    QCOMPARE(r.refused.at(1).reason, Reason::Absolute);
    QCOMPARE(r.refused.at(2).entry, QStringLiteral("link"));
    QCOMPARE(r.refused.at(2).reason, Reason::Link);
    QCOMPARE(r.refused.at(3).reason, Reason::Link);

    // A tar holding a hard link is refused the same way.
    const QString tar = writeArchive(work, QStringLiteral("pack.tar"),
                                     makeArchive({{"a.asc", Entry::File, "a"},
                                                  {"b.asc", Entry::Hardlink, {}, "../../etc/passwd"}},
                                                 Format::Tar));
    const UnpackResult t = unpackArchive(tar, work.filePath(QStringLiteral("tar")));
    QCOMPARE(t.written, QStringList{QStringLiteral("a.asc")});
    QCOMPARE(t.refused.size(), 1);
    QCOMPARE(t.refused.at(0).reason, Reason::Link);
}

void ArchiveUnpackTest::foldersAndNestedFiles()
{
    QTemporaryDir work;
    const QString archive = writeArchive(work, QStringLiteral("pack.7z"),
                                         makeArchive({{"Hum", Entry::Dir},
                                                      {"Hum/Armor.asc", Entry::File, "armor"},
                                                      {"Orc/Deep/Helmet.asc", Entry::File, "helmet"},
                                                      {"Empty", Entry::Dir}}));
    const QString target = work.filePath(QStringLiteral("new/target"));  // made on the way
    const UnpackResult r = unpackArchive(archive, target);
    QVERIFY(r.ok());
    QCOMPARE(r.written, (QStringList{QStringLiteral("Hum/Armor.asc"), QStringLiteral("Orc/Deep/Helmet.asc")}));
    QCOMPARE(readFile(target + QStringLiteral("/Orc/Deep/Helmet.asc")), QByteArray("helmet"));
    QVERIFY(QFileInfo(target + QStringLiteral("/Empty")).isDir());

    // Unpacking again replaces the files.
    QFile::remove(target + QStringLiteral("/Hum/Armor.asc"));
    QVERIFY(unpackArchive(archive, target).ok());
    QCOMPARE(readFile(target + QStringLiteral("/Hum/Armor.asc")), QByteArray("armor"));
}

void ArchiveUnpackTest::noWriteThroughALinkInTheFolder()
{
    // A link already inside the target folder must not carry files out of it.
    QTemporaryDir work;
    const QString target = work.filePath(QStringLiteral("target"));
    const QString outside = work.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QDir().mkpath(outside));
    if (!QFile::link(outside, target + QStringLiteral("/Hum")))
        QSKIP("No symbolic links on this file system.");
    QVERIFY(QFile::link(outside + QStringLiteral("/victim.asc"), target + QStringLiteral("/top.asc")));
    const QString archive = writeArchive(
        work, QStringLiteral("pack.7z"),
        makeArchive({{"Hum/Armor.asc", Entry::File, "x"}, {"top.asc", Entry::File, "y"}, {"fine.asc", Entry::File, "z"}}));
    const UnpackResult r = unpackArchive(archive, target);
    QCOMPARE(r.written, QStringList{QStringLiteral("fine.asc")});
    QCOMPARE(r.refused.size(), 2);
    QVERIFY(filesBelow(outside).isEmpty());
}

void ArchiveUnpackTest::damagedArchiveIsAFailure()
{
    QTemporaryDir work;
    QByteArray bytes = makeArchive({{"a.asc", Entry::File, QByteArray(5000, 'a')}});
    const QString cut = writeArchive(work, QStringLiteral("cut.7z"), bytes.left(bytes.size() / 2));
    const UnpackResult r = unpackArchive(cut, work.filePath(QStringLiteral("t1")));
    QVERIFY(!r.readable);
    QVERIFY(!r.ok());
    QVERIFY(!r.error.isEmpty());

    const QString junk = writeArchive(work, QStringLiteral("junk.7z"), QByteArray("this is no archive at all"));
    const UnpackResult j = unpackArchive(junk, work.filePath(QStringLiteral("t2")));
    QVERIFY(!j.ok());
    QVERIFY(!j.error.isEmpty());
    QVERIFY(j.written.isEmpty());
}

void ArchiveUnpackTest::missingArchiveIsAFailure()
{
    QTemporaryDir work;
    const UnpackResult r = unpackArchive(work.filePath(QStringLiteral("none.7z")), work.filePath(QStringLiteral("t")));
    QVERIFY(!r.ok());
    QVERIFY(!r.error.isEmpty());
}

void ArchiveUnpackTest::inspectWritesNothing()
{
    const UnpackResult r = inspectArchive(
        makeArchive({{"ok.asc", Entry::File, "model"}, {"../evil.asc", Entry::File, "evil"}, {"d", Entry::Dir}}));
    QVERIFY(r.readable);
    QCOMPARE(r.written, QStringList{QStringLiteral("ok.asc")});
    QCOMPARE(r.folders, QStringList{QStringLiteral("d")});
    QCOMPARE(r.refused.size(), 1);
    QVERIFY(!inspectArchive(QByteArray("junk")).readable);
}

// A 3 GiB entry in an archive of a few hundred bytes on a disk with 1 GiB free: refused
// before anything is written.
void ArchiveUnpackTest::archiveLargerThanTheFreeSpaceIsRefused()
{
    QTemporaryDir work;
    const QString tar = work.filePath(QStringLiteral("huge.tar"));
    QVERIFY(writeSparseTar(tar, {{QStringLiteral("small.asc"), "model"}, {QStringLiteral("huge.asc"), {}, 3LL << 30}}));
    const QString target = work.filePath(QStringLiteral("out"));
    UnpackOptions options;
    options.freeSpace = 1LL << 30;
    const UnpackResult r = unpackArchive(tar, target, options);
    QVERIFY(r.tooLarge);
    QVERIFY(!r.ok());
    QCOMPARE(r.needed, (3LL << 30) + 5);
    QVERIFY(r.neededOnDisk >= r.needed);
    QCOMPARE(r.available, 1LL << 30);
    QVERIFY(!QFileInfo::exists(target));  // not even the folder was made

    // A file takes whole blocks of the disk, and its name room in the folder: 300 files of
    // 100 bytes do not fit 200 KB.
    const qint64 block = QStorageInfo(work.path()).blockSize();
    QVERIFY(block > 0);
    QList<SparseTarEntry> many;
    for (int i = 0; i < 300; ++i)
        many.append({QStringLiteral("m%1.asc").arg(i), QByteArray(100, 'm')});
    const QString manyTar = work.filePath(QStringLiteral("many.tar"));
    QVERIFY(writeSparseTar(manyTar, many));
    options.freeSpace = 200 * 1024;
    const UnpackResult m = unpackArchive(manyTar, target, options);
    QVERIFY(m.tooLarge);
    QCOMPARE(m.needed, qint64(300 * 100));
    QVERIFY(m.neededOnDisk >= 300 * block);
    QVERIFY(!QFileInfo::exists(target));

    // With room enough the small archive lands.
    const QString small = writeArchive(work, QStringLiteral("small.7z"), makeArchive({{"a.asc", Entry::File, "aaaa"}}));
    options.freeSpace = block;
    const UnpackResult tight = unpackArchive(small, target, options);
    QVERIFY(tight.tooLarge);
    QVERIFY(tight.neededOnDisk > block);
    options.freeSpace = tight.neededOnDisk;
    QVERIFY(unpackArchive(small, target, options).ok());
    QCOMPARE(filesBelow(target), QStringList{QStringLiteral("a.asc")});
}

// A large entry goes to its file block by block: the memory the unpacking takes does not
// grow with the entry.
void ArchiveUnpackTest::largeEntryIsWrittenInBlocks()
{
    const qint64 before = peakMemory();
    if (before < 0)
        QSKIP("the system does not tell the memory a process holds");
    QTemporaryDir work;
    const qint64 size = 256LL << 20;
    const QString tar = work.filePath(QStringLiteral("large.tar"));
    QVERIFY(writeSparseTar(tar, {{QStringLiteral("Anims/large.asc"), {}, size}}));
    qint64 lastDone = -1;
    qint64 lastTotal = -1;
    bool checked = false;
    UnpackOptions options;
    options.progress = [&](const UnpackProgress& p) {
        checked = checked || p.checking;
        if (!p.checking) {
            lastDone = p.done;
            lastTotal = p.total;
        }
    };
    const UnpackResult r = unpackArchive(tar, work.filePath(QStringLiteral("out")), options);
    QVERIFY(r.ok());
    QCOMPARE(QFileInfo(work.filePath(QStringLiteral("out/Anims/large.asc"))).size(), size);
    QVERIFY(checked);
    QCOMPARE(lastDone, size);
    QCOMPARE(lastTotal, size);
    const qint64 grown = peakMemory() - before;
    QVERIFY2(grown < (32LL << 20), qPrintable(QStringLiteral("%1 MiB more").arg(grown >> 20)));
}

// Cancelled while the second entry is written: the first, already written, does not stay
// either, and the file it would have replaced is as it was.
void ArchiveUnpackTest::cancelLeavesTheFolderAsItWas()
{
    QTemporaryDir work;
    const QString tar = work.filePath(QStringLiteral("two.tar"));
    QVERIFY(writeSparseTar(tar, {{QStringLiteral("first.asc"), "first"}, {QStringLiteral("second.asc"), {}, 64LL << 20}}));
    std::atomic<bool> cancel{false};
    UnpackOptions options;
    options.cancel = &cancel;
    options.progress = [&](const UnpackProgress& p) {
        if (!p.checking && p.entry == QLatin1String("second.asc") && p.done > (8 << 20))
            cancel = true;
    };
    const QString target = work.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(target));
    QCOMPARE(writeFileAtomically(target + QStringLiteral("/first.asc"), "old first"), QString());
    const UnpackResult r = unpackArchive(tar, target, options);
    QVERIFY(r.cancelled);
    QVERIFY(r.undone);
    QVERIFY(!r.ok());
    QCOMPARE(r.written, QStringList());
    QCOMPARE(folderTree(target), (QMap<QString, QByteArray>{{QStringLiteral("first.asc"), "old first"}}));
}

void ArchiveUnpackTest::givenUpUnpackingLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<int>("damage");  // 0: none, 1: the second entry's checksum, 2: the archive cut in it
    QTest::addColumn<AtomicWriteStep>("step");
    QTest::addColumn<int>("occurrence");  // the step fails the n-th time it is asked (0: never)
    QTest::addColumn<bool>("readFailed");
    QTest::addColumn<Reason>("reason");
    using S = AtomicWriteStep;
    QTest::newRow("zip, second entry's checksum wrong") << 1 << S::Create << 0 << true << Reason::WriteFailed;
    QTest::newRow("tar cut in the second entry") << 2 << S::Create << 0 << true << Reason::WriteFailed;
    QTest::newRow("second copy cannot be made") << 0 << S::Create << 2 << false << Reason::WriteFailed;
    QTest::newRow("disk full in the second entry") << 0 << S::Write << 2 << false << Reason::WriteFailed;
    QTest::newRow("sync fails") << 0 << S::Sync << 1 << false << Reason::WriteFailed;
    QTest::newRow("sync of the second replaced file fails") << 0 << S::Sync << 2 << false << Reason::WriteFailed;
    QTest::newRow("write-back of the second replaced file fails") << 0 << S::WriteBack << 2 << false << Reason::WriteFailed;
    QTest::newRow("second rename refused") << 0 << S::Replace << 2 << false << Reason::WriteFailed;
    QTest::newRow("no record before anything is written") << 0 << S::Record << 1 << false << Reason::NotRecorded;
    QTest::newRow("no record before the renames") << 0 << S::Record << 2 << false << Reason::NotRecorded;
    QTest::newRow("not recorded complete after the renames") << 0 << S::Record << 3 << false << Reason::NotRecorded;
    QTest::newRow("the folders not synced before the record") << 0 << S::SyncFolder << 1 << false << Reason::WriteFailed;
    QTest::newRow("the folders not synced after the renames") << 0 << S::SyncFolder << 3 << false << Reason::WriteFailed;
}

// An entry that cannot be read or written, or the record of the unpacking that cannot be
// written, whenever it happens: the folder is exactly as before (the replaced file back, the
// new file and the new folder gone, no copy left), no record stays, and the result says what
// happened.
void ArchiveUnpackTest::givenUpUnpackingLeavesTheFolderAsItWas()
{
    QFETCH(int, damage);
    QFETCH(AtomicWriteStep, step);
    QFETCH(int, occurrence);
    QFETCH(bool, readFailed);
    QFETCH(Reason, reason);
    QTemporaryDir work;
    const QString records = work.filePath(QStringLiteral("records"));
    setBatchRecordFolder(records);
    const QByteArray second("SECOND-ENTRY-PAYLOAD-0123456789");
    const QList<Entry> entries{{"first.asc", Entry::File, "new first"},
                               {"sub/second.asc", Entry::File, second},
                               {"third.asc", Entry::File, "third"}};
    QByteArray bytes = makeArchive(entries, damage == 2 ? Format::Tar : Format::Zip);
    const qsizetype at = bytes.indexOf(second);
    QVERIFY(at > 0);
    if (damage == 1)
        bytes[at + 5] = 'x';  // the stored bytes no longer match their checksum
    if (damage == 2)
        bytes.truncate(at + 10);
    const QString archive = writeArchive(work, QStringLiteral("pack.bin"), bytes);
    const QString target = work.filePath(QStringLiteral("plugin"));
    QVERIFY(QDir().mkpath(target));
    QCOMPARE(writeFileAtomically(target + QStringLiteral("/first.asc"), "old first"), QString());
    QCOMPARE(writeFileAtomically(target + QStringLiteral("/third.asc"), "old third"), QString());
    QCOMPARE(writeFileAtomically(target + QStringLiteral("/mine.asc"), "the user's own"), QString());
    const QMap<QString, QByteArray> before = folderTree(target);

    int asked = 0;
    setAtomicWriteFaultForTesting([&](AtomicWriteStep s, qint64) {
        return occurrence > 0 && s == step && ++asked == occurrence ? std::make_error_code(std::errc::io_error)
                                                                    : std::error_code();
    });
    const UnpackResult r = unpackArchive(archive, target);
    setAtomicWriteFaultForTesting({});

    QVERIFY(!r.ok());
    QVERIFY(r.undone);
    QCOMPARE(r.written, QStringList());
    QCOMPARE(r.notRestored, QStringList());
    QCOMPARE(folderTree(target), before);
    QCOMPARE(QDir(records).entryList(QDir::Files | QDir::Hidden), QStringList());
    if (readFailed) {
        QVERIFY(!r.readable);
        QVERIFY2(r.error.startsWith(QStringLiteral("sub/second.asc: ")), qPrintable(r.error));
    } else {
        QVERIFY(r.readable);
        QCOMPARE(r.refused.size(), 1);
        QCOMPARE(r.refused.first().reason, reason);
        QCOMPARE(r.refused.first().detail, QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message().c_str()));
    }

    // Undamaged and with the disk well, the same archive lands whole.
    if (damage == 0) {
        const UnpackResult ok = unpackArchive(archive, target);
        QVERIFY(ok.ok());
        QCOMPARE(folderTree(target), (QMap<QString, QByteArray>{{QStringLiteral("first.asc"), "new first"},
                                                                    {QStringLiteral("mine.asc"), "the user's own"},
                                                                    {QStringLiteral("sub/"), {}},
                                                                    {QStringLiteral("sub/second.asc"), second},
                                                                    {QStringLiteral("third.asc"), "third"}}));
        QCOMPARE(QDir(records).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    setBatchRecordFolder({});
}

// Copies left by an unpacking that was killed go when the files they belong to are unpacked.
void ArchiveUnpackTest::copiesLeftByAKilledUnpackingGo()
{
    QTemporaryDir work;
    const QString target = work.filePath(QStringLiteral("plugin"));
    QVERIFY(QDir().mkpath(target + QStringLiteral("/Hum")));
    const QStringList stale{QStringLiteral("Hum/Armor.asc.vxsave-k1ll3d"), QStringLiteral("top.asc.vxsave-abc123")};
    const QString others = QStringLiteral("other.asc.vxsave-abc123");
    for (const QString& name : stale + QStringList{others})
        QCOMPARE(writeFileAtomically(target + u'/' + name, "half"), QString());
    const QString archive = writeArchive(
        work, QStringLiteral("pack.7z"),
        makeArchive({{"Hum/Armor.asc", Entry::File, "armor"}, {"top.asc", Entry::File, "top"}}));
    QVERIFY(unpackArchive(archive, target).ok());
    QCOMPARE(filesBelow(target), (QStringList{"Hum/Armor.asc", others, "top.asc"}));
}

namespace {

// A plugin of 40 files in place, and an archive of a new version of it: the 40 files again
// and 20 more, 10 of them in new folders, and an empty new folder. The files it adds lie
// between those it replaces: the first and the last file of the archive replace one.
struct PluginUpdate {
    QString folder;
    QString archive;
    QString records;
    QStringList names;  // of the files, relative to the folder, in archive order
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after;  // once the archive is unpacked whole
};

PluginUpdate pluginUpdate(const QTemporaryDir& work, const QByteArray& version = "new",
                          const QString& archiveName = QStringLiteral("ascsg1armors100.7z"))
{
    PluginUpdate p;
    p.folder = work.filePath(QStringLiteral("game/Anims"));
    p.records = work.filePath(QStringLiteral("program/data/unfinished"));
    QList<Entry> entries;
    QList<QByteArray> names;  // kept alive for the entries
    QList<int> order;
    for (int i = 0; i < 60; ++i) {
        const QString folder = i < 40 ? QStringList{"Hum", "Orc", "Top"}.at(i % 3) : i < 50 ? "New/Deep" : "Top";
        names.append((folder == QLatin1String("Top") ? QString() : folder + u'/').toUtf8() + "model" +
                     QByteArray::number(i) + ".asc");
        if (i != 39)
            order.append(i);
    }
    order.append(39);
    for (int i : std::as_const(order)) {
        entries.append({names.at(i).constData(), Entry::File, version + ' ' + QByteArray::number(i)});
        p.names.append(QString::fromUtf8(names.at(i)));
        if (i < 40 && !QFileInfo::exists(p.folder + u'/' + p.names.last()))
            writeTestFile(p.folder + u'/' + p.names.last(), "old " + QByteArray::number(i));
    }
    entries.append({"Empty", Entry::Dir});
    if (!QFileInfo::exists(p.folder + QStringLiteral("/mine.asc")))
        writeTestFile(p.folder + QStringLiteral("/mine.asc"), "the user's own");
    p.archive = writeArchive(work, archiveName, makeArchive(entries));
    p.before = folderTree(p.folder);
    p.after = p.before;
    for (int k = 0; k < order.size(); ++k)
        p.after.insert(p.names.at(k), version + ' ' + QByteArray::number(order.at(k)));
    for (const char* folder : {"New/", "New/Deep/", "Empty/"})
        p.after.insert(QString::fromLatin1(folder), {});
    return p;
}

// Copies of saves and kept files of replaced files anywhere below `root`.
QStringList copiesBelow(const QString& root)
{
    QStringList copies;
    for (const QString& path : filesBelow(root))
        if (isSaveTemporaryName(QFileInfo(path).fileName()) || isBatchKeptName(QFileInfo(path).fileName()))
            copies.append(path);
    return copies;
}

// Copies of saves alone anywhere below `root`.
QStringList saveCopiesBelow(const QString& root)
{
    QStringList copies;
    for (const QString& path : filesBelow(root))
        if (isSaveTemporaryName(QFileInfo(path).fileName()))
            copies.append(path);
    return copies;
}

// Runs the unpacking in a process of its own that kills itself the n-th time `step` comes.
QByteArray unpackKilledAt(const PluginUpdate& p, const QString& step, int n)
{
    QProcess driver;
    driver.start(QStringLiteral(VX_SAVE_DRIVER),
                 {QStringLiteral("unpackkill"), p.folder, p.archive, p.records, step, QString::number(n)});
    if (!driver.waitForFinished(60000))
        return "timed out";
    return driver.exitStatus() == QProcess::CrashExit ? QByteArray("killed") : driver.readAllStandardOutput().trimmed();
}

}  // namespace

void ArchiveUnpackTest::stoppedUnpackingIsUndoneAtTheNextStart_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("halfDone");  // some files are new when it stops
    QTest::addColumn<bool>("complete");  // every file is new when it stops: nothing is undone
    QTest::addColumn<bool>("syncFails"); // the first start cannot bring folders to the disk
    QTest::addColumn<bool>("firstForm"); // the record is of the form an earlier version wrote
    QTest::newRow("killed while the 45th file is written, in a new folder")
        << "create" << 45 << false << false << false << false;
    QTest::newRow("killed while the record is written before the renames")
        << "record" << 2 << false << false << false << false;
    QTest::newRow("killed at the first rename") << "replace" << 1 << false << false << false << false;
    QTest::newRow("killed at the 30th rename") << "replace" << 30 << true << false << false << false;
    QTest::newRow("killed at the last rename, of a replaced file") << "replace" << 60 << true << false << false << false;
    QTest::newRow("killed as the batch is recorded complete") << "record" << 3 << true << false << false << false;
    QTest::newRow("killed before the second names go") << "dropkept" << 1 << true << true << false << false;
    QTest::newRow("killed between the second names and the record") << "dropkept" << 25 << true << true << false << false;
    QTest::newRow("killed before the record goes") << "unrecord" << 1 << true << true << false << false;
    QTest::newRow("killed at the 30th rename, the start cannot sync folders")
        << "replace" << 30 << true << false << true << false;
    QTest::newRow("killed at the 30th rename, recorded in the first form")
        << "replace" << 30 << true << false << false << true;
    QTest::newRow("killed at the last rename, recorded in the first form")
        << "replace" << 60 << true << false << false << true;
}

// A plugin unpacking killed at any moment: the clean-up of stale copies at the next start
// leaves the second names of the replaced files, and the start puts the plugin back exactly
// as it was, no copy, second name, new file, new folder or record left; it says which
// plugin it put back. Killed once every file is in place, the plugin stays new, the second
// names and the record go, and nothing is said. A start that cannot bring what it put back
// to the disk keeps the record and says why; the next one finishes.
void ArchiveUnpackTest::stoppedUnpackingIsUndoneAtTheNextStart()
{
    QFETCH(QString, step);
    QFETCH(int, occurrence);
    QFETCH(bool, halfDone);
    QFETCH(bool, complete);
    QFETCH(bool, syncFails);
    QFETCH(bool, firstForm);
    QTemporaryDir work;
    const PluginUpdate p = pluginUpdate(work);
    QVERIFY(!p.archive.isEmpty());

    QCOMPARE(unpackKilledAt(p, step, occurrence), QByteArray("killed"));
    const QMap<QString, QByteArray> stopped = folderTree(p.folder);
    QVERIFY(stopped != p.before);  // copies, new folders, or new files
    QCOMPARE(stopped.value(QStringLiteral("Hum/model0.asc")) == "new 0", halfDone);
    const QStringList records = QDir(p.records).entryList(QDir::Files);
    QCOMPARE(records.size(), 1);
    if (firstForm) {
        // As the version before this one wrote it: no stamps, no order.
        const QString path = p.records + u'/' + records.first();
        BatchRecord r;
        QVERIFY(batchRecordFromBytes(readWholeFile(path).bytes, &r));
        r.order = 0;
        for (BatchRecord::File& f : r.files)
            f.placed = f.replaced = BatchRecord::Stamp();
        const QByteArray bytes = batchRecordBytes(r);
        QVERIFY(bytes.contains("\"version\": 1,") && !bytes.contains("size"));
        QCOMPARE(writeFileAtomically(path, bytes), QString());
    }

    if (syncFails) {
#ifndef VX_FAIL_SYNC_SHIM
        QSKIP("the system's calls can be made to fail on Linux only");
#else
        QProcess start;
        start.setProcessEnvironment(failingSyncEnvironment(QStringLiteral(VX_FAIL_SYNC_SHIM), QStringLiteral("fsync"),
                                                           std::errc::io_error, QStringLiteral("folder")));
        start.start(QStringLiteral(VX_SAVE_DRIVER), {QStringLiteral("putback"), p.records});
        QVERIFY(start.waitForFinished(60000));
        const QByteArray said = start.readAllStandardOutput();
        // Every file is back; the disk did not confirm it, so the record stays for the next start.
        QCOMPARE(said, QByteArray("putBack=yes\nreason=\nnotPutBack=\nunconfirmed=") +
                           QByteArray(std::make_error_code(std::errc::io_error).message().c_str()) + "\n");
        QCOMPARE(folderTree(p.folder), p.before);
        QCOMPARE(QDir(p.records).entryList(QDir::Files).size(), 1);
#endif
    }

    setBatchRecordFolder(p.records);
    removeStaleSaveTemporaries(work.path(), true);  // the clean-up of the program's folders at start
    const QList<StoppedBatch> undone = putBackStoppedBatches();
    setBatchRecordFolder({});
    if (complete) {
        QCOMPARE(undone.size(), 0);
        QCOMPARE(folderTree(p.folder), p.after);
    } else {
        QCOMPARE(undone.size(), 1);
        QVERIFY2(undone.first().putBack, qPrintable(undone.first().reason + undone.first().notPutBack.join(u' ')));
        QCOMPARE(undone.first().changedSince, QStringList());
        QCOMPARE(undone.first().what, QStringLiteral("ascsg1armors100.7z"));
        QCOMPARE(undone.first().where, QFileInfo(p.folder).canonicalFilePath());
        QCOMPARE(folderTree(p.folder), p.before);
    }
    QCOMPARE(copiesBelow(work.path()), QStringList());
    QCOMPARE(QDir(p.records).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A file that cannot be put back at the start (a folder now stands in its place): its second
// name and the record stay, no clean-up removes the second name, and the next start, with the
// obstacle gone, puts the plugin back whole.
void ArchiveUnpackTest::stoppedUnpackingThatCannotBePutBackIsTriedAgain()
{
    QTemporaryDir work;
    const PluginUpdate p = pluginUpdate(work);
    QCOMPARE(unpackKilledAt(p, QStringLiteral("replace"), 30), QByteArray("killed"));
    const QString blocked = p.folder + QStringLiteral("/Hum/model0.asc");
    QVERIFY(QFile::remove(blocked));
    QVERIFY(writeTestFile(blocked + QStringLiteral("/in the way"), "x"));

    setBatchRecordFolder(p.records);
    const QList<StoppedBatch> first = putBackStoppedBatches();
    QCOMPARE(first.size(), 1);
    QVERIFY(!first.first().putBack);
    QCOMPARE(first.first().notPutBack, QStringList{QFileInfo(p.folder).canonicalFilePath() + QStringLiteral("/Hum/model0.asc")});
    QVERIFY(!first.first().reason.isEmpty());
    QCOMPARE(copiesBelow(p.folder).size(), 1);  // the old file under its second name
    removeStaleSaveTemporaries(work.path(), true);
    removeStaleSaveTemporariesOf(blocked);
    QCOMPARE(copiesBelow(p.folder).size(), 1);

    QVERIFY(QDir(blocked).removeRecursively());
    const QList<StoppedBatch> second = putBackStoppedBatches();
    setBatchRecordFolder({});
    QCOMPARE(second.size(), 1);
    QVERIFY(second.first().putBack);
    QCOMPARE(folderTree(p.folder), p.before);
    QCOMPARE(copiesBelow(work.path()), QStringList());
    QCOMPARE(QDir(p.records).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void ArchiveUnpackTest::undoThatFailsLeavesItsRecordForTheNextStart_data()
{
    QTest::addColumn<bool>("folderInTheWay");
    QTest::newRow("a folder takes a replaced file's place") << true;
    QTest::newRow("what was put back is not on the disk") << false;
}

// A rename refused half way, and one of the files already replaced cannot be put back (a
// folder took its place meanwhile): the result names it, its old file stays under its second
// name, which no clean-up removes, and the record stays, so that the next start puts it back.
// The same when the folders cannot be synced after the renames, nor after they were undone:
// the record stays until the undo is on the disk.
void ArchiveUnpackTest::undoThatFailsLeavesItsRecordForTheNextStart()
{
    QFETCH(bool, folderInTheWay);
    QTemporaryDir work;
    const PluginUpdate p = pluginUpdate(work);
    const QString blocked = p.folder + QStringLiteral("/Hum/model0.asc");
    setBatchRecordFolder(p.records);
    int renames = 0;
    int folderSyncs = 0;
    setAtomicWriteFaultForTesting([&](AtomicWriteStep s, qint64) {
        if (s == AtomicWriteStep::Replace)
            ++renames;
        if (!folderInTheWay) {
            // Every folder sync once all the files have taken their names.
            if (s != AtomicWriteStep::SyncFolder || renames != 60)
                return std::error_code();
            ++folderSyncs;
            return std::make_error_code(std::errc::io_error);
        }
        if (s != AtomicWriteStep::Replace || renames != 30)
            return std::error_code();
        QFile::remove(blocked);
        writeTestFile(blocked + QStringLiteral("/in the way"), "x");
        return std::make_error_code(std::errc::io_error);
    });
    const UnpackResult r = unpackArchive(p.archive, p.folder);
    setAtomicWriteFaultForTesting({});
    QVERIFY(r.undone);
    const QString reason = QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message().c_str());
    if (folderInTheWay) {
        QCOMPARE(r.notRestored, QStringList{QStringLiteral("Hum/model0.asc")});
        removeStaleSaveTemporaries(work.path(), true);
        QCOMPARE(copiesBelow(p.folder).size(), 1);
        QVERIFY(QDir(blocked).removeRecursively());
    } else {
        QCOMPARE(r.notRestored, QStringList());
        QVERIFY(folderSyncs > 1);
        // The sync after the renames, and the one after the undo.
        QCOMPARE(r.refused.size(), 2);
        for (const UnpackRefusal& refusal : r.refused)
            QCOMPARE(refusal.detail, reason);
        QCOMPARE(folderTree(p.folder), p.before);
    }
    QCOMPARE(QDir(p.records).entryList(QDir::Files).size(), 1);

    const QList<StoppedBatch> undone = putBackStoppedBatches();
    setBatchRecordFolder({});
    QCOMPARE(undone.size(), 1);
    QVERIFY(undone.first().putBack);
    QCOMPARE(undone.first().changedSince, QStringList());
    QCOMPARE(folderTree(p.folder), p.before);
    QCOMPARE(copiesBelow(work.path()), QStringList());
    QCOMPARE(QDir(p.records).entryList(QDir::Files | QDir::Hidden), QStringList());
}

namespace {

enum LaterWork { PartThenAgain, ByHand, TwoEarlierNamedFirst, TwoLaterNamedFirst, TwoLaterNotUndone, CompleteRecordStays };

// The one record in `folder` not yet named, renamed to `name`.
bool renameRecord(const QString& folder, const QString& name)
{
    QStringList fresh = QDir(folder).entryList({QStringLiteral("*.vxrecord")}, QDir::Files);
    fresh.removeAll(QStringLiteral("batch-aaaaaaaa.vxrecord"));
    fresh.removeAll(QStringLiteral("batch-zzzzzzzz.vxrecord"));
    return fresh.size() == 1 && QFile::rename(folder + u'/' + fresh.first(), folder + u'/' + name);
}

}  // namespace

void ArchiveUnpackTest::laterWorkIsNeverUndone_data()
{
    QTest::addColumn<int>("scenario");
    QTest::newRow("put back in part, then unpacked again") << int(PartThenAgain);
    QTest::newRow("written again by hand after the kill") << int(ByHand);
    QTest::newRow("two records, the earlier named first") << int(TwoEarlierNamedFirst);
    QTest::newRow("two records, the later named first") << int(TwoLaterNamedFirst);
    QTest::newRow("two records, the later not wholly undone at first") << int(TwoLaterNotUndone);
    QTest::newRow("the record of a complete unpacking could not go") << int(CompleteRecordStays);
}

// What was written after an unpacking stopped is never undone at a start: not a later
// unpacking of the plugin, not a file written by hand, not what a later stopped unpacking left,
// which is undone first whatever the records are named. The files written again are named,
// and no copy or record stays.
void ArchiveUnpackTest::laterWorkIsNeverUndone()
{
    QFETCH(int, scenario);
    QTemporaryDir work;
    const PluginUpdate p = pluginUpdate(work);
    const QString root = QFileInfo(p.folder).canonicalFilePath();
    QMap<QString, QByteArray> expected = p.before;
    QStringList changed;
    // Files written again since whose file before the unpacking stays beside them, with the
    // bytes it holds.
    QMap<QString, QByteArray> keptBeside;
    int stopped = 1;
    switch (scenario) {
    case PartThenAgain: {
        QCOMPARE(unpackKilledAt(p, QStringLiteral("replace"), 30), QByteArray("killed"));
        const QString blocked = p.folder + QStringLiteral("/Hum/model0.asc");
        QVERIFY(QFile::remove(blocked));
        QVERIFY(writeTestFile(blocked + QStringLiteral("/in the way"), "x"));
        setBatchRecordFolder(p.records);
        const QList<StoppedBatch> first = putBackStoppedBatches();
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.first().notPutBack, QStringList{root + QStringLiteral("/Hum/model0.asc")});
        // The folder goes, and the user unpacks the plugin again, whole.
        QVERIFY(QDir(blocked).removeRecursively());
        const UnpackResult again = unpackArchive(p.archive, p.folder);
        setBatchRecordFolder({});
        QVERIFY(again.ok());
        expected = p.after;
        changed = QStringList{root + QStringLiteral("/Hum/model0.asc")};
        keptBeside.insert(QStringLiteral("Hum/model0.asc"), "old 0");
        break;
    }
    case ByHand:
        QCOMPARE(unpackKilledAt(p, QStringLiteral("replace"), 60), QByteArray("killed"));
        QVERIFY(writeTestFile(p.folder + QStringLiteral("/Hum/model3.asc"), "mine now"));
        QVERIFY(writeTestFile(p.folder + QStringLiteral("/New/Deep/model45.asc"), "mine too"));
        expected.insert(QStringLiteral("Hum/model3.asc"), "mine now");
        expected.insert(QStringLiteral("New/Deep/model45.asc"), "mine too");
        expected.insert(QStringLiteral("New/"), {});
        expected.insert(QStringLiteral("New/Deep/"), {});
        changed = QStringList{root + QStringLiteral("/Hum/model3.asc"), root + QStringLiteral("/New/Deep/model45.asc")};
        keptBeside.insert(QStringLiteral("Hum/model3.asc"), "old 3");
        break;
    case TwoEarlierNamedFirst:
    case TwoLaterNamedFirst:
    case TwoLaterNotUndone: {
        const bool earlierFirst = scenario != TwoLaterNamedFirst;
        QCOMPARE(unpackKilledAt(p, QStringLiteral("replace"), 30), QByteArray("killed"));
        QVERIFY(renameRecord(p.records, earlierFirst ? QStringLiteral("batch-aaaaaaaa.vxrecord")
                                                     : QStringLiteral("batch-zzzzzzzz.vxrecord")));
        // The next version, unpacked over what the first left, is stopped too.
        const PluginUpdate next = pluginUpdate(work, "newer", QStringLiteral("ascsg1armors101.7z"));
        QCOMPARE(unpackKilledAt(next, QStringLiteral("replace"), 45), QByteArray("killed"));
        QVERIFY(renameRecord(p.records, earlierFirst ? QStringLiteral("batch-zzzzzzzz.vxrecord")
                                                     : QStringLiteral("batch-aaaaaaaa.vxrecord")));
        QCOMPARE(folderTree(p.folder).value(QStringLiteral("Hum/model0.asc")), QByteArray("newer 0"));
        stopped = 2;
        if (scenario == TwoLaterNotUndone) {
            // The later one is put back but its record stays (its removal is not confirmed): the
            // earlier one waits for it, untouched.
            setBatchRecordFolder(p.records);
            int removals = 0;
            setAtomicWriteFaultForTesting([&](AtomicWriteStep s, qint64) {
                return s == AtomicWriteStep::Unrecord && ++removals == 1 ? std::make_error_code(std::errc::io_error)
                                                                         : std::error_code();
            });
            const QList<StoppedBatch> first = putBackStoppedBatches();
            setAtomicWriteFaultForTesting({});
            setBatchRecordFolder({});
            QCOMPARE(first.size(), 2);
            QVERIFY(first.at(0).putBack);
            QCOMPARE(first.at(0).reason, QString());
            QCOMPARE(first.at(0).unconfirmed,
                     QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message().c_str()));
            QCOMPARE(first.at(0).what, QStringLiteral("ascsg1armors101.7z"));
            QVERIFY(!first.at(1).putBack);
            QCOMPARE(first.at(1).reason, QString());
            QCOMPARE(first.at(1).what, QStringLiteral("ascsg1armors100.7z"));
            QCOMPARE(folderTree(p.folder).value(QStringLiteral("Hum/model0.asc")), QByteArray("new 0"));
            QCOMPARE(QDir(p.records).entryList(QDir::Files).size(), 2);
        }
        break;
    }
    case CompleteRecordStays: {
        setBatchRecordFolder(p.records);
        setAtomicWriteFaultForTesting([](AtomicWriteStep s, qint64) {
            return s == AtomicWriteStep::Unrecord ? std::make_error_code(std::errc::io_error) : std::error_code();
        });
        const UnpackResult r = unpackArchive(p.archive, p.folder);
        setAtomicWriteFaultForTesting({});
        setBatchRecordFolder({});
        QVERIFY(r.ok());
        QCOMPARE(QDir(p.records).entryList(QDir::Files).size(), 1);
        QCOMPARE(copiesBelow(p.folder), QStringList());
        expected = p.after;
        stopped = 0;
        break;
    }
    }

    setBatchRecordFolder(p.records);
    removeStaleSaveTemporaries(work.path(), true);
    const QList<StoppedBatch> undone = putBackStoppedBatches();
    setBatchRecordFolder({});
    QCOMPARE(undone.size(), stopped);
    QStringList named;
    QList<StoppedBatch::Kept> kept;
    for (const StoppedBatch& b : undone) {
        QVERIFY2(b.putBack, qPrintable(b.reason + b.notPutBack.join(u' ')));
        QCOMPARE(b.unconfirmed, QString());
        QCOMPARE(b.unnamedKept, QStringList());
        named += b.changedSince;
        kept += b.keptBeside;
    }
    QCOMPARE(named, changed);
    // The file each of those held before the unpacking stays beside it, where the start says.
    QCOMPARE(kept.size(), keptBeside.size());
    for (const StoppedBatch::Kept& k : std::as_const(kept)) {
        const QString relative = k.target.mid(root.size() + 1);
        QVERIFY2(keptBeside.contains(relative), qPrintable(k.target));
        QCOMPARE(QFileInfo(k.kept).path(), QFileInfo(k.target).path());
        QVERIFY(isBatchKeptName(QFileInfo(k.kept).fileName()));
        expected.insert(k.kept.mid(root.size() + 1), keptBeside.value(relative));
    }
    removeStaleSaveTemporaries(work.path(), true);
    for (const QString& name : std::as_const(p.names))
        removeStaleSaveTemporariesOf(p.folder + u'/' + name);  // each file opened
    QCOMPARE(folderTree(p.folder), expected);
    QCOMPARE(saveCopiesBelow(work.path()), QStringList());
    QCOMPARE(QDir(p.records).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void ArchiveUnpackTest::unreadableRecordHoldsEveryUndoBack_data()
{
    QTest::addColumn<QByteArray>("from");  // what of the newer record is changed ...
    QTest::addColumn<QByteArray>("to");    // ... into this; all of it when `from` is empty
    QTest::addColumn<bool>("movedAway");   // afterwards the user moves it away, else mends it
    QTest::newRow("cut short") << QByteArray() << QByteArray("{\"kind\": \"vyxtrelda all-or") << false;
    QTest::newRow("emptied") << QByteArray() << QByteArray() << false;
    QTest::newRow("of a later form") << QByteArray("\"version\": 2") << QByteArray("\"version\": 3") << false;
    QTest::newRow("order at the largest number")
        << QByteArray("\"order\": ") << QByteArray("\"order\": 9223372036854775807, \"was\": ") << false;
    QTest::newRow("order past what a record counts to")
        << QByteArray("\"order\": ") << QByteArray("\"order\": 9007199254740992, \"was\": ") << false;
    QTest::newRow("cut short, then moved away") << QByteArray() << QByteArray("{") << true;
}

// Two unpackings stopped one after the other, and the record of the later one cannot be read:
// undone without it, the earlier one would find the later one's files "written again since"
// and drop the user's files it kept aside. So no start undoes anything or removes any copy
// while it is there: the start names it and the unpackings that wait for it. Mended, both
// are undone, the later first, and the folder is exactly as before both. Moved away, the
// earlier one is undone as far as its files were not written again since.
void ArchiveUnpackTest::unreadableRecordHoldsEveryUndoBack()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, movedAway);
    QTemporaryDir work;
    const PluginUpdate p = pluginUpdate(work);
    QCOMPARE(unpackKilledAt(p, QStringLiteral("replace"), 30), QByteArray("killed"));
    QVERIFY(renameRecord(p.records, QStringLiteral("batch-zzzzzzzz.vxrecord")));
    const PluginUpdate next = pluginUpdate(work, "newer", QStringLiteral("ascsg1armors101.7z"));
    QCOMPARE(unpackKilledAt(next, QStringLiteral("replace"), 45), QByteArray("killed"));
    QVERIFY(renameRecord(p.records, QStringLiteral("batch-aaaaaaaa.vxrecord")));
    const QString earlier = p.records + QStringLiteral("/batch-zzzzzzzz.vxrecord");
    const QString later = p.records + QStringLiteral("/batch-aaaaaaaa.vxrecord");
    const QByteArray good = readWholeFile(later).bytes;
    QByteArray bad = to;
    if (!from.isEmpty()) {
        QVERIFY(good.contains(from));
        bad = QByteArray(good).replace(from, to);
    }
    QVERIFY(writeTestFile(later, bad));
    BatchRecord unused;
    QVERIFY(!batchRecordFromBytes(bad, &unused));
    const QMap<QString, QByteArray> stopped = folderTree(p.folder);
    QVERIFY(!copiesBelow(p.folder).isEmpty());  // the files both kept aside, and copies

    // Two starts: nothing changes, whatever the clean-up of stale copies meets.
    setBatchRecordFolder(p.records);
    for (int start = 0; start < 2; ++start) {
        const QList<StoppedBatch> found = putBackStoppedBatches();
        removeStaleSaveTemporaries(work.path(), true);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).unreadableRecord, later);
        QCOMPARE(found.at(0).reason, QString());
        QVERIFY(!found.at(0).putBack);
        QCOMPARE(found.at(1).unreadableRecord, QString());
        QCOMPARE(found.at(1).what, QStringLiteral("ascsg1armors100.7z"));
        QVERIFY(!found.at(1).putBack);
        QCOMPARE(found.at(1).reason, QString());
        QCOMPARE(folderTree(p.folder), stopped);
        QCOMPARE(readWholeFile(later).bytes, bad);
        QVERIFY(QFileInfo::exists(earlier));
    }

    if (movedAway) {
        QVERIFY(QFile::rename(later, work.filePath(QStringLiteral("kept.vxrecord"))));
        const QList<StoppedBatch> found = putBackStoppedBatches();
        setBatchRecordFolder({});
        QCOMPARE(found.size(), 1);
        QVERIFY(found.first().putBack);
        QCOMPARE(found.first().what, QStringLiteral("ascsg1armors100.7z"));
        // Every file it had put in place holds the later unpacking's now, and stays so; the
        // file before it stays beside it.
        QCOMPARE(found.first().restored, 0);
        const QString model0 = QFileInfo(p.folder).canonicalFilePath() + QStringLiteral("/Hum/model0.asc");
        QVERIFY(found.first().changedSince.contains(model0));
        const auto kept = std::find_if(found.first().keptBeside.cbegin(), found.first().keptBeside.cend(),
                                       [&](const StoppedBatch::Kept& k) { return k.target == model0; });
        QVERIFY(kept != found.first().keptBeside.cend());
        QCOMPARE(readFile(kept->kept), QByteArray("old 0"));
        const QMap<QString, QByteArray> after = folderTree(p.folder);
        QCOMPARE(after.value(QStringLiteral("Hum/model0.asc")), QByteArray("newer 0"));
        QCOMPARE(after.value(QStringLiteral("Hum/model39.asc")), QByteArray("old 39"));  // touched by neither
        QVERIFY(!after.contains(QStringLiteral("model59.asc")));  // added by neither
        QCOMPARE(QDir(p.records).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    QVERIFY(writeTestFile(later, good));
    const QList<StoppedBatch> undone = putBackStoppedBatches();
    removeStaleSaveTemporaries(work.path(), true);
    setBatchRecordFolder({});
    QCOMPARE(undone.size(), 2);
    QCOMPARE(undone.at(0).what, QStringLiteral("ascsg1armors101.7z"));
    QCOMPARE(undone.at(1).what, QStringLiteral("ascsg1armors100.7z"));
    for (const StoppedBatch& b : undone) {
        QVERIFY2(b.putBack, qPrintable(b.reason + b.notPutBack.join(u' ')));
        QCOMPARE(b.changedSince, QStringList());
        QVERIFY(b.restored > 0);
    }
    QCOMPARE(folderTree(p.folder), p.before);
    QCOMPARE(copiesBelow(work.path()), QStringList());
    QCOMPARE(QDir(p.records).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void ArchiveUnpackTest::followingTheStartsAdviceLosesNoFile_data()
{
    QTest::addColumn<QString>("spoilt");  // which record cannot be read
    QTest::newRow("the newer of two") << QStringLiteral("newer");
    QTest::newRow("the older of two") << QStringLiteral("older");
    QTest::newRow("the only one") << QStringLiteral("only");
}

// Two unpackings stopped half way over the same files (or one), one record cut short. The start
// holds everything back and advises to move the record away; the user does, and starts again,
// and opens every file. Not one of the files the user had before is gone: each is at its name,
// or beside it under a kept file's name, which the second start names (for the only record,
// the first start's advice says where such files stay); no later clean-up removes one.
void ArchiveUnpackTest::followingTheStartsAdviceLosesNoFile()
{
    QFETCH(QString, spoilt);
    QTemporaryDir work;
    const PluginUpdate p = pluginUpdate(work);
    QCOMPARE(unpackKilledAt(p, QStringLiteral("replace"), 30), QByteArray("killed"));
    QVERIFY(renameRecord(p.records, QStringLiteral("batch-zzzzzzzz.vxrecord")));
    const QString older = p.records + QStringLiteral("/batch-zzzzzzzz.vxrecord");
    const QString newer = p.records + QStringLiteral("/batch-aaaaaaaa.vxrecord");
    if (spoilt != QLatin1String("only")) {
        const PluginUpdate next = pluginUpdate(work, "newer", QStringLiteral("ascsg1armors101.7z"));
        QCOMPARE(unpackKilledAt(next, QStringLiteral("replace"), 45), QByteArray("killed"));
        QVERIFY(renameRecord(p.records, QStringLiteral("batch-aaaaaaaa.vxrecord")));
    }
    const QString bad = spoilt == QLatin1String("newer") ? newer : older;
    const QByteArray good = readFile(bad);
    QVERIFY(writeTestFile(bad, good.left(good.size() / 2)));
    const QString root = QFileInfo(p.folder).canonicalFilePath();
    // The files the user had: the plugin as it was, and a file of the user's own.
    const QMap<QString, QByteArray> originals = p.before;

    const auto start = [&] {
        setBatchRecordFolder(p.records);
        const QList<StoppedBatch> found = putBackStoppedBatches();
        clearNotedCopies(copiesNotes());
        removeStaleSaveTemporaries(work.path(), true);
        setBatchRecordFolder({});
        return found;
    };
    const QList<StoppedBatch> first = start();
    QVERIFY(!first.isEmpty());
    QCOMPARE(first.first().unreadableRecord, bad);
    QVERIFY(QFile::rename(bad, work.filePath(QStringLiteral("moved away.vxrecord"))));
    const QList<StoppedBatch> second = start();
    // Every file opened in the editor, and one more start.
    setBatchRecordFolder(p.records);
    for (auto it = originals.cbegin(); it != originals.cend(); ++it)
        removeStaleSaveTemporariesOf(p.folder + u'/' + it.key());
    setBatchRecordFolder({});
    const QList<StoppedBatch> third = start();
    QCOMPARE(third.size(), 0);

    QStringList named;  // where the second start says files stay
    for (const StoppedBatch& b : second) {
        QVERIFY2(b.putBack, qPrintable(b.reason + b.notPutBack.join(u' ')));
        for (const StoppedBatch::Kept& k : b.keptBeside)
            named.append(k.kept);
        named += b.unnamedKept;
    }
    const QMap<QString, QByteArray> now = folderTree(p.folder);
    int beside = 0;
    for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
        if (now.value(it.key()) == it.value())
            continue;
        // Beside its file, under a kept file's name.
        const QFileInfo target(p.folder + u'/' + it.key());
        QString keptAt;
        for (const QString& name : QDir(target.path()).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(target.fileName()) && isBatchKeptName(name) &&
                readFile(target.path() + u'/' + name) == it.value())
                keptAt = QFileInfo(target.path() + u'/' + name).canonicalFilePath();
        QVERIFY2(!keptAt.isEmpty(), qPrintable(it.key() + QStringLiteral(" is lost")));
        ++beside;
        if (spoilt != QLatin1String("only"))
            QVERIFY2(named.contains(keptAt), qPrintable(keptAt + QStringLiteral(" is not named")));
        else
            QVERIFY(keptAt.startsWith(root));
    }
    QVERIFY(beside > 0);
}

void ArchiveUnpackTest::undoFollowsItsTableForEveryFile_data()
{
    QTest::addColumn<TargetHolds>("holds");
    QTest::addColumn<KeptCopy>("kept");
    QTest::addColumn<UndoAction>("action");
    QTest::addColumn<UndoTold>("told");
    QTest::addColumn<bool>("readable");
    using H = TargetHolds;
    using K = KeptCopy;
    using A = UndoAction;
    using T = UndoTold;
    const struct {
        const char* name;
        H holds;
        K kept;
        A action;
        T told;
    } rows[] = {
        {"the batch's new file", H::BatchFile, K::None, A::RemoveTarget, T::Restored},
        {"the batch's file, its old file kept", H::BatchFile, K::There, A::PutKeptBack, T::Restored},
        {"the batch's file, its old file gone", H::BatchFile, K::Gone, A::Leave, T::StillBatchFile},
        {"a new file replaces none", H::ReplacedFile, K::None, A::Leave, T::Nothing},
        {"the old file itself, also kept", H::ReplacedFile, K::There, A::DropKept, T::Nothing},
        {"the old file itself, no longer kept", H::ReplacedFile, K::Gone, A::Leave, T::Nothing},
        {"a new file written again", H::SomethingElse, K::None, A::Leave, T::WrittenAgain},
        {"written again, its old file kept", H::SomethingElse, K::There, A::KeepBeside, T::KeptBeside},
        {"written again, its old file gone", H::SomethingElse, K::Gone, A::Leave, T::WrittenAgain},
        {"a new file removed", H::Nothing, K::None, A::Leave, T::Nothing},
        {"removed, its old file kept", H::Nothing, K::There, A::PutKeptBack, T::Restored},
        {"removed, its old file gone", H::Nothing, K::Gone, A::Leave, T::Nothing},
        {"a folder for a new file", H::Folder, K::None, A::Leave, T::WrittenAgain},
        {"a folder, the old file kept", H::Folder, K::There, A::Wait, T::NotYet},
        {"a folder, the old file gone", H::Folder, K::Gone, A::Leave, T::WrittenAgain},
    };
    for (const auto& r : rows)
        for (bool readable : {true, false})
            QTest::addRow("%s%s", r.name, readable ? "" : ", record unreadable")
                << r.holds << r.kept << r.action << r.told << readable;
}

// The undo of one file: a plugin update of three files (one replaced and put in place, one new
// and put in place, one replaced and not yet) is killed at its last rename, one of the files is
// brought into each state the table knows, and the start does what the table says: the kept
// file goes only back to its name, or while the file is that very file; the start names what
// stays. With the record unreadable, nothing at all changes.
void ArchiveUnpackTest::undoFollowsItsTableForEveryFile()
{
    QFETCH(TargetHolds, holds);
    QFETCH(KeptCopy, kept);
    QFETCH(UndoAction, action);
    QFETCH(UndoTold, told);
    QFETCH(bool, readable);
    QCOMPARE(undoStep(holds, kept), (UndoStep{action, told}));
    if (holds == TargetHolds::ReplacedFile && kept == KeptCopy::None)
        return;  // a file the batch adds replaces none: the undo never finds this

    QTemporaryDir work;
    PluginUpdate p;
    p.folder = work.filePath(QStringLiteral("Anims"));
    p.records = work.filePath(QStringLiteral("records"));
    QVERIFY(writeTestFile(p.folder + QStringLiteral("/put.asc"), "old put"));
    QVERIFY(writeTestFile(p.folder + QStringLiteral("/waiting.asc"), "old waiting"));
    p.archive = writeArchive(work, QStringLiteral("update.7z"),
                             makeArchive({{"put.asc", Entry::File, "new put"},
                                          {"added.asc", Entry::File, "new added"},
                                          {"waiting.asc", Entry::File, "new waiting"}}));
    QCOMPARE(unpackKilledAt(p, QStringLiteral("replace"), 3), QByteArray("killed"));
    const QString root = QFileInfo(p.folder).canonicalFilePath();
    // The file that is brought into the state, and what the others come back as.
    const QString name = kept == KeptCopy::None                 ? QStringLiteral("added.asc")
                         : holds == TargetHolds::ReplacedFile   ? QStringLiteral("waiting.asc")
                                                                : QStringLiteral("put.asc");
    const QString target = root + u'/' + name;
    const QByteArray old = name == QLatin1String("added.asc") ? QByteArray() : "old " + name.chopped(4).toLatin1();
    const QStringList records = QDir(p.records).entryList({QStringLiteral("*.vxrecord")}, QDir::Files);
    QCOMPARE(records.size(), 1);
    const QString recordPath = p.records + u'/' + records.first();
    BatchRecord record;
    QVERIFY(batchRecordFromBytes(readFile(recordPath), &record));
    QString keptPath;
    for (const BatchRecord::File& f : std::as_const(record.files))
        if (f.target == target)
            keptPath = f.kept;
    QCOMPARE(keptPath.isEmpty(), kept == KeptCopy::None);
    if (!keptPath.isEmpty())
        QCOMPARE(readFile(keptPath), old);
    if (kept == KeptCopy::Gone)
        QVERIFY(QFile::remove(keptPath));
    switch (holds) {
    case TargetHolds::BatchFile:
    case TargetHolds::ReplacedFile:
        break;  // as the kill left it
    case TargetHolds::SomethingElse:
        QVERIFY(writeTestFile(target, "the user's own"));
        break;
    case TargetHolds::Nothing:
        QVERIFY(QFile::remove(target));
        break;
    case TargetHolds::Folder:
        QVERIFY(QFile::remove(target));
        QVERIFY(writeTestFile(target + QStringLiteral("/in the way"), "x"));
        break;
    }
    if (!readable)
        QVERIFY(writeTestFile(recordPath, readFile(recordPath).chopped(3)));
    const QMap<QString, QByteArray> before = folderTree(p.folder);
    const QByteArray targetBefore = readFile(target);

    setBatchRecordFolder(p.records);
    const QList<StoppedBatch> found = putBackStoppedBatches();
    removeStaleSaveTemporaries(work.path(), true);
    removeStaleSaveTemporariesOf(target);
    setBatchRecordFolder({});
    QCOMPARE(found.size(), 1);
    const StoppedBatch& b = found.first();
    if (!readable) {
        QCOMPARE(b.unreadableRecord, recordPath);
        QCOMPARE(folderTree(p.folder), before);
        return;
    }

    // The other two files are as they were before the update.
    const QMap<QString, QByteArray> after = folderTree(p.folder);
    for (const char* other : {"put.asc", "added.asc", "waiting.asc"}) {
        const QString n = QLatin1String(other);
        if (n == name)
            continue;
        if (n == QLatin1String("added.asc"))
            QVERIFY(!after.contains(n));
        else
            QCOMPARE(after.value(n), "old " + n.chopped(4).toLatin1());
    }
    const bool keptThere = QFileInfo::exists(keptPath);
    switch (action) {
    case UndoAction::Leave:
        QCOMPARE(QFileInfo::exists(target), before.contains(name) || before.contains(name + u'/'));
        QCOMPARE(readFile(target), targetBefore);
        QCOMPARE(keptThere, kept == KeptCopy::There);
        break;
    case UndoAction::PutKeptBack:
    case UndoAction::DropKept:
        QCOMPARE(readFile(target), old);
        QVERIFY(!keptThere);
        break;
    case UndoAction::RemoveTarget:
        QVERIFY(!QFileInfo::exists(target));
        break;
    case UndoAction::KeepBeside:
        QCOMPARE(readFile(target), QByteArray("the user's own"));
        QVERIFY(keptThere);
        QCOMPARE(readFile(keptPath), old);
        break;
    case UndoAction::Wait:
        QVERIFY(QFileInfo(target).isDir());
        QVERIFY(keptThere);
        QCOMPARE(readFile(keptPath), old);
        QCOMPARE(QDir(p.records).entryList({QStringLiteral("*.vxrecord")}, QDir::Files).size(), 1);
        break;
    }
    // What the start says of it.
    QCOMPARE(b.changedSince.contains(target), told == UndoTold::WrittenAgain || told == UndoTold::KeptBeside);
    const QList<StoppedBatch::Kept> keptBeside =
        told == UndoTold::KeptBeside ? QList<StoppedBatch::Kept>{{target, keptPath}} : QList<StoppedBatch::Kept>();
    QCOMPARE(b.keptBeside, keptBeside);
    QCOMPARE(b.stillBatchFiles, told == UndoTold::StillBatchFile ? QStringList{target} : QStringList());
    QCOMPARE(b.notPutBack, told == UndoTold::NotYet ? QStringList{target} : QStringList());
    QCOMPARE(b.putBack, told != UndoTold::NotYet);
    // The two others are put back (the one not yet renamed over was never changed).
    const int others = name == QLatin1String("waiting.asc") ? 2 : 1;
    QCOMPARE(b.restored, others + (told == UndoTold::Restored ? 1 : 0));
    QCOMPARE(b.unnamedKept, QStringList());
    QCOMPARE(saveCopiesBelow(work.path()), QStringList());
}

void ArchiveUnpackTest::fullDiskOnARealFileSystem_data()
{
    QTest::addColumn<QString>("size");       // of the file system
    QTest::addColumn<QList<SparseTarEntry>>("entries");
    QTest::addColumn<int>("leaveFree");
    QTest::addColumn<QString>("when");       // the disk fills before the unpacking or during it
    QTest::addColumn<QByteArray>("expected");
    QList<SparseTarEntry> large{{QStringLiteral("first.asc"), QByteArray(8192, '1')},
                                {QStringLiteral("sub/second.asc"), QByteArray(20000, '2')},
                                {QStringLiteral("third.asc"), QByteArray(20000, '3')}};
    for (int leaveFree : {0, 4096, 12288, 24576})
        QTest::addRow("fills during the unpacking, %d bytes left", leaveFree)
            << QStringLiteral("256k") << large << leaveFree << QStringLiteral("during")
            << QByteArray("ok=no\ntooLarge=no\nundone=yes\nrefused=*: No space left on device\nsame=yes");
    QList<SparseTarEntry> many;
    for (int i = 0; i < 300; ++i)
        many.append({QStringLiteral("m%1.asc").arg(i), QByteArray(100, 'm')});
    QTest::newRow("300 files of 100 bytes into 200 KB")
        << QStringLiteral("512k") << many << 200 * 1024 << QStringLiteral("before")
        << QByteArray("ok=no\ntooLarge=yes\nundone=yes\nsame=yes");
}

// A plugin unpacked onto a disk that is full, or fills while it is unpacked: the message has
// the system's reason and the plugin folder is exactly as before.
void ArchiveUnpackTest::fullDiskOnARealFileSystem()
{
    QFETCH(QString, size);
    QFETCH(QList<SparseTarEntry>, entries);
    QFETCH(int, leaveFree);
    QFETCH(QString, when);
    QFETCH(QByteArray, expected);
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("disk")));
    const QString archive = work.filePath(QStringLiteral("pack.tar"));
    QVERIFY(writeSparseTar(archive, entries));
    const std::optional<QByteArray> out =
        runOnSmallFileSystem(QStringLiteral(VX_SAVE_DRIVER), QStringLiteral("unpack"), work.filePath(QStringLiteral("disk")),
                             size, {archive, QString::number(leaveFree), when});
    if (!out)
        QSKIP("no small file system can be mounted here");
    // The entry that met the full disk depends on the fill level; its reason does not.
    QByteArray got = out->trimmed();
    const qsizetype refused = got.indexOf("refused=");
    if (refused >= 0)
        got.replace(refused + 8, got.indexOf(": ", refused) - refused - 8, "*");
    QCOMPARE(got, expected);
}

void ArchiveUnpackTest::recordNamingPathsNoBatchWritesIsNotRead_data()
{
    QTest::addColumn<QByteArray>("files");    // the record's "files"
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("folders");
    QTest::addColumn<QByteArray>("more");     // further fields of the record
    QTest::addColumn<bool>("read");
    const QByteArray one = R"([{"target": "/g/Scripts/B_Story.d"}])";
    const QByteArray v1 = "1";
    const QByteArray v2 = "2";
    const QByteArray ordered = R"(, "order": 7, "complete": false)";
    QTest::newRow("targets of a batch announced") << one << v1 << QByteArray(R"(["/g/Scripts"])") << QByteArray() << true;
    QTest::newRow("copies and a kept file beside their targets")
        << QByteArray(R"([{"target": "/g/S/a.d", "copy": "/g/S/a.d.vxsave-a1B2c3", "kept": "/g/S/a.d.vxsave-Zz9yX8"},
                         {"target": "/g/S/new.d", "copy": "/g/S/new.d.vxsave-000000"}])")
        << v1 << QByteArray("[]") << QByteArray() << true;
    QTest::newRow("a kept file under a kept file's name")
        << QByteArray(R"([{"target": "/g/S/a.d", "copy": "/g/S/a.d.vxsave-a1B2c3", "kept": "/g/S/a.d.vxkept-zz9yx8"}])")
        << v1 << QByteArray("[]") << QByteArray() << true;
    QTest::newRow("a copy under a kept file's name")
        << QByteArray(R"([{"target": "/g/S/a.d", "copy": "/g/S/a.d.vxkept-a1b2c3"}])") << v1 << QByteArray("[]")
        << QByteArray() << false;
    QTest::newRow("a kept file in the root, named with two slashes")
        << QByteArray(R"([{"target": "/a.d", "kept": "//a.d.vxsave-a1B2c3"}])") << v1 << QByteArray("[]")
        << QByteArray() << true;
    QTest::newRow("kept file in another folder")
        << QByteArray(R"([{"target": "/g/S/a.d", "kept": "/etc/a.d.vxsave-a1B2c3"}])") << v1 << QByteArray("[]")
        << QByteArray() << false;
    QTest::newRow("kept file without a copy's name")
        << QByteArray(R"([{"target": "/g/S/a.d", "kept": "/g/S/passwd"}])") << v1 << QByteArray("[]") << QByteArray()
        << false;
    QTest::newRow("relative target") << QByteArray(R"([{"target": "../../a.d"}])") << v1 << QByteArray("[]")
                                     << QByteArray() << false;
    QTest::newRow("target without a file name") << QByteArray(R"([{"target": "/g/S/"}])") << v1 << QByteArray("[]")
                                                << QByteArray() << false;
    QTest::newRow("relative folder") << one << v1 << QByteArray(R"(["Scripts"])") << QByteArray() << false;
    QTest::newRow("version 1 only when cut to 32 bits") << one << QByteArray("4294967297") << QByteArray("[]")
                                                        << QByteArray() << false;
    QTest::newRow("version 3") << one << QByteArray("3") << QByteArray("[]") << ordered << false;

    // What each target holds once the batch is done, and what the file it replaces held.
    const QByteArray stamped =
        R"([{"target": "/g/S/a.d", "copy": "/g/S/a.d.vxsave-a1B2c3", "size": 10, "time": 1734567890123456789,
             "kept": "/g/S/a.d.vxsave-Zz9yX8", "keptSize": 0, "keptTime": -5},
            {"target": "/g/S/new.d", "copy": "/g/S/new.d.vxsave-000000", "size": 0, "time": 0}])";
    QTest::newRow("stamps of a batch putting its files in place") << stamped << v2 << QByteArray("[]") << ordered << true;
    QTest::newRow("complete") << stamped << v2 << QByteArray("[]") << QByteArray(R"(, "order": 1, "complete": true)")
                              << true;
    QTest::newRow("the second form without an order") << stamped << v2 << QByteArray("[]") << QByteArray() << false;
    QTest::newRow("order 0") << stamped << v2 << QByteArray("[]") << QByteArray(R"(, "order": 0)") << false;
    QTest::newRow("order as text") << stamped << v2 << QByteArray("[]") << QByteArray(R"(, "order": "7")") << false;
    QTest::newRow("order past 64 bits") << stamped << v2 << QByteArray("[]")
                                        << QByteArray(R"(, "order": 18446744073709551616)") << false;
    QTest::newRow("targets announced in the second form") << one << v2 << QByteArray("[]")
                                                          << QByteArray(R"(, "order": 3)") << true;
    const auto filesWith = [](const char* file) -> QByteArray {
        return QByteArray(R"([{"target": "/g/S/a.d", "copy": "/g/S/a.d.vxsave-a1B2c3", )") + file + "}]";
    };
    QTest::newRow("putting in place without the copy's stamp")
        << filesWith(R"("kept": "/g/S/a.d.vxsave-Zz9yX8", "keptSize": 1, "keptTime": 1)") << v2 << QByteArray("[]")
        << ordered << false;
    QTest::newRow("a kept file without its stamp")
        << filesWith(R"("size": 1, "time": 1, "kept": "/g/S/a.d.vxsave-Zz9yX8")") << v2 << QByteArray("[]")
        << ordered << false;
    QTest::newRow("a stamp of a replaced file without the kept file")
        << filesWith(R"("size": 1, "time": 1, "keptSize": 1, "keptTime": 1)") << v2 << QByteArray("[]") << ordered
        << false;
    QTest::newRow("a negative size") << filesWith(R"("size": -1, "time": 1)") << v2 << QByteArray("[]") << ordered
                                     << false;
    QTest::newRow("a time that is no whole number") << filesWith(R"("size": 1, "time": 1.5)") << v2 << QByteArray("[]")
                                                    << ordered << false;
    QTest::newRow("a size without a time") << filesWith(R"("size": 1)") << v2 << QByteArray("[]") << ordered << false;
}

// A record of a stopped batch is read only when every path it names is one such a batch
// writes and, from the second form on, it has the stamps and the order such a batch writes;
// what is read is written back to the same record, in the form it was read in.
void ArchiveUnpackTest::recordNamingPathsNoBatchWritesIsNotRead()
{
    QFETCH(QByteArray, files);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, folders);
    QFETCH(QByteArray, more);
    QFETCH(bool, read);
    const QByteArray bytes = R"({"kind": "vyxtrelda all-or-nothing batch", "version": )" + version +
                             R"(, "what": "Story.7z", "where": "/g", "committing": )" +
                             (files.contains("copy") ? "true" : "false") + R"(, "files": )" + files +
                             R"(, "folders": )" + folders + more + "}";
    BatchRecord r;
    QCOMPARE(batchRecordFromBytes(bytes, &r), read);
    if (!read)
        return;
    QCOMPARE(r.what, QStringLiteral("Story.7z"));
    QVERIFY(!r.files.isEmpty());
    QCOMPARE(r.order > 0, version == "2");
    BatchRecord again;
    const QByteArray written = batchRecordBytes(r);
    QVERIFY(written.contains(QByteArray(QByteArray(R"("version": )") + version)));
    QVERIFY(batchRecordFromBytes(written, &again));
    QVERIFY(again == r);
    QVERIFY(!batchRecordFromBytes(written.chopped(2), &again));
}

QTEST_GUILESS_MAIN(ArchiveUnpackTest)
#include "tst_archive_unpack.moc"
