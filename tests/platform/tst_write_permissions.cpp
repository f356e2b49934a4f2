#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vx;

// A save refused for a file the user may not write says why: the file is marked read-only, or
// it is not the user's to write, or its folder takes no new files (where a save writes its
// copy first). The saves run as a user without rights: an administrator may write anything,
// so run as one the test saves as the user "nobody" instead.

namespace {

constexpr int Nobody = 65534;

#ifdef Q_OS_UNIX
bool asAdministrator()
{
    return ::geteuid() == 0;
}
#endif

// Runs the save driver's whole-file save over `target` as a user without rights; what it
// printed after "error=", or nothing when it could not be run.
std::optional<QString> saveAsUserWithoutRights(const QString& target)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    const QStringList args{QStringLiteral("replace"), QStringLiteral("whole"), target};
#ifdef Q_OS_UNIX
    if (asAdministrator()) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            return std::nullopt;
        p.start(setpriv, QStringList{QStringLiteral("--reuid=%1").arg(Nobody), QStringLiteral("--regid=%1").arg(Nobody),
                                     QStringLiteral("--clear-groups"), QStringLiteral(VX_SAVE_DRIVER)} +
                             args);
    } else {
        p.start(QStringLiteral(VX_SAVE_DRIVER), args);
    }
#else
    p.start(QStringLiteral(VX_SAVE_DRIVER), args);
#endif
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return std::nullopt;
    }
    const QByteArray out = p.readAllStandardOutput().trimmed();
    if (!out.startsWith("error="))
        return std::nullopt;
    return QString::fromUtf8(out.mid(6));
}

// A folder to make the test's files in that the user without rights can reach: every folder
// above it lets others pass. The temporary folder first (it may lie in a folder of the user's
// own that nobody else may enter), then the system's shared ones and the working folder; empty
// when none can be reached.
QString folderOthersCanReach()
{
    const auto reachable = [](const QString& path) {
        if (!QFileInfo(path).isDir() || !QFileInfo(path).isWritable())
            return false;
        for (QDir d(QFileInfo(path).absoluteFilePath());; ) {
            if (!QFileInfo(d.absolutePath()).permission(QFile::ExeOther))
                return false;
            if (!d.cdUp())
                return true;
        }
    };
    for (const QString& candidate : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QDir::currentPath()})
        if (reachable(candidate))
            return candidate;
    return QString();
}

}  // namespace

class WritePermissionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusalsSayWhy_data();
    void refusalsSayWhy();
};

void WritePermissionsTest::refusalsSayWhy_data()
{
    QTest::addColumn<bool>("othersFile");  // the file is another user's, writable by that user alone
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QStringList>("said");  // the texts of the reason, in order
    const QString readOnly = QStringLiteral("read-only");
    const QString file = QStringLiteral("file");
    const QString folder = QStringLiteral("folder");
    QTest::newRow("a file marked read-only") << false << 0444 << 0777 << QStringList{readOnly};
    QTest::newRow("a file marked read-only in a read-only folder") << false << 0444 << 0555 << QStringList{readOnly};
    QTest::newRow("another user's file") << true << 0644 << 0777 << QStringList{file};
    QTest::newRow("another user's file in a read-only folder") << true << 0644 << 0555 << QStringList{file, folder};
    QTest::newRow("the user's file in a read-only folder") << false << 0644 << 0555 << QStringList{folder};
    QTest::newRow("the user's file in a folder of another user") << false << 0644 << 0755 << QStringList{folder};
    QTest::newRow("the user's file") << false << 0644 << 0777 << QStringList{};
}

void WritePermissionsTest::refusalsSayWhy()
{
#ifndef Q_OS_UNIX
    QSKIP("the permissions of files and folders are set up the POSIX way here");
#else
    QFETCH(bool, othersFile);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(QStringList, said);
    const bool administrator = asAdministrator();
    if (administrator && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("running as an administrator, and there is no setpriv to save as a user without rights");
    if (!administrator && folderMode == 0755)
        QSKIP("a folder of another user needs an administrator to make it");

    const QString base = administrator ? folderOthersCanReach() : QDir::tempPath();
    if (base.isEmpty())
        QSKIP("no folder here that a user without rights can reach");
    QTemporaryDir dir(base + QStringLiteral("/vx-permissions-XXXXXX"));
    QVERIFY(dir.isValid());
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("scripts"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/Story.d");
    QCOMPARE(writeFileAtomically(target, "old"), QString());

    // As an administrator the file and the folder are the administrator's; the save runs as
    // "nobody", whose the file is made when it is the user's. Without administrator rights the
    // file is the user's, and another user's file is one whose write permission is not the
    // owner's.
    int mode = fileMode;
    if (administrator) {
        if (!othersFile)
            QCOMPARE(::chown(QFile::encodeName(target).constData(), Nobody, Nobody), 0);
    } else if (othersFile) {
        mode = 0466;
    }
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);

    const std::optional<QString> reason = saveAsUserWithoutRights(target);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(target).constData(), 0644);
    QVERIFY2(reason, "the save driver could not be run");

    const QString denied = QStringLiteral("Permission denied");
    QStringList texts;
    for (const QString& s : said) {
        if (s == u"read-only")
            texts << writeText(WriteText::ReadOnlyFile).arg(denied);
        else if (s == u"file")
            texts << writeText(WriteText::FileNotPermitted).arg(denied);
        else
            texts << writeText(WriteText::FolderTakesNoNewFiles).arg(folder, denied);
    }
    QCOMPARE(*reason, texts.join(u' '));
    QCOMPARE(readWholeFile(target).bytes, said.isEmpty() ? QByteArray(20000, 'n') : QByteArray("old"));
    // Nothing is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Story.d")});
#endif
}

QTEST_GUILESS_MAIN(WritePermissionsTest)
#include "tst_write_permissions.moc"
