#pragma once
// Hidden window that holds the spell-check library binding: the one dictionary in use and
// the questions the spell checking asks of it (is a word known, what does it suggest).
//
// Until a dictionary is loaded a null speller answers (every word known, no suggestions),
// so the library is never asked without a dictionary. A dictionary that cannot be loaded
// leaves the one in use in place.

#include "app/ui/tool_window.h"

#include <QHash>
#include <QStringList>

#include <memory>

class QPlainTextEdit;

namespace vx {
class Speller;
}

class TForm32 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm32(QWidget* parent = nullptr);
    ~TForm32() override;

    // Binds the library: afterwards SpellLibsLoaded says whether it is there.
    void DllInitialize();
    bool SpellLibsLoaded() const { return libsLoaded_; }

    // Loads the dictionary of Settings.SpellCheck.Language.
    bool Init();
    // Loads the dictionary of a spell language (-1: the interface language). An index
    // outside the languages loads nothing and keeps the dictionary in use. False when the
    // dictionary could not be loaded; LastError() then says why.
    bool Init(int Language);
    // Loads the dictionary of a code ("de_DE"); false when it could not be loaded.
    bool Init(const QString& Dictionary);
    // Releases the dictionary.
    void Deinit();

    // True when the dictionary knows the word (pseudo-Czech words are read back in Czech
    // first); always true without a dictionary.
    bool IsKnownWord(const QString& Str);
    // Appends the dictionary's suggestions to the list (not cleared first).
    void Suggest(const QString& Word, QStringList& AWordList);

    bool HasDictionary() const;
    QString Dictionary() const { return code_; }  // code of the dictionary in use, "" for none
    QString LastError() const { return lastError_; }

    // Folders searched for dictionaries, in order; empty: the program's and the system's.
    QStringList DictionaryFolders;

    QPlainTextEdit* MemoLoad = nullptr;

private:
    QString lang(int n, const char* english) const;

    bool libsLoaded_ = false;
    std::unique_ptr<vx::Speller> speller_;
    QString code_;
    QString lastError_;
    QHash<QString, bool> known_;  // answers of the dictionary in use
};
