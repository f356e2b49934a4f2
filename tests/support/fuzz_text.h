#pragma once
// For fuzz targets over texts: how many lines a text has, and the choice of an encoding
// conversion that leads an input.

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
// which stand for unknown codes), the direction (0 or 1) and the interface language (0-6).
struct FuzzEncodingChoice {
    int encoding = 0;
    int direction = 0;
    int language = 0;
};
inline FuzzEncodingChoice fuzzEncodingChoice(const uint8_t* data, int knownCodes)
{
    return {data[0] % (knownCodes + 2), data[1] & 1, (data[1] >> 1) % 7};
}
