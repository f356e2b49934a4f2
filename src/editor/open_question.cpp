#include "editor/open_question.h"

#include "analysis/daedalus_text.h"
#include "analysis/spell_lexer.h"
#include "app/language_table.h"
#include "editor/files_search.h"
#include "editor/raw_bytes.h"
#include "platform/text_codec.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

// What opening a file costs, from bench/bench_open_costs.cpp: the peak of the process's memory,
// and the processor time, from the answer to the painted and spell-checked tab of the shown
// main window, for files of each shape (letters without a break, words, prose, a script, a
// binary, zero bytes; short lines and one line; 4 KB to 300 MB), with the spell check on (as
// a new user has it) and off. A cost is the sum of these parts, each a factor times what the
// file holds:
//   - a tab however small;
//   - the editor's text T: the text, a byte of style for each byte, the line starts and the
//     loader's room to spare;
//   - the passes over the whole text that a tab of up to 16 MiB has (symbol tree, dialogue
//     context, checks): copies of the text, and a line of the symbol tree for each
//     declaration;
//   - the longest line, laid out whole by the editor component once any of it shows: each of
//     its characters with its style, position and piece of the measured text; more for a
//     stretch of hundreds of characters without a space, more still for a zero byte (each is
//     drawn as a box of its own);
//   - the spell check: the words of the first screen it looks up, their marks further down
//     (where the passes run, under the peak of those), its marks in the longest line (each
//     breaks the line's layout), and the copies of the words of hundreds of characters it
//     takes.
// The memory factors are those that keep the figure at least 1.08 times the peak of every
// shape and size measured (the most of one or two runs; for a file of a few kilobytes, whose
// peak goes up and down by tens of kilobytes from run to run, at least that peak) and at most
// 1.44 times it with the spell check on and 1.5 with it off, with one set of factors for
// both, 4 KiB to 300 MB and one line of 64 MiB of zero bytes; the time factors are a
// least-squares fit. Measured with the automatic spell check that marks the lines shown and
// those around them: its marks further down cost next to nothing, and a spell check that
// marks more changes the spell check's factors.
struct CostFactors {
    double tab;
    double textByte;
    double passByte;
    double declaration;
    double spellMark;
    double unbrokenLineChar;
    double lineChar;
    double zeroLineChar;
    double spellLongWordChar;
    double spellLineMark;
    double spellTerm;
};

