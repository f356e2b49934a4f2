#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/path_resolver.h"
#include "platform/stopped_batches.h"
#include "support/failing_syncs.h"
#include "support/small_file_system.h"
#include "support/sparse_tar.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vx;

Q_DECLARE_METATYPE(vx::AtomicWriteStep)
Q_DECLARE_METATYPE(std::errc)

namespace {

// Installs a write fault for one scope.
class FaultScope {
public:
    explicit FaultScope(AtomicWriteFault fault) { setAtomicWriteFaultForTesting(std::move(fault)); }
    ~FaultScope() { setAtomicWriteFaultForTesting({}); }
};

QString messageOf(std::errc e)
{
    return QString::fromLocal8Bit(std::make_error_code(e).message().c_str());
}

// Saves `bytes` as `target` whole, or piece by piece; the reason when it failed.
QString saveOnce(bool piecewise, const QString& target, const QByteArray& bytes)
{
    if (!piecewise)
        return writeFileAtomically(target, bytes);
    AtomicFileWriter w(target);
    QString error = w.open();
    if (error.isEmpty() && !w.write(bytes.constData(), bytes.size()))
        error = w.error();
    return error.isEmpty() ? w.commit() : error;
}

QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

}  // namespace

class FilesAndPathsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void atomicWriteReplacesTheWholeFile();
    void failedStepKeepsTheOldFile_data();
    void failedStepKeepsTheOldFile();
    void saveKeepsPermissionsAndLinks();
    void staleTemporaryCopiesAreRemoved();
    void copiesBesideAFileGoWithItsNextSave_data();
    void copiesBesideAFileGoWithItsNextSave();
    void killDuringSavesLeavesOldOrNewContent();
    void fullFileSystem_data();
    void fullFileSystem();
    void fullFileSystemCopy_data();
    void fullFileSystemCopy();
    void readFailuresAreReported();
    void wholeReadEqualsItsBlockReads_data();
    void wholeReadEqualsItsBlockReads();
    void writeIntoAFolderFails();
    void folderThatTakesNoNewFilesIsNamed_data();
    void folderThatTakesNoNewFilesIsNamed();
    void piecewiseWriterShowsOnlyWholeFiles();
    void batchReplacesOnlyWhatTheDiskHolds();
    void allOrNothingBatch_data();
    void allOrNothingBatch();
    void systemRefusingASyncKeepsTheOldFile_data();
    void systemRefusingASyncKeepsTheOldFile();
    void nameNotConfirmedIsWrittenAndNoted_data();
    void nameNotConfirmedIsWrittenAndNoted();
    void everyFileNotConfirmedIsCounted();
    void notedCopiesGoOnlyFromTheirFolderOnceItIsThere();
    void cleanUpLeavesARunningCopy_data();
    void cleanUpLeavesARunningCopy();
    void savesRaceWithCleanUps_data();
    void savesRaceWithCleanUps();
    void gameFoldersResolveIgnoringCase();
    void folderDialogsStartInAnExistingFolder();
    void plainFileNames_data();
    void plainFileNames();
};

void FilesAndPathsTest::atomicWriteReplacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.dat"));
    QCOMPARE(writeFileAtomically(path, QByteArray(1000, 'x')), QString());
    QCOMPARE(writeFileAtomically(path, "short\r\n"), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("short\r\n"));
    // Nothing is left beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.dat")});
}

void FilesAndPathsTest::failedStepKeepsTheOldFile_data()
{
    QTest::addColumn<AtomicWriteStep>("step");
    QTest::addColumn<qint64>("from");  // the step fails once this many bytes are written
    QTest::addColumn<std::errc>("error");
    QTest::addColumn<int>("size");
    using S = AtomicWriteStep;
    QTest::newRow("no room for the copy") << S::Create << qint64(0) << std::errc::no_space_on_device << 100;
    QTest::newRow("disk full at the first byte") << S::Write << qint64(0) << std::errc::no_space_on_device << 100;
    QTest::newRow("disk full after 4 KiB of 16 KiB")
        << S::Write << qint64(4096) << std::errc::no_space_on_device << 16384;
    QTest::newRow("disk full only when synced") << S::Sync << qint64(0) << std::errc::no_space_on_device << 16384;
    QTest::newRow("device lost when synced") << S::Sync << qint64(0) << std::errc::io_error << 3000;
    QTest::newRow("replacing refused") << S::Replace << qint64(0) << std::errc::permission_denied << 10;
    // Only copies that wait for their sync (written piece by piece) start their write-back.
    QTest::newRow("write-back fails") << S::WriteBack << qint64(0) << std::errc::io_error << 16384;
}

void FilesAndPathsTest::failedStepKeepsTheOldFile()
{
    QFETCH(AtomicWriteStep, step);
    QFETCH(qint64, from);
    QFETCH(std::errc, error);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("script.d"));
    const QString fresh = dir.filePath(QStringLiteral("new.d"));
    const QByteArray old("func void OLD() {};\r\n");
    QCOMPARE(writeFileAtomically(existing, old), QString());

    QList<qint64> asked;
    FaultScope fault([&](AtomicWriteStep s, qint64 written) {
        if (s == AtomicWriteStep::Write)
            asked.append(written);
        return s == step && written >= from ? std::make_error_code(error) : std::error_code();
    });
    if (step != AtomicWriteStep::WriteBack) {
        const QString reason = writeFileAtomically(existing, QByteArray(size, 'n'));
        QCOMPARE(reason, messageOf(error));
        QVERIFY(!reason.contains(QLatin1String("Unknown"), Qt::CaseInsensitive));
        QCOMPARE(readWholeFile(existing).bytes, old);
        // A file that did not exist is not created, and no copy is left behind.
        QCOMPARE(writeFileAtomically(fresh, QByteArray(size, 'n')), messageOf(error));
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("script.d")});
        if (step == AtomicWriteStep::Write && from > 0)
            QVERIFY(asked.contains(from));  // the disk filled up part-way through the file
    }

    // The piecewise writer (archives, VDFS members) meets a failed write, write-back or sync
    // alike.
    if (step == AtomicWriteStep::Write || step == AtomicWriteStep::Sync || step == AtomicWriteStep::WriteBack) {
        const QByteArray bytes(size, 'n');
        QString why;
        {
            AtomicFileWriter w(existing);
            QCOMPARE(w.open(), QString());
            for (qint64 at = 0; at < size && why.isEmpty(); at += 4096) {
                if (!w.write(bytes.constData() + at, std::min<qint64>(4096, size - at)))
                    why = w.error();
            }
            if (why.isEmpty())
                why = w.commit();
        }
        QCOMPARE(why, messageOf(error));
        QCOMPARE(readWholeFile(existing).bytes, old);
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("script.d")});
    }
}

