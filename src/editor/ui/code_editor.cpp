#include "editor/ui/code_editor.h"

#include "app/ui/globals.h"
#include "editor/raw_bytes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QMouseEvent>
#include <QDialog>
#include <QPainter>
#include <QPaintEvent>
#include <QTimer>

#include <algorithm>
#include <cstring>

// The editor component's interface for filling a document that no view shows yet (its
// loader; the component's headers do not declare it): AddData appends bytes, ConvertToDocument
// hands the document over with one reference, Release drops it unused.
class SciLoader {
public:
#ifdef Q_OS_WIN
#define VX_SCI_METHOD __stdcall
#else
#define VX_SCI_METHOD
#endif
    virtual int VX_SCI_METHOD Release() = 0;
    virtual int VX_SCI_METHOD AddData(const char* data, ptrdiff_t length) = 0;
    virtual void* VX_SCI_METHOD ConvertToDocument() = 0;
#undef VX_SCI_METHOD
};

namespace {

const QColor kGutter(47, 47, 47);

// The component's own accessibility tells assistive tools where the caret is as a count of
// characters from the start of the text, counting them one by one at every move of the caret
// and every repaint: in a text of tens of megabytes each letter typed far down holds the
// window for a second or more. A text this large is offered to them as an editable text field
// without that count.
constexpr long kPlainAccessibleBytes = 4L << 20;

QAccessibleInterface* largeEditorAccessible(const QString&, QObject* object)
{
    auto* editor = qobject_cast<TCodeEditor*>(object);
    if (!editor || editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) <= kPlainAccessibleBytes)
        return nullptr;  // the component's own
    return new QAccessibleWidget(editor, QAccessible::EditableText);
}
const QColor kNumbersBack(76, 76, 76);
const QColor kNumbersText(192, 192, 192);
const QColor kChangedLine(162, 162, 0);
const QColor kOwnNameBack(90, 10, 10);
const QColor kOwnNameText(170, 120, 10);
const QColor kWordFrame(139, 69, 19);
const QColor kWordBack(90, 30, 5);
const QByteArray kOwnName = QByteArrayLiteral("Vyxtrelda");
constexpr int kCaretWordDelayMs = 100;
constexpr int kMaxHighlights = 10000;
// The word under the caret is marked where it can be seen: on the lines shown and a screen
// above and below them, at most this far from them.
constexpr long kWordMarginBytes = 256L << 10;
// Marks the undo steps of ReplaceChangedPart in the undo stack; the steps that carry a change
// of state count their tokens up from 1.
constexpr int kOwnStepToken = -1;

std::function<void(qint64)>& loadRoomObserver()
{
    static std::function<void(qint64)> observer;
    return observer;
}

}  // namespace

QByteArrayView EditorTextBytes(const QsciScintillaBase* editor, qint64 from, qint64 to, QByteArray& copy)
{
    if (!editor || to <= from)
        return {};
    const qint64 gap = editor->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION);
    if (from < gap && gap < to) {
        // (Copied as it lies; asking for it in one piece would move the gap to its start.)
        copy.resize(to - from + 1);
        editor->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, long(from), long(to), copy.data());
        return QByteArrayView(copy.constData(), to - from);
    }
    const auto* p = reinterpret_cast<const char*>(editor->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
    return p ? QByteArrayView(p, to - from) : QByteArrayView();
}

QByteArray EditorTextCopy(const QsciScintillaBase* editor, qint64 from, qint64 to)
{
    QByteArray copy;
    const QByteArrayView bytes = EditorTextBytes(editor, from, to, copy);
    if (!copy.isEmpty() && bytes.data() == copy.constData()) {
        copy.truncate(bytes.size());  // (the component ends what it copies with a zero byte)
        return copy;
    }
    return bytes.toByteArray();
}

