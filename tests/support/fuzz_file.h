#pragma once
// For fuzz targets whose reader takes a file: the input written as "a.d" (or another name) in a
// folder of its own that lives as long as the fuzzing process.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

inline const QString& fuzzFolder()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    static const QString path = dir.path();
    return path;
}

inline QString writeFuzzFile(const QByteArray& bytes, const QString& name = QStringLiteral("a.d"))
{
    const QString path = fuzzFolder() + u'/' + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return path;
}
