/*
 * A tool window for the editor's colours, font and highlight colours, with a read-only sample
 * editor that shows them. The boxes hold a pending scheme. Changes to the editor boxes restyle
 * only the sample through TSampleLexer, while the highlight boxes set the shared TDaedalusColors
 * as a preview. Presets, the Default buttons and Import fill the boxes, and Use checks the size,
 * writes the boxes into Settings and restyles every tab and the main window. Hiding the window
 * puts TDaedalusColors back to Settings.Hight, so a preview that was not used is dropped. loading_
 * holds back sample refreshes while several boxes are filled together.
 */
#include "editor/ui/editor_settings_window.h"

#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/named_colour_box.h"
#include "editor/ui/daedalus_highlighter.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_highlighter.h"
#include "editor/ui/stock_highlighters.h"

#include <QEvent>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Language-file line numbers of the window's messages, passed to lang together with the English
// text to use otherwise.
constexpr int kLineBadFontSize = 1040;
constexpr int kLineNoScheme = 1041;
constexpr int kLineBadSchemeLine = 1042;
constexpr int kLineNoExport = 1070;

}  // namespace

// The Daedalus highlighting of the sample: the shared highlight colours on the colours and
// font of the editor boxes.
class TSampleLexer : public TDaedalusLexer {
public:
    // The sample's lexer: Daedalus styling whose text colour, background and font follow the
    // editor boxes through the public fields and Refresh.
    explicit TSampleLexer(QObject* parent) : TDaedalusLexer(parent) {}

    QColor Back = QColor(0x2F, 0x2F, 0x2F);
    QColor Text = Qt::white;
    QFont Font;

    // Default, Identifier and any style outside the Daedalus range take the text box colour; every
    // other style keeps its shared highlight colour.
    QColor defaultColor(int style) const override
    {
        const auto s = vx::DaedalusStyle(style);
        if (style < 0 || style >= vx::DaedalusStyleCount || s == vx::DaedalusStyle::Default ||
            s == vx::DaedalusStyle::Identifier)
            return Text;
        return TDaedalusLexer::defaultColor(style);
    }
    // Every style's background is the background box colour.
    QColor defaultPaper(int) const override { return Back; }

    // Assigning the fields alone changes nothing the editor sees. Refresh writes the colour,
    // background and font into every style, and setFont with style -1 applies the font to all
    // styles.
    void Refresh()
    {
        setDefaultColor(Text);
        setDefaultPaper(Back);
        setDefaultFont(Font);
        for (int s = 0; s < vx::DaedalusStyleCount; ++s) {
            setColor(defaultColor(s), s);
            setPaper(Back, s);
        }
        setFont(Font, -1);
    }
};

QString TForm21::SampleText()
{
    // Lines end in CRLF and are indented with tabs, which the sample shows at a width of four.
    return QStringLiteral(
        "// A short dialogue to show the colours\r\n"
        "/* Comments, constants, keywords, numbers,\r\n"
        "   objects, strings and symbols */\r\n"
        "instance DIA_Smith_Hello (C_INFO)\r\n"
        "{\r\n"
        "\tnpc         = VLK_400_Smith;\r\n"
        "\tnr          = 1;\r\n"
        "\tcondition   = DIA_Smith_Hello_Condition;\r\n"
        "\tinformation = DIA_Smith_Hello_Info;\r\n"
        "\tpermanent   = FALSE;\r\n"
        "\tdescription = \"What are you forging?\";\r\n"
        "};\r\n"
        "\r\n"
        "func int DIA_Smith_Hello_Condition ()\r\n"
        "{\r\n"
        "\tif (Npc_KnowsInfo (other, DIA_Smith_Start) == TRUE)\r\n"
        "\t{\r\n"
        "\t\treturn TRUE;\r\n"
        "\t};\r\n"
        "};\r\n"
        "\r\n"
        "func void DIA_Smith_Hello_Info ()\r\n"
        "{\r\n"
        "\tAI_Output (other, self, \"DIA_Smith_Hello_15_00\"); //What are you forging?\r\n"
        "\tAI_Output (self, other, \"DIA_Smith_Hello_04_01\"); //A sword. Here, take some gold.\r\n"
        "\tB_GiveInvItems (self, other, ItMi_Gold, 50);\r\n"
        "\tAI_StopProcessInfos (self);\r\n"
        "};\r\n");
}