QString EditorFontFamily(const QString& requested)
{
    if (!requested.trimmed().isEmpty() && QFontDatabase::hasFamily(requested.trimmed()))
        return requested.trimmed();
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

TSpellMarkup::TSpellMarkup(TCodeEditor* editor) : QObject(editor), editor_(editor)
{
    setObjectName(QStringLiteral("SpellChecker"));
}

int TSpellMarkup::Indicator() const
{
    return TCodeEditor::IndicatorSpell;
}

void TSpellMarkup::SetWords(const QStringList& words)
{
    SetWords(words, vx::spellTerms(words));
}

void TSpellMarkup::SetWords(QStringList words, vx::SpellTerms terms)
{
    words_ = std::move(words);
    terms_ = std::move(terms);
}

TCodeEditor::TCodeEditor(QWidget* parent) : QsciScintilla(parent)
{
    // Asked before the component's own, which it installs with its first editor.
    static const bool accessibleFactory = [] {
        QAccessible::installFactory(largeEditorAccessible);
        return true;
    }();
    Q_UNUSED(accessibleFactory);
    applyDocumentSettings();
    setEolMode(EolWindows);
    setAutoIndent(true);
    setBraceMatching(SloppyBraceMatch);
    setFolding(NoFoldStyle);
    setWrapMode(WrapNone);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_NONE);
    SendScintilla(SCI_SETMULTIPLESELECTION, 0);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETMARGINS, 3);
    // A zero byte of the file is held as its stand-in and drawn "NUL", as control characters are.
    const QByteArray nul = vx::nulStandIn().toUtf8();
    SendScintilla(SCI_SETREPRESENTATION, nul.constData(), "NUL");

    // Gutter: marks, line numbers, changed lines.
    setMarginType(MarginMarks, SymbolMarginColor);
    setMarginWidth(MarginMarks, 16);
    setMarginBackgroundColor(MarginMarks, kGutter);
    setMarginMarkerMask(MarginMarks, ~(1 << MarkerChanged) & ~int(SC_MASK_FOLDERS));
    setMarginSensitivity(MarginMarks, true);
    setMarginType(MarginNumbers, NumberMargin);
    setMarginMarkerMask(MarginNumbers, 0);
    setMarginType(MarginChanges, SymbolMarginColor);
    setMarginWidth(MarginChanges, 4);
    setMarginBackgroundColor(MarginChanges, kGutter);
    setMarginMarkerMask(MarginChanges, 1 << MarkerChanged);  // (no marker shows there: see paintEvent)

    auto defineBox = [this](int ind, const QColor& c, int fillAlpha, int outlineAlpha) {
        SendScintilla(SCI_INDICSETSTYLE, ind, INDIC_STRAIGHTBOX);
        SendScintilla(SCI_INDICSETFORE, ind, c);
        SendScintilla(SCI_INDICSETALPHA, ind, fillAlpha);
        SendScintilla(SCI_INDICSETOUTLINEALPHA, ind, outlineAlpha);
        SendScintilla(SCI_INDICSETUNDER, ind, 1);
    };
    defineBox(IndicatorOwnName, kOwnNameBack, 255, 255);
    SendScintilla(SCI_INDICSETSTYLE, IndicatorOwnNameText, INDIC_TEXTFORE);
    SendScintilla(SCI_INDICSETFORE, IndicatorOwnNameText, kOwnNameText);
    defineBox(IndicatorWordFill, kWordBack, 255, 0);
    defineBox(IndicatorWordFrame, kWordFrame, 0, 255);
    SendScintilla(SCI_INDICSETSTYLE, IndicatorSpell, INDIC_SQUIGGLEPIXMAP);
    SendScintilla(SCI_INDICSETFORE, IndicatorSpell, QColor(230, 60, 60));

    ApplySettings();

    spell_ = new TSpellMarkup(this);

    wordTimer_ = new QTimer(this);
    wordTimer_->setSingleShot(true);
    wordTimer_->setInterval(kCaretWordDelayMs);
    connect(wordTimer_, &QTimer::timeout, this, &TCodeEditor::UpdateCaretWordNow);
    nameTimer_ = new QTimer(this);
    nameTimer_->setSingleShot(true);
    nameTimer_->setInterval(50);
    connect(nameTimer_, &QTimer::timeout, this, &TCodeEditor::updateOwnNameChanged);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TCodeEditor::onModified);
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, &TCodeEditor::FitLineNumbers);
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] {
        wordTimer_->start();
        Q_EMIT statusChanged();
    });
    connect(this, &QsciScintilla::selectionChanged, this, &TCodeEditor::statusChanged);
    // Lines that come into view get the marks of the word under the caret.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & SC_UPDATE_V_SCROLL) && !caretWord_.isEmpty())
            wordTimer_->start();
    });
}

void TCodeEditor::ApplySettings()
{
    const QColor back = vx::toQColor(Settings.ColorBackground);
    const QColor text = vx::toQColor(Settings.ColorText);
    QFont font(EditorFontFamily(Settings.FontName), Settings.FontSize > 0 ? Settings.FontSize : 10);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);

    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, font.family().toUtf8().constData());
    SendScintilla(SCI_STYLESETSIZE, STYLE_DEFAULT, font.pointSize());
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, text);
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, back);
    SendScintilla(SCI_STYLECLEARALL);
    setFont(font);
    SetPaneColours(back, text);

    setMarginsFont(font);
    FitLineNumbers();
    setMarginsBackgroundColor(kNumbersBack);
    setMarginsForegroundColor(kNumbersText);
    setMarginBackgroundColor(MarginMarks, kGutter);
    setMarginBackgroundColor(MarginChanges, kGutter);
    setCaretForegroundColor(text);
    setCaretWidth(2);
    setSelectionBackgroundColor(QColor(38, 79, 120));
    setSelectionForegroundColor(QColor(255, 255, 255));
    setMatchedBraceBackgroundColor(QColor(70, 70, 70));
    setMatchedBraceForegroundColor(QColor(255, 215, 0));
    setUnmatchedBraceBackgroundColor(back);
    setUnmatchedBraceForegroundColor(QColor(255, 80, 80));
    SendScintilla(SCI_SETWHITESPACEFORE, 1, QColor(90, 90, 90));
}

void TCodeEditor::SetPaneColours(const QColor& background, const QColor& text)
{
    setPaper(background);
    setColor(text);
    // With a highlighter the two calls leave the default style alone, and that style paints
    // the room right of each line's text.
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, background);
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, text);
    if (outputPane_) {
        // A shade between background and text, so the caret line shows on dark and light schemes.
        const auto mix = [](int b, int t) { return b + (t - b) * 14 / 100; };
        setCaretLineBackgroundColor(QColor(mix(background.red(), text.red()), mix(background.green(), text.green()),
                                           mix(background.blue(), text.blue())));
    }
}

void TCodeEditor::UseAsOutputPane(bool lineNumbers)
{
    outputPane_ = true;
    setReadOnly(true);
    setMarginWidth(MarginMarks, 0);
    setMarginWidth(MarginChanges, 0);
    if (!lineNumbers) {
        lineNumbers_ = false;
        setMarginWidth(MarginNumbers, 0);
    }
    // A mark that no margin shows is painted as the line's background: none may be left.
    ClearChangeMarks();
    setCaretLineVisible(true);
    SetPaneColours(paper(), color());
}

void TCodeEditor::FitLineNumbers()
{
    numberDigits_ = 0;
    fitLineNumbers();
}

