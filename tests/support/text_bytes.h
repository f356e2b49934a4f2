#pragma once
// Byte forms of text for tests of the decoders: UTF-16 and UTF-32 in either byte order,
// without a byte-order mark.

#include <QByteArray>
#include <QString>

inline QByteArray utf16Bytes(const QString& s, bool littleEndian)
{
    QByteArray out;
    for (QChar c : s) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    return out;
}

inline QByteArray utf32Bytes(const QString& s, bool littleEndian)
{
    QByteArray out;
    for (char32_t cp : s.toUcs4()) {
        const char b[4] = {char(cp & 0xFF), char((cp >> 8) & 0xFF), char((cp >> 16) & 0xFF), char(cp >> 24)};
        if (littleEndian)
            out.append(b, 4);
        else
            out.append(b[3]).append(b[2]).append(b[1]).append(b[0]);
    }
    return out;
}
