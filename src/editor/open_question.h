#pragma once
// Whether a file is asked about before it opens as text in an editor (a tab, the split window,
// a reload), and the figures that question gives: what the file takes in memory once it is
// open, whether opening it takes a while and how long its longest line is. One rule for every
// way a file reaches an editor; no windows here.
//
// What a file costs comes from the shape of its text: the editor holds each byte of its text
// with a byte of style, and lays a line out whole (several bytes for each of its bytes) as soon
// as any of it shows, so one very long line costs many times what the same bytes cost in
// short lines; the symbol tree takes a line for each declaration, the spell check looks at
// words. The factors are measured (bench/bench_open_costs.cpp opens files of each shape and
// takes the process's peak of memory and its processor time).

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace vx {

class RawByteView;

// A file larger than this is asked about before it opens.
constexpr qint64 AskAboveFileBytes = qint64(64) << 20;
// So is a file with a line longer than this: showing any of a line of tens of megabytes takes
// minutes.
constexpr qint64 AskAboveLineBytes = qint64(4) << 20;
// A load or save of more than this shows how far it is and can be stopped.
constexpr qint64 ShownProgressBytes = qint64(16) << 20;

// What is known of a file before it opens.
struct FileShape {
    qint64 size = 0;
    bool binary = false;        // its first bytes hold zero bytes, and it is no UTF-16 or UTF-32 text
    double textPerByte = 1.0;   // bytes of editor text for each byte of the file (a zero byte gives four)
    double charsPerByte = 1.0;  // characters for each byte of the file
    double zeroShare = 0.0;     // the share of its characters that are zero bytes (shown as "NUL")
    qint64 longestLine = -1;    // bytes of its longest line; -1 when not measured
    // What the passes over an open tab's text find in it: for each character, the words the
    // spell check marks at most (every occurrence of a word it looks at in the first screen,
    // in a script only words of strings and comments) and the share of characters in
    // stretches of hundreds without a space (which the editor lays out at a cost of their
    // own); for each byte of the file, declarations (each one a line of the symbol tree).
    bool script = false;        // a script by its name
    double spellMarksPerChar = 0.0;
    double longWordShare = 0.0;  // characters in words of hundreds (as the spell check takes them)
    qint64 spellTerms = 0;       // the different words the spell check of the first screen looks up
    double unbrokenShare = 0.0;
    double declarationsPerByte = 0.0;
};

// The shape as far as the first block of the file tells it: whether the file looks binary and
// how much editor text a byte gives, the block decoded as the file will be (`view`: byte for
// byte through that view; else by its byte-order mark or UTF-16/32 form, as UTF-8 while it is
// valid, else in `ansiCodePage`). The longest line is left unmeasured.
FileShape shapeFromHead(qint64 size, const QByteArray& head, const QByteArray& ansiCodePage,
                        const RawByteView* view = nullptr, bool script = false);

// Whether the decision needs the longest line of the file: a file larger than the line limit
// may hold a line longer than it, and a file that is asked about anyway names its longest line
// and counts it in the memory it takes.
bool needsLongestLine(const FileShape& shape);

// What the question says.
struct OpenAdvice {
    bool binary = false;    // zero bytes: not text
    bool large = false;     // larger than AskAboveFileBytes
    bool longLine = false;  // a line longer than AskAboveLineBytes
    bool ask() const { return binary || large || longLine; }
    // Something to ask about that `before` (the file as an editor read it last, what the user
    // took on then) did not show: the file became binary, very large or long-lined, or it
    // takes well more memory than it took then (AskAgainAboveTakenOn times as much).
    bool askBeyond(const OpenAdvice& before) const
    {
        return (binary && !before.binary) || (large && !before.large) || (longLine && !before.longLine) ||
               double(memoryBytes) > AskAgainAboveTakenOn * double(before.memoryBytes);
    }
    static constexpr double AskAgainAboveTakenOn = 1.5;

    qint64 size = 0;
    qint64 longestLine = 0;     // bytes of the file
    qint64 memoryBytes = 0;     // what the open tab takes at most, its longest line shown
    bool takesAWhile = false;   // opening (and showing the longest line) takes a second or more
};

// With the automatic spell check on (`spellCheck`) or off.
OpenAdvice adviseOpening(const FileShape& shape, bool spellCheck = true);

// A size as the interface language writes it: "512 B", "4.1 kB", "5.2 MB" in English, "5,2 MB"
// in German, "5,2 МБ" in Russian (decimal units, one decimal). `bytesPattern` gives sizes
// under a kilobyte ("%1 B").
QString sizeText(qint64 bytes, const QLocale& locale, const QString& bytesPattern);

// The locale of an interface language (0 English, 1 German, ... as Settings.Language).
QLocale interfaceLocale(int language);

}  // namespace vx
