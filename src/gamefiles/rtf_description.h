#pragma once
// The rich-text description of a mod INI. The INI value is one line of RTF source in which
// "\par " marks the line breaks; the description editor shows it split into lines, one per
// paragraph tag, and joins the lines again for the INI.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vx {

// Splits an INI value into editor lines at its paragraph tags: "\par" (any letter case)
// followed by a blank or by "\" ends a line; the blank goes with the tag, a following "\"
// starts the next tag. "\pard" and a "\par" at the very end stay as they are. A line break
// in the text also ends a line. A last line that is empty is not added.
QStringList importRtfDescription(QStringView text);

// The editor lines as one INI value: joined with "\par ", no line breaks.
QString exportRtfDescription(const QStringList& lines);

// The editor's text split into its lines (CR LF, LF and CR each end a line).
QStringList splitEditorLines(QStringView text);

// The length of a value as the game's starter counts it against its limit of 4096: one per
// character (the starter reads single-byte code pages).
int rtfValueLength(QStringView value);
constexpr int StarterValueLimit = 4096;

// The colour table: colour 1 black, 2 red, 3 green, 4 blue.
QString rtfColourTable();

// The sample description of the New button.
QString sampleRtfDescription(const QString& title, const QString& authors, const QString& website);

// The markup buttons of the description editor.
enum class RtfCommand {
    Bold, Italic, Underline, Caps, SmallCaps,            // wrap the selection
    FontSize, Left, Center, Right, Justify, Reset,       // put a control word before it
    Black, Red, Green, Blue,
};

// A description as the Gothic Starter shows it: the RTF source read once for its paragraph
// marks ("\par" starts a new line) and centring ("\qc" centres the whole text); every other
// control word is dropped, a blank that ends one stays in the text, and the characters of
// nested groups (braces, semicolons) are shown as they stand. The outer braces are not read.
struct PlainDescription {
    QStringList lines;
    bool centred = false;
};
PlainDescription rtfToPlain(QStringView rtf);

// The text that replaces the selection `selected` (empty when nothing is selected) for a
// command; `fontSize` is the size of FontSize in half points.
QString applyRtfCommand(RtfCommand command, const QString& selected, int fontSize = 0);

}  // namespace vx