void FilesAndPathsTest::saveKeepsPermissionsAndLinks()
{
#ifndef Q_OS_UNIX
    QSKIP("permissions and links as on Unix");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.d"));
    QCOMPARE(writeFileAtomically(path, "a"), QString());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, 0666u & ~mask);  // a new file: the usual mode, not 0600

    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QCOMPARE(writeFileAtomically(path, "b"), QString());
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, 0640u);

    // Saving through a link replaces the file it points to; the link stays.
    const QString link = dir.filePath(QStringLiteral("link.d"));
    QVERIFY(QFile::link(path, link));
    QCOMPARE(writeFileAtomically(link, "c"), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readWholeFile(path).bytes, QByteArray("c"));

    // So a save through a link that never finished leaves its copy beside the file, and
    // opening the file through the link finds it there.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString far = dir.filePath(QStringLiteral("elsewhere/far.d"));
    QCOMPARE(writeFileAtomically(far, "far"), QString());
    const QString farLink = dir.filePath(QStringLiteral("near.d"));
    QVERIFY(QFile::link(far, farLink));
    const QString stale = far + QStringLiteral(".vxsave-abc123");
    QCOMPARE(writeFileAtomically(stale, "half"), QString());
    QCOMPARE(removeStaleSaveTemporariesOf(farLink), QStringList{stale});
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("elsewhere"))), QStringList{QStringLiteral("far.d")});
#endif
}

void FilesAndPathsTest::staleTemporaryCopiesAreRemoved()
{
    QVERIFY(isSaveTemporaryName(QStringLiteral("tbs_dat.dat.vxsave-BUahPg")));
    QVERIFY(!isSaveTemporaryName(QStringLiteral(".vxsave-BUahPg")));
    QVERIFY(!isSaveTemporaryName(QStringLiteral("tbs_dat.dat.vxsave-BUah")));
    QVERIFY(!isSaveTemporaryName(QStringLiteral("tbs_dat.dat.vxsave-BUahPg.d")));
    QVERIFY(!isSaveTemporaryName(QStringLiteral("tbs_dat.dat.BUahPg")));

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("projects")));
    const QStringList names{"tbs_dat.dat", "tbs_dat.dat.vxsave-BUahPg", "notes.vxsave-x",
                            "projects/a.qrx",
                            "projects/a.qrx.vxsave-000000"};  // (a save takes its own file's old copies away)
    for (const QString& n : names)
        QCOMPARE(writeFileAtomically(dir.filePath(n), "x"), QString());
    QCOMPARE(removeStaleSaveTemporaries(dir.path()), QStringList{dir.filePath(QStringLiteral("tbs_dat.dat.vxsave-BUahPg"))});
    QCOMPARE(filesIn(dir.path()), (QStringList{"notes.vxsave-x", "tbs_dat.dat"}));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("projects/a.qrx.vxsave-000000"))));
    QCOMPARE(removeStaleSaveTemporaries(dir.path(), true).size(), 1);
    QCOMPARE(filesIn(dir.filePath(QStringLiteral("projects"))), QStringList{QStringLiteral("a.qrx")});
    QVERIFY(removeStaleSaveTemporaries(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

void FilesAndPathsTest::copiesBesideAFileGoWithItsNextSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short name") << QStringLiteral("script.d");
    // Names that take the whole 255 bytes a file name may have, or nearly so: the copy's name
    // must fit too, or such a file could never be saved.
    QTest::newRow("242 bytes") << QString(240, u'a') + QStringLiteral(".d");
    QTest::newRow("255 bytes") << QString(253, u'b') + QStringLiteral(".d");
    QTest::newRow("255 bytes, two-byte letters") << QString(126, u'ä') + QStringLiteral("x.d");
    QTest::newRow("254 bytes, letter pairs beyond 16 bits")
        << QString::fromUcs4(std::u32string(63, U'𝄞').c_str()) + QStringLiteral(".d");
}

// A save that never finished (the program was stopped) leaves its copy beside the file; the
// next save of that file, or opening it, takes it away, and nothing that belongs to another
// file.
void FilesAndPathsTest::copiesBesideAFileGoWithItsNextSave()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(QFile::encodeName(name).size() <= 255);
    QCOMPARE(writeFileAtomically(path, "old"), QString());

    // The copy's name, seen while it is written; the save then fails as a kill would end it.
    QString copy;
    {
        FaultScope fault([&](AtomicWriteStep s, qint64) {
            for (const QString& n : filesIn(dir.path()))
                if (isSaveTemporaryName(n))
                    copy = n;
            return s == AtomicWriteStep::Sync ? std::make_error_code(std::errc::io_error) : std::error_code();
        });
        QVERIFY(!writeFileAtomically(path, "new").isEmpty());
    }
    QVERIFY2(!copy.isEmpty(), "no copy was made");
    QVERIFY(QFile::encodeName(copy).size() <= 255);

    const QStringList others{QStringLiteral("other.d.vxsave-abc123"), name.left(20) + QStringLiteral("X.vxsave-abc123"),
                             copy.chopped(1)};
    const auto leaveStaleCopies = [&] {
        QCOMPARE(writeFileAtomically(dir.filePath(copy), "half"), QString());
        for (const QString& other : others)
            QCOMPARE(writeFileAtomically(dir.filePath(other), "not ours"), QString());
    };
    QStringList expected = others + QStringList{name};
    expected.sort();

    leaveStaleCopies();
    QCOMPARE(writeFileAtomically(path, "newer"), QString());
    QCOMPARE(readWholeFile(path).bytes, QByteArray("newer"));
    QCOMPARE(filesIn(dir.path()), expected);

    leaveStaleCopies();
    QCOMPARE(removeStaleSaveTemporariesOf(path), QStringList{dir.filePath(copy)});
    QCOMPARE(filesIn(dir.path()), expected);

    // The piecewise writer (a VDFS extraction, an unpacking that was killed) as well.
    leaveStaleCopies();
    AtomicFileWriter w(path);
    QCOMPARE(w.open(), QString());
    QVERIFY(w.write("piece", 5));
    QCOMPARE(w.commit(), QString());
    QCOMPARE(readWholeFile(path).bytes, QByteArray("piece"));
    QCOMPARE(filesIn(dir.path()), expected);
}

