#include "analysis/ui/result_panel.h"

#include "app/ui/main_window.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"  // QsciScintilla with the project's keyword settings
#include "editor/ui/editor_highlighter.h"
#include "editor/ui/editor_search.h"
#include "editor/utf8_search.h"

#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

TResultPanel::TResultPanel(TForm1* form) : QObject(form)
{
    setObjectName(QStringLiteral("ResultPanel"));
    build(form);
    form->installEventFilter(this);
    slices_ = new QTimer(this);
    slices_->setSingleShot(true);
    connect(slices_, &QTimer::timeout, this, [this] {
        showSlice();
        rewriteSlice();
        markSlice();
        continueLater();
    });
}

bool TResultPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && watched == parent())
        SetTexts();
    return QObject::eventFilter(watched, event);
}

void TResultPanel::SetTexts()
{
    if (!results_.retranslate())
        return;
    const qsizetype lines = results_.size();
    if (shownGeneration_ == results_.generation() && headLines_ == shownLines_ && shownLines_ == lines &&
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) == qMax<qsizetype>(lines, 1)) {
        // The whole list is shown: its lines are written again where they stand, a slice at a
        // turn of the event loop, those shown first. A new text for all of them would take
        // the memory of the whole pane afresh at once, which the system hands over page by
        // page (hundreds of milliseconds for a million lines).
        rewriteNext_ = std::clamp<qsizetype>(
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE, SynEdit1->firstVisibleLine()), 0,
            qMax<qsizetype>(lines - 1, 0));
        rewriteLeft_ = lines;
        Sync();
        return;
    }
    const int first = SynEdit1->firstVisibleLine();
    shownLines_ = 0;  // shown afresh, where it was scrolled to
    Sync();
    SynEdit1->setFirstVisibleLine(first);
}

void TResultPanel::build(TForm1* form)
{
    Panel36 = form->findChild<QWidget*>(QStringLiteral("Panel36"));
    SynEdit1 = form->findChild<QsciScintilla*>(QStringLiteral("SynEdit1"));
    Panel37 = form->findChild<QWidget*>(QStringLiteral("Panel37"));
    Button306 = form->findChild<QPushButton*>(QStringLiteral("Button306"));
    Button308 = form->findChild<QPushButton*>(QStringLiteral("Button308"));
    Button309 = form->findChild<QPushButton*>(QStringLiteral("Button309"));

    if (!Panel36) {
        ownDock_ = new QDockWidget(form);
        ownDock_->setObjectName(QStringLiteral("Panel36Dock"));
        ownDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
        ownDock_->setTitleBarWidget(new QWidget(ownDock_));
        Panel36 = new QWidget(ownDock_);
        Panel36->setObjectName(QStringLiteral("Panel36"));
        ownDock_->setWidget(Panel36);
        form->addDockWidget(Qt::BottomDockWidgetArea, ownDock_);
        ownDock_->hide();
    }
    auto* row = qobject_cast<QHBoxLayout*>(Panel36->layout());
    if (!SynEdit1) {
        if (!Panel36->layout()) {
            row = new QHBoxLayout(Panel36);
            row->setContentsMargins(0, 0, 0, 0);
        }
        SynEdit1 = new QsciScintilla(Panel36);
        SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
        SynEdit1->setMinimumHeight(90);
        SynEdit1->setMarginWidth(1, 0);
        if (Panel36->layout())
            Panel36->layout()->addWidget(SynEdit1);
    }
    if (!Panel37 && Button308)
        Panel37 = Button308->parentWidget();  // the frame's button bar
    if (!Panel37) {
        Panel37 = new QWidget(Panel36);
        Panel37->setObjectName(QStringLiteral("Panel37"));
        auto* col = new QVBoxLayout(Panel37);
        col->setContentsMargins(2, 2, 2, 2);
        if (Panel36->layout())
            Panel36->layout()->addWidget(Panel37);
    }
    auto addButton = [&](QPushButton*& b, const char* name, int line) {
        if (b)
            return false;
        b = new QPushButton(form->GetLangString(line), Panel37);
        b->setObjectName(QString::fromLatin1(name));
        if (Panel37->layout())
            Panel37->layout()->addWidget(b);
        return true;
    };
    addButton(Button308, "Button308", 430);
    if (addButton(Button309, "Button309", 820))
        connect(Button309, &QPushButton::clicked, this, &TResultPanel::advancedRequested);
    if (addButton(Button306, "Button306", 353))  // the frame binds its own Close
        connect(Button306, &QPushButton::clicked, this, [this] { SetShown(false); });
    if (auto* col = qobject_cast<QVBoxLayout*>(Panel37->layout()); col && Panel37->objectName() == u"Panel37")
        col->addStretch();
    Q_UNUSED(row);

    SynEdit1->setReadOnly(true);
    connect(SynEdit1, &QsciScintillaBase::SCN_DOUBLECLICK, this,
            [this](int, int line, int) { Q_EMIT lineDoubleClicked(line); });
}

