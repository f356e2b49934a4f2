#pragma once
// The lexers of the highlighting modes other than Daedalus, and their fixed colour theme.
//
// QScintilla has no Visual Basic lexer class and no form-file lexer: Visual Basic uses the
// engine's own Basic lexer through a small class below, form files the Pascal lexer.

#include "app/settings.h"
#include "editor/ui/qsci_lexers.h"

#include <QColor>

// A lexer for the highlighter index (2..17), or nullptr for None; index 1 gives a Daedalus lexer.
QsciLexer* CreateHighlighterLexer(int highlight, QObject* parent);

// Text colour on every style, then the fixed theme on the attributes the mode colours:
// comments in `comment`, directives red, keywords green, numbers yellow, strings orange.
void ApplyStockTheme(QsciLexer* lexer, int highlight, const QColor& comment);

// The user's highlight colours on the attributes of a stock lexer that the Editor Settings
// colour: comments, keywords, numbers, strings and symbols (INI sections take the object
// colour), each where the mode has it. With `symbolsOnly`, the symbols alone.
void ApplyUserHighlight(QsciLexer* lexer, int highlight, const vx::THight& hight, bool symbolsOnly = false);

// Whether the stock lexers show the user's highlight colours in full (after the Editor
// Settings were used) or the fixed theme with the user's comment and symbol colours (the
// state of every start). INI files always show the user's colours.
void SetStockUserColours(bool on);
bool StockUserColours();

// The colours of a stock lexer by that state: the fixed theme, then the user's colours.
void ApplyHighlighterColours(QsciLexer* lexer, int highlight);

// The comment colour the stock lexers take: the Daedalus comment colour when the theme was
// set at start-up.
QColor StockCommentColor();
void SetStockCommentColor(const QColor& c);

class TVisualBasicLexer : public QsciLexer {
    Q_OBJECT
public:
    enum { Default = 0, Comment = 1, Number = 2, Keyword = 3, String = 4, PreProcessor = 5, Operator = 6,
           Identifier = 7, Date = 8, UnclosedString = 9 };
    explicit TVisualBasicLexer(QObject* parent = nullptr) : QsciLexer(parent) {}
    const char* language() const override { return "Basic"; }
    const char* lexer() const override;
    const char* keywords(int set) const override;
    QString description(int style) const override;
    bool caseSensitive() const override { return false; }
};
