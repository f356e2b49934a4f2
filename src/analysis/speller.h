#pragma once
// Spelling dictionaries: the spell languages, where their files are found, and a small
// speller interface with two implementations: the Hunspell library (when the program was
// built with it) and a null speller that knows every word and suggests nothing.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vx {

// Spell languages (Settings.SpellCheck.Language).
constexpr int LangAuto = -1;  // the interface language
constexpr int LangEng = 0;
constexpr int LangDeu = 1;
constexpr int LangCze = 2;
constexpr int LangSvk = 3;
constexpr int LangRus = 4;
constexpr int LangPol = 5;
constexpr int LangFra = 6;
constexpr int LangEngGB = 7;
constexpr int LangCzePseudo = 8;  // Czech written with the substitute letters
constexpr int LangEsp = 9;
constexpr int LangIta = 10;
constexpr int LangRum = 11;
constexpr int LangGrk = 12;
constexpr int LangLat = 13;
constexpr int SpellLanguageCount = 14;

// An item of the spell Language submenu, in the submenu's order (Auto first).
struct SpellLanguageItem {
    int index;
    const char* menuItem;
    const char* caption;  // UTF-8; empty for Auto, whose caption is a language line
};
const QList<SpellLanguageItem>& spellLanguageItems();

// The caption of a spell language 0..13 ("English US", ...), empty for any other index.
QString spellLanguageCaption(int index);
// The dictionary code of a spell language 0..13 ("en_US", ...), empty for any other index.
QString spellDictionaryCode(int index);
// The spell language a setting stands for: -1 follows the interface language (0..6).
int resolveSpellLanguage(int which, int interfaceLanguage);

class Speller {
public:
    virtual ~Speller() = default;
    // True when the dictionary holds the word. A word the dictionary's own encoding cannot
    // hold is unknown.
    virtual bool isKnownWord(const QString& word) = 0;
    // The dictionary's suggestions, in its order.
    virtual QStringList suggest(const QString& word) = 0;
    // Identifies the loaded dictionary (its .dic file), empty for the null speller.
    virtual QString dictionary() const = 0;
};

// Knows every word and suggests nothing: in use while no dictionary is loaded.
std::unique_ptr<Speller> makeNullSpeller();

// True when the program was built with the spelling library.
bool spellLibraryAvailable();

// The two files of a dictionary.
struct DictionaryFiles {
    QString aff;
    QString dic;
    bool isEmpty() const { return aff.isEmpty() || dic.isEmpty(); }
};
// The folders searched for dictionaries, in order: the program's own dict/Hunspell/ folder,
// then the system's (where the system has one). `applicationFolder` ends with '/'.
QStringList dictionaryFolders(const QString& applicationFolder);
// The files <code>.aff and <code>.dic of the first folder that holds both; empty when none does.
DictionaryFiles findDictionary(const QString& code, const QStringList& folders);

enum class SpellerError {
    None,
    NoLibrary,   // built without the spelling library
    Missing,     // a file is missing
    Unreadable,  // a file cannot be read, or the library rejects it
};
struct SpellerLoad {
    std::unique_ptr<Speller> speller;  // set when loaded
    SpellerError error = SpellerError::None;
};
SpellerLoad loadSpeller(const DictionaryFiles& files);

// The converter name of a dictionary's SET encoding ("ISO8859-2" -> "ISO-8859-2").
QByteArray dictionaryCodec(const QByteArray& setEncoding);

}  // namespace vx