TForm21::TForm21(QWidget* parent) : TToolWindow(QStringLiteral("Form21"), QStringLiteral("Editor Settings"), parent)
{
    // Returns the widget it was given, so each widget can be created and named in one expression.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto label = [&](const char* name, const char* text) { return named(new QLabel(QString::fromLatin1(text), this), name); };
    auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = named(new QPushButton(QString::fromLatin1(text), this), name);
        b->setAutoDefault(false);
        return b;
    };

    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // Left: the editor group, the highlight group and the presets.
    auto* left = new QVBoxLayout;
    body->addLayout(left);
    auto* editor = new QGroupBox(this);
    auto* eg = new QGridLayout(editor);
    ColorBox1 = new TNamedColorBox(QStringLiteral("ColorBox1"), editor);
    ColorBox2 = new TNamedColorBox(QStringLiteral("ColorBox2"), editor);
    ComboBox1 = named(new QComboBox(editor), "ComboBox1");
    // The font box is editable, but NoInsert keeps typed names out of its list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(200);
    ComboBox2 = named(new QComboBox(editor), "ComboBox2");
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    // Sizes 6 to 26 are offered; any typed text is accepted here and only checked by parseFontSize
    // when Use is pressed.
    for (int size = 6; size <= 26; ++size)
        ComboBox2->addItem(QString::number(size));
    const std::pair<const char*, const char*> editorLabels[] = {
        {"Label1", "Background Color:"}, {"Label2", "Text Color:"}, {"Label3", "Font Name:"}, {"Label4", "Font Size:"}};
    QWidget* editorBoxes[] = {ColorBox1, ColorBox2, ComboBox1, ComboBox2};
    // Row i pairs label i with box i, so the two arrays must stay in the same order.
    for (int i = 0; i < 4; ++i) {
        eg->addWidget(label(editorLabels[i].first, editorLabels[i].second), i, 0);
        eg->addWidget(editorBoxes[i], i, 1);
    }
    eg->addWidget(button(BitBtn4, "BitBtn4", "Default"), 4, 1, Qt::AlignRight);
    left->addWidget(editor);

    auto* highlight = new QGroupBox(this);
    auto* hg = new QGridLayout(highlight);
    const std::pair<const char*, const char*> highlightLabels[] = {
        {"Label5", "Comments:"}, {"Label6", "Constants:"}, {"Label7", "Keywords:"}, {"Label8", "Numbers:"},
        {"Label9", "Objects:"},  {"Label10", "Strings:"},  {"Label11", "Symbols:"}};
    // Pointers to the members let one loop create ColorBox3 to ColorBox9. Their order must match
    // highlightLabels, highlightBoxes and the colour order in SetHightSettsTemp.
    TNamedColorBox** boxes[] = {&ColorBox3, &ColorBox4, &ColorBox5, &ColorBox6, &ColorBox7, &ColorBox8, &ColorBox9};
    for (int i = 0; i < 7; ++i) {
        *boxes[i] = new TNamedColorBox(QStringLiteral("ColorBox%1").arg(i + 3), highlight);
        hg->addWidget(label(highlightLabels[i].first, highlightLabels[i].second), i, 0);
        hg->addWidget(*boxes[i], i, 1);
    }
    hg->addWidget(button(BitBtn5, "BitBtn5", "Default"), 7, 1, Qt::AlignRight);
    left->addWidget(highlight);

    auto* style = new QHBoxLayout;
    style->addWidget(label("Label12", "Style:"));
    ComboBox3 = named(new QComboBox(this), "ComboBox3");
    // ComboBox3Change treats index 1 of this list as the Default buttons and looks up every other
    // index with vx::presetScheme.
    ComboBox3->addItems(vx::presetNames());
    style->addWidget(ComboBox3, 1);
    left->addLayout(style);
    left->addStretch();

    // Right: the sample.
    Memo1 = named(new QsciScintilla(this), "Memo1");
    Memo1->setUtf8(true);
    // With margins 0, 1 and 2 at zero width, the sample shows text only.
    Memo1->setMarginWidth(0, 0);
    Memo1->setMarginWidth(1, 0);
    Memo1->setMarginWidth(2, 0);
    Memo1->setTabWidth(4);
    Memo1->setMinimumSize(420, 360);
    // The lexer is a child of Memo1 and is set before the text, so the sample is styled from the
    // start.
    sampleLexer_ = new TSampleLexer(Memo1);
    Memo1->setLexer(sampleLexer_);
    Memo1->setText(SampleText());
    // Set after setText, so the sample can only be changed by the program.
    Memo1->setReadOnly(true);
    body->addWidget(Memo1, 1);

    // The export panel, hidden until Show Export.
    Panel1 = named(new QWidget(this), "Panel1");
    auto* p1 = new QVBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    auto* p1Buttons = new QHBoxLayout;
    p1Buttons->addWidget(button(BitBtn7, "BitBtn7", "Export"));
    p1Buttons->addWidget(button(BitBtn9, "BitBtn9", "Import"));
    p1Buttons->addWidget(button(BitBtn8, "BitBtn8", "Copy"));
    p1Buttons->addWidget(button(BitBtn10, "BitBtn10", "Paste"));
    p1Buttons->addStretch();
    p1->addLayout(p1Buttons);
    Memo2 = named(new QPlainTextEdit(Panel1), "Memo2");
    // Says so until a scheme is exported or pasted.
    Memo2->setPlainText(noExport_);
    Memo2->setFixedHeight(130);
    p1->addWidget(Memo2);
    Panel1->setVisible(false);
    outer->addWidget(Panel1);

    // Bottom row.
    auto* bottom = new QHBoxLayout;
    CheckBox6 = named(new QCheckBox(this), "CheckBox6");
    Label13 = label("Label13", "Top");
    bottom->addWidget(CheckBox6);
    bottom->addWidget(Label13);
    bottom->addSpacing(12);
    bottom->addWidget(button(BitBtn11, "BitBtn11", "Show Export"));
    bottom->addStretch();
    bottom->addWidget(button(BitBtn3, "BitBtn3", "Use"));
    bottom->addWidget(button(BitBtn2, "BitBtn2", "Set"));
    bottom->addWidget(button(BitBtn1, "BitBtn1", "Close"));
    outer->addLayout(bottom);

    BindLabelToggle(Label13, CheckBox6);
    for (TNamedColorBox* b : {ColorBox1, ColorBox2})
        connect(b, &TNamedColorBox::Changed, this, &TForm21::ColorBox1Change);
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TForm21::ColorBox1Change);
    connect(ComboBox2, &QComboBox::currentTextChanged, this, &TForm21::ColorBox1Change);
    // Each highlight box previews its colour through the shared highlight colours.
    for (TNamedColorBox* b : highlightBoxes())
        connect(b, &TNamedColorBox::Changed, this, &TForm21::ColorBox3Change);
    // activated fires only on a choice by the user, so filling the combo from code never applies a
    // preset.
    connect(ComboBox3, &QComboBox::activated, this, &TForm21::ComboBox3Change);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm21::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm21::BitBtn5Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm21::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm21::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm21::BitBtn1Click);
    connect(BitBtn11, &QPushButton::clicked, this, &TForm21::BitBtn11Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TForm21::BitBtn7Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TForm21::BitBtn9Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm21::BitBtn8Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TForm21::BitBtn10Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm21::CheckBox6Change);
    resize(900, 600);
}

