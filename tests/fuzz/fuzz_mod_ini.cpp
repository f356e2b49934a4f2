// Any text read as a mod INI gives its keys and description lines without a crash, and the
// positions of a found key lie inside the text.
#include "gamefiles/mod_ini.h"
#include "gamefiles/rtf_description.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char16_t* key : {u"Title", u"Description", u"VDF", u"Base"}) {
        const vx::ModIniKey k = vx::findModIniKey(text, key);
        if (k.found && (k.valueAt < 0 || k.valueAt + k.valueLength > text.size()))
            std::abort();
    }
    (void)vx::listModIniKeys(text);
    (void)vx::modIniArchiveNames(vx::modIniValue(text, u"VDF"));
    (void)vx::modIniBaseName(vx::modIniValue(text, u"Base"));
    const QStringList lines = vx::importRtfDescription(vx::modIniValue(text, u"Description"));
    (void)vx::exportRtfDescription(lines);
    return 0;
}
