#pragma once
// Mod INI files: the file in the game's System folder that announces a mod to the game's
// starter (title, version, authors, links, description, icon), names its archives and sets
// the engine's content paths, start world, player and display options.
//
// Writing: generateModIni() builds the whole file from the INI Creator's form.
//
// Reading: every reader of the program (the game launch, the Gothic Starter, the INI
// Creator's description panel) finds a key the same way: the first line that begins with the
// key's name in any letter case (blanks before it allowed) followed by "=" (blanks before the
// "=" allowed); the value is the rest of that line, blanks included. Comment lines (";" first)
// never match, and a key's name inside another line's text or inside a longer key
// ("SubTitle" for "Title") does not count, so no value spans lines and no title or comment
// can hide a key.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vx {

// --- writing ---

// The form of the INI Creator: every text goes into its key line exactly as typed.
struct ModIniFields {
    QString Title;
    QString Version;
    QString Authors;
    QString Webpage;
    QString Description;
    QString Icon;
    QString VDF;
    QString World;
    QString Player;
    bool ForceSubtitles = true;
};

// The short RTF description the form's Default button puts in.
QString shortModIniDescription();

// The form after Default. `website` is the maker's web address (empty when the build has none).
ModIniFields defaultModIniFields(const QString& website);

// The form's text fields in the order the form shows them.
enum class ModIniField { Title, Version, Authors, Webpage, Description, Icon, VDF, World, Player, None };
QString modIniFieldText(const ModIniFields& fields, ModIniField field);

// An INI value is one line: the first field holding a line break (CR or LF), None when
// every field is one line. The INI Creator refuses such a field.
ModIniField modIniFieldWithBreak(const ModIniFields& fields);

// The mod INI text as lines without line ends; the last line is empty. `marker` is the
// one-line generated-code marker, written behind "; " in the file's header. Every key is
// written on one line: a line break in a field (CR LF, CR or LF) becomes one blank there.
QStringList generateModIni(const ModIniFields& fields, const QString& marker);

// The file name of a mod INI for a title: the characters a file name cannot hold
// (\ / : * ? " < > |) become "_", and ".ini" is added.
QString modIniFileName(const QString& title);

// --- reading ---

// Where a key's value stands in a text (positions are indexes into the text).
struct ModIniKey {
    bool found = false;         // the key's name and an "=" after it were found
    qsizetype nameAt = -1;      // first occurrence of the name
    qsizetype valueAt = -1;     // first character after the "="
    qsizetype valueLength = 0;  // up to the end of that line, line break excluded
    QString value;
};

// Finds a key by the rule above. An empty name, or a name that begins no key line, is not found.
ModIniKey findModIniKey(QStringView text, QStringView key);

// The value of a key by the rule above; empty when the key is not found.
QString modIniValue(QStringView text, QStringView key);

// The text with the value of a key replaced (the key and the rest of the file unchanged);
// the text unchanged when the key is not found.
QString withModIniValue(const QString& text, QStringView key, const QString& value);

// One key line of the file as a plain INI reader sees it.
struct ModIniEntry {
    QString section;  // the last "[...]" line above it, without brackets; empty before any
    QString key;      // the text before the first "=", blanks around it removed
    QString value;    // the text after the first "=", as it stands
    int line = 0;     // 0-based line number
};

// Every key line in order: lines holding "=" that are neither comments (";" first) nor
// section lines. Comment and blank lines are skipped. Use findModIniKey for a key's value.
QList<ModIniEntry> listModIniKeys(QStringView text);

// The archive names of a VDF value: the value split at blanks (other characters, commas
// included, belong to the names), keeping the names whose extension is ".mod" in any case.
// A value of fewer than 5 characters names no archive.
QStringList modIniArchiveNames(const QString& vdfValue);

// The Base INI name of a Base value: blanks and control characters dropped; empty unless
// the result ends with ".ini" in any case.
QString modIniBaseName(const QString& baseValue);

}  // namespace vx