void FilesAndPathsTest::killDuringSavesLeavesOldOrNewContent()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("tbs_dat.dat"));
    const QByteArray a(300 * 1024, 'A');
    const QByteArray b(70 * 1024 + 3, 'B');
    int leftCopies = 0;
    for (int delayMs : {0, 3, 7, 12, 20, 31}) {
        QProcess driver;
        driver.start(QStringLiteral(VX_SAVE_DRIVER),
                     {QStringLiteral("loop"), target, QString::number(a.size()), QString::number(b.size())});
        QVERIFY(driver.waitForStarted(10000));
        QVERIFY(driver.waitForReadyRead(20000));
        QCOMPARE(driver.readLine().trimmed(), QByteArray("ready"));
        QTest::qSleep(delayMs);
        driver.kill();
        QVERIFY(driver.waitForFinished(10000));

        const QByteArray now = readWholeFile(target).bytes;
        QVERIFY2(now == a || now == b, qPrintable(QStringLiteral("%1 bytes after a kill at %2 ms").arg(now.size()).arg(delayMs)));
        leftCopies += int(removeStaleSaveTemporaries(dir.path()).size());
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("tbs_dat.dat")});
    }
    qInfo("copies left by the kills and removed: %d", leftCopies);
}

void FilesAndPathsTest::fullFileSystem_data()
{
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<int>("leaveFree");
    QTest::addColumn<bool>("fits");
    QTest::newRow("100 bytes, disk full") << 3000 << 100 << 0 << false;
    QTest::newRow("4 KiB, disk full") << 3000 << 4096 << 0 << false;
    QTest::newRow("16 KiB, disk full") << 3000 << 16384 << 0 << false;
    QTest::newRow("16 KiB, 4 KiB free") << 3000 << 16384 << 4096 << false;
    QTest::newRow("16 KiB, 12 KiB free") << 3000 << 16384 << 12288 << false;
    QTest::newRow("1 KiB, 4 KiB free") << 3000 << 1000 << 4096 << true;
}

// Runs the save driver with `mode` and `args` on a 64 KiB file system of its own mounted on
// `folder`; its output, or nothing when none can be mounted here.
static std::optional<QByteArray> runDriverOnSmallFileSystem(const QString& mode, const QString& folder,
                                                            const QStringList& args)
{
    return runOnSmallFileSystem(QStringLiteral(VX_SAVE_DRIVER), mode, folder, QStringLiteral("64k"), args);
}

// Where none can be mounted the test is skipped; the injected faults above still cover the steps.
void FilesAndPathsTest::fullFileSystem()
{
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QFETCH(int, leaveFree);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    const std::optional<QByteArray> out = runDriverOnSmallFileSystem(
        QStringLiteral("full"), dir.path(),
        {QString::number(oldSize), QString::number(newSize), QString::number(leaveFree)});
    if (!out)
        QSKIP("no small file system can be mounted here");

    const QList<QByteArray> lines = out->trimmed().split('\n');
    QCOMPARE(lines.size(), 5);
    if (fits) {
        QCOMPARE(lines.at(0), QByteArray("error="));
        QCOMPARE(lines.at(1), QByteArray("target=new"));
    } else {
        QCOMPARE(lines.at(0), QByteArray("error=No space left on device"));
        QCOMPARE(lines.at(1), QByteArray("target=old"));
    }
    QCOMPARE(lines.at(2), QByteArray("entries=filler,script.d"));  // no copy left beside it
    // With room again the same save goes through.
    QCOMPARE(lines.at(3), QByteArray("again="));
    QCOMPARE(lines.at(4), QByteArray("target=new"));
}

// A piecewise copy (an archive member being extracted) that meets a full disk says why, at
// every fill level, and leaves nothing behind: copied by the kernel from the same file
// system, through a buffer from another one, and written in blocks.
void FilesAndPathsTest::fullFileSystemCopy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("leaveFree");
    QTest::addColumn<bool>("fits");
    for (const char* how : {"same", "other", "write"}) {
        for (int leaveFree : {0, 4096, 8192, 12288})
            QTest::addRow("%s, %d bytes free", how, leaveFree) << QString::fromLatin1(how) << 16384 << leaveFree << false;
        QTest::addRow("%s, room enough", how) << QString::fromLatin1(how) << 4096 << 12288 << true;
    }
}

void FilesAndPathsTest::fullFileSystemCopy()
{
    QFETCH(QString, how);
    QFETCH(int, size);
    QFETCH(int, leaveFree);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    const std::optional<QByteArray> out = runDriverOnSmallFileSystem(
        QStringLiteral("copy"), dir.path(), {QString::number(size), QString::number(leaveFree), how});
    if (!out)
        QSKIP("no small file system can be mounted here");
    const QList<QByteArray> lines = out->trimmed().split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QByteArray("open="));
    QCOMPARE(lines.at(1), QByteArray(fits ? "copied=yes" : "copied=no"));
    QCOMPARE(lines.at(2), QByteArray(fits ? "error=" : "error=No space left on device"));
    QCOMPARE(lines.at(3), QByteArray(how == QLatin1String("other") ? "entries=filler" : "entries=filler,volume.bin"));
}