void TCodeEditor::fitLineNumbers()
{
    if (!lineNumbers_)
        return;
    // Room for four digits at least, so that the margin keeps its width while a script grows
    // to its first thousands of lines.
    constexpr int kFewestDigits = 4;
    int digits = 1;
    for (long lines = SendScintilla(SCI_GETLINECOUNT); lines >= 10; lines /= 10)
        ++digits;
    digits = std::max(digits, kFewestDigits);
    if (digits == numberDigits_)
        return;
    numberDigits_ = digits;
    // The gaps before and after the numbers take a digit's room, and at least the 3 pixels the
    // component leaves after a number on either side.
    const auto width = [this](int count) {
        const QByteArray nines(count, '9');
        return int(SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, nines.constData()));
    };
    setMarginWidth(MarginNumbers, std::max(width(digits + 1), width(digits) + 2 * 3));
}

void TCodeEditor::applyDocumentSettings()
{
    // What the document keeps rather than the view.
    setUtf8(true);
    setTabWidth(2);
    setIndentationsUseTabs(false);
    setTabIndents(true);
    setBackspaceUnindents(true);
}

void TCodeEditor::ReplaceBytesQuietly(qint64 from, qint64 to, QByteArrayView bytes)
{
    if (textHeld())
        return;
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    const bool undo = SendScintilla(SCI_GETUNDOCOLLECTION);
    const bool readOnly = isReadOnly();
    const long lines = SendScintilla(SCI_GETLINECOUNT);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caretLine = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long caretColumn = SendScintilla(SCI_GETCOLUMN, caret);
    const long anchorLine = SendScintilla(SCI_LINEFROMPOSITION, anchor);
    const long anchorColumn = SendScintilla(SCI_GETCOLUMN, anchor);
    const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long firstStart = SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_DOCLINEFROMVISIBLE, firstLine));
    const long xOffset = SendScintilla(SCI_GETXOFFSET);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_SETREADONLY, 0L);
    SendScintilla(SCI_SETMODEVENTMASK, 0L);
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.data());
    SendScintilla(SCI_SETMODEVENTMASK, mask);
    SendScintilla(SCI_SETREADONLY, long(readOnly));
    SendScintilla(SCI_SETUNDOCOLLECTION, long(undo));
    // Caret and anchor move with their text; inside the replaced bytes they keep their line and
    // column where the lines stay as many, else they go to its start. The view keeps its lines.
    const long addedLines = SendScintilla(SCI_GETLINECOUNT) - lines;
    const long delta = long(bytes.size() - (to - from));
    const auto placed = [&](long pos, long line, long column) -> long {
        if (pos <= from)
            return pos;
        if (pos >= to)
            return pos + delta;
        return addedLines == 0 ? long(SendScintilla(SCI_FINDCOLUMN, line, column)) : long(from);
    };
    SendScintilla(SCI_SETANCHOR, placed(anchor, anchorLine, anchorColumn));
    SendScintilla(SCI_SETCURRENTPOS, placed(caret, caretLine, caretColumn));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, firstLine + (firstStart >= to && firstStart > from ? addedLines : 0));
    SendScintilla(SCI_SETXOFFSET, xOffset);
    // What onModified does for a change of a pane's text.
    givenText_ = QString();
    if (addedLines != 0)
        fitLineNumbers();
    noteOwnNameChange(from, to - from, false);
    noteOwnNameChange(from, bytes.size(), true);
    nameTimer_->start();
    followTextSize();
    Q_EMIT contentChanged();
}

void TCodeEditor::ReplaceAllText(const QString& text)
{
    beginUndoAction();
    selectAll();
    replaceSelectedText(text);
    endUndoAction();
}

void TCodeEditor::ReplaceChangedPart(const QString& text)
{
    const QString old = this->text();
    if (old == text)
        return;
    const qsizetype common = qMin(old.size(), text.size());
    qsizetype prefix = 0;
    while (prefix < common && old.at(prefix) == text.at(prefix))
        ++prefix;
    if (prefix > 0 && old.at(prefix - 1).isHighSurrogate())
        --prefix;  // never split a character of two units
    qsizetype suffix = 0;
    while (suffix < common - prefix && old.at(old.size() - 1 - suffix) == text.at(text.size() - 1 - suffix))
        ++suffix;
    if (suffix > 0 && old.at(old.size() - suffix).isLowSurrogate())
        --suffix;

    // The document counts in bytes of its UTF-8 text.
    const long from = long(QStringView(old).left(prefix).toUtf8().size());
    const long to = from + long(QStringView(old).mid(prefix, old.size() - prefix - suffix).toUtf8().size());
    const QByteArray middle = QStringView(text).mid(prefix, text.size() - prefix - suffix).toUtf8();
    const long firstLine = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long xOffset = SendScintilla(SCI_GETXOFFSET);
    // Caret and anchor: before the changed part they stay, after it they move with the text,
    // inside it they keep their line and column.
    struct Place {
        long pos, line, column;
    };
    auto placeOf = [this](long pos) {
        return Place{pos, long(SendScintilla(SCI_LINEFROMPOSITION, pos)), long(SendScintilla(SCI_GETCOLUMN, pos))};
    };
    const Place caret = placeOf(long(SendScintilla(SCI_GETCURRENTPOS)));
    const Place anchor = placeOf(long(SendScintilla(SCI_GETANCHOR)));
    const long delta = long(middle.size()) - (to - from);

    beginUndoAction();
    SendScintilla(SCI_SETTARGETSTART, from);
    SendScintilla(SCI_SETTARGETEND, to);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(middle.size()), middle.constData());
    SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(kOwnStepToken), 0L);
    endUndoAction();
    adoptLineEnding(text);

    auto placed = [&](const Place& p) -> long {
        if (p.pos <= from)
            return p.pos;
        if (p.pos >= to)
            return p.pos + delta;
        const long line = qMin(p.line, long(SendScintilla(SCI_GETLINECOUNT)) - 1);
        return long(SendScintilla(SCI_FINDCOLUMN, line, p.column));
    };
    SendScintilla(SCI_SETSEL, placed(anchor), placed(caret));
    SendScintilla(SCI_SETFIRSTVISIBLELINE, firstLine);
    SendScintilla(SCI_SETXOFFSET, xOffset);
}

