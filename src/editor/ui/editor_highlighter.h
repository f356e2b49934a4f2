#pragma once
// The highlighter of one editor: owns the editor's lexer instance for its highlighting mode
// and puts the lexer's styles back after the editor's colours were applied again.

#include <QObject>
#include <QPointer>

class QsciLexer;
class TCodeEditor;

class TEditorHighlighter : public QObject {
    Q_OBJECT
public:
    // The editor's highlighter, created on first use.
    static TEditorHighlighter* Of(TCodeEditor* editor);

    // Gives the editor the lexer of a highlighter index (0: none).
    void SetHighlight(int highlight);
    int Highlight() const { return highlight_; }
    QsciLexer* Lexer() const { return lexer_; }

    // Colours and font of the editor from the settings, then the lexer's styles on top.
    void Reapply();
    // Font size of every style (the keypad size keys).
    void SetFontSize(int size);
    int FontSize() const;

private:
    explicit TEditorHighlighter(TCodeEditor* editor);
    void applyLexerStyles();

    TCodeEditor* editor_;
    QsciLexer* lexer_ = nullptr;  // owned
    int highlight_ = -1;
    int fontSize_ = 0;  // 0: the settings' size
};

// Puts the lexer styles back on every tab editor (after the editor colours changed).
void ReapplyAllHighlighting();

// Gives the stock lexers of every tab their colours again (after the colour state changed).
void ReapplyStockColours();