void FilesAndPathsTest::readFailuresAreReported()
{
    QTemporaryDir dir;
    const ReadResult missing = readWholeFile(dir.filePath(QStringLiteral("none.d")));
    QVERIFY(!missing.ok);
    QCOMPARE(missing.error, QStringLiteral("The file does not exist."));

    const ReadResult folder = readWholeFile(dir.path());
    QVERIFY(!folder.ok);
    QCOMPARE(folder.error, QStringLiteral("The path is a folder, not a file."));

    const QString link = dir.filePath(QStringLiteral("dangling.d"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.d")), link));
    const ReadResult dangling = readWholeFile(link);
    QVERIFY(!dangling.ok);
    QCOMPARE(dangling.error, QStringLiteral("The file does not exist."));

    QVERIFY(writeFileAtomically(dir.filePath(QStringLiteral("a.d")), "abc").isEmpty());
    const ReadResult ok = readWholeFile(dir.filePath(QStringLiteral("a.d")));
    QVERIFY(ok.ok);
    QCOMPARE(ok.bytes, QByteArray("abc"));
}

void FilesAndPathsTest::wholeReadEqualsItsBlockReads_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("changeAt");  // offset of the block before whose read the file changes; -1: never
    QTest::addColumn<qint64>("newSize");

    constexpr qint64 MB = qint64(1) << 20;
    QTest::newRow("empty") << qint64(0) << qint64(-1) << qint64(0);
    QTest::newRow("one byte") << qint64(1) << qint64(-1) << qint64(0);
    QTest::newRow("exactly four blocks of a whole read") << 16 * MB << qint64(-1) << qint64(0);
    QTest::newRow("many blocks and a part") << 37 * MB + 4321 << qint64(-1) << qint64(0);
    QTest::newRow("grows while read") << 9 * MB + 17 << 4 * MB << 14 * MB + 3;
    QTest::newRow("grows by a byte before its last block") << 8 * MB << 4 * MB << 8 * MB + 1;
    QTest::newRow("shrinks while read") << 9 * MB + 17 << 4 * MB << 5 * MB + 1000;
    QTest::newRow("shrinks to where it was read") << 9 * MB + 17 << 4 * MB << 4 * MB;
}

void FilesAndPathsTest::wholeReadEqualsItsBlockReads()
{
    QFETCH(qint64, size);
    QFETCH(qint64, changeAt);
    QFETCH(qint64, newSize);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.d"));
    auto bytesUpTo = [](qint64 n) {
        QByteArray b(n, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (char& c : b) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        return b;
    };
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(bytesUpTo(size)), size);
    out.close();

    // The file changes on disk before one of the blocks is read, as if another program
    // wrote it then: the read gives what the file holds when the read ends.
    bool changed = false;
    setFileReadFaultForTesting([&](const QString& p, FileReadStep step, qint64 offset, qint64) {
        if (p == path && step == FileReadStep::Read && changeAt >= 0 && offset >= changeAt && !changed) {
            changed = true;
            QFile f(path);
            if (newSize > size) {
                f.open(QIODevice::WriteOnly);
                f.write(bytesUpTo(newSize));
            } else {
                f.resize(newSize);
            }
        }
        return std::error_code();
    });
    const ReadResult whole = readWholeFile(path);
    setFileReadFaultForTesting({});
    QVERIFY(whole.ok);
    QCOMPARE(changed, changeAt >= 0);
    const QByteArray expected = bytesUpTo(changeAt >= 0 ? newSize : size);
    QCOMPARE(whole.bytes.size(), expected.size());
    QVERIFY(whole.bytes == expected);

    // The same bytes block by block.
    FileReader blocks(path);
    QCOMPARE(blocks.open(), QString());
    QByteArray joined;
    while (!blocks.atEnd())
        joined += blocks.read(qint64(1) << 20);
    QCOMPARE(blocks.error(), QString());
    QVERIFY(joined == expected);
}

void FilesAndPathsTest::writeIntoAFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(!writeFileAtomically(dir.filePath(QStringLiteral("sub")), "x").isEmpty());
    QVERIFY(!writeFileAtomically(dir.filePath(QStringLiteral("missing/folder/x.dat")), "x").isEmpty());
}

void FilesAndPathsTest::folderThatTakesNoNewFilesIsNamed_data()
{
    QTest::addColumn<std::errc>("error");
    QTest::addColumn<bool>("folderNamed");
    QTest::newRow("no right to add files") << std::errc::permission_denied << true;
    QTest::newRow("operation not permitted") << std::errc::operation_not_permitted << true;
    QTest::newRow("read-only file system") << std::errc::read_only_file_system << true;
    QTest::newRow("disk full: the system's reason") << std::errc::no_space_on_device << false;
}

// The file itself is writable, but the copy a save makes beside it cannot be created: the
// reason names the folder.
void FilesAndPathsTest::folderThatTakesNoNewFilesIsNamed()
{
    QFETCH(std::errc, error);
    QFETCH(bool, folderNamed);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Story.d"));
    QCOMPARE(writeFileAtomically(file, "old"), QString());
    const QString named = QStringLiteral("The folder \"%1\" does not allow new files, and a save first writes a new "
                                         "copy of the file there (%2).")
                              .arg(QDir(dir.path()).absolutePath(), messageOf(error));
    {
        FaultScope fault([&](AtomicWriteStep s, qint64) {
            return s == AtomicWriteStep::Create ? std::make_error_code(error) : std::error_code();
        });
        QCOMPARE(writeFileAtomically(file, "new"), folderNamed ? named : messageOf(error));
    }
    QCOMPARE(readWholeFile(file).bytes, QByteArray("old"));

#ifdef Q_OS_UNIX
    if (error != std::errc::permission_denied)
        return;
    // The same with a real folder that takes no new files.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool mayAddAnyway = QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (!mayAddAnyway) {
        QVERIFY(QFileInfo(file).isWritable());
        QCOMPARE(writeFileAtomically(file, "new"), named);
        QCOMPARE(readWholeFile(file).bytes, QByteArray("old"));
    }
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (mayAddAnyway)
        QSKIP("this user may add files to any folder (the injected answers above still ran)");
#endif
}