void TCodeEditor::ReplaceChangedPartWithState(const QString& text, std::function<void()> undo,
                                              std::function<void()> redo)
{
    const int token = ++lastStateToken_;
    stateChanges_.insert(token, StateChange{std::move(undo), std::move(redo)});
    beginUndoAction();
    SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(token), 0L);
    ReplaceChangedPart(text);
    endUndoAction();
}

QsciScintilla::EolMode TCodeEditor::EolModeOf(const QString& text)
{
    if (text.contains(QLatin1String("\r\n")))
        return EolWindows;
    if (text.contains(QLatin1Char('\n')))
        return EolUnix;
    if (text.contains(QLatin1Char('\r')))
        return EolMac;
    return EolWindows;
}

void TCodeEditor::adoptLineEnding(const QString& text)
{
    // A text without any line end leaves the document's as it is.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        setEolMode(EolModeOf(text));
}

void TCodeEditor::setTextSilently(const QString& text)
{
    if (textHeld())
        return;
    ++loading_;
    setEolMode(EolModeOf(text));
    setText(text);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    stateChanges_.clear();
    setModified(false);
    ClearChangeMarks();
    --loading_;
    nameTimer_->stop();  // the marks are made here, not once more after the delay
    updateOwnName();
    keepGivenText(text);
}

void TCodeEditor::setLoadRoomObserverForTesting(std::function<void(qint64)> observer)
{
    loadRoomObserver() = std::move(observer);
}

void TCodeEditor::LoadBegin(qint64 expected)
{
    dropLoader();
    loadExpected_ = std::max<qint64>(expected, 0);
    if (const std::function<void(qint64)>& observer = loadRoomObserver())
        observer(loadExpected_);
    // A document that no view shows yet takes its text without the cost of a view that
    // follows every piece (which grows with the text already there).
    loader_ = reinterpret_cast<SciLoader*>(
        SendScintilla(SCI_CREATELOADER, static_cast<unsigned long>(loadExpected_), long(SC_DOCUMENTOPTION_DEFAULT)));
}

bool TCodeEditor::LoadAppend(qint64 keep, QByteArrayView utf8)
{
    if (keep == 0)
        LoadBegin(loadExpected_);  // the text starts over
    if (!loader_)
        return false;
    return utf8.isEmpty() || loader_->AddData(utf8.data(), utf8.size()) == SC_STATUS_OK;
}

bool TCodeEditor::LoadEnd(EolMode eol)
{
    if (!loader_)
        return false;
    void* document = loader_->ConvertToDocument();
    loader_ = nullptr;
    if (!document)
        return false;
    ++loading_;
    // The document the editor component made for itself stays alive under its own record of
    // it, and comes back before the editor goes (see ~TCodeEditor).
    void* shown = reinterpret_cast<void*>(SendScintilla(SCI_GETDOCPOINTER));
    if (!ownDocument_) {
        ownDocument_ = shown;
        SendScintilla(SCI_ADDREFDOCUMENT, 0UL, ownDocument_);
    }
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);  // the view holds it now
    applyDocumentSettings();
    setEolMode(eol);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    savedPointKnown_ = false;
    stateChanges_.clear();
    givenText_ = QString();
    setModified(false);
    ClearChangeMarks();
    --loading_;
    nameTimer_->stop();  // the marks are made here, not once more after the delay
    updateOwnName();
    followTextSize();
    fitLineNumbers();
    return true;
}

void TCodeEditor::followTextSize()
{
    if (plainAccessible_ || SendScintilla(SCI_GETLENGTH) <= kPlainAccessibleBytes)
        return;
    plainAccessible_ = true;
    // The interface made while the text was small goes; the next one asked for is the plain one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void TCodeEditor::LoadCancel()
{
    dropLoader();
}

void TCodeEditor::dropLoader()
{
    if (loader_)
        loader_->Release();
    loader_ = nullptr;
}

TCodeEditor::~TCodeEditor()
{
    dropLoader();
    if (ownDocument_) {
        // The editor component's own record of its document is of this one.
        SendScintilla(SCI_SETDOCPOINTER, 0UL, ownDocument_);
        SendScintilla(SCI_RELEASEDOCUMENT, 0UL, ownDocument_);
    }
}

void TCodeEditor::keepGivenText(const QString& text)
{
    // The document holds the text as UTF-8 up to its first NUL; a lone surrogate does not
    // come back as it went in. Only a text that comes back unchanged is kept.
    if (!isUtf8() || text.contains(QChar(0)) || !QStringView(text).isValidUtf16())
        return;
    givenText_ = text;
    QTimer::singleShot(0, this, [this] { givenText_ = QString(); });
}

QString TCodeEditor::text() const
{
    return givenText_.isNull() ? QsciScintilla::text() : givenText_;
}

QByteArrayView TCodeEditor::Utf8Text() const
{
    auto* self = const_cast<TCodeEditor*>(this);
    const qsizetype length = self->SendScintilla(SCI_GETLENGTH);
    if (length <= 0)
        return {};
    const auto* p = static_cast<const char*>(self->SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return p ? QByteArrayView(p, length) : QByteArrayView();
}

std::unique_ptr<TCodeEditor::TextHold> TCodeEditor::HoldText()
{
    std::unique_ptr<TextHold> hold(new TextHold);
    hold->editor_ = this;
    hold->document_ = reinterpret_cast<void*>(SendScintilla(SCI_GETDOCPOINTER));
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, hold->document_);
    hold->wasReadOnly_ = SendScintilla(SCI_GETREADONLY) != 0;
    SendScintilla(SCI_SETREADONLY, 1UL);
    heldDocuments_.append(hold->document_);
    // Asked for once: with no change to the document, its bytes stay where they are now.
    hold->utf8_ = Utf8Text();
    return hold;
}

TCodeEditor::TextHold::~TextHold()
{
    if (editor_)
        editor_->heldDocuments_.removeOne(document_);
    if (editor_ && reinterpret_cast<void*>(editor_->SendScintilla(SCI_GETDOCPOINTER)) == document_)
        editor_->SendScintilla(SCI_SETREADONLY, static_cast<unsigned long>(wasReadOnly_));
    // Any editor may let go of a document (the one that held it may be gone).
    if (QsciScintillaBase* any = editor_ ? static_cast<QsciScintillaBase*>(editor_.data()) : QsciScintillaBase::pool())
        any->SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document_);
}