// Bytes.
constexpr CostFactors Memory{171'640, 3.0021, 3.9588, 815.83, 0.78701, 24.285, 7.1168, 24.149, 13.229, 97.506, 105.16};
// Seconds of processor time. Opening "takes a while" from a second on.
constexpr CostFactors Seconds{0.02977,  1.565e-08, 5.371e-08, 5.899e-06, 1.202e-06, 9.648e-07,
                              5.869e-07, 1.876e-06, 0.0,       5.531e-06, 1.13e-04};
constexpr double AWhileSeconds = 1.0;
constexpr qint64 PassesMaxTextBytes = qint64(16) << 20;  // as the tabs' WholeTextPassesMaxBytes

double costOf(const FileShape& shape, const CostFactors& f, bool spellCheck)
{
    const double size = double(shape.size);
    const double text = size * shape.textPerByte;
    const double chars = size * shape.charsPerByte;
    const bool passes = text <= double(PassesMaxTextBytes);
    // Unmeasured, the longest line of a file is taken to be all of it.
    const double lineChars = double(shape.longestLine >= 0 ? shape.longestLine : shape.size) * shape.charsPerByte;
    const double lineText = lineChars * (1.0 - shape.zeroShare);
    double cost = f.tab + f.textByte * text + f.unbrokenLineChar * lineText * shape.unbrokenShare +
                  f.lineChar * lineText * (1.0 - shape.unbrokenShare) + f.zeroLineChar * lineChars * shape.zeroShare;
    if (passes)
        cost += f.passByte * text + f.declaration * shape.declarationsPerByte * size;
    if (spellCheck) {
        cost += f.spellTerm * double(shape.spellTerms) + f.spellLineMark * lineChars * shape.spellMarksPerChar +
                f.spellLongWordChar * lineChars * shape.longWordShare;
        if (!passes)
            cost += f.spellMark * shape.spellMarksPerChar * chars;
    }
    return cost;
}

struct Decoded {
    qint64 bytes = 0;  // of UTF-8, each zero character as the four bytes of its stand-in
    qint64 chars = 0;
    qint64 zeros = 0;
    qint64 spellMarks = 0;
    qint64 spellTerms = 0;
    qint64 longWords = 0;
    qint64 unbroken = 0;
    qint64 declarations = 0;
};

// The lines the spell check looks at when a file opens (those shown, and a few more).
constexpr int FirstScreenLines = 40;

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

Decoded measure(QStringView text, bool script)
{
    Decoded d;
    enum class Part { Code, String, LineComment, BlockComment } part = Part::Code;
    qsizetype wordFrom = -1;  // start of the word (as the spell check takes words) that goes on
    qint64 wordChars = 0;
    qsizetype nameFrom = -1;  // start of the name that goes on in code
    qint64 run = 0;           // characters since the last space
    int line = 0;
    bool opening = false;  // the "/" of a block comment's "/*" was the last character
    bool closing = false;  // the "*" of its "*/"
    // The words the spell check of the first screen looks at: every occurrence of one that is
    // misspelt is marked, in the whole text.
    QSet<QStringView> firstScreen;
    const auto endWord = [&](qsizetype at) {
        const bool checked = !script || part != Part::Code;
        if (wordChars >= 2 && line < FirstScreenLines && checked)
            firstScreen.insert(text.sliced(wordFrom, at - wordFrom));
        if (wordChars > UnbrokenRun && checked)
            d.longWords += wordChars;
        wordFrom = -1;
        wordChars = 0;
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
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        ++d.chars;
        if (c == 0) {
            d.bytes += 4;
            ++d.zeros;
        } else if (c < 0x80) {
            d.bytes += 1;
        } else if (c < 0x800) {
            d.bytes += 2;
        } else {
            d.bytes += pair ? 4 : 3;
        }
        if (c == 0 || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            endRun();
        else
            ++run;
        // (A zero byte is a word's character too: the editor holds a stand-in above 127.)
        if (isSpellWordChar(c) || c == 0) {
            if (wordFrom < 0)
                wordFrom = i;
            ++wordChars;
        } else {
            endWord(i);
        }
        if (part == Part::Code && isDaedalusWordChar(c)) {
            if (nameFrom < 0)
                nameFrom = i;
        } else {
            endName(i);
        }
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
            ++line;
        const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
        switch (part) {
        case Part::Code:
            if (c == u'"') {
                part = Part::String;
            } else if (c == u'/' && next == u'/') {
                part = Part::LineComment;  // (the second mark is taken as the comment's)
            } else if (c == u'/' && next == u'*') {
                part = Part::BlockComment;
                opening = true;
                closing = false;
            }
            break;
        case Part::String:
            if (c == u'"' || c == u'\n' || c == u'\r')
                part = Part::Code;
            break;
        case Part::LineComment:
            if (c == u'\n' || c == u'\r')
                part = Part::Code;
            break;
        case Part::BlockComment:
            if (c == u'*' && next == u'/' && !opening)
                closing = true;
            else if (c == u'/' && closing)
                part = Part::Code;
            opening = false;
            break;
        }
        if (pair)
            ++i;
    }
    endWord(text.size());
    endName(text.size());
    endRun();
    d.spellTerms = firstScreen.size();
    // Their occurrences, wherever they stand.
    if (!firstScreen.isEmpty()) {
        qsizetype from = -1;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && (isSpellWordChar(text.at(i).unicode()) || text.at(i).unicode() == 0)) {
                if (from < 0)
                    from = i;
                continue;
            }
            if (from >= 0 && i - from >= 2 && firstScreen.contains(text.sliced(from, i - from)))
                ++d.spellMarks;
            from = -1;
        }
    }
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
        d = measure(view->toText(head), script);
    } else if (qsizetype mark = 0; const std::optional<DetectedEncoding> e = encodingFromHead(head, &mark)) {
        TextStreamDecoder decoder(*e);
        d = measure(decoder.decode(QByteArrayView(head).sliced(mark), true), script);
    } else {
        const QByteArrayView whole = QByteArrayView(head).first(wholeUtf8End(head));
        d = measure(isValidUtf8(whole.data(), whole.size()) ? QString::fromUtf8(head)
                                                            : decodeWithCodePage(head, ansiCodePage),
                    script);
    }
    const double chars = double(std::max<qint64>(d.chars, 1));
    shape.textPerByte = double(d.bytes) / double(head.size());
    shape.charsPerByte = double(d.chars) / double(head.size());
    shape.zeroShare = double(d.zeros) / chars;
    shape.spellMarksPerChar = double(d.spellMarks) / chars;
    shape.longWordShare = double(d.longWords) / chars;
    shape.spellTerms = d.spellTerms;
    shape.unbrokenShare = double(d.unbroken) / chars;
    shape.declarationsPerByte = double(d.declarations) / double(head.size());
    return shape;
}

bool needsLongestLine(const FileShape& shape)
{
    return shape.size > AskAboveLineBytes || shape.binary || shape.size > AskAboveFileBytes;
}

OpenAdvice adviseOpening(const FileShape& shape, bool spellCheck)
{
    OpenAdvice a;
    a.size = shape.size;
    a.longestLine = std::max<qint64>(shape.longestLine, 0);
    a.binary = shape.binary;
    a.large = shape.size > AskAboveFileBytes;
    a.longLine = shape.longestLine > AskAboveLineBytes;
    const double memory = costOf(shape, Memory, spellCheck);
    // A file can claim more than any memory holds (a sparse one, up to the largest size there
    // is): the figure stops at the largest a number of bytes can be.
    constexpr double MostBytes = 0x1p63;
    a.memoryBytes = memory < MostBytes ? qint64(std::ceil(memory)) : std::numeric_limits<qint64>::max();
    a.takesAWhile = costOf(shape, Seconds, spellCheck) >= AWhileSeconds;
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
