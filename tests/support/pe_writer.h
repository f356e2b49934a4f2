#pragma once
// A small Windows program file made in the tests: headers, one ".rsrc" section and an icon
// group of the given pictures (each stored as the icon reader of the system stores it: the
// picture part of an .ico file). Only what the icon reader looks at is filled in.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>

namespace vxtest {

struct PeIcon {
    QByteArray entry;  // the 16-byte directory entry of the .ico file (offset field unused)
    QByteArray image;  // the picture bytes
};

// The .ico form of one picture, split into its directory entry and its bytes.
inline PeIcon iconOf(const QImage& picture)
{
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    writer.write(picture);
    const quint32 size = qFromLittleEndian<quint32>(ico.constData() + 6 + 8);
    const quint32 offset = qFromLittleEndian<quint32>(ico.constData() + 6 + 12);
    return {ico.mid(6, 16), ico.mid(offset, size)};
}

namespace detail {
inline void put16(QByteArray& b, int at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); }
inline void put32(QByteArray& b, int at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); }
}  // namespace detail

// A PE32 file whose first icon group holds `icons` (ids 1..n). `pe32plus` makes a PE32+ file.
inline QByteArray makeProgram(const QList<PeIcon>& icons, bool pe32plus = false)
{
    using detail::put16;
    using detail::put32;
    const quint32 rva = 0x1000;
    const int n = int(icons.size());
    // The resource table: root, the two type folders, one language folder per resource, the
    // data entries, then the bytes.
    const int root = 0;
    const int iconDir = root + 16 + 2 * 8;
    const int groupDir = iconDir + 16 + n * 8;
    const int langDirs = groupDir + 16 + 8;          // n icon languages, then the group's
    const int dataEntries = langDirs + (n + 1) * 24;  // n icons, then the group
    int dataAt = dataEntries + (n + 1) * 16;
    QByteArray rsrc(dataAt, '\0');
    put16(rsrc, root + 14, 2);
    put32(rsrc, root + 16, 3);
    put32(rsrc, root + 20, 0x80000000u | quint32(iconDir));
    put32(rsrc, root + 24, 14);
    put32(rsrc, root + 28, 0x80000000u | quint32(groupDir));
    put16(rsrc, iconDir + 14, quint16(n));
    for (int i = 0; i < n; ++i) {
        put32(rsrc, iconDir + 16 + i * 8, quint32(i + 1));
        put32(rsrc, iconDir + 20 + i * 8, 0x80000000u | quint32(langDirs + i * 24));
    }
    put16(rsrc, groupDir + 14, 1);
    put32(rsrc, groupDir + 16, 1);
    put32(rsrc, groupDir + 20, 0x80000000u | quint32(langDirs + n * 24));
    for (int i = 0; i <= n; ++i) {
        const int lang = langDirs + i * 24;
        put16(rsrc, lang + 14, 1);
        put32(rsrc, lang + 16, 0x409);
        put32(rsrc, lang + 20, quint32(dataEntries + i * 16));
    }
    QByteArray group(6 + n * 14, '\0');
    put16(group, 2, 1);
    put16(group, 4, quint16(n));
    for (int i = 0; i < n; ++i) {
        const QByteArray& e = icons[i].entry;
        for (int k = 0; k < 8; ++k)
            group[6 + i * 14 + k] = e[k];
        put32(group, 6 + i * 14 + 8, quint32(icons[i].image.size()));
        put16(group, 6 + i * 14 + 12, quint16(i + 1));
    }
    for (int i = 0; i <= n; ++i) {
        const QByteArray& bytes = i < n ? icons[i].image : group;
        put32(rsrc, dataEntries + i * 16, rva + quint32(rsrc.size()));
        put32(rsrc, dataEntries + i * 16 + 4, quint32(bytes.size()));
        rsrc += bytes;
        while (rsrc.size() % 4)
            rsrc += '\0';
    }

    const int peAt = 64;
    const int optAt = peAt + 24;
    const int optSize = pe32plus ? 240 : 224;
    const int sectionAt = optAt + optSize;
    const int rawAt = 512;
    QByteArray file(rawAt, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    put32(file, 0x3C, peAt);
    file[peAt] = 'P';
    file[peAt + 1] = 'E';
    put16(file, peAt + 4, pe32plus ? 0x8664 : 0x14c);
    put16(file, peAt + 6, 1);
    put16(file, peAt + 20, quint16(optSize));
    put16(file, optAt, pe32plus ? 0x20b : 0x10b);
    const int countAt = optAt + (pe32plus ? 108 : 92);
    const int dirsAt = optAt + (pe32plus ? 112 : 96);
    put32(file, countAt, 16);
    put32(file, dirsAt + 16, rva);
    put32(file, dirsAt + 20, quint32(rsrc.size()));
    file.replace(sectionAt, 5, ".rsrc");
    put32(file, sectionAt + 8, quint32(rsrc.size()));
    put32(file, sectionAt + 12, rva);
    put32(file, sectionAt + 16, quint32(rsrc.size()));
    put32(file, sectionAt + 20, rawAt);
    return file + rsrc;
}

}  // namespace vxtest
