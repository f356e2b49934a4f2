// A small program that the tests of the atomic save start as a separate process:
//
//   save_driver loop TARGET SIZE_A SIZE_B
//       saves TARGET over and over, alternating SIZE_A bytes of 'A' and SIZE_B bytes of 'B';
//       prints "ready" once the first save is done. The test kills it at some moment.
//
//   save_driver full FOLDER OLD_SIZE NEW_SIZE LEAVE_FREE
//       run on a small file system of its own: saves FOLDER/script.d with OLD_SIZE bytes,
//       fills the file system up to LEAVE_FREE bytes, saves NEW_SIZE bytes over it and
//       prints what came back and what the disk then holds ("key=value" lines), then frees
//       the space and saves again.
//
//   save_driver copy FOLDER SIZE LEAVE_FREE [HOW]
//       run on a small file system of its own: writes a volume of SIZE bytes (HOW "same":
//       FOLDER/volume.bin, the default; "other": on the file system of the working folder),
//       fills the file system up to LEAVE_FREE bytes and copies the volume piece by piece
//       (AtomicFileWriter::copyFrom for "same" and "other", AtomicFileWriter::write in blocks
//       for "write") to FOLDER/member.wav; prints what came back and the files left
//       ("key=value" lines).
//
//   save_driver unpack FOLDER ARCHIVE LEAVE_FREE WHEN
//       run on a small file system of its own: makes the plugin folder FOLDER/plugin with two
//       files of its own, fills the file system up to LEAVE_FREE bytes (WHEN "before": before
//       the unpacking starts; "during": once it has begun writing, as another program would)
//       and unpacks ARCHIVE there; prints the outcome and whether the folder is exactly as
//       before.
//
//   save_driver unpackkill FOLDER ARCHIVE RECORDS STEP N
//       keeps the records of all-or-nothing batches in RECORDS and unpacks ARCHIVE into
//       FOLDER, killing itself (as SIGKILL does) the N-th time the save asks STEP (create,
//       replace, record, dropkept or unrecord); prints "survived" when it never got there.
//
//   save_driver putback RECORDS
//       undoes the batches whose records are in RECORDS, as the start does, and prints for
//       each what became of it ("putBack=", "reason=", "notPutBack=", "unconfirmed=" lines).
//
//   save_driver replace HOW TARGET [RECORDS]
//       writes new bytes over the file TARGET, whole (HOW "whole") or piece by piece
//       ("piece"), or with HOW "unpack" unpacks the archive TARGET into the folder RECORDS/../
//       plugin with the records in RECORDS; prints "error=" and the reason (the first one),
//       then "unconfirmed=FILE: REASON" for each save written but not confirmed on the disk.
//       Run with a library that makes the system refuse its syncs.
//
//   save_driver extractloop FOLDER VOLUME_A VOLUME_B [RECORDS]
//       extracts VOLUME_A into FOLDER, prints "ready", then extracts VOLUME_B, VOLUME_A, ...
//       over it without end, every file replacing one of the same name, with the records
//       (and notes) of the program in RECORDS. The test kills it at some moment.
//
//   save_driver extractonce VOLUME FOLDER
//       extracts the whole VDFS volume VOLUME into FOLDER and prints every problem ("problem="
//       with the kind's number, the name and the detail) and the files written ("files=").
//
//   save_driver extract FOLDER VOLUME LEAVE_FREE
//       run on a small file system of its own: makes FOLDER/out with an old A.WAV, fills the
//       file system up to LEAVE_FREE bytes and extracts the whole VDFS volume VOLUME (on
//       another file system) into FOLDER/out; prints every problem, the files written, what
//       A.WAV holds and the files left.

#include "gamefiles/vdfs.h"
#include "platform/archive_unpack.h"
#include "platform/file_io.h"
#include "platform/stopped_batches.h"
#include "support/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

