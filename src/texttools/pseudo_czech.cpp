#include "texttools/pseudo_czech.h"

namespace vx {

namespace {

struct LetterPair {
    char16_t czech;
    char16_t pseudo;
};

constexpr LetterPair Pairs[] = {
    {u'\u011B', u'\u0119'},  // ě ę
    {u'\u011A', u'\u0118'},  // Ě Ę
    {u'\u0148', u'\u0155'},  // ň ŕ
    {u'\u0147', u'\u0154'},  // Ň Ŕ
    {u'\u0159', u'\u00E2'},  // ř â
    {u'\u0158', u'\u00C2'},  // Ř Â
    {u'\u0165', u'\u0103'},  // ť ă
    {u'\u0164', u'\u0102'},  // Ť Ă
    {u'\u010F', u'\u00EB'},  // ď ë
    {u'\u010E', u'\u00CB'},  // Ď Ë
};

}  // namespace

QString QuintrelConvertTo(const QString& What, bool ToPseudo)
{
    QString out = What;
    char16_t* s = reinterpret_cast<char16_t*>(out.data());
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0xC2 || c > 0x165)  // every letter of the table lies in this range
            continue;
        for (const LetterPair& p : Pairs) {
            if (c == (ToPseudo ? p.czech : p.pseudo)) {
                s[i] = ToPseudo ? p.pseudo : p.czech;
                break;
            }
        }
    }
    return out;
}

}  // namespace vx
