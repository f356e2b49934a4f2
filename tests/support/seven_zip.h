#pragma once
// A 7z or zip archive made in memory with libarchive's writer, for tests of what unpacks archives.

#include <QByteArray>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <utility>

// Plain files, named with '/' between folders; a name may also be unsafe ("../x") on purpose.
// `zip`: a zip archive that stores its files as they are (a test can damage their bytes).
inline QByteArray makeArchiveInMemory(const QList<std::pair<QString, QByteArray>>& files, bool zip)
{
    archive* a = archive_write_new();
    if (zip) {
        archive_write_set_format_zip(a);
        archive_write_set_options(a, "zip:compression=store");
    } else {
        archive_write_set_format_7zip(a);
    }
    QByteArray buffer(4 << 20, '\0');
    size_t used = 0;
    archive_write_open_memory(a, buffer.data(), size_t(buffer.size()), &used);
    for (const auto& [name, data] : files) {
        archive_entry* e = archive_entry_new();
        const QByteArray path = name.toUtf8();
        archive_entry_set_pathname(e, path.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, data.size());
        archive_write_header(a, e);
        if (!data.isEmpty())
            archive_write_data(a, data.constData(), size_t(data.size()));
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    buffer.truncate(qsizetype(used));
    return buffer;
}

inline QByteArray makeSevenZip(const QList<std::pair<QString, QByteArray>>& files)
{
    return makeArchiveInMemory(files, false);
}

inline QByteArray makeStoredZip(const QList<std::pair<QString, QByteArray>>& files)
{
    return makeArchiveInMemory(files, true);
}