namespace {

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int loop(const QString& target, qsizetype sizeA, qsizetype sizeB)
{
    const QByteArray a(sizeA, 'A');
    const QByteArray b(sizeB, 'B');
    if (!vx::writeFileAtomically(target, a).isEmpty())
        return 2;
    say("ready");
    for (quint64 n = 0;; ++n) {
        const QString error = vx::writeFileAtomically(target, n % 2 ? a : b);
        if (!error.isEmpty()) {
            say("error=" + error.toUtf8());
            return 3;
        }
    }
}

// Fills the disk with one file, then gives back `leaveFree` bytes of it (none when 0 or less).
bool fill(const QString& path, qint64 leaveFree)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    const qint64 filled = QFileInfo(path).size();
    return leaveFree <= 0 || QFile::resize(path, std::max<qint64>(0, filled - leaveFree));
}

int full(const QString& folder, qsizetype oldSize, qsizetype newSize, qint64 leaveFree)
{
    const QString target = folder + QStringLiteral("/script.d");
    const QString fillerPath = folder + QStringLiteral("/filler");
    const QByteArray oldBytes(oldSize, 'o');
    const QByteArray newBytes(newSize, 'n');
    if (!vx::writeFileAtomically(target, oldBytes).isEmpty())
        return 2;
    if (!fill(fillerPath, leaveFree))
        return 2;

    const QString error = vx::writeFileAtomically(target, newBytes);
    say("error=" + error.toUtf8());
    const vx::ReadResult after = vx::readWholeFile(target);
    say("target=" + QByteArray(after.bytes == oldBytes ? "old" : after.bytes == newBytes ? "new" : "damaged"));
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    say("entries=" + entries.join(QLatin1Char(',')).toUtf8());

    QFile::remove(fillerPath);
    const QString again = vx::writeFileAtomically(target, newBytes);
    say("again=" + again.toUtf8());
    say("target=" + QByteArray(vx::readWholeFile(target).bytes == newBytes ? "new" : "other"));
    return 0;
}

int copy(const QString& folder, qint64 size, qint64 leaveFree, const QByteArray& how)
{
    // "other": the volume lies on the file system of the working folder, not on the small one.
    const QString source = how == "other" ? QDir::current().filePath(QStringLiteral("volume.bin"))
                                          : folder + QStringLiteral("/volume.bin");
    const QString fillerPath = folder + QStringLiteral("/filler");
    const QByteArray bytes(size, 'v');
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != size)
            return 2;
    }
    if (!fill(fillerPath, leaveFree))
        return 2;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 2;
    {
        vx::AtomicFileWriter out(folder + QStringLiteral("/member.wav"));
        say("open=" + out.open().toUtf8());
        bool copied = true;
        if (how == "write") {
            for (qint64 at = 0; at < size && copied; at += 3000)
                copied = out.write(bytes.constData() + at, std::min<qint64>(3000, size - at));
        } else {
            copied = out.copyFrom(in, 0, size);
        }
        say("copied=" + QByteArray(copied ? "yes" : "no"));
        say("error=" + (copied ? QByteArray() : out.error().toUtf8()));
    }
    if (how == "other")
        QFile::remove(source);
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    say("entries=" + entries.join(QLatin1Char(',')).toUtf8());
    return 0;
}

int unpack(const QString& folder, const QString& archive, qint64 leaveFree, const QByteArray& when)
{
    const QString plugin = folder + QStringLiteral("/plugin");
    const QString fillerPath = folder + QStringLiteral("/filler");
    if (!QDir().mkpath(plugin) || !vx::writeFileAtomically(plugin + QStringLiteral("/first.asc"), "old first").isEmpty() ||
        !vx::writeFileAtomically(plugin + QStringLiteral("/mine.asc"), "the user's own").isEmpty())
        return 2;
    const QMap<QString, QByteArray> before = folderTree(plugin);
    if (when == "before" && !fill(fillerPath, leaveFree))
        return 2;
    bool filled = when == "before";
    vx::UnpackOptions options;
    options.progress = [&](const vx::UnpackProgress& p) {
        if (!p.checking && !filled) {
            filled = true;
            fill(fillerPath, leaveFree);
        }
    };
    const vx::UnpackResult r = vx::unpackArchive(archive, plugin, options);
    say("ok=" + QByteArray(r.ok() ? "yes" : "no"));
    say("tooLarge=" + QByteArray(r.tooLarge ? "yes" : "no"));
    say("undone=" + QByteArray(r.undone ? "yes" : "no"));
    for (const vx::UnpackRefusal& refusal : r.refused)
        say("refused=" + refusal.entry.toUtf8() + ": " + refusal.detail.toUtf8());
    say("same=" + QByteArray(folderTree(plugin) == before ? "yes" : "no"));
    return 0;
}

