#pragma once
// Targa files made in code for tests: a grey picture of any size described by run-length
// packets of 128 pixels each, so a few bytes stand for many pixels (2 bytes per 128 pixels;
// 4 MiB for 16384 × 16384).

#include <QByteArray>

#include <algorithm>

namespace vxtest {

inline QByteArray rleGreyTarga(int w, int h)
{
    QByteArray b(18, '\0');
    b[2] = 11;  // run-length encoded grey
    b[12] = char(w & 0xFF);
    b[13] = char(w >> 8);
    b[14] = char(h & 0xFF);
    b[15] = char(h >> 8);
    b[16] = 8;
    b[17] = 0x20;  // rows from the top
    qint64 left = qint64(w) * h;
    b.reserve(18 + (left / 128 + 1) * 2);
    while (left > 0) {
        const int run = int(std::min<qint64>(left, 128));
        b.append(char(0x80 | (run - 1)));
        b.append(char(0x7F));
        left -= run;
    }
    return b;
}

}  // namespace vxtest
