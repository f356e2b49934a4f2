#include "platform/file_io.h"
#include "platform/path_resolver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

class FilesAndPathsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void atomicWriteReplacesTheWholeFile();
    void readFailuresAreReported();
    void writeIntoAFolderFails();
    void piecewiseWriterShowsOnlyWholeFiles();
    void gameFoldersResolveIgnoringCase();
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

void FilesAndPathsTest::readFailuresAreReported()
{
    QTemporaryDir dir;
    const ReadResult missing = readWholeFile(dir.filePath(QStringLiteral("none.d")));
    QVERIFY(!missing.ok);
    QVERIFY(!missing.error.isEmpty());

    const ReadResult folder = readWholeFile(dir.path());
    QVERIFY(!folder.ok);

    const QString link = dir.filePath(QStringLiteral("dangling.d"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.d")), link));
    QVERIFY(!readWholeFile(link).ok);

    QVERIFY(writeFileAtomically(dir.filePath(QStringLiteral("a.d")), "abc").isEmpty());
    const ReadResult ok = readWholeFile(dir.filePath(QStringLiteral("a.d")));
    QVERIFY(ok.ok);
    QCOMPARE(ok.bytes, QByteArray("abc"));
}

void FilesAndPathsTest::writeIntoAFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(!writeFileAtomically(dir.filePath(QStringLiteral("sub")), "x").isEmpty());
    QVERIFY(!writeFileAtomically(dir.filePath(QStringLiteral("missing/folder/x.dat")), "x").isEmpty());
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

QTEST_GUILESS_MAIN(FilesAndPathsTest)
#include "tst_files_and_paths.moc"