int unpackKill(const QString& folder, const QString& archive, const QString& records, const QByteArray& stepName,
               int n)
{
    const QMap<QByteArray, vx::AtomicWriteStep> steps{{"create", vx::AtomicWriteStep::Create},
                                                      {"replace", vx::AtomicWriteStep::Replace},
                                                      {"record", vx::AtomicWriteStep::Record},
                                                      {"dropkept", vx::AtomicWriteStep::DropKept},
                                                      {"unrecord", vx::AtomicWriteStep::Unrecord}};
    if (!steps.contains(stepName))
        return 2;
    const vx::AtomicWriteStep step = steps.value(stepName);
    vx::setBatchRecordFolder(records);
    int asked = 0;
    vx::setAtomicWriteFaultForTesting([&](vx::AtomicWriteStep s, qint64) {
        if (s == step && ++asked == n) {
#ifdef Q_OS_UNIX
            ::kill(::getpid(), SIGKILL);
#endif
            std::_Exit(9);
        }
        return std::error_code();
    });
    const vx::UnpackResult r = vx::unpackArchive(archive, folder);
    say("survived ok=" + QByteArray(r.ok() ? "yes" : "no"));
    return 0;
}

int putBack(const QString& records)
{
    vx::setBatchRecordFolder(records);
    for (const vx::StoppedBatch& b : vx::putBackStoppedBatches()) {
        say("putBack=" + QByteArray(b.putBack ? "yes" : "no"));
        say("reason=" + b.reason.toUtf8());
        say("notPutBack=" + b.notPutBack.join(u',').toUtf8());
        say("unconfirmed=" + b.unconfirmed.toUtf8());
    }
    return 0;
}

int replace(const QByteArray& how, const QString& target, const QString& records)
{
    QString error;
    if (how == "whole") {
        error = vx::writeFileAtomically(target, QByteArray(20000, 'n'));
    } else if (how == "piece") {
        const QByteArray bytes(20000, 'n');
        vx::AtomicFileWriter w(target);
        error = w.open();
        if (error.isEmpty() && !w.write(bytes.constData(), bytes.size()))
            error = w.error();
        if (error.isEmpty())
            error = w.commit();
    } else if (how == "unpack") {
        vx::setBatchRecordFolder(records);
        const vx::UnpackResult r = vx::unpackArchive(target, records + QStringLiteral("/../plugin"));
        if (!r.refused.isEmpty())
            error = r.refused.first().detail;
        else if (!r.ok())
            error = r.error;
    } else {
        return 2;
    }
    say("error=" + error.toUtf8());
    for (const vx::UnconfirmedWrite& w : vx::takeUnconfirmedWrites())
        say("unconfirmed=" + w.path.toUtf8() + ": " + w.reason.toUtf8());
    return 0;
}

int extract(const QString& folder, const QString& volumePath, qint64 leaveFree)
{
    const QString out = folder + QStringLiteral("/out");
    const QString fillerPath = folder + QStringLiteral("/filler");
    if (!QDir().mkpath(out) || !vx::writeFileAtomically(out + QStringLiteral("/A.WAV"), "old a").isEmpty())
        return 2;
    vx::VdfsVolume volume;
    if (!volume.open(volumePath) || !fill(fillerPath, leaveFree))
        return 2;
    const vx::VdfsExtractResult r = vx::extractVdfs(volume, volume.topLevel(), out);
    for (const vx::VdfsExtractProblem& p : r.Problems)
        say("problem=" + p.Name.toUtf8() + ": " + p.Detail.mid(p.Detail.lastIndexOf(QStringLiteral(": ")) + 2).toUtf8());
    say("files=" + QByteArray::number(r.FilesWritten));
    const QByteArray a = vx::readWholeFile(out + QStringLiteral("/A.WAV")).bytes;
    QFile v(volumePath);
    const QByteArray whole = v.open(QIODevice::ReadOnly) ? v.readAll() : QByteArray();
    say("A=" + QByteArray(a == "old a" ? "old" : !a.isEmpty() && whole.contains(a) ? "new" : "damaged"));
    QStringList entries = QDir(out).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    say("entries=" + entries.join(QLatin1Char(',')).toUtf8());
    return 0;
}

