#include "platform/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vx {

ReadResult readWholeFile(const QString& path)
{
    ReadResult r;
    const QFileInfo info(path);
    if (!info.exists()) {
        r.error = QStringLiteral("The file does not exist.");
        return r;
    }
    if (info.isDir()) {
        r.error = QStringLiteral("The path is a folder, not a file.");
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    r.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        r.bytes.clear();
        return r;
    }
    r.ok = true;
    return r;
}

QString writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("The path is a folder, not a file.");
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        const QString e = f.errorString();
        f.cancelWriting();
        return e;
    }
    if (!f.commit())
        return f.errorString();
    return {};
}

}  // namespace vx

namespace vx {

AtomicFileWriter::AtomicFileWriter(const QString& path) : file_(path), path_(path) {}

QString AtomicFileWriter::open()
{
    if (QFileInfo(path_).isDir())
        return QStringLiteral("The path is a folder, not a file.");
    if (!file_.open(QIODevice::WriteOnly))
        return file_.errorString();
    return {};
}

bool AtomicFileWriter::write(const char* data, qint64 size)
{
    return file_.write(data, size) == size;
}

QString AtomicFileWriter::commit()
{
    if (!file_.commit())
        return file_.errorString();
    return {};
}

void AtomicFileWriter::cancel()
{
    if (file_.isOpen())
        file_.cancelWriting();
}

QString AtomicFileWriter::error() const
{
    return file_.errorString();
}

}  // namespace vx
