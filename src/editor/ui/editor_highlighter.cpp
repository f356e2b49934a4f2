#include "editor/ui/editor_highlighter.h"

#include "app/ui/globals.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/daedalus_highlighter.h"
#include "editor/ui/edit_tab.h"
#include "editor/highlighters.h"
#include "editor/ui/stock_highlighters.h"

TEditorHighlighter* TEditorHighlighter::Of(TCodeEditor* editor)
{
    if (!editor)
        return nullptr;
    if (auto* h = editor->findChild<TEditorHighlighter*>(QStringLiteral("EditorHighlighter"),
                                                         Qt::FindDirectChildrenOnly))
        return h;
    return new TEditorHighlighter(editor);
}

TEditorHighlighter::TEditorHighlighter(TCodeEditor* editor) : QObject(editor), editor_(editor)
{
    setObjectName(QStringLiteral("EditorHighlighter"));
}

void TEditorHighlighter::SetHighlight(int highlight)
{
    if (highlight == highlight_ && (lexer_ || highlight == 0))
        return;
    highlight_ = highlight;
    QsciLexer* old = lexer_;
    lexer_ = CreateHighlighterLexer(highlight, this);
    // The editor styles the whole text when it is given a lexer. The script lexer leaves that
    // to the painting, which asks it for the lines about to be shown: a large file would
    // otherwise wait seconds for its tab.
    auto* script = qobject_cast<TDaedalusLexer*>(lexer_);
    if (script)
        script->HoldStyling(true);
    editor_->setLexer(lexer_);
    if (script)
        script->HoldStyling(false);
    delete old;
    Reapply();
}

void TEditorHighlighter::Reapply()
{
    // Without a lexer the editor falls back to the engine's defaults: take the settings again.
    editor_->ApplySettings();
    // The styles of the text stay as they are: they follow the text, not the colours.
    applyLexerStyles();
    editor_->FitLineNumbers();  // with the size the numbers may have taken from the text
}

void TEditorHighlighter::applyLexerStyles()
{
    const int size = FontSize();
    const QByteArray family = EditorFontFamily(Settings.FontName).toUtf8();
    if (fontSize_ > 0) {
        editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, QsciScintillaBase::STYLE_DEFAULT, size);
        for (int s : {int(QsciScintillaBase::STYLE_LINENUMBER), int(QsciScintillaBase::STYLE_BRACELIGHT),
                      int(QsciScintillaBase::STYLE_BRACEBAD)})
            editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, s, size);
    }
    if (!lexer_) {
        if (fontSize_ > 0)
            for (int s = 0; s < QsciScintillaBase::STYLE_DEFAULT; ++s)
                editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, s, size);
        return;
    }
    const QColor back = vx::toQColor(Settings.ColorBackground);
    for (int s = 0; s <= QsciScintillaBase::STYLE_MAX; ++s) {
        if (s >= QsciScintillaBase::STYLE_DEFAULT && s <= QsciScintillaBase::STYLE_LASTPREDEFINED)
            continue;
        if (lexer_->description(s).isEmpty()) {
            if (fontSize_ > 0)
                editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, s, size);
            continue;
        }
        const QFont f = lexer_->font(s);
        editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, s, lexer_->color(s));
        editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, s, back);
        editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, s, family.constData());
        editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, s, size);
        editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, s, f.bold());
        editor_->SendScintilla(QsciScintillaBase::SCI_STYLESETITALIC, s, f.italic());
    }
}

void TEditorHighlighter::SetFontSize(int size)
{
    fontSize_ = size;
    applyLexerStyles();
    // The line numbers have taken the size of the text.
    editor_->FitLineNumbers();
}

int TEditorHighlighter::FontSize() const
{
    if (fontSize_ > 0)
        return fontSize_;
    return Settings.FontSize > 0 ? Settings.FontSize : 10;
}

void ReapplyAllHighlighting()
{
    for (const TEdit& e : Edits)
        if (e.Edit)
            TEditorHighlighter::Of(e.Edit)->Reapply();
}

void ReapplyStockColours()
{
    for (const TEdit& e : Edits) {
        if (!e.Edit)
            continue;
        TEditorHighlighter* h = TEditorHighlighter::Of(e.Edit);
        if (h->Lexer() && h->Highlight() != vx::HighGothic) {
            ApplyHighlighterColours(h->Lexer(), h->Highlight());
            h->Reapply();
        }
    }
}