int extractOnce(const QString& volumePath, const QString& folder)
{
    vx::VdfsVolume volume;
    if (!volume.open(volumePath))
        return 2;
    const vx::VdfsExtractResult r = vx::extractVdfs(volume, volume.topLevel(), folder);
    for (const vx::VdfsExtractProblem& p : r.Problems)
        say("problem=" + QByteArray::number(int(p.What)) + " " + p.Name.toUtf8() + ": " + p.Detail.toUtf8());
    say("files=" + QByteArray::number(r.FilesWritten));
    return 0;
}

int extractLoop(const QString& folder, const QString& volumeA, const QString& volumeB, const QString& records)
{
    vx::setBatchRecordFolder(records);
    vx::VdfsVolume a;
    vx::VdfsVolume b;
    if (!a.open(volumeA) || !b.open(volumeB))
        return 2;
    for (quint64 n = 0;; ++n) {
        const vx::VdfsVolume& v = n % 2 ? b : a;
        const vx::VdfsExtractResult r = vx::extractVdfs(v, v.topLevel(), folder);
        if (!r.Problems.isEmpty()) {
            say("problem=" + r.Problems.first().Detail.toUtf8());
            return 3;
        }
        if (n == 0)
            say("ready");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], "loop") == 0)
        return loop(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), std::atoll(argv[4]));
    if (argc == 6 && qstrcmp(argv[1], "full") == 0)
        return full(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), std::atoll(argv[4]), std::atoll(argv[5]));
    if ((argc == 5 || argc == 6) && qstrcmp(argv[1], "copy") == 0)
        return copy(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), std::atoll(argv[4]),
                    argc == 6 ? QByteArray(argv[5]) : QByteArray("same"));
    if (argc == 6 && qstrcmp(argv[1], "unpack") == 0)
        return unpack(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoll(argv[4]),
                      QByteArray(argv[5]));
    if (argc == 7 && qstrcmp(argv[1], "unpackkill") == 0)
        return unpackKill(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]), std::atoi(argv[6]));
    if (argc == 3 && qstrcmp(argv[1], "putback") == 0)
        return putBack(QString::fromLocal8Bit(argv[2]));
    if ((argc == 4 || argc == 5) && qstrcmp(argv[1], "replace") == 0)
        return replace(QByteArray(argv[2]), QString::fromLocal8Bit(argv[3]),
                       argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString());
    if ((argc == 5 || argc == 6) && qstrcmp(argv[1], "extractloop") == 0)
        return extractLoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]), argc == 6 ? QString::fromLocal8Bit(argv[5]) : QString());
    if (argc == 4 && qstrcmp(argv[1], "extractonce") == 0)
        return extractOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 5 && qstrcmp(argv[1], "extract") == 0)
        return extract(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoll(argv[4]));
    std::fprintf(stderr, "usage: save_driver loop TARGET SIZE_A SIZE_B | full FOLDER OLD NEW LEAVE_FREE | "
                         "copy FOLDER SIZE LEAVE_FREE [same|other|write] | unpack FOLDER ARCHIVE LEAVE_FREE before|during | "
                         "extract FOLDER VOLUME LEAVE_FREE | extractonce VOLUME FOLDER | extractloop FOLDER VOLUME_A VOLUME_B [RECORDS] | "
                         "unpackkill FOLDER ARCHIVE RECORDS STEP N | putback RECORDS | replace whole|piece|unpack TARGET [RECORDS]\n");
    return 1;
}