QList<TNamedColorBox*> TForm21::highlightBoxes() const
{
    return {ColorBox3, ColorBox4, ColorBox5, ColorBox6, ColorBox7, ColorBox8, ColorBox9};
}

QString TForm21::lang(int n, const char* english) const
{
    return Form1 ? Form1->GetLangStringOr(n, english) : QString::fromUtf8(english);
}

void TForm21::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    // A non-spontaneous show comes from the program, so the boxes reload from Settings each time
    // the window is opened. A restore by the window system keeps unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

void TForm21::hideEvent(QHideEvent* event)
{
    TToolWindow::hideEvent(event);
    // Highlight colours that were only previewed go back to the stored ones.
    if (!event->spontaneous())
        TDaedalusColors::instance().SetFromSettings(Settings.Hight);
}

// loading_ stops the four box changes from each restyling the sample. The highlight boxes are
// filled next, and then the sample is restyled once.
void TForm21::FormShow()
{
    loading_ = true;
    ColorBox1->SetSelected(Settings.ColorBackground);
    ColorBox2->SetSelected(Settings.ColorText);
    const QString font = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItems(QFontDatabase::families());
    // The combo is editable, so a stored family that is not in the list still shows as the edit
    // text.
    ComboBox1->setCurrentText(Settings.FontName);
    ComboBox2->setCurrentText(QString::number(Settings.FontSize));
    loading_ = false;
    SetHightSettsTemp(Settings.Hight);
    ColorBox1Change();
    Q_UNUSED(font);
}

