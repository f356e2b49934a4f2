#pragma once
// Export Texts For Speakers: the dialogue lines of a mod's scripts as a plain text for voice
// actors. Per script a header naming the NPC and its voice, per dialogue a header, and every
// spoken line numbered with its speaker (the hero or the NPC) and its subtitle, optionally
// with the name of its speech file and a mark for lines that already have one; a footer
// with the counts and a hint block for the speakers.
//
// The lines are read with the output-unit scanner (texttools/ou_scanner.h): a call of
// AI_Output inside a comment or a string is no line. A line is the hero's when the first
// word of its call is exactly "other", else the NPC's. Hero and NPC lines are numbered apart,
// and the numbers run on over all scripts of one export. A "blank" line of the text is one
// space.

#include "analysis/syntax_check.h"
#include "texttools/ou_data.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

struct SpeakersOptions {
    QString Voices = QStringLiteral("All");  // "All" or a voice number (typed text)
    bool AddFileNames = true;     // the speech file's name before each line
    bool AddDialogNames = true;   // a header when the dialogue changes
    bool OnlyNonDubbed = false;   // leave out the lines that have a speech file
    bool DenoteDubbed = true;     // mark and count the lines that have one
    bool AddHint = true;          // the hint block at the end
};

// ";" followed by 55 "=".
QString speakersStars();

// The voice the filter asks for; nothing ("All") for "All" and any text that is not a whole
// number from 0 on.
std::optional<int> speakersVoiceFilter(const QString& Voices);

// True when the speech files of the game must be known (either dubbing option is on).
bool speakersNeedDubbing(const SpeakersOptions& Options);

// Whether the speech files of a game can be looked up at all.
enum class SpeechLookup {
    Ready,
    NoGameFolder,       // no game folder is set
    MissingGameFolder,  // the game folder set does not exist
};
SpeechLookup speechLookupOf(const QString& GameFolder);

// The scripts of the game's dialogue folder _work/Data/Scripts/Content/Story/Dialoge/ (found
// ignoring letter case), not its subfolders: extension .d in any letter case, names beginning
// with "." left out, in case-insensitive name order. Empty when the folder does not exist.
QStringList speakersDialogueScripts(const QString& GameFolder);

class SpeakersExport {
public:
    // `DubbedNames`: the speech files' names, any letter case (only used with a dubbing
    // option). Language lines 571-595 make the texts.
    SpeakersExport(SpeakersOptions Options, LangFn Lang, const TAudioFiles& DubbedNames = {});

    // The head of the text: a blank, the separator, the program's one-line marker, the
    // separator, a blank.
    void Begin(const QString& GeneratedMarker);
    // One script (its file name as shown, and its text). False when the voice filter left it
    // out: then nothing was written or counted.
    bool AddScript(const QString& FileName, const QString& Text);
    // The footer with the counts and, with AddHint, the hint block ending in the address.
    // With a dubbing option, what could not be looked up (below) is said there too.
    void Finish(const QString& DubbingPage);

    // Set before Finish when a dubbing option is on and the speech files could not be
    // looked up: why (one line). The footer then says so in place of the dubbed counts,
    // which would mean nothing.
    QString SpeechNotLookedUp;
    // The archives whose speech files could not be read (one line each); the footer lists
    // them after the counts.
    QStringList SpeechUnread;

    const QStringList& Lines() const { return lines_; }
    QString Text() const { return lines_.join(QStringLiteral("\r\n")); }

    int NumberOfFiles = 0;
    int NumberOfHeroTalks = 0;
    int NumberOfNPCTalks = 0;
    int NumberOfDubbed = 0;

private:
    void blank() { lines_.append(QStringLiteral(" ")); }
    QString lang(int line) const { return lang_(line); }

    SpeakersOptions options_;
    LangFn lang_;
    QSet<QString> dubbed_;  // name keys
    QStringList lines_;
};

}  // namespace vx
