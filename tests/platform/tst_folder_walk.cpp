/*
 * Checks that listFolderEntries, started through a symbolic link to a folder, lists each file
 * passing hasScriptExtension under the path it was reached by, with its folder's canonical path
 * and whether the file is itself a link (even one whose target is missing). It also checks that
 * listFolderFiles gives the same paths in the same order.
 */
#include "platform/folder_walk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

class FolderWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesTellLinksAndTheRealFolder();
};

void FolderWalkTest::entriesTellLinksAndTheRealFolder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Canonical so that the expected prefix matches canonicalFolder even if the temporary folder's
    // own path runs through a link.
    const QString real = QDir(tmp.path()).canonicalPath() + QStringLiteral("/real");
    QVERIFY(QDir().mkpath(real + QStringLiteral("/sub")));
    for (const char* name : {"/a.d", "/sub/b.d"}) {
        QFile f(real + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(real + QStringLiteral("/a.d"), real + QStringLiteral("/sub/c.d")));
    // The target gone.d is never created, so this link dangles but is still expected in the
    // listing.
    QVERIFY(QFile::link(real + QStringLiteral("/gone.d"), real + QStringLiteral("/sub/d.d")));
    // The walk starts through a link to the folder: the files keep the path they were
    // reached by, their folders are known by their real paths.
    const QString start = tmp.path() + QStringLiteral("/start");
    QVERIFY(QFile::link(real, start));

    FolderWalkOptions options;
    const QList<WalkedFile> entries = listFolderEntries(start, options, hasScriptExtension);
    QStringList got;
    for (const WalkedFile& e : entries)
        got << QStringLiteral("%1 in %2%3").arg(e.path.mid(start.size()), e.canonicalFolder.mid(real.size()),
                                                e.isLink ? QStringLiteral(" (link)") : QString());
    // A file directly in the root has canonicalFolder equal to real, so its folder part is empty;
    // the expected order is the root's file first, then the sub folder's files by name.
    QCOMPARE(got, (QStringList{QStringLiteral("/a.d in "), QStringLiteral("/sub/b.d in /sub"),
                               QStringLiteral("/sub/c.d in /sub (link)"), QStringLiteral("/sub/d.d in /sub (link)")}));

    QStringList paths;
    for (const WalkedFile& e : entries)
        paths << e.path;
    QCOMPARE(listFolderFiles(start, options, hasScriptExtension), paths);
}

QTEST_GUILESS_MAIN(FolderWalkTest)
#include "tst_folder_walk.moc"