// The font name and size are taken as raw, untrimmed text. The seven colours follow the order of
// vx::THight.
vx::ColourScheme TForm21::BoxesScheme() const
{
    vx::ColourScheme s;
    s.background = ColorBox1->Selected();
    s.text = ColorBox2->Selected();
    s.fontName = ComboBox1->currentText();
    s.fontSize = ComboBox2->currentText();
    s.hight = vx::THight{ColorBox3->Selected(), ColorBox4->Selected(), ColorBox5->Selected(), ColorBox6->Selected(),
                         ColorBox7->Selected(), ColorBox8->Selected(), ColorBox9->Selected()};
    return s;
}

// Uses the same loading_ bracket as FormShow, so the sample is restyled once at the end.
void TForm21::SetEnvironmentTemp(vx::TColor Background, vx::TColor Text, const QString& FontName, const QString& FontSize)
{
    loading_ = true;
    ColorBox1->SetSelected(Background);
    ColorBox2->SetSelected(Text);
    ComboBox1->setCurrentText(FontName);
    ComboBox2->setCurrentText(FontSize);
    loading_ = false;
    ColorBox1Change();
}

void TForm21::SetHightSettsTemp(const vx::THight& Hight)
{
    // This order must match highlightBoxes, because box i takes colour i.
    const vx::TColor colours[] = {Hight.Comments, Hight.Constants, Hight.Keywords, Hight.Numbers,
                                  Hight.Objects,  Hight.Strings,   Hight.Symbols};
    const QList<TNamedColorBox*> boxes = highlightBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->SetSelected(colours[i]);
}

void TForm21::SetHightColors()
{
    // Previews the boxes' highlight colours in the shared colours without touching Settings.
    TDaedalusColors::instance().SetFromSettings(BoxesScheme().hight);
}

void TForm21::SetAllHightlighters()
{
    // The shared colours come from the stored Settings.Hight, and then the stock lexers of every
    // tab get their colours again.
    TDaedalusColors::instance().SetFromSettings(Settings.Hight);
    SetStockUserColours(true);
    ReapplyStockColours();
}

void TForm21::ColorBox1Change()
{
    // Skipped while a group of boxes is being filled; the caller restyles once afterwards.
    if (loading_)
        return;
    sampleLexer_->Back = vx::toQColor(ColorBox1->Selected());
    sampleLexer_->Text = vx::toQColor(ColorBox2->Selected());
    QFont font = sampleLexer_->Font;
    // A blank font name keeps the sample's previous family, and size text that does not parse,
    // such as "abc", keeps the previous size.
    if (!ComboBox1->currentText().trimmed().isEmpty())
        font.setFamily(EditorFontFamily(ComboBox1->currentText()));
    if (const std::optional<int> size = vx::parseFontSize(ComboBox2->currentText()))
        font.setPointSize(*size);
    sampleLexer_->Font = font;
    sampleLexer_->Refresh();
    Memo1->setPaper(sampleLexer_->Back);
    Memo1->setColor(sampleLexer_->Text);
    Memo1->setCaretForegroundColor(sampleLexer_->Text);
}

void TForm21::ColorBox3Change()
{
    SetHightColors();
}

void TForm21::ComboBox3Change()
{
    const int index = ComboBox3->currentIndex();
    // Index 1 resets both groups through the Default buttons. For any other index without a preset
    // scheme, nothing changes.
    if (index == 1) {
        BitBtn4Click();
        BitBtn5Click();
        return;
    }
    if (const std::optional<vx::ColourScheme> s = vx::presetScheme(index)) {
        SetEnvironmentTemp(s->background, s->text, s->fontName, s->fontSize);
        SetHightSettsTemp(s->hight);
    }
}

void TForm21::BitBtn4Click()
{
    const vx::ColourScheme d = vx::editorGroupDefault();
    SetEnvironmentTemp(d.background, d.text, d.fontName, d.fontSize);
}

void TForm21::BitBtn5Click()
{
    SetHightSettsTemp(vx::highlightGroupDefault());
}

