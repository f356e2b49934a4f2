/*
 * Runs the editor's text conversion on a whole list and, away from UTF-8, shows the resulting
 * bytes as the system ANSI code page decodes them; an unknown code gives nothing.
 */
#include "texttools/list_encoding.h"

#include "editor/encodings.h"
#include "platform/system_code_page.h"
#include "platform/text_codec.h"

namespace vx {

std::optional<QString> convertListEncoding(const QString& text, int encoding, bool toUtf8)
{
    const EncodingConversion c = convertEncodingOfText(text, encoding, toUtf8 ? EncDirToUtf8 : EncDirFromUtf8);
    if (!c.applied)
        return std::nullopt;
    return c.byteView ? decodeWithCodePage(c.bytes, systemAnsiCodePage()) : c.text;
}

}  // namespace vx