void FilesAndPathsTest::piecewiseWriterShowsOnlyWholeFiles()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("volume.bin"));
    QVERIFY(writeFileAtomically(source, "0123456789abcdef").isEmpty());
    QFile in(source);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString target = dir.filePath(QStringLiteral("member.wav"));
    QVERIFY(writeFileAtomically(target, "old contents").isEmpty());
    const auto names = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };

    {
        // Dropped without commit: the old file stays and no temporary is left.
        AtomicFileWriter w(target);
        QVERIFY(w.open().isEmpty());
        QVERIFY(w.write("new", 3));
        QCOMPARE(readWholeFile(target).bytes, QByteArray("old contents"));
    }
    QCOMPARE(names(), (QStringList{"member.wav", "volume.bin"}));

    AtomicFileWriter w(target);
    QVERIFY(w.open().isEmpty());
    QVERIFY(w.write("<", 1));
    QVERIFY(w.copyFrom(in, 10, 6));
    QVERIFY(w.copyFrom(in, 0, 0));
    QVERIFY(w.commit().isEmpty());
    QCOMPARE(readWholeFile(target).bytes, QByteArray("<abcdef"));
    {
        AtomicFileWriter past(target);
        QVERIFY(past.open().isEmpty());
        QVERIFY(!past.copyFrom(in, 12, 100));  // past the end of the source
    }
    QCOMPARE(readWholeFile(target).bytes, QByteArray("<abcdef"));
    QCOMPARE(names(), (QStringList{"member.wav", "volume.bin"}));

    // A folder in the way: nothing is written and nothing is left beside it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    AtomicFileWriter f(dir.filePath(QStringLiteral("taken")));
    if (f.open().isEmpty()) {
        QVERIFY(f.write("x", 1));
        QVERIFY(!f.commit().isEmpty());
    }
    QCOMPARE(names(), (QStringList{"member.wav", "volume.bin"}));
    QVERIFY(!AtomicFileWriter(dir.filePath(QStringLiteral("missing/x"))).open().isEmpty());
}

// Files written piece by piece, each on its own: a new file takes its name at once; one that
// replaces a file waits until the disk holds it, and a sync that fails leaves the old file.
void FilesAndPathsTest::batchReplacesOnlyWhatTheDiskHolds()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.wav"));
    const QString fresh = dir.filePath(QStringLiteral("new.wav"));
    QCOMPARE(writeFileAtomically(old, "old"), QString());
    int syncs = 0;
    bool failSync = true;
    FaultScope fault([&](AtomicWriteStep s, qint64) {
        if (s != AtomicWriteStep::Sync)
            return std::error_code();
        ++syncs;
        return failSync ? std::make_error_code(std::errc::io_error) : std::error_code();
    });

    AtomicWriteBatch::Outcome out;
    {
        AtomicWriteBatch batch(AtomicWriteBatch::Mode::EachFile);
        for (const QString& path : {old, fresh}) {
            QCOMPARE(batch.begin(path), QString());
            QVERIFY(batch.write("first", 5));
            QCOMPARE(batch.end(), QString());
        }
        // The new file is there, the one that replaces a file waits.
        QCOMPARE(readWholeFile(fresh).bytes, QByteArray("first"));
        QCOMPARE(readWholeFile(old).bytes, QByteArray("old"));
        QCOMPARE(batch.waiting(), 1);
        QCOMPARE(batch.waitingBytes(), qint64(5));
        out = batch.commit();
    }
    QCOMPARE(syncs, 1);
    QCOMPARE(out.placed, QStringList{fresh});
    QCOMPARE(out.failed.size(), 1);
    QCOMPARE(out.failed.first().path, old);
    QCOMPARE(out.failed.first().reason, messageOf(std::errc::io_error));
    QCOMPARE(readWholeFile(old).bytes, QByteArray("old"));
    QCOMPARE(filesIn(dir.path()), (QStringList{"new.wav", "old.wav"}));

    // Now both replace a file; with the disk well they land together.
    failSync = false;
    syncs = 0;
    {
        AtomicWriteBatch batch(AtomicWriteBatch::Mode::EachFile);
        for (const QString& path : {old, fresh}) {
            QCOMPARE(batch.begin(path), QString());
            QVERIFY(batch.write("second", 6));
            QCOMPARE(batch.end(), QString());
        }
        QCOMPARE(readWholeFile(fresh).bytes, QByteArray("first"));
        out = batch.commit();
    }
    QVERIFY(out.ok());
    QCOMPARE(out.placed, (QStringList{old, fresh}));
    QVERIFY(syncs > 0);
    QCOMPARE(readWholeFile(old).bytes, QByteArray("second"));
    QCOMPARE(readWholeFile(fresh).bytes, QByteArray("second"));
    QCOMPARE(filesIn(dir.path()), (QStringList{"new.wav", "old.wav"}));
}

void FilesAndPathsTest::allOrNothingBatch_data()
{
    QTest::addColumn<AtomicWriteStep>("step");
    QTest::addColumn<int>("occurrence");  // the step fails the n-th time it is asked (0: never)
    using S = AtomicWriteStep;
    QTest::newRow("all in place") << S::Create << 0;
    QTest::newRow("second copy cannot be made") << S::Create << 2;
    QTest::newRow("disk full in the third file") << S::Write << 3;
    QTest::newRow("sync fails") << S::Sync << 1;
    QTest::newRow("first rename refused") << S::Replace << 1;
    QTest::newRow("third rename refused") << S::Replace << 3;
}

