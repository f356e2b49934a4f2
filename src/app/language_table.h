#pragma once
// The languages of the user interface and the table that gives every control of every
// window its text: which language line (sometimes joined with fixed text) goes into which
// property of which control. The table is data (language_table.txt); this module reads it
// and computes the texts for a loaded language; the windows layer applies them by name.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

// --- languages ---

struct LanguageInfo {
    int index;            // the value of Settings.Language
    const char* fileName; // in data/
    const char* flagButton;
    const char* menuItem;
    int shortcutF;        // Ctrl+Alt+F<n>
};

constexpr int LanguageCount = 7;
// 0 English, 1 German, 2 Czech, 3 Slovak, 4 Russian, 5 Polish, 6 French.
const LanguageInfo& languageInfo(int language);  // any other index gives English
// A language index as it is applied: 1..6 stay, anything else is English (0).
inline int normalizedLanguage(int language) { return language >= 1 && language <= 6 ? language : 0; }
// The ISO 639-1 code of a language index ("en" for English and any other value).
inline const char* languageIsoCode(int language)
{
    static const char* const codes[] = {"en", "de", "cs", "sk", "ru", "pl", "fr"};
    return codes[normalizedLanguage(language)];
}
// The language file of a language index ("lng_eng.dat" ...).
QString languageFileName(int language);
// The lines of the interface language the workbench in `programFolder` was last set to (the
// language of its settings file in data/), read from that language's file there as the
// workbench reads it; the English file's lines when either file is missing, and no lines when
// that is missing too. For the small programs laid out beside the workbench.
QStringList interfaceLanguageLines(const QString& programFolder);

// Lines 0..1459: the size of every shipped language file. The table fetches no line past it.
constexpr int LanguageFileLineCount = 1460;

// --- the assignment table ---

enum class LangProperty { Caption, Title, Hint, EditLabel, Items, Text, LinesClear, LinesAdd, SelStart, SelLength };

struct LanguageRow {
    QString window;           // objectName of the window ("Form1")
    QString control;          // objectName of the control; empty for the window itself
    LangProperty property = LangProperty::Caption;
    int firstItem = 0;        // Items: the first item replaced
    QList<int> lines;         // the language lines fetched (a run lists every line)
    bool run = false;         // Items: the lines go one per item
    QString copyOf;           // the control whose just assigned text is copied
    QString decoration;       // a pattern with %1 and %2, "UpperCase", "LowerCase" or empty
    int value = 0;            // SelStart / SelLength
    int fileLine = 0;         // line of the row in the table file (for messages)

    // "Form1.MenuItem15.Caption" and the like, for lists of rows.
    QString describe() const;
    // Number of language fetches this row makes (a run of items counts once).
    int lineFetches() const;
};

struct LanguageTable {
    QList<LanguageRow> rows;
    QStringList errors;  // rows that could not be read ("line n: reason")
};

LanguageTable parseLanguageTable(const QString& text);

// The table built into the program.
const LanguageTable& builtInLanguageTable();

// The texts a row assigns, in the order given: one text for a caption, hint, label,
// memo text or memo line; one per item for a run of items; none for a clear or a caret
// setting. `texts[i]` belongs to `table.rows[i]`. A copy takes the text that the same
// window's control received last (in the same property) before the copying row.
using LineSource = std::function<QString(int)>;
QList<QStringList> computeLanguageTexts(const LanguageTable& table, const LineSource& line);

// Applies a row's decoration to its fetched lines.
QString decorateLanguageText(const QString& decoration, const QStringList& fetched);

}  // namespace vx
