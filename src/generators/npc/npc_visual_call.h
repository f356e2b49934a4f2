#pragma once
// The looks call of an NPC script, B_SetNpcVisual(self, gender, "head", face, body texture,
// armour): found in a script's text, read into its five look values, rewritten with new ones
// (each argument replaced as a whole, the spacing around it kept), and written out anew for
// the clipboard. Only a real call counts: the name in code (not in a comment or a string, in
// any letter case), followed by "(", and not the function's own declaration.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace vx {

inline const QString NpcVisualFunction = QStringLiteral("B_SetNpcVisual");

struct NpcLooks {
    bool Male = true;
    QString Head;
    QString Face;
    QString BodyTex;
    QString Armor;
    bool operator==(const NpcLooks&) const = default;
};

struct NpcVisualCall {
    enum Fault {
        None,
        NoCall,          // the text holds no call
        WrongArguments,  // the first call is not closed or has not six arguments
    };
    Fault Error = NoCall;
    qsizetype NameStart = -1;  // where the function's name starts
    // The arguments without the blanks and comments around them: [start, end) in the text.
    std::array<qsizetype, 6> Start{};
    std::array<qsizetype, 6> End{};
    bool ok() const { return Error == None; }
};

// The first real call of the text.
NpcVisualCall FindNpcVisualCall(QStringView Text);

// The look values of a found call: the gender word in upper case decides Male ("MALE"); the
// head is the text of its string (without the quotes); the others are the arguments as written.
NpcLooks ReadNpcLooks(QStringView Text, const NpcVisualCall& Call);
QString GenderWord(const NpcLooks& Looks);  // "MALE" or "FEMALE"

// The replacement of the call's arguments two to six: Start and Length of the range in the
// text and what goes there (one edit for one undo step). Only the looks that differ from
// Before are written (the head between quotes); every other argument keeps its text as it
// stands, so a head given by a constant stays unquoted.
struct TextEdit {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QString Text;
};
TextEdit RewriteNpcLooks(QStringView Text, const NpcVisualCall& Call, const NpcLooks& Looks, const NpcLooks& Before);

// The call for the clipboard: one line, or five lines.
QStringList NpcVisualCallLines(const NpcLooks& Looks, bool OneLine);

}  // namespace vx