bool TForm21::BitBtn3Click()
{
    // An empty size text leaves the stored size as it is. Size text that does not parse shows an
    // error and stores nothing, and the false result keeps Set from closing the window.
    const QString sizeText = ComboBox2->currentText().trimmed();
    std::optional<int> size;
    if (!sizeText.isEmpty()) {
        size = vx::parseFontSize(sizeText);
        if (!size) {
            DialogService::instance().showError(this, lang(kLineBadFontSize, "The font size must be a whole number from 4 to 96."));
            return false;
        }
    }
    const vx::ColourScheme s = BoxesScheme();
    Settings.ColorBackground = s.background;
    Settings.ColorText = s.text;
    // A blank font name keeps the stored font.
    if (!s.fontName.trimmed().isEmpty())
        Settings.FontName = s.fontName.trimmed();
    if (size)
        Settings.FontSize = *size;
    Settings.Hight = s.hight;
    SetAllHightlighters();
    // Every tab, in its own size no longer: the stored colours, font and size.
    for (const TEdit& e : Edits) {
        if (!e.Edit)
            continue;
        TEditorHighlighter* h = TEditorHighlighter::Of(e.Edit);
        // A size of 0 drops the size a tab got from the keypad keys, so each tab goes back to the
        // stored size before the styles are applied again.
        h->SetFontSize(0);
        h->Reapply();
    }
    if (Form1) {
        // The split view, the trees and the fixed editors of all windows (the INI Creator's too).
        Form1->SetTreesColors();
        Form1->SetSynsColors();
        Form1->SettingsSaveByRule();
    }
    return true;
}

void TForm21::BitBtn2Click()
{
    // The window is hidden only when Use accepted the values.
    if (BitBtn3Click())
        hide();
}

void TForm21::BitBtn1Click()
{
    hide();
}

void TForm21::BitBtn11Click()
{
    // Once opened, the export panel stays open and its button is gone.
    Panel1->setVisible(true);
    BitBtn11->setVisible(false);
}

void TForm21::changeEvent(QEvent* event)
{
    TToolWindow::changeEvent(event);
    // The note of an empty export in the new language; an export stays as it is.
    if (event->type() == QEvent::LanguageChange && Memo2->toPlainText() == noExport_) {
        noExport_ = lang(kLineNoExport, "no export");
        Memo2->setPlainText(noExport_);
    }
}

void TForm21::BitBtn7Click()
{
    // The scheme is written from the boxes, one entry per line, and may include values that were
    // never used.
    Memo2->setPlainText(vx::exportScheme(BoxesScheme()).join(QLatin1Char('\n')));
}

bool TForm21::BitBtn9Click()
{
    const QStringList lines = Memo2->toPlainText().split(QLatin1Char('\n'));
    const vx::SchemeImport r = vx::importScheme(lines);
    // A negative badLine means the text is not a scheme at all. Otherwise the 0-based line is
    // shown counted from 1: badLine 3 shows as "4: " followed by the trimmed line.
    if (!r.scheme) {
        QString text;
        if (r.badLine < 0)
            text = lang(kLineNoScheme, "This is not a colour scheme. A scheme has 11 lines: background, text colour, "
                                       "font name, font size and the seven highlight colours.");
        else
            text = lang(kLineBadSchemeLine, "This line of the colour scheme cannot be used:") + QLatin1Char(' ') +
                   QString::number(r.badLine + 1) + QStringLiteral(": ") + lines.at(r.badLine).trimmed();
        DialogService::instance().showError(this, text);
        return false;
    }
    // Import only fills the boxes; Use is still needed to store the scheme.
    SetEnvironmentTemp(r.scheme->background, r.scheme->text, r.scheme->fontName, r.scheme->fontSize);
    SetHightSettsTemp(r.scheme->hight);
    return true;
}

void TForm21::BitBtn8Click()
{
    Memo2->selectAll();
    // Selecting all shows what is copied: the memo's whole text, whatever was selected before.
    QApplication::clipboard()->setText(Memo2->toPlainText());
    Memo2->setFocus();
}

void TForm21::BitBtn10Click()
{
    Memo2->selectAll();
    // The clipboard text replaces the memo's content completely and is then selected.
    Memo2->setPlainText(QApplication::clipboard()->text());
    Memo2->selectAll();
    Memo2->setFocus();
}

void TForm21::CheckBox6Change()
{
    // Passes this window's stored stay-on-top flag together with the box's new state.
    TopBoxChanged(Settings.StayOnTop.EditorSettings, CheckBox6->isChecked());
}

void TForm21::Label13Click()
{
    // Toggling the box fires CheckBox6Change, as a click on the box itself would.
    CheckBox6->toggle();
}
