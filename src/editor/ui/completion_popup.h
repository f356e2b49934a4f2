#pragma once
// The one completion popup of the program: attached to at most one editor at a time, opened
// with Ctrl+Space, it lists the script identifiers that start with the word before the caret
// (letter case ignored), and lists them again as that word grows or shrinks.
// While it is open, cursor right takes the character right of the caret into the filter and
// cursor left gives the last one back.

#include <QObject>
#include <QPointer>
#include <QStringList>

class TCodeEditor;

class TCompletionPopup : public QObject {
    Q_OBJECT
public:
    explicit TCompletionPopup(QObject* parent = nullptr);

    // The editor the popup serves, or nullptr for none.
    void SetEditor(TCodeEditor* editor);
    TCodeEditor* Editor() const { return editor_; }

    void SetWords(const QStringList& words);
    // Reads the word list from the program's data folder.
    void LoadWords(const QString& dataFolder);
    const QStringList& Words() const { return words_; }
    // The entries that begin with `typed`, letter case ignored, in the list's order.
    QStringList Matching(const QString& typed) const;

    // Opens the popup for the word before the caret.
    void Execute();
    bool IsActive() const;
    // The text typed since the popup opened (its filter).
    QString CurrentString() const;

    // The two key handlers of the open popup.
    void SynCompletion1KeyNextChar();
    void SynCompletion1KeyPrevChar();

    static constexpr int VisibleRows = 12;
    static constexpr int PopupWidth = 262;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(int typedLength);

    QPointer<TCodeEditor> editor_;
    QStringList words_;
    QString shownFilter_;  // what the open list was filtered by
    int wordStart_ = -1;  // where the filtered word begins
};