// All or nothing: until every file is written none takes its name; a failure at any step,
// even after some files were renamed, leaves the folder as it was.
void FilesAndPathsTest::allOrNothingBatch()
{
    QFETCH(AtomicWriteStep, step);
    QFETCH(int, occurrence);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QStringList targets{dir.filePath(QStringLiteral("a.asc")), dir.filePath(QStringLiteral("sub/b.asc")),
                              dir.filePath(QStringLiteral("c.asc"))};
    QCOMPARE(writeFileAtomically(targets.at(0), "old a"), QString());
    QCOMPARE(writeFileAtomically(targets.at(2), "old c"), QString());
    // The files and their bytes; the copies being written are left out while they are.
    const auto state = [&](bool withCopies = true) {
        QStringList all;
        for (const QString& folder : {dir.path(), dir.filePath(QStringLiteral("sub"))})
            for (const QString& name : filesIn(folder))
                if (withCopies || !isSaveTemporaryName(name))
                    all.append(name + u'=' + QString::fromLatin1(readWholeFile(folder + u'/' + name).bytes));
        return all;
    };
    const QStringList before = state();

    int asked = 0;
    FaultScope fault([&](AtomicWriteStep s, qint64) {
        return s == step && ++asked == occurrence ? std::make_error_code(std::errc::no_space_on_device)
                                                  : std::error_code();
    });
    AtomicWriteBatch::Outcome out;
    {
        AtomicWriteBatch batch(AtomicWriteBatch::Mode::AllOrNothing);
        bool written = true;
        for (int i = 0; i < targets.size() && written; ++i) {
            const QByteArray bytes = "new " + QByteArray::number(i);
            written = batch.begin(targets.at(i)).isEmpty();
            written = written && batch.write(bytes.constData(), bytes.size()) && batch.end().isEmpty();
            if (written)
                QCOMPARE(state(false), before);  // nothing takes its name before the commit
        }
        if (written)
            out = batch.commit();
        else
            out.failed.append(AtomicWriteBatch::Failure{});
    }
    if (occurrence == 0) {
        QVERIFY(out.ok());
        QCOMPARE(out.placed, targets);
        QCOMPARE(state(), (QStringList{"a.asc=new 0", "c.asc=new 2", "b.asc=new 1"}));
    } else {
        QVERIFY(!out.ok());
        QVERIFY(out.notRestored.isEmpty());
        QCOMPARE(state(), before);  // no copy, no second name, no new file left
    }
}

void FilesAndPathsTest::systemRefusingASyncKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<std::errc>("error");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("only");    // the call fails on a "file" or a "folder" only
    QTest::addColumn<QString>("path");    // ... on one whose path holds this only
    QTest::addColumn<bool>("noLinks");    // the file system has no hard links
    QTest::addColumn<bool>("replaced");   // the file is new all the same (only its name may not be on the disk)
    using E = std::errc;
    const QString any;
    QTest::newRow("fsync of a whole-file save") << "fsync" << E::io_error << "whole" << any << any << false << false;
    QTest::newRow("fsync of a whole-file save, disk full")
        << "fsync" << E::no_space_on_device << "whole" << any << any << false << false;
    QTest::newRow("fdatasync of a piecewise save") << "fdatasync" << E::io_error << "piece" << any << any << false << false;
    QTest::newRow("sync_file_range of a piecewise save")
        << "sync_file_range" << E::io_error << "piece" << any << any << false << false;
    QTest::newRow("fdatasync of an unpacking") << "fdatasync" << E::no_space_on_device << "unpack" << any << any << false
                                               << false;
    QTest::newRow("sync_file_range of an unpacking") << "sync_file_range" << E::io_error << "unpack" << any << any
                                                     << false << false;
    QTest::newRow("fsync of an unpacking") << "fsync" << E::io_error << "unpack" << any << any << false << false;
    QTest::newRow("fsync of the unpacking's record alone")
        << "fsync" << E::io_error << "unpack" << "file" << ".vxrecord" << false << false;
    QTest::newRow("fsync of the folders of an unpacking")
        << "fsync" << E::io_error << "unpack" << "folder" << any << false << false;
    QTest::newRow("fsync of the files kept aside where there are no hard links")
        << "fsync" << E::io_error << "unpack" << "file" << "/plugin/" << true << false;
    QTest::newRow("fsync of the folder of a whole-file save")
        << "fsync" << E::io_error << "whole" << "folder" << any << false << true;
    QTest::newRow("fsync of the folder of a piecewise save")
        << "fsync" << E::io_error << "piece" << "folder" << any << false << true;
}

// The system itself refuses to bring a copy to the disk (the call fails, not a test hook
// after it): the old file stays, no copy or record is left, and the reason is the system's.
// A folder that cannot be synced once a save's copy has taken its name leaves the save
// written, not confirmed on the disk, with the system's reason.
void FilesAndPathsTest::systemRefusingASyncKeepsTheOldFile()
{
#ifndef VX_FAIL_SYNC_SHIM
    QSKIP("the system's calls can be made to fail on Linux only");
#else
    QFETCH(QString, call);
    QFETCH(std::errc, error);
    QFETCH(QString, how);
    QFETCH(QString, only);
    QFETCH(QString, path);
    QFETCH(bool, noLinks);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString plugin = dir.filePath(QStringLiteral("plugin"));
    const QString records = dir.filePath(QStringLiteral("records"));
    const QString target = how == QLatin1String("unpack") ? dir.filePath(QStringLiteral("pack.tar"))
                                                          : plugin + QStringLiteral("/script.d");
    QVERIFY(QDir().mkpath(plugin + QStringLiteral("/sub")));
    QCOMPARE(writeFileAtomically(plugin + QStringLiteral("/script.d"), "old script"), QString());
    QCOMPARE(writeFileAtomically(plugin + QStringLiteral("/sub/model.asc"), "old model"), QString());
    if (how == QLatin1String("unpack"))
        QVERIFY(writeSparseTar(target, {{QStringLiteral("sub/model.asc"), QByteArray(20000, 'm')},
                                        {QStringLiteral("added.asc"), "added"},
                                        {QStringLiteral("script.d"), QByteArray(20000, 's')}}));
    const QStringList before{QStringLiteral("script.d=old script"), QStringLiteral("sub/model.asc=old model")};
    const auto tree = [&] {
        QStringList all;
        QDirIterator it(plugin, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            all.append(path.mid(plugin.size() + 1) + u'=' + QString::fromLatin1(readWholeFile(path).bytes));
        }
        all.sort();
        return all;
    };
    QCOMPARE(tree(), before);

    QProcess driver;
    driver.setProcessEnvironment(
        failingSyncEnvironment(QStringLiteral(VX_FAIL_SYNC_SHIM), call, error, only, path, noLinks));
    QStringList args{QStringLiteral("replace"), how, target};
    if (how == QLatin1String("unpack"))
        args.append(records);
    driver.start(QStringLiteral(VX_SAVE_DRIVER), args);
    QVERIFY(driver.waitForFinished(60000));
    QCOMPARE(driver.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(driver.readAllStandardOutput().trimmed()),
             replaced ? QString(QStringLiteral("error=\nunconfirmed=") + target + QStringLiteral(": ") + messageOf(error))
                      : QString(QStringLiteral("error=") + messageOf(error)));
    const QStringList after{QStringLiteral("script.d=") + QString(20000, u'n'), QStringLiteral("sub/model.asc=old model")};
    QCOMPARE(tree(), replaced ? after : before);
    QCOMPARE(QDir(records).entryList(QDir::Files | QDir::Hidden), QStringList());
#endif
}

