/*
 * Writes, reads and snapshots files of a test's program folder; folderTree reads each file through
 * readTestFile, and writeNumberedLanguageFile writes through writeTestFile.
 */
#include "support/program_files.h"

#include "app/language_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    // The result of mkpath is not checked; a folder that could not be made shows up as a failed
    // open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Truncate replaces any old content; a short write counts as a failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readTestFile(const QString& path)
{
    QFile f(path);
    // An unreadable or absent file gives the marker, while an empty file gives empty bytes, so the
    // two stay apart in comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QMap<QString, QByteArray> folderTree(const QString& root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        // Folders are keyed with a trailing slash and no bytes, so an empty folder "a/" differs
        // from an empty file "a".
        if (it.fileInfo().isDir())
            tree.insert(relative + u'/', {});
        else
            tree.insert(relative, readTestFile(path));
    }
    return tree;
}

bool writeNumberedLanguageFile(const QString& programFolder)
{
    QStringList lines;
    // The lines are joined with CRLF and get no line break after the last one.
    for (int i = 0; i < vx::LanguageFileLineCount; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    return writeTestFile(programFolder + QStringLiteral("/data/lng_eng.dat"),
                         lines.join(QStringLiteral("\r\n")).toUtf8());
}
