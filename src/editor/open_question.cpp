#include "editor/open_question.h"

#include "app/language_table.h"
#include "editor/files_search.h"
#include "editor/raw_bytes.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

// What opening a file costs, from bench/bench_open_costs.cpp: the peak of the process's memory
// while a file opens in a tab of the shown main window and the window paints it, for files
// of short lines and of one line, of letters and of zero bytes, from 4 KB to 300 MB, against
// the bytes T of the editor's text (a zero byte's stand-in takes four).
//   - A tab with a text of short lines took 2.1 to 2.4 T (the text, a byte of style for each
//     byte, the line starts and the loader's room to spare), and 1.7 MB however small.
//   - A line took 27 to 28 bytes for each of its characters once shown (its layout: each
//     character with its style, its position and its piece of the measured text), a line of
//     zero bytes 33 to 37 (each is drawn as a "NUL" box of its own).
//   - The symbol tree, the checks and the highlighting that a tab of up to 16 MiB has took
//     next to nothing for binaries and long lines, the only small files that are asked about
//     (a script full of declarations takes many times its size for its tree, but it opens
//     without a question).
// Each factor here is a quarter above the most that was measured.
constexpr double TextFactor = 3.0;
constexpr double LineBytesPerChar = 35.0;
constexpr double LineBytesPerZero = 46.0;
constexpr double PassesFactor = 1.0;
constexpr qint64 PassesMaxTextBytes = qint64(16) << 20;  // as the tabs' WholeTextPassesMaxBytes
constexpr qint64 BaseBytes = qint64(2) << 20;

// Time, from the same runs: a text of short lines reached the shown tab at 60 to 75 MB a
// second; a line was laid out at 2.5 to 6 microseconds a character. Opening "takes a while"
// from a second on.
constexpr double TextBytesPerSecond = 60e6;
constexpr double SecondsPerLineChar = 4e-6;
constexpr double AWhileSeconds = 1.0;

struct Decoded {
    qint64 bytes = 0;  // of UTF-8, each zero character as the four bytes of its stand-in
    qint64 chars = 0;
    qint64 zeros = 0;
    qint64 words = 0;
    qint64 scriptWords = 0;  // in strings and comments
    qint64 unbroken = 0;
    qint64 declarations = 0;
};

// A stretch without a space longer than this is laid out as one piece.
constexpr qint64 UnbrokenRun = 256;