namespace {

// A pane of more lines than this takes a new text in a document of its own (see setPaneText).
constexpr long SwapDocumentAboveLines = 20000;

}  // namespace

void TResultPanel::setPaneText(const QString& text)
{
    if (auto* ed = qobject_cast<TCodeEditor*>(SynEdit1)) {
        // A pane of many lines (a million hits, their words made again after a language
        // switch) is not emptied in place, which takes its lines away one by one, seconds for
        // a million: the new text fills a document of its own, which takes the old one's
        // place, and the old one goes whole.
        bool swapped = false;
        if (ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) > SwapDocumentAboveLines) {
            const QByteArray utf8 = text.toUtf8();
            ed->LoadBegin(utf8.size());
            swapped = ed->LoadAppend(-1, utf8) && ed->LoadEnd(TCodeEditor::EolUnix);
            if (!swapped)
                ed->LoadCancel();
        }
        if (!swapped)
            ed->setTextSilently(text);  // no change marks, no undo history
        // The list is shown with the script highlighter, in the colours of the moment.
        TEditorHighlighter* h = TEditorHighlighter::Of(ed);
        if (h->Highlight() != vx::HighGothic)
            h->SetHighlight(vx::HighGothic);
        else
            h->Reapply();
    } else
        SynEdit1->setText(text);
}

