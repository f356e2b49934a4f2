/*
 * Wraps one spelling dictionary behind a speller object that starts as a null speller, so anything
 * asked before a load gets the null speller's answers. Init resolves a language index or a
 * dictionary code, finds the .aff and .dic files in the set folders or the default ones, and
 * replaces the speller only when the load succeeds. A failed load leaves the speller, the code and
 * the word cache as they were and fills LastError. IsKnownWord keeps each answer of the loaded
 * dictionary in a cache, which a new dictionary, Deinit or the cache reaching its cap empties.
 */
#include "analysis/ui/spell_check_host.h"

#include "analysis/speller.h"
#include "app/pseudo_czech.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kLineMissing = 1043;
constexpr int kLineBelongIn = 1044;
constexpr int kLineUnreadable = 1045;
// Once the cache holds this many answers it is emptied whole before the next one goes in, so it
// never holds more than this count.
constexpr qsizetype kMaxCachedWords = 20000;

}  // namespace

TForm32::TForm32(QWidget* parent) : TToolWindow(QStringLiteral("Form32"), QStringLiteral("Spell Checker"), parent)
{
    auto* layout = new QVBoxLayout(this);
    MemoLoad = new QPlainTextEdit(this);
    MemoLoad->setObjectName(QStringLiteral("MemoLoad"));
    MemoLoad->setVisible(false);
    layout->addWidget(MemoLoad);
    speller_ = vx::makeNullSpeller();
}

TForm32::~TForm32() = default;

QString TForm32::lang(int n, const char* english) const
{
    // Without a main window the English text is used as given.
    return Form1 ? Form1->GetLangStringOr(n, english) : QString::fromUtf8(english);
}

void TForm32::DllInitialize()
{
    libsLoaded_ = vx::spellLibraryAvailable();
}

bool TForm32::Init()
{
    return Init(Settings.SpellCheck.Language);
}

bool TForm32::Init(int Language)
{
    const int index = vx::resolveSpellLanguage(Language, Settings.Language);
    // An index that resolves outside the list returns true without touching the dictionary, so the
    // caller sees no error.
    if (index < 0 || index >= vx::SpellLanguageCount)
        return true;
    return Init(vx::spellDictionaryCode(index));
}

bool TForm32::Init(const QString& Dictionary)
{
    lastError_.clear();
    // No library, or no code, counts as success: true, with LastError left empty and the speller
    // unchanged.
    if (!libsLoaded_ || Dictionary.isEmpty())
        return true;
    // Asking for the code already loaded does nothing, so switching to the same language again
    // does not read the files again.
    if (Dictionary == code_ && HasDictionary())
        return true;
    // The object's own folder list wins when it is set; otherwise the default folders are derived
    // from the application folder.
    const QStringList folders = DictionaryFolders.isEmpty() ? vx::dictionaryFolders(ApplicationFolder) : DictionaryFolders;
    const vx::DictionaryFiles files = vx::findDictionary(Dictionary, folders);
    vx::SpellerLoad load = vx::loadSpeller(files);
    if (!load.speller) {
        // The message names the first folder searched and both expected file names, e.g. for
        // "de_DE" it lists de_DE.aff and de_DE.dic.
        if (load.error == vx::SpellerError::Missing || files.isEmpty()) {
            const QString folder = QDir::toNativeSeparators(folders.first());
            lastError_ = lang(kLineMissing, "No spelling dictionary was found for") + QLatin1Char(' ') + Dictionary +
                         QStringLiteral(".\n") + lang(kLineBelongIn, "The dictionary files belong in") +
                         QLatin1Char(' ') + folder + QStringLiteral(" (") + Dictionary + QStringLiteral(".aff, ") +
                         Dictionary + QStringLiteral(".dic)");
        } else {
            lastError_ = lang(kLineUnreadable, "The spelling dictionary could not be read:") + QLatin1Char(' ') +
                         QDir::toNativeSeparators(files.dic);
        }
        return false;
    }
    speller_ = std::move(load.speller);  // the previous dictionary is released here
    code_ = Dictionary;
    // Cached answers belong to the dictionary just replaced, so they are dropped with it.
    known_.clear();
    return true;
}

void TForm32::Deinit()
{
    speller_ = vx::makeNullSpeller();
    code_.clear();
    known_.clear();
}

bool TForm32::HasDictionary() const
{
    return speller_ && !speller_->dictionary().isEmpty();
}

bool TForm32::IsKnownWord(const QString& Str)
{
    if (!libsLoaded_ || !HasDictionary())
        return true;
    // The cache key is the word after the pseudo-Czech conversion, the same form the dictionary is
    // asked about.
    const QString word = Settings.SpellCheck.Language == vx::LangCzePseudo ? vx::QuintrelConvertTo(Str, false) : Str;
    const auto it = known_.constFind(word);
    if (it != known_.cend())
        return it.value();
    const bool known = speller_->isKnownWord(word);
    if (known_.size() >= kMaxCachedWords)
        known_.clear();
    known_.insert(word, known);
    return known;
}

void TForm32::Suggest(const QString& Word, QStringList& AWordList)
{
    if (!libsLoaded_ || !HasDictionary())
        return;
    // Appends without clearing, so the caller's list may already hold entries.
    AWordList.append(speller_->suggest(Word));
}
