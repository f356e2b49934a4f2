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
//   save_driver copy FOLDER SIZE LEAVE_FREE
//       run on a small file system of its own: writes FOLDER/volume.bin of SIZE bytes, fills
//       the file system up to LEAVE_FREE bytes and copies the volume piece by piece
//       (AtomicFileWriter::copyFrom) to FOLDER/member.wav; prints what came back and the
//       files left ("key=value" lines).

#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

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

int copy(const QString& folder, qint64 size, qint64 leaveFree)
{
    const QString source = folder + QStringLiteral("/volume.bin");
    const QString fillerPath = folder + QStringLiteral("/filler");
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(size, 'v')) != size)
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
        const bool copied = out.copyFrom(in, 0, size);
        say("copied=" + QByteArray(copied ? "yes" : "no"));
        say("error=" + (copied ? QByteArray() : out.error().toUtf8()));
    }
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    say("entries=" + entries.join(QLatin1Char(',')).toUtf8());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], "loop") == 0)
        return loop(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), std::atoll(argv[4]));
    if (argc == 6 && qstrcmp(argv[1], "full") == 0)
        return full(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), std::atoll(argv[4]), std::atoll(argv[5]));
    if (argc == 5 && qstrcmp(argv[1], "copy") == 0)
        return copy(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), std::atoll(argv[4]));
    std::fprintf(stderr, "usage: save_driver loop TARGET SIZE_A SIZE_B | full FOLDER OLD NEW LEAVE_FREE | "
                         "copy FOLDER SIZE LEAVE_FREE\n");
    return 1;
}
