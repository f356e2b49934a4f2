#pragma once
// A tar archive on disk whose large entries cost no room: each entry's bytes are either
// given or a run of zeros left as a hole in a sparse file, so a test can hand the unpacker
// gigabytes without writing them.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstring>

struct SparseTarEntry {
    QString name;
    QByteArray data;    // the entry's bytes, or
    qint64 zeros = 0;   // this many zero bytes (when data is empty)
};

inline bool writeSparseTar(const QString& path, const QList<SparseTarEntry>& entries)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    qint64 at = 0;
    for (const SparseTarEntry& e : entries) {
        const qint64 size = e.data.isEmpty() ? e.zeros : e.data.size();
        char header[512];
        std::memset(header, 0, sizeof header);
        const QByteArray name = e.name.toUtf8().left(99);
        std::memcpy(header, name.constData(), size_t(name.size()));
        std::memcpy(header + 100, "0000644", 7);
        std::memcpy(header + 108, "0000000", 7);
        std::memcpy(header + 116, "0000000", 7);
        if (size < (8LL << 30)) {
            const QByteArray octal = QByteArray::number(size, 8).rightJustified(11, '0');
            std::memcpy(header + 124, octal.constData(), 11);
        } else {
            // Larger sizes in base 256, marked by the top bit of the first byte.
            header[124] = char(0x80);
            for (int i = 0; i < 8; ++i)
                header[135 - i] = char((size >> (8 * i)) & 0xff);
        }
        std::memcpy(header + 136, "00000000000", 11);
        header[156] = '0';
        std::memcpy(header + 257, "ustar", 6);
        std::memcpy(header + 263, "00", 2);
        std::memset(header + 148, ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : header)
            sum += c;
        const QByteArray check = QByteArray::number(sum, 8).rightJustified(6, '0');
        std::memcpy(header + 148, check.constData(), 6);
        header[154] = '\0';
        if (!f.seek(at) || f.write(header, 512) != 512)
            return false;
        at += 512;
        if (!e.data.isEmpty() && (!f.seek(at) || f.write(e.data) != e.data.size()))
            return false;
        at += (size + 511) / 512 * 512;
    }
    // Two empty blocks end the archive; the holes before them read as zeros.
    return f.resize(at + 1024);
}
