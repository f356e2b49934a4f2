#include "support/program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool writeNumberedLanguageFile(const QString& programFolder)
{
    QStringList lines;
    for (int i = 0; i < 1300; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    return writeTestFile(programFolder + QStringLiteral("/data/lng_eng.dat"),
                         lines.join(QStringLiteral("\r\n")).toUtf8());
}