void TCodeEditor::setModified(bool m)
{
    QsciScintilla::setModified(m);
    savedPointKnown_ = !m;
}

bool TCodeEditor::textHeld()
{
    return !heldDocuments_.isEmpty() &&
           heldDocuments_.contains(reinterpret_cast<void*>(SendScintilla(SCI_GETDOCPOINTER)));
}

// The base class lifts read-only for each of these changes of its own.
void TCodeEditor::setText(const QString& text)
{
    if (textHeld())
        return;
    // The base empties the undo stack and leaves its save point at this text, which was never
    // saved.
    QsciScintilla::setText(text);
    savedPointKnown_ = false;
}

void TCodeEditor::insert(const QString& text)
{
    if (!textHeld())
        QsciScintilla::insert(text);
}

void TCodeEditor::insertAt(const QString& text, int line, int index)
{
    if (!textHeld())
        QsciScintilla::insertAt(text, line, index);
}

void TCodeEditor::append(const QString& text)
{
    if (!textHeld())
        QsciScintilla::append(text);
}

void TCodeEditor::clear()
{
    if (!textHeld())
        QsciScintilla::clear();
}

bool TCodeEditor::AtSavedText() const
{
    return savedPointKnown_ && !isModified();
}

void TCodeEditor::undo()
{
    undoOrRedo(false);
}

void TCodeEditor::redo()
{
    undoOrRedo(true);
}

void TCodeEditor::undoOrRedo(bool redo)
{
    UndoWatch watch;
    watch.caret = long(SendScintilla(SCI_GETCURRENTPOS));
    watch.anchor = long(SendScintilla(SCI_GETANCHOR));
    const long firstLine = long(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const long xOffset = long(SendScintilla(SCI_GETXOFFSET));
    UndoWatch* const outer = undoWatch_;
    undoWatch_ = &watch;
    if (redo)
        QsciScintilla::redo();
    else
        QsciScintilla::undo();
    undoWatch_ = outer;
    if (!watch.ownStep)
        return;  // typed where the caret went: undo shows it there
    SendScintilla(SCI_SETSEL, watch.anchor, watch.caret);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, firstLine);
    SendScintilla(SCI_SETXOFFSET, xOffset);
}

void TCodeEditor::keyPressEvent(QKeyEvent* e)
{
    // In a window of its own (a tool window) Escape closes the window, as it does from the
    // window's other controls, unless a list or tip of the editor is open to be closed first.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !isListActive() && !isCallTipActive() &&
        qobject_cast<QDialog*>(window())) {
        e->ignore();
        return;
    }
    // The keys of undo and redo take the same way as the menu commands.
    int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::ShiftModifier)
        key |= Qt::SHIFT;
    if (mods & Qt::ControlModifier)
        key |= Qt::CTRL;
    if (mods & Qt::AltModifier)
        key |= Qt::ALT;
    if (mods & Qt::MetaModifier)
        key |= Qt::META;
    if (const QsciCommand* command = standardCommands()->boundTo(key)) {
        if (command->command() == QsciCommand::Undo || command->command() == QsciCommand::Redo) {
            undoOrRedo(command->command() == QsciCommand::Redo);
            e->accept();
            return;
        }
    }
    QsciScintilla::keyPressEvent(e);
}

QString TCodeEditor::LineEnding() const
{
    switch (eolMode()) {
    case EolUnix: return QStringLiteral("\n");
    case EolMac: return QStringLiteral("\r");
    default: return QStringLiteral("\r\n");
    }
}

QList<int> TCodeEditor::ChangedLines() const
{
    QList<int> result;
    for (const auto& [first, end] : changedRuns_) {
        for (int line = first; line < end; ++line)
            result.append(line);
    }
    return result;
}

void TCodeEditor::ClearChangeMarks()
{
    if (changedRuns_.empty())
        return;
    changedRuns_.clear();
    updateChangesMargin(-1, -1);
}

bool TCodeEditor::lineChanged(int line) const
{
    const auto after = std::upper_bound(changedRuns_.cbegin(), changedRuns_.cend(), line,
                                        [](int l, const std::pair<int, int>& run) { return l < run.first; });
    return after != changedRuns_.cbegin() && line < std::prev(after)->second;
}

