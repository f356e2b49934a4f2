#include "editor/raw_bytes.h"

#include <QMutex>
#include <QSet>

namespace vx {

namespace {

// The 256 characters of a code page when it maps every byte to its own single UTF-16 unit
// and back; false otherwise.
bool byteTable(const QByteArray& codePage, std::array<char16_t, 256>& table)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString text = decodeWithCodePage(all, codePage);
    if (text.size() != 256)
        return false;
    QSet<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = text.at(b).unicode();
        if (QChar::isSurrogate(c) || seen.contains(c))
            return false;
        seen.insert(c);
        table[b] = c;
    }
    const EncodedText back = encodeText(text, codePage);
    return back.lossless() && back.bytes == all;
}

}  // namespace

QString withNulSymbols(QString text)
{
    return text.replace(QChar(0), QChar(NulSymbol));
}

QString withNulCharacters(QString text)
{
    return text.replace(QChar(NulSymbol), QChar(0));
}

RawByteView RawByteView::forCodePage(const QByteArray& codePage)
{
    static QMutex mutex;
    static QHash<QByteArray, RawByteView> cache;
    QMutexLocker lock(&mutex);
    const auto found = cache.constFind(codePage);
    if (found != cache.constEnd())
        return *found;

    RawByteView view;
    if (byteTable(codePage, view.chars_)) {
        view.codePage_ = codePage;
    } else {
        view.codePage_ = "ISO-8859-1";
        for (int b = 0; b < 256; ++b)
            view.chars_[b] = char16_t(b);
    }
    view.chars_[0] = NulSymbol;
    for (int b = 0; b < 256; ++b)
        view.bytes_.insert(view.chars_[b], static_cast<unsigned char>(b));
    view.bytes_.insert(char16_t(0), 0);
    cache.insert(codePage, view);
    return view;
}

QString RawByteView::toText(const QByteArray& bytes) const
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(chars_[static_cast<unsigned char>(bytes[i])]);
    return out;
}

EncodedText RawByteView::toBytes(QStringView text) const
{
    EncodedText out;
    out.bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const auto b = bytes_.constFind(c);
        if (b != bytes_.constEnd()) {
            out.bytes.append(char(*b));
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        }
        if (!out.unencodable.contains(cp))
            out.unencodable.append(cp);
        out.bytes.append('?');
    }
    return out;
}

}  // namespace vx