void FilesAndPathsTest::nameNotConfirmedIsWrittenAndNoted_data()
{
    QTest::addColumn<bool>("piecewise");
    QTest::addColumn<bool>("existed");
    QTest::newRow("whole, over a file") << false << true;
    QTest::newRow("whole, a new file") << false << false;
    QTest::newRow("piece by piece, over a file") << true << true;
    QTest::newRow("piece by piece, a new file") << true << false;
}

// The copy has taken the file's name, then the disk fails to sync the folder (a failing
// stick): the file holds the new bytes, so the save is written, not failed. The reason is the
// system's, handed to the caller that asks and noted once for the user; the observer hears of
// the file, and no copy is left.
void FilesAndPathsTest::nameNotConfirmedIsWrittenAndNoted()
{
    QFETCH(bool, piecewise);
    QFETCH(bool, existed);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("script.d"));
    if (existed)
        QCOMPARE(writeFileAtomically(target, "old"), QString());
    takeUnconfirmedWrites();
    QStringList reported;
    const FileWrittenObserver before = setFileWrittenObserver([&](const QString& path) { reported.append(path); });
    const QByteArray bytes(20000, 'n');
    QString said;
    QString unconfirmed = QStringLiteral("stale");
    {
        FaultScope fault([](AtomicWriteStep s, qint64) {
            return s == AtomicWriteStep::SyncFolder ? std::make_error_code(std::errc::io_error) : std::error_code();
        });
        said = piecewise ? saveOnce(true, target, bytes) : writeFileAtomically(target, bytes, &unconfirmed);
    }
    setFileWrittenObserver(before);
    const QString reason = messageOf(std::errc::io_error);
    QCOMPARE(said, QString());
    if (!piecewise)
        QCOMPARE(unconfirmed, reason);
    QCOMPARE(readWholeFile(target).bytes, bytes);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("script.d")});
    QCOMPARE(reported, QStringList{target});
    QCOMPARE(takeUnconfirmedWrites(), (QList<UnconfirmedWrite>{{target, reason}}));
    QCOMPARE(takeUnconfirmedWrites(), QList<UnconfirmedWrite>());

    // Confirmed, a save notes nothing and clears what the caller was given.
    QCOMPARE(writeFileAtomically(target, "again", &unconfirmed), QString());
    QCOMPARE(unconfirmed, QString());
    QCOMPARE(takeUnconfirmedWrites(), QList<UnconfirmedWrite>());
}

// A run over many files on a disk that confirms none of their names, saved on several threads
// at once: each file is noted once, however many there are and however often it was saved, so
// the user is told of every one.
void FilesAndPathsTest::everyFileNotConfirmedIsCounted()
{
    QTemporaryDir dir;
    takeUnconfirmedWrites();
    constexpr int Files = 1511;
    constexpr int Threads = 8;
    QStringList expected;
    for (int i = 0; i < Files; ++i)
        expected.append(dir.filePath(QStringLiteral("f%1.d").arg(i, 4, 10, QLatin1Char('0'))));
    std::atomic<int> failed{0};
    {
        FaultScope fault([](AtomicWriteStep s, qint64) {
            return s == AtomicWriteStep::SyncFolder ? std::make_error_code(std::errc::io_error) : std::error_code();
        });
        std::vector<std::thread> savers;
        for (int t = 0; t < Threads; ++t)
            savers.emplace_back([&, t] {
                for (int i = t; i < Files; i += Threads)
                    failed += !writeFileAtomically(expected.at(i), "x").isEmpty();
            });
        for (std::thread& saver : savers)
            saver.join();
        QCOMPARE(writeFileAtomically(expected.at(7), "again"), QString());
    }
    QCOMPARE(failed.load(), 0);
    QStringList noted;
    for (const UnconfirmedWrite& w : takeUnconfirmedWrites()) {
        QCOMPARE(w.reason, messageOf(std::errc::io_error));
        noted.append(w.path);
    }
    QCOMPARE(noted.size(), Files);
    noted.sort();
    QCOMPARE(noted, expected);
    QCOMPARE(takeUnconfirmedWrites(), QList<UnconfirmedWrite>());
}

// The note of a stopped extraction names its folder on a stick that is not plugged in: the
// start leaves the note (and answers without walking any folder a note names), and so does the
// clean-up of noted copies while the folder is not there. Once it is, the clean-up removes the
// stale copies in it and below it, and the note; a copy beside the folder or above it, and a
// file a batch keeps aside, stay. A clean-up that is stopped keeps the note.
void FilesAndPathsTest::notedCopiesGoOnlyFromTheirFolderOnceItIsThere()
{
    QTemporaryDir dir;
    const QString records = dir.filePath(QStringLiteral("records"));
    const QString stick = dir.filePath(QStringLiteral("stick"));
    const QString out = stick + QStringLiteral("/speech/out");
    setBatchRecordFolder(records);
    {
        AtomicWriteBatch batch(AtomicWriteBatch::Mode::EachFile);
        QCOMPARE(batch.noteCopiesIn(out), QString());
        const QStringList notes = copiesNotes();
        QCOMPARE(notes.size(), 1);
        // As a kill leaves it: the note stays.
        QVERIFY(QFile::copy(notes.first(), records + QStringLiteral("/copies-k1ll3dxx.vxcopies")));
    }
    const QStringList notes = copiesNotes();
    QCOMPARE(notes, QStringList{records + QStringLiteral("/copies-k1ll3dxx.vxcopies")});

    QCOMPARE(putBackStoppedBatches().size(), 0);
    QCOMPARE(clearNotedCopies(notes), QStringList());
    QCOMPARE(copiesNotes(), notes);

    // The stick is back.
    const QStringList stale{out + QStringLiteral("/A.WAV.vxsave-k1ll3d"), out + QStringLiteral("/SUB/B.WAV.vxsave-abc123")};
    const QStringList stay{stick + QStringLiteral("/speech/C.WAV.vxsave-abc123"),
                           stick + QStringLiteral("/speech/beside/D.WAV.vxsave-abc123"),
                           out + QStringLiteral("/E.WAV.vxkept-abc123"), out + QStringLiteral("/F.WAV")};
    for (const QString& path : stale + stay) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QCOMPARE(writeFileAtomically(path, "half"), QString());
    }
    QCOMPARE(putBackStoppedBatches().size(), 0);
    for (const QString& path : stale)
        QVERIFY(QFileInfo::exists(path));
    const std::atomic<bool> stopped{true};
    QCOMPARE(clearNotedCopies(notes, &stopped), QStringList());
    QCOMPARE(copiesNotes(), notes);

    QStringList removed = clearNotedCopies(notes);
    removed.sort();
    QCOMPARE(removed, stale);
    for (const QString& path : stay)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(copiesNotes(), QStringList());
    setBatchRecordFolder({});
}