void TCodeEditor::markChanged(int first, int last)
{
    if (last < first)
        return;
    const auto after = std::upper_bound(changedRuns_.cbegin(), changedRuns_.cend(), first,
                                        [](int l, const std::pair<int, int>& run) { return l < run.first; });
    if (after != changedRuns_.cbegin() && last < std::prev(after)->second)
        return;  // marked already (the usual case of a letter typed)
    const int firstAsked = first;
    int end = last + 1;
    // The runs that touch [first, end) become one with it.
    auto from = std::lower_bound(changedRuns_.begin(), changedRuns_.end(), first,
                                 [](const std::pair<int, int>& run, int l) { return run.second < l; });
    auto to = from;
    while (to != changedRuns_.end() && to->first <= end) {
        first = std::min(first, to->first);
        end = std::max(end, to->second);
        ++to;
    }
    from = changedRuns_.erase(from, to);
    changedRuns_.insert(from, {first, end});
    updateChangesMargin(firstAsked, last);
}

void TCodeEditor::moveChangeMarks(int at, int count)
{
    if (changedRuns_.empty() || count == 0)
        return;
    if (count > 0) {
        std::vector<std::pair<int, int>> moved;
        moved.reserve(changedRuns_.size() + 1);
        for (const auto& [first, end] : changedRuns_) {
            if (end <= at) {
                moved.emplace_back(first, end);
            } else if (first >= at) {
                moved.emplace_back(first + count, end + count);
            } else {  // the new lines split the run
                moved.emplace_back(first, at);
                moved.emplace_back(at + count, end + count);
            }
        }
        changedRuns_ = std::move(moved);
    } else {
        // (The line before them is marked as changed by the edit that took them away.)
        const int gone = -count;
        std::vector<std::pair<int, int>> moved;
        moved.reserve(changedRuns_.size());
        for (const auto& [first, end] : changedRuns_) {
            const auto place = [&](int line) { return line <= at ? line : std::max(at, line - gone); };
            const int a = place(first), b = place(end);
            if (a >= b)
                continue;
            if (!moved.empty() && moved.back().second >= a)
                moved.back().second = std::max(moved.back().second, b);
            else
                moved.emplace_back(a, b);
        }
        changedRuns_ = std::move(moved);
    }
    updateChangesMargin(at, -1);  // (the lines from there on moved)
}

void TCodeEditor::updateChangesMargin(int first, int last)
{
    const int width = marginWidth(MarginChanges);
    if (width <= 0)
        return;
    int left = 0;
    for (int margin = 0; margin < MarginChanges; ++margin)
        left += marginWidth(margin);
    // Only the strip of those lines on the screen: a taller region would have the editor
    // component paint every line beside it again.
    const long height = SendScintilla(SCI_TEXTHEIGHT, 0L);
    const long top = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long from = first < 0 ? 0 : (SendScintilla(SCI_VISIBLEFROMDOCLINE, long(first)) - top) * height;
    const long to = last < 0 ? viewport()->height() : (SendScintilla(SCI_VISIBLEFROMDOCLINE, long(last)) - top + 1) * height;
    const long y = std::max(0L, from);
    const long bottom = std::min(long(viewport()->height()), to);
    if (bottom > y)
        viewport()->update(left, int(y), width, int(bottom - y));
}

void TCodeEditor::paintEvent(QPaintEvent* e)
{
    QsciScintilla::paintEvent(e);
    const int width = marginWidth(MarginChanges);
    if (changedRuns_.empty() || width <= 0)
        return;
    // The changed lines' strip, where the editor component would draw a full-rectangle marker:
    // the margin's whole width and the line's height, on the first screen line of a line.
    int left = 0;
    for (int margin = 0; margin < MarginChanges; ++margin)
        left += marginWidth(margin);
    const QRect strip(left, 0, width, viewport()->height());
    if (!e->rect().intersects(strip))
        return;
    const int height = int(SendScintilla(SCI_TEXTHEIGHT, 0L));
    if (height <= 0)
        return;
    const long top = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long shown = SendScintilla(SCI_LINESONSCREEN) + 1;
    const long displayed = SendScintilla(SCI_VISIBLEFROMDOCLINE, SendScintilla(SCI_GETLINECOUNT));
    QPainter painter(viewport());
    painter.setClipRect(e->rect() & strip);
    for (long row = 0; row < shown && top + row < displayed; ++row) {
        const long line = SendScintilla(SCI_DOCLINEFROMVISIBLE, top + row);
        if (SendScintilla(SCI_VISIBLEFROMDOCLINE, line) != top + row)
            continue;  // a later screen line of a wrapped line
        if (lineChanged(int(line)))
            painter.fillRect(QRect(left, int(row) * height, width, height), kChangedLine);
    }
}

