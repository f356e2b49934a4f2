#include "editor/file_text.h"

#include "app/text_files.h"
#include "platform/file_io.h"

namespace vx {

OpenedText readTextForEditor(const QString& path, const QByteArray& ansiCodePage)
{
    // Copies that saves of this file left behind when the program was stopped mid-save.
    removeStaleSaveTemporariesOf(path);
    OpenedText out;
    TextFileRead r = loadTextFile(path, ansiCodePage);
    out.ok = r.ok;
    out.error = r.error;
    out.encoding = r.encoding;
    if (r.ok)
        out.text = withNulSymbols(std::move(r.text));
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
