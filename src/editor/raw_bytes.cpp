#include "editor/raw_bytes.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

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
    // Any other length means some byte decoded to no unit or to several.
    if (text.size() != 256)
        return false;
    QSet<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = text.at(b).unicode();
        // A surrogate or a repeated unit would leave the reverse table without a single byte for a
        // character.
        if (QChar::isSurrogate(c) || seen.contains(c))
            return false;
        seen.insert(c);
        table[b] = c;
    }
    // The round trip also rejects a code page whose encoder maps some character to another byte
    // than the one it decoded from.
    const EncodedText back = encodeText(text, codePage);
    return back.lossless() && back.bytes == all;
}

}  // namespace

QString nulStandIn()
{
    return QString::fromUcs4(&NulStandIn, 1);
}

// Both directions build the new text in one pass: replacing in place would move the rest of
// the text for every zero, which costs the square of their number in a binary file.
QString withNulSymbols(QString text)
{
    // Each zero grows by one unit, so the size is known before the copy: three characters with one
    // zero take four units.
    const qsizetype zeros = QStringView(text).count(QChar(0));
    if (zeros == 0)
        return text;
    QString out(text.size() + zeros, Qt::Uninitialized);
    const char16_t high = QChar::highSurrogate(NulStandIn);
    const char16_t low = QChar::lowSurrogate(NulStandIn);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() == 0) {
            *d++ = high;
            *d++ = low;
        } else {
            *d++ = c.unicode();
        }
    }
    return out;
}

QString withNulCharacters(QString text)
{
    const char16_t high = QChar::highSurrogate(NulStandIn);
    const char16_t low = QChar::lowSurrogate(NulStandIn);
    const auto* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    // Nothing to copy for a text without a stand-in.
    qsizetype first = 0;
    while (first + 1 < n && !(s[first] == high && s[first + 1] == low))
        ++first;
    if (first + 1 >= n)
        return text;
    // The result can only shrink, so n units are enough; it is cut to what was written at the end.
    QString out(n, Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(out.data());
    d = std::copy(s, s + first, d);
    for (qsizetype i = first; i < n; ++i) {
        if (s[i] == high && i + 1 < n && s[i + 1] == low) {
            *d++ = 0;
            ++i;
        } else {
            *d++ = s[i];
        }
    }
    out.truncate(d - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

RawByteView RawByteView::forCodePage(const QByteArray& codePage)
{
    static QMutex mutex;
    static QHash<QByteArray, RawByteView> cache;
    // The lock covers both lookup and build, so two threads never build the same code page at
    // once.
    QMutexLocker lock(&mutex);
    const auto found = cache.constFind(codePage);
    if (found != cache.constEnd())
        return *found;

    RawByteView view;
    std::array<char16_t, 256> chars{};
    if (byteTable(codePage, chars)) {
        view.codePage_ = codePage;
    } else {
        // The cache keeps the requested name as its key but the view reports Latin-1, so a
        // rejected name is not checked again.
        view.codePage_ = "ISO-8859-1";
        for (int b = 0; b < 256; ++b)
            chars[b] = char16_t(b);
    }
    // The zero byte has its stand-in (two units), handled apart from the table.
    chars[0] = char16_t(0);
    view.table_ = SingleByteTable(chars);
    auto bytes = std::make_shared<std::array<qint16, 0x10000>>();
    bytes->fill(-1);
    for (int b = 1; b < 256; ++b)
        (*bytes)[chars[b]] = qint16(b);
    (*bytes)[0] = 0;
    view.bytes_ = std::move(bytes);
    cache.insert(codePage, view);
    return view;
}

QString RawByteView::toText(const QByteArray& bytes) const
{
    // Each zero byte takes two units, so the size is fixed before the copy: the bytes 41 00 give
    // three units.
    const qsizetype zeros = bytes.count('\0');
    QString out(bytes.size() + zeros, Qt::Uninitialized);
    QChar* d = out.data();
    const char16_t high = QChar::highSurrogate(NulStandIn);
    const char16_t low = QChar::lowSurrogate(NulStandIn);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0) {
            *d++ = QChar(high);
            *d++ = QChar(low);
        } else {
            *d++ = QChar(table_.at(b));
        }
    }
    return out;
}

EncodedText RawByteView::toBytes(QStringView text, bool othersInUtf8) const
{
    EncodedText out;
    const std::array<qint16, 0x10000>& byteOf = *bytes_;
    out.bytes.resize(text.size());
    char* d = out.bytes.data();
    const auto* s = reinterpret_cast<const char16_t*>(text.data());
    // Until the first character without a byte, the bytes go straight into place.
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const qint16 b = byteOf[s[i]];
        if (b < 0)
            break;
        d[i] = char(b);
    }
    if (i == text.size())
        return out;
    // The bytes written so far stay; from here each byte is appended, since a character in UTF-8
    // may take several.
    out.bytes.truncate(i);
    ListedOnce listed(out.unencodable);
    for (; i < text.size(); ++i) {
        const char16_t c = s[i];
        if (const qint16 b = byteOf[c]; b >= 0) {
            out.bytes.append(char(b));
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(s[i + 1])) {
            cp = QChar::surrogateToUcs4(c, s[i + 1]);
            ++i;
            if (cp == NulStandIn) {
                out.bytes.append('\0');
                continue;
            }
        }
        // A lone surrogate is listed as its own unit.
        listed.add(cp);
        if (othersInUtf8)
            out.bytes.append(QString::fromUcs4(&cp, 1).toUtf8());
        else
            out.bytes.append('?');
    }
    return out;
}

}  // namespace vx
