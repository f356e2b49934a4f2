// Any bytes read as a help-list or descriptions file load what is whole, keep the keys as long
// as the entries, and write back a file that reads the same; any text scanned for
// declarations gives items without a crash.
#include "analysis/help_list.h"
#include "analysis/help_rescan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    vx::THelpList list;
    vx::ParseHelpList(bytes, list);
    if (list.ItemsIds.size() != list.Items.size())
        std::abort();
    vx::THelpList again;
    if (vx::ParseHelpList(vx::HelpListFileBytes(list), again).damaged() || again.Items != list.Items)
        std::abort();

    vx::TDescriptions d;
    vx::ParseDescriptions(bytes, d);
    vx::TDescriptions d2;
    if (vx::ParseDescriptions(vx::DescriptionsFileBytes(d), d2).damaged() || d2.Items.size() != d.Items.size())
        std::abort();

    vx::THelpList scanned;
    vx::ScanHelpDeclarations(QString::fromUtf8(bytes), QStringLiteral("f.d"), QStringLiteral("/"), scanned);
    return 0;
}
