#pragma once
// The Daedalus highlighter: one colour model shared by all script editors, and one lexer
// instance per editor that styles its text with the Daedalus tokenizer.

#include "app/settings.h"
#include "editor/daedalus_lexer.h"
#include "editor/ui/qsci_lexers.h"

#include <QColor>
#include <QObject>

// The colours of the seven highlighted classes. Every Daedalus lexer follows it.
class TDaedalusColors : public QObject {
    Q_OBJECT
public:
    static TDaedalusColors& instance();

    // The user's highlight colours.
    void SetFromSettings(const vx::THight& hight);
    // The colour of a class; Default and Identifier take the editor's text colour.
    QColor Color(vx::DaedalusStyle style) const;

    // The word lists, read once from the program's data folder.
    static const vx::DaedalusWordLists& Words();

Q_SIGNALS:
    void changed();

private:
    TDaedalusColors();
    vx::THight hight_;
};

class TDaedalusLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit TDaedalusLexer(QObject* parent = nullptr);

    const char* language() const override { return "Daedalus"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    bool caseSensitive() const override { return false; }
    const char* wordCharacters() const override;
    void styleText(int start, int end) override;
    // While held, the lexer styles nothing: the editor asks again for the lines it paints once
    // styling is started over from the top.
    void HoldStyling(bool hold) { held_ = hold; }

private:
    void followColors();

    bool held_ = false;
};
