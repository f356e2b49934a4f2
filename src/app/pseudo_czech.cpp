#include "app/pseudo_czech.h"

namespace vx {

namespace {

struct LetterPair {
    char16_t czech;
    char16_t pseudo;
};

constexpr LetterPair kPairs[] = {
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

QString QuintrelConvertTo(QStringView what, bool toPseudo)
{
    QString result = what.toString();
    for (QChar& ch : result) {
        const char16_t c = ch.unicode();
        if (c < 0xC2)  // below every letter of the table
            continue;
        for (const LetterPair& p : kPairs) {
            if (c == (toPseudo ? p.czech : p.pseudo)) {
                ch = QChar(toPseudo ? p.pseudo : p.czech);
                break;
            }
        }
    }
    return result;
}

}  // namespace vx
