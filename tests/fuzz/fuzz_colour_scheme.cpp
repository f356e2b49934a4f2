// Any text pasted as a colour scheme is imported without a crash: a scheme read is exported to
// lines that import as the same scheme, a refused one names a line the text has, and every
// colour text read is written back to a text that reads as the same colour.
#include "app/colour_text.h"
#include "editor/colour_scheme.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    const vx::SchemeImport r = vx::importScheme(lines);
    if (r.scheme) {
        const vx::SchemeImport again = vx::importScheme(vx::exportScheme(*r.scheme));
        if (!again.scheme || !(*again.scheme == *r.scheme))
            std::abort();
        if (!vx::parseFontSize(r.scheme->fontSize))
            std::abort();
    } else if (r.badLine >= lines.size() || (r.badLine < 0 && lines.size() >= vx::SchemeLineCount)) {
        std::abort();
    }
    for (const QString& line : lines) {
        const std::optional<vx::TColor> c = vx::StringToColor(line);
        if (c && vx::StringToColor(vx::ColorToString(*c)) != c)
            std::abort();
    }
    return 0;
}