namespace {

// What goes into the pane at one turn of the event loop: so many lines, or so many characters
// of them, whichever comes first (a slice takes a few tens of milliseconds).
constexpr qsizetype SliceLines = 20000;
constexpr qsizetype SliceChars = qsizetype(1) << 20;
// The bytes of the pane looked at for the highlighted text at one turn (whole lines).
constexpr qsizetype MarkSliceBytes = qsizetype(512) << 10;
// The lines written again at one turn after a language switch (with their marks), at most.
constexpr qsizetype RewriteSliceLines = 8000;
constexpr qsizetype RewriteSliceChars = qsizetype(256) << 10;

// The indicators of the search highlight: the box and the text over it (the editors' own
// ones lie below them).
constexpr int IndicatorSearchHighlight = 14;
constexpr int IndicatorSearchHighlightText = 15;

long bgr(const QColor& c)
{
    return long(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

void TResultPanel::Sync(bool repaintNow)
{
    showSlice();
    rewriteSlice();
    markSlice();
    continueLater();
    if (repaintNow)
        SynEdit1->repaint();
}

bool TResultPanel::AllShown() const
{
    const bool marking = !highlight_.isEmpty() && highlightGeneration_ == results_.generation();
    return shownGeneration_ == results_.generation() && headLines_ == shownLines_ && shownLines_ == results_.size() &&
           rewriteLeft_ == 0 && (!marking || markedTo_ >= SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

void TResultPanel::continueLater()
{
    if (!AllShown())
        slices_->start(0);
}

qsizetype TResultPanel::sliceEnd(qsizetype from, qsizetype limit) const
{
    qsizetype to = from;
    qsizetype chars = 0;
    while (to < limit && to - from < SliceLines && chars < SliceChars)
        chars += results_.lineSize(to++);
    return to;
}

qsizetype TResultPanel::sliceStart(qsizetype to, qsizetype limit) const
{
    qsizetype from = to;
    qsizetype chars = 0;
    while (from > limit && to - from < SliceLines && chars < SliceChars)
        chars += results_.lineSize(--from);
    return from;
}

// The pane holds the lines [0, headLines_) of the list and after them [tailFrom_, tailFrom_ +
// shownLines_ - headLines_). The component counts the characters of the text before every
// place it takes text in (for assistive tools): a large block of lines goes in behind its first
// slice, from its end backwards, each slice at the same early place, instead of at the end of
// an ever longer text.
void TResultPanel::showSlice()
{
    const qsizetype lines = results_.size();
    const qsizetype shownTo = tailFrom_ + shownLines_ - headLines_;  // the end of what is shown
    const bool afresh = results_.generation() != shownGeneration_ || lines < shownTo || shownLines_ == 0;
    shownGeneration_ = results_.generation();
    if (!afresh && headLines_ == shownLines_ && lines == shownLines_)
        return;
    const bool ro = SynEdit1->isReadOnly();
    SynEdit1->setReadOnly(false);
    // The lines are made here, where they are shown, into one string for all of them.
    if (afresh) {
        rewriteLeft_ = 0;  // (every line is made anew)
        const qsizetype to = sliceEnd(0, lines);
        setPaneText(results_.joined(0, to));
        markedTo_ = 0;  // (the marks went with the text)
        headLines_ = shownLines_ = to;
        tailFrom_ = lines;  // the rest goes in behind this slice
    } else if (headLines_ < tailFrom_) {
        // The gap behind the head, filled from its end.
        const qsizetype from = sliceStart(tailFrom_, headLines_);
        const long at = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, long(headLines_ - 1));
        replaceBytes(at, at, u'\n' + results_.joined(from, tailFrom_));
        shownLines_ += tailFrom_ - from;
        tailFrom_ = from;
        if (tailFrom_ == headLines_)
            headLines_ = tailFrom_ = shownLines_;
    } else {
        const qsizetype to = sliceEnd(shownLines_, lines);
        const qsizetype end = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        replaceBytes(end, end, u'\n' + results_.joined(shownLines_, to));
        // What is left of a large block goes in behind this slice.
        headLines_ = shownLines_ = to;
        tailFrom_ = lines;
    }
    SynEdit1->setReadOnly(ro);
}

qsizetype TResultPanel::replaceBytes(qsizetype from, qsizetype to, const QString& text)
{
    const QByteArray bytes = SynEdit1->isUtf8() ? text.toUtf8() : text.toLatin1();
    if (auto* ed = qobject_cast<TCodeEditor*>(SynEdit1)) {
        ed->ReplaceBytesQuietly(from, to, bytes);
    } else {
        const bool ro = SynEdit1->isReadOnly();
        SynEdit1->setReadOnly(false);
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, static_cast<unsigned long>(to));
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                                bytes.constData());
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        SynEdit1->setReadOnly(ro);
    }
    return bytes.size();
}

void TResultPanel::rewriteSlice()
{
    const qsizetype lines = results_.size();
    if (rewriteLeft_ <= 0 || headLines_ != shownLines_ || shownLines_ != lines) {
        rewriteLeft_ = 0;
        return;
    }
    const qsizetype from = rewriteNext_;
    const qsizetype limit = std::min(lines, from + rewriteLeft_);
    qsizetype to = from;
    qsizetype chars = 0;
    while (to < limit && to - from < RewriteSliceLines && chars < RewriteSliceChars)
        chars += results_.lineSize(to++);
    // The bytes of lines [from, to) with the line break after them.
    const auto lineStart = [this](qsizetype line) {
        return qsizetype(SynEdit1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line)));
    };
    const qsizetype start = lineStart(from);
    const qsizetype end =
        to < lines ? lineStart(to) : qsizetype(SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    QString text = results_.joined(from, to);
    if (to < lines)
        text += u'\n';
    const qsizetype newEnd = start + replaceBytes(start, end, text);
    // The marks of the lines went with their old words: these lines are marked now, the
    // rest of the pane keeps its own.
    if (markedTo_ >= end) {
        markedTo_ += newEnd - end;
        markBytes(start, newEnd);
    } else if (markedTo_ > start) {
        markedTo_ = start;  // marked from there on as the marks go on
    }
    rewriteLeft_ -= to - from;
    rewriteNext_ = to < lines ? to : 0;
}

void TResultPanel::HighlightAll(const QString& text, const QColor& colour)
{
    highlight_ = text;
    highlightGeneration_ = results_.generation();
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, IndicatorSearchHighlight,
                            long(QsciScintillaBase::INDIC_STRAIGHTBOX));
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, IndicatorSearchHighlight, bgr(colour));
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, IndicatorSearchHighlight, 255L);
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, IndicatorSearchHighlight, 255L);
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, IndicatorSearchHighlight, 1L);
    // Dark text on the box, whatever colour the highlighter gave the word.
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, IndicatorSearchHighlightText,
                            long(QsciScintillaBase::INDIC_TEXTFORE));
    SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, IndicatorSearchHighlightText, bgr(Qt::black));
    const long length = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (int indicator : {IndicatorSearchHighlight, IndicatorSearchHighlightText}) {
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL, length);
    }
    markedTo_ = 0;
    markSlice();
    continueLater();
    SynEdit1->repaint();
}

