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
    void gameFoldersResolveIgnoringCase();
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
