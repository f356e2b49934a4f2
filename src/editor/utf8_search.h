#pragma once
// The program's text search (text_search.h) over UTF-8 bytes, such as an editor's document:
// the bytes are read as the text they hold (a byte that starts no valid sequence reads as
// U+FFFD), and positions are bytes. A search goes through the bytes a window at a time, so
// that a large text is never turned into characters whole and a search that finds early stops
// early; it finds exactly what the same search finds in the whole text.

#include "editor/text_search.h"

#include <QByteArrayView>
#include <QString>

namespace vx {

// UTF-8 bytes as text, with positions turned between the bytes and the text's UTF-16 units.
class Utf8Text {
public:
    explicit Utf8Text(QByteArrayView bytes);

    const QString& text() const { return text_; }
    QString takeText() { return std::move(text_); }
    // The text position of a byte position (of the character it falls in), and back. Cheap
    // for positions in rising order.
    qsizetype toText(qsizetype bytePos) const;
    qsizetype toBytes(qsizetype textPos) const;

private:
    void walkTo(bool byBytes, qsizetype target) const;

    QByteArrayView bytes_;
    QString text_;
    qsizetype units_ = 0;
    mutable qsizetype atByte_ = 0;  // a pair of positions known to belong together
    mutable qsizetype atText_ = 0;
};

constexpr qsizetype Utf8SearchWindowBytes = qsizetype(4) << 20;

// One search from byte `start` with the selection [selStart, selEnd) (TextSearch::find), as
// byte positions of `utf8`.
TextMatch findInUtf8(const TextSearch& search, QByteArrayView utf8, qsizetype start, qsizetype selStart = 0,
                     qsizetype selEnd = 0, qsizetype windowBytes = Utf8SearchWindowBytes);

}  // namespace vx
