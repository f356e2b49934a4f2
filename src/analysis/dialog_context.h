#pragma once
// The dialogue context of a script tab: whose dialogues the script holds and the two voices.

#include <QString>

#include <array>

namespace vx {

// A new context holds the defaults that SetInitialDialog gives.
struct TDialog {
    QString NPC = QStringLiteral("NPC_901_Atmus");  // NPC instance name as written in the script
    QString NPCName = QStringLiteral("Atmus");      // short name, normally the part of NPC after its last "_"
    quint8 NPCVoice = 12;
    quint8 HeroVoice = 15;
    bool operator==(const TDialog&) const = default;
};

constexpr int DefaultNPCVoice = 12;
constexpr int DefaultHeroVoice = 15;

// The four defaults: "NPC_901_Atmus", "Atmus", 12, 15.
void SetInitialDialog(TDialog& Dialog);

// Reads the context from a script's text; changes only the fields it finds. Never touches an
// editor: the caller passes the text.
void ScanForDialog(TDialog& Dialog, const QString& Text);

// Voice number of an output name: the segment before the last "_" ("DIA_Foo_Hello_13_01" -> 13).
// 0 when the name has fewer than two "_"; Def when that segment is no whole number from 0 to 255.
int GetSecondNumber(const QString& Str, int Def);

// Short name of an NPC instance name: the text after the last "_" (all of it without "_").
QString GetNpcName(const QString& Npc);

// The one-line summary of a context; labels are the texts of the four edits of the Dialog
// Settings window (NPC, NPC name, NPC voice, hero voice).
QString DialogCaption(const TDialog& Dialog, const std::array<QString, 4>& labels);

// The four edits of the Dialog Settings window.
struct DialogEdits {
    QString NPC;
    QString NPCName;
    QString NPCVoice;
    QString HeroVoice;
    bool operator==(const DialogEdits&) const = default;
};
DialogEdits DialogToEdits(const TDialog& Dialog);
DialogEdits ClearedDialogEdits();  // what Clear leaves in the edits
// Set: empty names take the defaults, a voice that is empty, not a whole number, or outside 0..100
// takes its default; the edits are corrected in place and the resulting context returned.
TDialog ApplyDialogEdits(DialogEdits& Edits);
// Keys typed into a voice edit: digits, backspace and tab only.
bool IsVoiceKeyAccepted(QChar Key);

}  // namespace vx

using vx::TDialog;