void TCodeEditor::onModified(int position, int modificationType, const char*, int length, int linesAdded, int, int, int,
                             int token, int)
{
    if (modificationType & SC_MOD_CONTAINER) {
        if (undoWatch_ && token == kOwnStepToken)
            undoWatch_->ownStep = true;
        const auto change = stateChanges_.constFind(token);
        if (change == stateChanges_.constEnd())
            return;
        if ((modificationType & SC_PERFORMED_UNDO) && change->undo)
            change->undo();
        else if ((modificationType & SC_PERFORMED_REDO) && change->redo)
            change->redo();
        return;
    }
    if (undoWatch_) {
        // Caret and anchor move with their text, as the editor moves them.
        const auto moved = [&](long p) -> long {
            if (modificationType & SC_MOD_INSERTTEXT)
                return p > position ? p + length : p;
            if (modificationType & SC_MOD_DELETETEXT)
                return p > position + length ? p - length : (p > position ? long(position) : p);
            return p;
        };
        undoWatch_->caret = moved(undoWatch_->caret);
        undoWatch_->anchor = moved(undoWatch_->anchor);
    }
    if (!(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    givenText_ = QString();
    if (linesAdded != 0) {
        fitLineNumbers();
        // The marks go with their lines: lines put in come before the line of the place where
        // it is a line's start, else after it; lines taken away are those after it.
        const int line = int(SendScintilla(SCI_LINEFROMPOSITION, position));
        if ((modificationType & SC_MOD_INSERTTEXT) && linesAdded > 0)
            moveChangeMarks(SendScintilla(SCI_POSITIONFROMLINE, line) == position ? line : line + 1, linesAdded);
        else if ((modificationType & SC_MOD_DELETETEXT) && linesAdded < 0)
            moveChangeMarks(line + 1, linesAdded);
    }
    noteOwnNameChange(position, length, modificationType & SC_MOD_INSERTTEXT);
    nameTimer_->start();
    if (loading_ > 0)
        return;
    if (modificationType & SC_MOD_INSERTTEXT)
        followTextSize();
    if (outputPane_) {
        Q_EMIT contentChanged();
        return;
    }
    const int first = int(SendScintilla(SCI_LINEFROMPOSITION, position));
    int last = first;
    if ((modificationType & SC_MOD_INSERTTEXT) && linesAdded > 0) {
        last = first + linesAdded;
        // Text that ends with a line break leaves the line after it as it was.
        if (position + length == SendScintilla(SCI_POSITIONFROMLINE, last))
            --last;
    }
    markChanged(first, last);
    Q_EMIT contentChanged();
}

void TCodeEditor::clearIndicator(int indicator)
{
    SendScintilla(SCI_SETINDICATORCURRENT, indicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
}

void TCodeEditor::updateOwnName()
{
    nameChanged_.clear();
    clearIndicator(IndicatorOwnName);
    clearIndicator(IndicatorOwnNameText);
    ownNameMarks_ = 0;
    markOwnName(0, SendScintilla(SCI_GETLENGTH), true);
}

void TCodeEditor::noteOwnNameChange(qint64 position, qint64 length, bool inserted)
{
    // The stretches noted before move with the text.
    for (QPair<qint64, qint64>& s : nameChanged_) {
        for (qint64* p : {&s.first, &s.second}) {
            if (inserted)
                *p += *p >= position ? length : 0;
            else if (*p > position)
                *p = std::max(position, *p - length);
        }
    }
    QPair<qint64, qint64> changed(position, inserted ? position + length : position);
    // Stretches that touch become one; past a handful, all of them do.
    QList<QPair<qint64, qint64>> kept;
    for (const QPair<qint64, qint64>& s : std::as_const(nameChanged_)) {
        if (s.second < changed.first || changed.second < s.first) {
            kept.append(s);
        } else {
            changed.first = std::min(changed.first, s.first);
            changed.second = std::max(changed.second, s.second);
        }
    }
    kept.append(changed);
    constexpr qsizetype kMostStretches = 16;
    if (kept.size() > kMostStretches) {
        for (const QPair<qint64, qint64>& s : std::as_const(kept)) {
            changed.first = std::min(changed.first, s.first);
            changed.second = std::max(changed.second, s.second);
        }
        kept = {changed};
    }
    nameChanged_ = std::move(kept);
}

void TCodeEditor::updateOwnNameChanged()
{
    const qint64 length = SendScintilla(SCI_GETLENGTH);
    const qint64 reach = kOwnName.size() - 1;
    for (const QPair<qint64, qint64>& s : std::as_const(nameChanged_)) {
        // A name that overlaps the changed stretch lies within `reach` of it: its marks there are
        // made anew; a name that overlaps those lies within twice the reach, and is marked whole.
        const qint64 clearFrom = std::max<qint64>(0, s.first - reach);
        const qint64 clearTo = std::min(length, s.second + reach);
        if (clearTo > clearFrom) {
            for (int ind : {int(IndicatorOwnName), int(IndicatorOwnNameText)}) {
                SendScintilla(SCI_SETINDICATORCURRENT, ind);
                SendScintilla(SCI_INDICATORCLEARRANGE, clearFrom, clearTo - clearFrom);
            }
        }
        markOwnName(std::max<qint64>(0, s.first - 2 * reach), std::min(length, s.second + 2 * reach), false);
    }
    nameChanged_.clear();
}

void TCodeEditor::markOwnName(qint64 from, qint64 to, bool capped)
{
    const qsizetype nameLength = kOwnName.size();
    if (to - from < nameLength)
        return;
    // A long stretch that holds the component's gap is read on either side of it in place, and
    // across it in a copy of a few bytes.
    const qint64 gap = SendScintilla(SCI_GETGAPPOSITION);
    constexpr qint64 kCopiedAtMost = 1 << 16;
    if (from < gap && gap < to && to - from > kCopiedAtMost) {
        markOwnName(from, gap, capped);
        markOwnName(std::max(from, gap - (nameLength - 1)), std::min(to, gap + (nameLength - 1)), capped);
        markOwnName(gap, to, capped);
        return;
    }
    QByteArray copy;
    const QByteArrayView bytes = EditorTextBytes(this, from, to, copy);
    const char* doc = bytes.data();
    const qsizetype length = bytes.size();
    // The name in any letter case, also inside words. It is plain ASCII, so the bytes are
    // compared as they lie, without the editor's own search, which takes a large file seconds
    // to go through.
    const char first = char(kOwnName.at(0) | 0x20);
    // Eight bytes at a time while none of them can start the name (the name's first letter in
    // either case is the byte with the lower-case bit set).
    constexpr quint64 ones = 0x0101010101010101ULL;
    const quint64 firsts = ones * quint8(first);
    const auto mayStart = [&](quint64 w) {
        const quint64 x = (w | (ones * 0x20)) ^ firsts;  // a zero byte where it may start
        return ((x - ones) & ~x & (ones * 0x80)) != 0;
    };
    for (qsizetype at = 0; at + nameLength <= length && !(capped && ownNameMarks_ >= kMaxHighlights);) {
        if (at + 8 <= length) {
            quint64 w;
            std::memcpy(&w, doc + at, 8);
            if (!mayStart(w)) {
                at += 8;
                continue;
            }
        }
        if (char(doc[at] | 0x20) != first || qstrnicmp(doc + at, kOwnName.constData(), nameLength) != 0) {
            ++at;
            continue;
        }
        for (int ind : {int(IndicatorOwnName), int(IndicatorOwnNameText)}) {
            SendScintilla(SCI_SETINDICATORCURRENT, ind);
            SendScintilla(SCI_INDICATORFILLRANGE, from + at, nameLength);
        }
        ++ownNameMarks_;
        at += nameLength;
    }
}

void TCodeEditor::UpdateCaretWordNow()
{
    wordTimer_->stop();
    clearIndicator(IndicatorWordFill);
    clearIndicator(IndicatorWordFrame);
    caretWord_.clear();
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, pos, 1);
    const long end = SendScintilla(SCI_WORDENDPOSITION, pos, 1);
    if (end <= start)
        return;
    const QByteArray word = text(int(start), int(end)).trimmed().toUtf8();
    if (word.isEmpty())
        return;
    caretWord_ = QString::fromUtf8(word);
    markCaretWord();
}

void TCodeEditor::markCaretWord()
{
    if (caretWord_.isEmpty())
        return;
    // (Not throughout the text: after every move of the caret that would take a large one long
    // to go through.)
    const long lines = std::max(1L, long(SendScintilla(SCI_GETLINECOUNT)));
    const long top = long(SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const long onScreen = std::max(1L, long(SendScintilla(SCI_LINESONSCREEN)));
    const long firstShown = std::clamp(long(SendScintilla(SCI_DOCLINEFROMVISIBLE, top)), 0L, lines - 1);
    const long lastShown =
        std::clamp(long(SendScintilla(SCI_DOCLINEFROMVISIBLE, top + onScreen - 1)), firstShown, lines - 1);
    const long shownFrom = long(SendScintilla(SCI_POSITIONFROMLINE, firstShown));
    const long shownTo = long(SendScintilla(SCI_GETLINEENDPOSITION, lastShown));
    long from = long(SendScintilla(SCI_POSITIONFROMLINE, std::max(0L, firstShown - onScreen)));
    long to = long(SendScintilla(SCI_GETLINEENDPOSITION, std::min(lines - 1, lastShown + onScreen)));
    from = std::max(from, shownFrom - kWordMarginBytes);
    to = std::min(to, shownTo + kWordMarginBytes);
    const QByteArray word = caretWord_.toUtf8();
    SendScintilla(SCI_SETSEARCHFLAGS, SCFIND_WHOLEWORD);
    for (int n = 0; n < kMaxHighlights && from < to; ++n) {
        SendScintilla(SCI_SETTARGETSTART, from);
        SendScintilla(SCI_SETTARGETEND, to);
        const long found = SendScintilla(SCI_SEARCHINTARGET, word.size(), word.constData());
        if (found < 0)
            break;
        const long foundEnd = SendScintilla(SCI_GETTARGETEND);
        for (int ind : {int(IndicatorWordFill), int(IndicatorWordFrame)}) {
            SendScintilla(SCI_SETINDICATORCURRENT, ind);
            SendScintilla(SCI_INDICATORFILLRANGE, found, foundEnd - found);
        }
        from = foundEnd > found ? foundEnd : found + 1;
    }
}

QList<QPair<int, int>> TCodeEditor::IndicatorRanges(int indicator) const
{
    auto* self = const_cast<TCodeEditor*>(this);
    QList<QPair<int, int>> result;
    const long length = self->SendScintilla(SCI_GETLENGTH);
    long pos = 0;
    while (pos < length) {
        const long end = self->SendScintilla(SCI_INDICATOREND, indicator, pos);
        if (self->SendScintilla(SCI_INDICATORVALUEAT, indicator, pos))
            result.append({int(pos), int(end - pos)});
        if (end <= pos)
            break;
        pos = end;
    }
    return result;
}

void TCodeEditor::contextMenuEvent(QContextMenuEvent* e)
{
    if (popup_) {
        popup_->exec(e->globalPos());
        return;
    }
    QsciScintilla::contextMenuEvent(e);
}

void TCodeEditor::mouseReleaseEvent(QMouseEvent* e)
{
    QsciScintilla::mouseReleaseEvent(e);
    const Qt::KeyboardModifiers keys = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (e->button() == Qt::LeftButton && keys == Qt::ControlModifier) {
        const QPoint p = e->position().toPoint();
        const long pos = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, p.x(), p.y());
        if (pos >= 0) {
            int line = 0;
            int index = 0;
            lineIndexFromPosition(int(pos), &line, &index);
            Q_EMIT linkClicked(line, index);
        }
    }
}

namespace {

bool carriesLocalFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

}  // namespace

void TCodeEditor::dragEnterEvent(QDragEnterEvent* e)
{
    if (carriesLocalFiles(e->mimeData())) {
        e->ignore();
        return;
    }
    QsciScintilla::dragEnterEvent(e);
}

void TCodeEditor::dragMoveEvent(QDragMoveEvent* e)
{
    if (carriesLocalFiles(e->mimeData())) {
        e->ignore();
        return;
    }
    QsciScintilla::dragMoveEvent(e);
}

void TCodeEditor::dropEvent(QDropEvent* e)
{
    if (carriesLocalFiles(e->mimeData())) {
        e->ignore();
        return;
    }
    QsciScintilla::dropEvent(e);
}
