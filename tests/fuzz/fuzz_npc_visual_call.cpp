// Any script read by the Appearance Updater: the looks call found lies inside the text with
// its arguments in order after the name; new looks written into it read back as written, from
// a call found at the same place.
#include "generators/npc/npc_visual_call.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::NpcVisualCall call = vx::FindNpcVisualCall(text);
    if (!call.ok())
        return 0;
    qsizetype at = call.NameStart + vx::NpcVisualFunction.size();
    if (call.NameStart < 0 || at > text.size())
        std::abort();
    for (int i = 0; i < 6; ++i) {
        if (call.Start[i] < at || call.End[i] < call.Start[i] || call.End[i] > text.size())
            std::abort();
        at = call.End[i];
    }
    const vx::NpcLooks before = vx::ReadNpcLooks(text, call);
    (void)vx::NpcVisualCallLines(before, true);
    (void)vx::NpcVisualCallLines(before, false);

    vx::NpcLooks looks = before;
    looks.Male = !before.Male;
    looks.Head = QStringLiteral("Hum_Head_Bald");
    looks.Face = QStringLiteral("Face_N_Normal01");
    looks.BodyTex = QStringLiteral("BodyTex_N");
    looks.Armor = QStringLiteral("ITAR_Bau_L");
    const vx::TextEdit edit = vx::RewriteNpcLooks(text, call, looks, before);
    if (edit.Start < 0 || edit.Length < 0 || edit.Start + edit.Length > text.size())
        std::abort();
    QString changed = text;
    changed.replace(edit.Start, edit.Length, edit.Text);
    const vx::NpcVisualCall again = vx::FindNpcVisualCall(changed);
    if (!again.ok() || again.NameStart != call.NameStart || !(vx::ReadNpcLooks(changed, again) == looks))
        std::abort();
    return 0;
}
