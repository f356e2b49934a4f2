#include "editor/file_text.h"

#include "app/text_files.h"
#include "platform/file_io.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace vx {

DiskStamp DiskStamp::of(const QByteArray& bytes)
{
    DiskStamp s;
    s.known = true;
    s.size = bytes.size();
    s.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return s;
}

bool DiskStamp::matches(const QByteArray& bytes) const
{
    return known && size == bytes.size() && hash == QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

DiskState diskStateOf(const DiskStamp& stamp, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DiskState::Missing;  // also a dangling link: a save makes its target
    if (!stamp.known)
        return DiskState::Changed;
    // A size that differs needs no reading.
    if (info.isFile() && info.size() != stamp.size)
        return DiskState::Changed;
    const ReadResult r = readWholeFile(path);
    if (!r.ok)
        return DiskState::Unreadable;
    return stamp.matches(r.bytes) ? DiskState::Same : DiskState::Changed;
}

bool isSameFile(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) != 0)
        return false;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

OpenedText readTextForEditor(const QString& path, const QByteArray& ansiCodePage)
{
    // Copies that saves of this file left behind when the program was stopped mid-save.
    removeStaleSaveTemporariesOf(path);
    OpenedText out;
    QByteArray bytes;
    TextFileRead r = loadTextFile(path, ansiCodePage, &bytes);
    out.ok = r.ok;
    out.error = r.error;
    out.encoding = r.encoding;
    if (r.ok) {
        out.text = withNulSymbols(std::move(r.text));
        out.stamp = DiskStamp::of(bytes);
        const bool plainAscii = r.encoding.kind == TextEncodingKind::Utf8 && !r.encoding.bom &&
                                QtPrivate::isAscii(QLatin1String(bytes));
        out.readIn = plainAscii ? ansiCodePage : r.encoding.converterName();
    }
    return out;
}

OpenedText readBytesForEditor(const QString& path, const RawByteView& view)
{
    removeStaleSaveTemporariesOf(path);
    OpenedText out;
    const ReadResult r = readWholeFile(path);
    if (!r.ok) {
        out.error = r.error;
        return out;
    }
    out.ok = true;
    out.text = view.toText(r.bytes);
    out.stamp = DiskStamp::of(r.bytes);
    return out;
}

SavePlan planAnsiSave(const QString& text, const QByteArray& ansiCodePage)
{
    EncodedText e = encodeText(withNulCharacters(text), ansiCodePage);
    return SavePlan{std::move(e.bytes), std::move(e.unencodable)};
}

SavePlan planRawSave(const QString& text, const RawByteView& view)
{
    EncodedText e = view.toBytes(text);
    return SavePlan{std::move(e.bytes), std::move(e.unencodable)};
}

SavePlan planEncodedSave(const QString& text, const DetectedEncoding& encoding)
{
    EncodedText e = encodeText(withNulCharacters(text), encoding.converterName());
    if (encoding.bom)
        e.bytes.prepend(byteOrderMark(encoding.kind));
    return SavePlan{std::move(e.bytes), std::move(e.unencodable)};
}

QByteArray utf8WithBom(const QString& text)
{
    return QByteArray("\xEF\xBB\xBF", 3) + withNulCharacters(text).toUtf8();
}

QByteArray utf8WithBomOfBytes(const QString& text, const RawByteView& view)
{
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    const QByteArray bytes = view.toBytes(text, true).bytes;
    if (isValidUtf8(bytes))
        return bytes.startsWith(bom) ? bytes : bom + bytes;
    return utf8WithBom(text);
}

QString listCharacters(const QList<char32_t>& chars, int max)
{
    QStringList parts;
    for (qsizetype i = 0; i < chars.size() && i < max; ++i) {
        const char32_t c = chars.at(i);
        parts.append(c < 0x20 ? QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper()
                              : QString::fromUcs4(&c, 1));
    }
    if (chars.size() > max)
        parts.append(QStringLiteral("..."));
    return parts.join(QLatin1Char(' '));
}

}  // namespace vx
