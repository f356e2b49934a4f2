// Any script read by the Appearance Updater from a tab: the looks call found lies inside the
// text with its arguments in order after the name; new looks written into a call whose
// arguments hold no stray quote (only the head's string) read back as written, from a call
// found at the same place. (A quote that opens no closed string is passed over as the script
// stands, but the head's quotes written after it would close it: in the call, or before it on
// a last line without a line break.) A tab holds no zero character: a file's zero bytes show
// as the editor's stand-in.
#include "editor/raw_bytes.h"
#include "generators/npc/npc_visual_call.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = vx::withNulSymbols(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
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

    const QStringView call0 = QStringView(text).mid(call.NameStart, call.End[5] - call.NameStart);
    const qsizetype headQuotes = QStringView(text).mid(call.Start[2], call.End[2] - call.Start[2]).count(u'"');
    if (call0.count(u'"') != headQuotes || (headQuotes != 0 && headQuotes != 2))
        return 0;
    // The same holds for a quote before the call on a last line that no line break ends.
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    qsizetype lineStart = call.NameStart;
    while (lineStart > 0 && !isBreak(text[lineStart - 1]))
        --lineStart;
    if (std::none_of(text.cbegin() + call.NameStart, text.cend(), isBreak) &&
        QStringView(text).mid(lineStart, call.NameStart - lineStart).contains(u'"'))
        return 0;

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
