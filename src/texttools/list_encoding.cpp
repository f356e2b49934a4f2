#include "texttools/list_encoding.h"

#include "editor/encodings.h"
#include "platform/text_codec.h"

namespace vx {

std::optional<QString> convertListEncoding(const QString& text, int encoding, bool toUtf8, int interfaceLanguage)
{
    const EncodingConversion c =
        convertEncodingOfText(text, encoding, toUtf8 ? EncDirToUtf8 : EncDirFromUtf8, interfaceLanguage);
    if (!c.applied)
        return std::nullopt;
    QString converted = c.byteView ? decodeWithCodePage(c.bytes, legacyAnsiCodePage(interfaceLanguage)) : c.text;
    // The conversion ends every line with a break.
    if (!text.endsWith(u'\n') && !text.endsWith(u'\r') && converted.endsWith(QStringLiteral("\r\n")))
        converted.chop(2);
    return converted;
}

}  // namespace vx