bool isDeclarationKeyword(QStringView w)
{
    static const char16_t* const keywords[] = {u"var", u"const", u"func", u"instance", u"prototype", u"class"};
    for (const char16_t* k : keywords) {
        if (w.compare(QStringView(k), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Decoded measure(QStringView text)
{
    Decoded d;
    enum class Part { Code, String, LineComment, BlockComment } part = Part::Code;
    qint64 letters = 0;    // of the word that goes on
    qsizetype nameFrom = -1;  // start of the name that goes on (letters, digits, '_') in code
    qint64 run = 0;        // characters since the last space
    const auto endWord = [&] {
        if (letters >= 2) {
            ++d.words;
            if (part != Part::Code)
                ++d.scriptWords;
        }
        letters = 0;
    };
    const auto endName = [&](qsizetype at) {
        if (nameFrom >= 0 && isDeclarationKeyword(text.sliced(nameFrom, at - nameFrom)))
            ++d.declarations;
        nameFrom = -1;
    };
    const auto endRun = [&] {
        if (run > UnbrokenRun)
            d.unbroken += run;
        run = 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        ++d.chars;
        if (c == 0) {
            d.bytes += 4;
            ++d.zeros;
        } else if (c < 0x80) {
            d.bytes += 1;
        } else if (c < 0x800) {
            d.bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            d.bytes += 4;
        } else {
            d.bytes += 3;
        }
        if (c == 0 || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            endRun();
        else
            ++run;
        const bool letter = QChar::isLetter(c);
        if (letter)
            ++letters;
        else
            endWord();
        const bool nameChar = letter || (c >= u'0' && c <= u'9') || c == u'_';
        if (part == Part::Code && nameChar) {
            if (nameFrom < 0)
                nameFrom = i;
        } else {
            endName(i);
        }
        const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
        switch (part) {
        case Part::Code:
            if (c == u'"') {
                part = Part::String;
            } else if (c == u'/' && next == u'/') {
                part = Part::LineComment;
                ++i;
            } else if (c == u'/' && next == u'*') {
                part = Part::BlockComment;
                ++i;
            }
            break;
        case Part::String:
            if (c == u'"' || c == u'\n' || c == u'\r') {
                endWord();
                part = Part::Code;
            }
            break;
        case Part::LineComment:
            if (c == u'\n' || c == u'\r') {
                endWord();
                part = Part::Code;
            }
            break;
        case Part::BlockComment:
            if (c == u'*' && next == u'/') {
                endWord();
                part = Part::Code;
                ++i;
            }
            break;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    endWord();
    endName(text.size());
    endRun();
    return d;
}

}  // namespace

FileShape shapeFromHead(qint64 size, const QByteArray& head, const QByteArray& ansiCodePage, const RawByteView* view,
                        bool script)
{
    FileShape shape;
    shape.size = size;
    shape.script = script;
    shape.binary = looksBinary(head);
    if (head.isEmpty())
        return shape;
    Decoded d;
    if (view) {
        d = measure(view->toText(head));
    } else if (qsizetype mark = 0; const std::optional<DetectedEncoding> e = encodingFromHead(head, &mark)) {
        TextStreamDecoder decoder(*e);
        d = measure(decoder.decode(QByteArrayView(head).sliced(mark), true));
    } else {
        const QByteArrayView whole = QByteArrayView(head).first(wholeUtf8End(head));
        d = measure(isValidUtf8(whole.data(), whole.size()) ? QString::fromUtf8(head)
                                                            : decodeWithCodePage(head, ansiCodePage));
    }
    const double chars = double(std::max<qint64>(d.chars, 1));
    shape.textPerByte = double(d.bytes) / double(head.size());
    shape.charsPerByte = double(d.chars) / double(head.size());
    shape.zeroShare = double(d.zeros) / chars;
    shape.wordsPerChar = double(d.words) / chars;
    shape.scriptWordsPerChar = double(d.scriptWords) / chars;
    shape.unbrokenShare = double(d.unbroken) / chars;
    shape.declarationsPerByte = double(d.declarations) / double(head.size());
    return shape;
}

bool needsLongestLine(const FileShape& shape)
{
    return shape.size > AskAboveLineBytes || shape.binary || shape.size > AskAboveFileBytes;
}

OpenAdvice adviseOpening(const FileShape& shape)
{
    OpenAdvice a;
    a.size = shape.size;
    a.longestLine = std::max<qint64>(shape.longestLine, 0);
    a.binary = shape.binary;
    a.large = shape.size > AskAboveFileBytes;
    a.longLine = shape.longestLine > AskAboveLineBytes;
    const double text = double(shape.size) * shape.textPerByte;
    // Unmeasured, the longest line of a small file is taken to be all of it.
    const double lineChars = double(shape.longestLine >= 0 ? shape.longestLine : shape.size) * shape.charsPerByte;
    const double perChar = LineBytesPerChar + (LineBytesPerZero - LineBytesPerChar) * shape.zeroShare;
    double memory = double(BaseBytes) + TextFactor * text + perChar * lineChars;
    if (text <= double(PassesMaxTextBytes))
        memory += PassesFactor * text;
    // A file can claim more than any memory holds (a sparse one, up to the largest size there
    // is): the figure stops at the largest a number of bytes can be.
    constexpr double MostBytes = 0x1p63;
    a.memoryBytes = memory < MostBytes ? qint64(std::ceil(memory)) : std::numeric_limits<qint64>::max();
    a.takesAWhile = text / TextBytesPerSecond + lineChars * SecondsPerLineChar >= AWhileSeconds;
    return a;
}

QString sizeText(qint64 bytes, const QLocale& locale, const QString& bytesPattern)
{
    if (bytes < 1000)
        return QString(bytesPattern).replace(QLatin1String("%1"), locale.toString(std::max<qint64>(bytes, 0)));
    return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QLocale interfaceLocale(int language)
{
    return QLocale(QString::fromLatin1(languageIsoCode(language)));
}

}  // namespace vx
