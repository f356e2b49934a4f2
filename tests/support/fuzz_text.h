#pragma once
// For fuzz targets over texts: how many lines a text has, and the choice of an encoding
// conversion (and of the system's code pages) that leads an input.

#include "platform/system_code_page.h"

#include <QStringView>

#include <cstddef>
#include <cstdint>

// Lines as the editor counts them: CR LF, LF and a lone CR each end one.
inline qsizetype fuzzLineCount(QStringView text)
{
    qsizetype lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++lines;
    return lines;
}

// The first two bytes of an input: the encoding code (up to two past the last known one,
// which stand for unknown codes), the direction (0 or 1), and the locale whose code pages
// stand in for the system's (set here).
struct FuzzEncodingChoice {
    int encoding = 0;
    int direction = 0;
};
inline FuzzEncodingChoice fuzzEncodingChoice(const uint8_t* data, int knownCodes)
{
    static const char16_t* const locales[] = {u"en_US", u"ru_RU", u"cs_CZ", u"el_GR", u"tr_TR", u"ja_JP", u"zh_TW", u"C"};
    vx::overrideSystemCodePagesForTests(vx::codePagesOfLocale(QStringView(locales[(data[1] >> 1) % 8])));
    return {data[0] % (knownCodes + 2), data[1] & 1};
}