void TResultPanel::markSlice()
{
    if (highlightGeneration_ != results_.generation())
        highlight_.clear();
    const qsizetype length = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Once every line is shown: a pane full of marks makes every line put in before them cost
    // the component a walk over all of them.
    if (highlight_.isEmpty() || markedTo_ >= length || headLines_ < shownLines_ || shownLines_ < results_.size())
        return;
    // Whole lines: a match never spans two.
    qsizetype to = std::min(length, markedTo_ + MarkSliceBytes);
    if (to < length) {
        const long line = SynEdit1->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(to));
        to = std::max<qsizetype>(SynEdit1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line), markedTo_ + 1);
    }
    markBytes(markedTo_, to);
    markedTo_ = to;
}

void TResultPanel::markBytes(qsizetype from, qsizetype to)
{
    if (highlight_.isEmpty() || highlightGeneration_ != results_.generation() || to <= from)
        return;
    const auto* bytes = reinterpret_cast<const char*>(SynEdit1->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), long(to - from)));
    if (!bytes)
        return;
    const QByteArrayView slice(bytes, to - from);
    const bool utf8 = SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETCODEPAGE) == QsciScintillaBase::SC_CP_UTF8;
    std::optional<vx::Utf8Text> text;
    if (utf8)
        text.emplace(slice);
    const vx::PlainTextTarget target(utf8 ? text->text() : QString::fromLatin1(slice));
    const auto toBytes = [&](qsizetype pos) { return from + (utf8 ? text->toBytes(pos) : pos); };
    const vx::TextSearch search(highlight_, vx::TextSearchOptions{});
    for (const vx::TextMatch& m : search.findAll(target)) {  // in rising order: one walk over the bytes
        const qsizetype start = toBytes(m.start);
        const qsizetype end = toBytes(m.end);
        for (int indicator : {IndicatorSearchHighlight, IndicatorSearchHighlightText}) {
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
            SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                                    static_cast<long>(end - start));
        }
    }
}

QList<QPair<int, int>> TResultPanel::HighlightRanges() const
{
    QList<QPair<int, int>> out;
    const int length = int(SynEdit1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    int pos = 0;
    while (pos < length) {
        const int end =
            int(SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, IndicatorSearchHighlight, long(pos)));
        if (SynEdit1->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, IndicatorSearchHighlight, long(pos)))
            out.append({pos, end - pos});
        if (end <= pos)
            break;
        pos = end;
    }
    return out;
}

void TResultPanel::ShowTransientLine(const QString& text)
{
    const bool ro = SynEdit1->isReadOnly();
    SynEdit1->setReadOnly(false);
    setPaneText(text);
    SynEdit1->setReadOnly(ro);
    shownLines_ = 0;  // the next Sync starts afresh
    SynEdit1->repaint();
}

bool TResultPanel::IsShown() const
{
    return ownDock_ ? !ownDock_->isHidden() : !Panel36->isHidden();
}

void TResultPanel::SetShown(bool shown)
{
    if (ownDock_)
        ownDock_->setVisible(shown);
    const bool firstShow = shown && !sizedOnce_ && Panel36->isHidden();
    Panel36->setVisible(shown);
    if (!firstShow)
        return;
    sizedOnce_ = true;
    // Shown for the first time below the editor, the list would take the height of its own
    // size hint and leave the editor a few lines; it gets a quarter instead. Later the
    // splitter keeps whatever height the user dragged it to.
    auto* splitter = qobject_cast<QSplitter*>(Panel36->parentWidget());
    const int index = splitter ? splitter->indexOf(Panel36) : -1;
    if (index < 0 || splitter->count() != 2)
        return;
    int total = 0;
    for (int size : splitter->sizes())
        total += size;
    if (total <= 0)
        total = 400;  // not laid out yet: the sizes act as weights
    QList<int> sizes(2, total - total / 4);
    sizes[index] = total / 4;
    splitter->setSizes(sizes);
}

void TResultPanel::EnsureShown()
{
    if (!IsShown()) {
        SetShown(true);
        Panel37->repaint();
    }
}

vx::TSyntaxItem TResultPanel::ItemOfLine(int line) const
{
    // (While a block is being shown, the lines after the head are those of its end.)
    return results_.item(line < headLines_ ? line : line - headLines_ + tailFrom_);
}