void FilesAndPathsTest::cleanUpLeavesARunningCopy_data()
{
    QTest::addColumn<bool>("piecewise");
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<AtomicWriteStep>("step");
    for (bool piecewise : {false, true})
        for (bool wholeFolder : {false, true})
            for (AtomicWriteStep step : {AtomicWriteStep::Create, AtomicWriteStep::Write})
                QTest::addRow("%s save, clean-up of the %s, copy %s", piecewise ? "piecewise" : "whole-file",
                              wholeFolder ? "folder" : "file", step == AtomicWriteStep::Create ? "just made" : "written")
                    << piecewise << wholeFolder << step;
}

// A clean-up of stale copies on another thread meets the copy of a running save the moment
// it has been made, and while it is written: it leaves the copy, and the save goes through.
void FilesAndPathsTest::cleanUpLeavesARunningCopy()
{
    QFETCH(bool, piecewise);
    QFETCH(bool, wholeFolder);
    QFETCH(AtomicWriteStep, step);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("member.wav"));
    QCOMPARE(writeFileAtomically(target, "old"), QString());

    QStringList removed;
    int cleanUps = 0;
    FaultScope fault([&](AtomicWriteStep s, qint64) {
        if (s == step) {
            std::thread other([&] {
                removed += wholeFolder ? removeStaleSaveTemporaries(dir.path()) : removeStaleSaveTemporariesOf(target);
            });
            other.join();
            ++cleanUps;
        }
        return std::error_code();
    });
    const QByteArray bytes(10000, 'n');
    const QString error = saveOnce(piecewise, target, bytes);
    QVERIFY(cleanUps > 0);
    QCOMPARE(removed, QStringList());
    QCOMPARE(error, QString());
    QCOMPARE(readWholeFile(target).bytes, bytes);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("member.wav")});
}

void FilesAndPathsTest::savesRaceWithCleanUps_data()
{
    QTest::addColumn<bool>("piecewise");
    QTest::newRow("whole-file saves") << false;
    QTest::newRow("piecewise saves") << true;
}

// Saves on one thread, clean-ups of the same folder and file on another, as fast as they go:
// no save fails. Bounded by the number of saves, not by time.
void FilesAndPathsTest::savesRaceWithCleanUps()
{
    QFETCH(bool, piecewise);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("member.wav"));
    const QByteArray a(3000, 'a');
    const QByteArray b(5000, 'b');
    std::atomic<bool> done{false};
    QStringList failures;
    std::thread saver([&] {
        for (int i = 0; i < 200 && failures.size() < 5; ++i) {
            const QString error = saveOnce(piecewise, target, i % 2 ? a : b);
            if (!error.isEmpty())
                failures.append(error);
        }
        done = true;
    });
    int cleanUps = 0;
    while (!done) {
        removeStaleSaveTemporaries(dir.path());
        removeStaleSaveTemporariesOf(target);
        ++cleanUps;
    }
    saver.join();
    qInfo("%d clean-ups ran beside the saves", cleanUps);
    QCOMPARE(failures, QStringList());
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("member.wav")});
}

void FilesAndPathsTest::gameFoldersResolveIgnoringCase()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("_Work/Data/Scripts/Content")));
    QFile f(dir.filePath(QStringLiteral("_Work/Data/Scripts/Content/Gothic.src")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    const QString base = dir.path();
    QCOMPARE(resolveCaseInsensitive(base, QStringLiteral("_work/data/scripts/content/GOTHIC.SRC")),
             base + QStringLiteral("/_Work/Data/Scripts/Content/Gothic.src"));
    QCOMPARE(resolveCaseInsensitive(base, QStringLiteral("_work\\DATA\\Scripts")),
             base + QStringLiteral("/_Work/Data/Scripts"));
    // A part that does not exist is kept as written, and so is everything below it.
    QCOMPARE(resolveCaseInsensitive(base, QStringLiteral("_work/data/Textures/_compiled")),
             base + QStringLiteral("/_Work/Data/Textures/_compiled"));
    // An exact match wins over another spelling.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("_work")));
    QCOMPARE(resolveCaseInsensitive(base, QStringLiteral("_work")), base + QStringLiteral("/_work"));
}

void FilesAndPathsTest::folderDialogsStartInAnExistingFolder()
{
    QTemporaryDir dir;
    QCOMPARE(existingFolderOrHome(dir.path()), dir.path());
    // A game path of the default settings that this system does not have, a file, nothing.
    QCOMPARE(existingFolderOrHome(QStringLiteral("C:\\Program Files\\Gothic II")), QDir::homePath());
    QFile f(dir.filePath(QStringLiteral("file.d")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(existingFolderOrHome(f.fileName()), QDir::homePath());
    QCOMPARE(existingFolderOrHome(QString()), QDir::homePath());
}

void FilesAndPathsTest::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("script") << "B_Hero.d" << true;
    QTest::newRow("blanks and letters") << "Dia \u00c4rger.d" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "Story/B_Hero.d" << false;
    QTest::newRow("backslash") << "Story\\B_Hero.d" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("parent inside") << "a..d" << false;
    QTest::newRow("control character") << "a\nb.d" << false;
}

void FilesAndPathsTest::plainFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFileName(name), plain);
}

QTEST_GUILESS_MAIN(FilesAndPathsTest)
#include "tst_files_and_paths.moc"
