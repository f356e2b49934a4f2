/*
 * A window that reads an OU.BIN file into two side-by-side panes, texts in SynEdit1 and names in
 * SynEdit2, with line k of one paired to line k of the other, and writes the panes back as an
 * OU.BIN. ReadOuBin fills the panes and the info labels from vx::readOuBin. BitBtn2Click pairs the
 * pane lines into vx::TOUData, stores it in vx::OUData, encodes it and defers the file write
 * through vx::runAsFileStep. Other buttons save, load, copy or paste a pane, recode the text pane
 * between the chosen encoding and UTF-8, or run the letter conversion given to
 * SetLetterConversion. One popup menu serves both panes and acts on whichever has focus when it
 * opens.
 */
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/text_tool_parts.h"
#include "texttools/list_encoding.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/text_files.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/path_label.h"
#include "editor/editor_service.h"
#include "editor/encodings.h"
#include "editor/highlighters.h"
#include "editor/text_case.h"
#include "editor/ui/code_editor.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"
#include "texttools/ou_data.h"
#include "texttools/ou_files.h"
#include "texttools/ou_scanner.h"
#include "texttools/ou_update.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QString textFilter()
{
    // The filter for the pane save and load dialogs: text files first, then all files, joined by
    // ";;" as Qt file dialogs expect.
    return vx::fileFilter(vx::LineTextFiles, "Text files", QStringLiteral("*.txt")) + QStringLiteral(";;") +
           vx::allFilesFilter();
}

// Language lines of the window's own messages.
enum : int {
    LineUnencodable = 1160,
    LineCut = 1161,
    LineCannotWrite = 1163,
    LineEndsEarly = 1164,
    LineNoHeaderEnd = 1165,
};


}  // namespace

// Builds the widgets, lays them out, builds the popup and connects each button. The panes are
// created first because buildPopup hands its menu to them.
TForm20::TForm20(QWidget* parent) : TToolWindow(QStringLiteral("Form20"), QStringLiteral("OU Im/Exporter"), parent)
{

    SynEdit1 = Named(new TCodeEditor(this), "SynEdit1");
    SynEdit2 = Named(new TCodeEditor(this), "SynEdit2");
    SynEdit3 = Named(new TCodeEditor(this), "SynEdit3");
    // SynEdit3 is hidden and only receives the header text ReadOuBin reads.
    SynEdit3->UseAsOutputPane(true);
    SynEdit3->hide();
    SynEdit1->setMinimumSize(420, 320);
    SynEdit2->setMinimumSize(300, 320);
    // Styling needs the editor service; without one, the panes keep their default look.
    if (vx::hasEditorService()) {
        vx::editorService().styleCodeViewAs(SynEdit1, vx::HighNone);
        vx::editorService().styleCodeViewAs(SynEdit2, vx::HighNone);
    }
    // Line k of one pane stands beside line k of the other.
    connect(SynEdit1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { SynEdit2->setFirstVisibleLine(v); });
    connect(SynEdit2->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { SynEdit1->setFirstVisibleLine(v); });

    BitBtn1 = NamedButton("BitBtn1", "OU Read");
    BitBtn2 = NamedButton("BitBtn2", "OU Write");
    BitBtn13 = NamedButton("BitBtn13", "Apply");
    BitBtn3 = NamedButton("BitBtn3", "Save");
    BitBtn4 = NamedButton("BitBtn4", "Load");
    BitBtn5 = NamedButton("BitBtn5", "Save");
    BitBtn6 = NamedButton("BitBtn6", "Load");
    BitBtn7 = NamedButton("BitBtn7", "Copy All");
    BitBtn8 = NamedButton("BitBtn8", "Paste All");
    BitBtn11 = NamedButton("BitBtn11", "Copy All");
    BitBtn12 = NamedButton("BitBtn12", "Paste All");
    BitBtn9 = NamedButton("BitBtn9", "P -> C");
    BitBtn10 = NamedButton("BitBtn10", "C -> P");
    // The letter-conversion buttons stay disabled until SetLetterConversion hands in a conversion.
    BitBtn9->setEnabled(false);
    BitBtn10->setEnabled(false);
    BitBtn14 = NamedButton("BitBtn14", "Close");
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setMinimumHeight(32);

    Label1 = NamedLabel("Label1", "OU Created by:");
    Label2 = NamedLabel("Label2", "At:");
    Label3 = NamedLabel("Label3", "File:");
    Label4 = NamedLabel("Label4", "Report:");
    Label5 = NamedLabel("Label5", "Blocks:");
    Label6 = NamedLabel("Label6", "...");
    Label7 = NamedLabel("Label7", "Data:");
    // The Ignored horizontal policy lets a long info text be cut off instead of widening the
    // window.
    for (QLabel* l : {Label1, Label2, Label3, Label4})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems(vx::encodingListItems());
    // The encoding list starts at vx::EncCp1251; RadioButton1 (towards UTF-8) and CheckBox1 start
    // checked.
    ComboBox1->setCurrentIndex(vx::EncCp1251);
    RadioButton1 = Named(new QRadioButton(this), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(this), "RadioButton2");
    RadioButton1->setChecked(true);
    auto* label10 = NamedLabel("Label10", "---> UTF8");
    auto* label11 = NamedLabel("Label11", "UTF8 --->");
    BindLabelToggle(label10, RadioButton1);
    BindLabelToggle(label11, RadioButton2);

    CheckBox1 = Named(new QCheckBox(this), "CheckBox1");
    CheckBox1->setChecked(true);
    auto* label9 = NamedLabel("Label9", "Special Algorithm");
    BindLabelToggle(label9, CheckBox1);
    CheckBox6 = Named(new QCheckBox(this), "CheckBox6");
    auto* label12 = NamedLabel("Label12", "Top");
    BindLabelToggle(label12, CheckBox6);

    // --- layout ---
    auto* info = new QGridLayout;
    // Top grid: the read and write buttons and the special-algorithm box in column 0, the file
    // label across row 0, creator and time in row 1, blocks, data offset and the header-end mark
    // in row 2.
    info->addWidget(BitBtn1, 0, 0);
    info->addWidget(BitBtn2, 1, 0);
    auto* special = new QHBoxLayout;
    special->addWidget(CheckBox1);
    special->addWidget(label9, 1);
    info->addLayout(special, 2, 0);
    info->addWidget(Label3, 0, 1, 1, 3);
    info->addWidget(Label1, 1, 1);
    info->addWidget(Label2, 1, 2, 1, 2);
    info->addWidget(Label5, 2, 1);
    info->addWidget(Label7, 2, 2);
    info->addWidget(Label6, 2, 3);
    info->setColumnStretch(1, 2);
    info->setColumnStretch(2, 1);

    auto* textsButtons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(BitBtn4),
                       static_cast<QWidget*>(BitBtn7), static_cast<QWidget*>(BitBtn8)})
        textsButtons->addWidget(w);
    textsButtons->addSpacing(12);
    textsButtons->addWidget(BitBtn9);
    textsButtons->addWidget(BitBtn10);
    textsButtons->addStretch(1);

    auto* encoding = new QHBoxLayout;
    encoding->addWidget(ComboBox1, 1);
    encoding->addWidget(RadioButton1);
    encoding->addWidget(label10);
    encoding->addWidget(RadioButton2);
    encoding->addWidget(label11);
    encoding->addWidget(BitBtn13);

    auto* texts = new QVBoxLayout;
    texts->addWidget(SynEdit1, 1);
    texts->addLayout(textsButtons);
    texts->addLayout(encoding);

    auto* namesButtons = new QGridLayout;
    namesButtons->addWidget(BitBtn5, 0, 0);
    namesButtons->addWidget(BitBtn6, 0, 1);
    namesButtons->addWidget(BitBtn11, 1, 0);
    namesButtons->addWidget(BitBtn12, 1, 1);
    auto* names = new QVBoxLayout;
    names->addWidget(SynEdit2, 1);
    names->addLayout(namesButtons);

    auto* panes = new QHBoxLayout;
    // The texts and names panes share the width 3 to 2.
    panes->addLayout(texts, 3);
    panes->addLayout(names, 2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label4, 1);
    bottom->addWidget(CheckBox6);
    bottom->addWidget(label12);
    bottom->addWidget(BitBtn14);

    auto* all = new QVBoxLayout(this);
    all->addLayout(info);
    all->addLayout(panes, 1);
    all->addLayout(bottom);
    resize(960, 620);

    buildPopup();

    connect(BitBtn1, &QPushButton::clicked, this, &TForm20::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm20::BitBtn2Click);
    connect(BitBtn13, &QPushButton::clicked, this, &TForm20::BitBtn13Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm20::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm20::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm20::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TForm20::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TForm20::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm20::BitBtn8Click);
    connect(BitBtn11, &QPushButton::clicked, this, &TForm20::BitBtn11Click);
    connect(BitBtn12, &QPushButton::clicked, this, &TForm20::BitBtn12Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TForm20::BitBtn9Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TForm20::BitBtn10Click);
    connect(BitBtn14, &QPushButton::clicked, this, &TForm20::BitBtn14Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm20::CheckBox6Change);
}

void TForm20::buildPopup()
{
    // The menu is shared by SynEdit1 and SynEdit2. Each entry holds an object name, a language
    // line, an English fallback, a shortcut and the editor call; an entry with a null name becomes
    // a separator.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    struct Item {
        const char* name;
        int line;
        const char* english;
        QKeySequence keys;
        std::function<void(TCodeEditor*)> run;
    };
    const Item items[] = {
        {"MenuItem6", 31, "Undo", QKeySequence(QStringLiteral("Ctrl+Z")), [](TCodeEditor* e) { e->undo(); }},
        {"MenuItem7", 32, "Redo", QKeySequence(QStringLiteral("Ctrl+Shift+Z")), [](TCodeEditor* e) { e->redo(); }},
        {nullptr, 0, nullptr, {}, {}},
        {"MenuItem1", 33, "Cut", QKeySequence(QStringLiteral("Ctrl+X")), [](TCodeEditor* e) { e->cut(); }},
        {"MenuItem2", 34, "Copy", QKeySequence(QStringLiteral("Ctrl+C")), [](TCodeEditor* e) { e->copy(); }},
        {"MenuItem3", 35, "Paste", QKeySequence(QStringLiteral("Ctrl+V")), [](TCodeEditor* e) { e->paste(); }},
        {nullptr, 0, nullptr, {}, {}},
        {"MenuItem5", 36, "Select all", QKeySequence(QStringLiteral("Ctrl+A")), [](TCodeEditor* e) { e->selectAll(); }},
        {nullptr, 0, nullptr, {}, {}},
        {"MenuItem223", 467, "Uppercase", {},
         [](TCodeEditor* e) { e->replaceSelectedText(vx::AsciiUpperCase(e->selectedText())); }},
        {"MenuItem224", 468, "Lowercase", {},
         [](TCodeEditor* e) { e->replaceSelectedText(vx::AsciiLowerCase(e->selectedText())); }},
    };
    for (const Item& item : items) {
        if (!item.name) {
            PopupMenu1->addSeparator();
            continue;
        }
        QAction* a = PopupMenu1->addAction(QString::fromLatin1(item.english));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setShortcut(item.keys);
        a->setShortcutVisibleInContextMenu(true);
        // The line and English text are stored on the action so that aboutToShow can set its text
        // anew each time the menu opens.
        a->setProperty("line", item.line);
        a->setProperty("english", QString::fromLatin1(item.english));
        // The action runs on popupTarget_, set when the menu opens; with no pane focused then, it
        // does nothing.
        connect(a, &QAction::triggered, this, [this, run = item.run] {
            if (popupTarget_)
                run(popupTarget_);
        });
        if (item.line == 467)
            upper_ = a;
        if (item.line == 468)
            lower_ = a;
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        // The target is fixed when the menu opens, so the chosen action works on the pane focused
        // at that moment.
        popupTarget_ = focusedPane();
        for (QAction* a : PopupMenu1->actions()) {
            if (a->isSeparator())
                continue;
            const QString english = a->property("english").toString();
            // Without a shell service, the English text is used.
            const QString text = vx::hasShellService()
                                     ? vx::shellService().langOr(a->property("line").toInt(), english.toUtf8().constData())
                                     : english;
            a->setText(text);
        }
        const bool selected = popupTarget_ && popupTarget_->hasSelectedText();
        upper_->setEnabled(selected);
        lower_->setEnabled(selected);
    });
    SynEdit1->SetPopupMenu(PopupMenu1);
    SynEdit2->SetPopupMenu(PopupMenu1);
}

TCodeEditor* TForm20::focusedPane() const
{
    QWidget* focus = QApplication::focusWidget();
    // The focus widget may be the pane itself or a child of it. SynEdit1 is checked before
    // SynEdit2, and SynEdit3 is never returned.
    for (TCodeEditor* e : {SynEdit1, SynEdit2})
        if (focus && (focus == e || e->isAncestorOf(focus)))
            return e;
    return nullptr;
}

QString TForm20::cutsceneFile() const
{
    // Without a shell service an empty game folder is passed, so the start path depends on
    // ouCutsceneFolder alone.
    const QString game = vx::hasShellService() ? vx::shellService().gameFolder() : QString();
    return vx::ouCutsceneFolder(game) + QStringLiteral("OU.BIN");
}

void TForm20::report(const QString& text)
{
    ShowInfo(Label4, [text]() -> QString { return toolLang(502) + QStringLiteral(": ") + text; });
    // The repaint draws the label at once, so the reading message of BitBtn1Click shows while the
    // read that follows is still running.
    if (isVisible())
        Label4->repaint();
}

QStringList TForm20::PaneLines(const TCodeEditor* Pane)
{
    QString text = Pane->text();
    if (text.isEmpty())
        return {};
    // Every CR LF, CR or LF splits. A trailing break gives an empty last line: a\r\nb\r\n gives a,
    // b and "", which counts in the pane comparison of BitBtn2Click.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return text.split(u'\n');
}

// ---------------------------------------------------------------------------------------
// Reading and writing OU.BIN

bool TForm20::ReadOuBin(const QString& Path)
{
    const vx::ReadResult raw = vx::readWholeFile(Path);
    // On a read error, a dialog is shown and the panes are left as they were.
    if (!raw.ok) {
        DialogService::instance().showError(this, QDir::toNativeSeparators(Path) + QStringLiteral(": ") + raw.error);
        return false;
    }
    // CheckBox1 chooses the special algorithm; toolCodePage is passed as the code page.
    const vx::OuBinContents c = vx::readOuBin(raw.bytes, CheckBox1->isChecked(), toolCodePage());
    // Panes and labels are filled before the error check, so whatever readOuBin returned is shown
    // even when it reports an error.
    SynEdit1->setTextSilently(c.Texts.join(QStringLiteral("\r\n")));
    SynEdit2->setTextSilently(c.Names.join(QStringLiteral("\r\n")));
    SynEdit3->setTextSilently(c.HeaderText);
    const auto info = [this](QLabel* label, int line, const QString& value) {
        ShowInfo(label, [line, value]() -> QString { return toolLang(line) + QStringLiteral(": ") + value; });
    };
    info(Label2, 515, c.At);
    info(Label1, 514, c.CreatedBy);
    // Label6 shows -> when c.HeaderCrLf is set, -| otherwise.
    Label6->setText(c.HeaderCrLf ? QStringLiteral("->") : QStringLiteral("-|"));
    info(Label7, 517, QString::number(c.KeyTableOffset));
    info(Label5, 516, QString::number(c.Blocks));
    if (!c.ok()) {
        // NoHeaderEnd has its own message; every other error is reported as the file ending early.
        DialogService::instance().showError(
            this, QDir::toNativeSeparators(Path) + QStringLiteral(": ") +
                      toolLang(c.Error == vx::OuBinError::NoHeaderEnd ? LineNoHeaderEnd : LineEndsEarly));
        return false;
    }
    return true;
}

void TForm20::BitBtn1Click()
{
    // The dialog starts at the last file used, or else at the cutscene default.
    const QString start = lastFile_.isEmpty() ? cutsceneFile() : lastFile_;
    const QString path =
        DialogService::instance().openFileName(this, toolLang(499), start, QStringLiteral("OU.BIN (*.bin *.BIN)"));
    if (path.isEmpty())
        return;
    report(toolLang(503) + QStringLiteral(" ..."));
    // lastFile_ is kept even when the read then fails.
    lastFile_ = path;
    const bool ok = ReadOuBin(path);
    // The file label shows the chosen path whatever the read's result.
    ShowInfo(Label3, FittedPathText(Label3, []() -> QString { return toolLang(504) + QStringLiteral(": "); },
                                    QDir::toNativeSeparators(path)));
    if (ok)
        report(toolLang(505) + u'.');
}

void TForm20::BitBtn2Click()
{
    const QStringList texts = PaneLines(SynEdit1);
    const QStringList names = PaneLines(SynEdit2);
    // Texts and names are paired by line, so unequal counts refuse the write before any dialog.
    if (texts.size() != names.size()) {
        report(toolLang(506));
        return;
    }
    // Both panes are empty: there is nothing to write.
    if (texts.isEmpty()) {
        report(toolLang(507));
        return;
    }
    const QString start = lastFile_.isEmpty() ? cutsceneFile() : lastFile_;
    const QString path =
        DialogService::instance().saveFileName(this, toolLang(500), start, QStringLiteral("OU.BIN (*.bin *.BIN)"));
    if (path.isEmpty())
        return;

    vx::TOUData data;
    data.Data.reserve(names.size());
    // Each line pair becomes one unit whose NameUp is ouNameKey of the name.
    for (qsizetype k = 0; k < names.size(); ++k) {
        vx::TOUDataItem u;
        u.Name = names.at(k);
        u.NameUp = vx::ouNameKey(u.Name);
        u.Text = texts.at(k);
        data.Data.append(std::move(u));
    }
    // vx::OUData is replaced now, whether or not the deferred write succeeds later.
    vx::OUData = data;

    vx::ShellService* shell = vx::hasShellService() ? &vx::shellService() : nullptr;
    // The stamp comes from the shell's clock, bitness and version; without a shell, from local
    // time, 64 and empty version texts.
    const vx::OuFileStamp stamp =
        shell ? vx::makeOuStamp(shell->clock().now(), shell->bitness(), shell->version(), shell->versionName())
              : vx::makeOuStamp(QDateTime::currentDateTime(), 64, {}, {});
    // Encoding happens now and the result is captured by value, so the deferred step writes these
    // units even if the panes change meanwhile.
    const vx::OuEncodedUnits encoded = vx::encodeOuUnits(data, toolCodePage());
    // Written once no tab loads or saves a file.
    vx::runAsFileStep(this, [this, path, encoded, stamp] {
        const QString error = vx::WriteOuBin(path, encoded, stamp, toolCodePage());
        if (!error.isEmpty()) {
            DialogService::instance().showError(this, fileFailureText(LineCannotWrite, path, error));
            return;
        }
        // lastFile_ moves to the new path only after a successful write.
        lastFile_ = path;
        QString done = toolLang(508);
        int unencodable = 0, cut = 0;
        // Issues are counted by kind; any kind other than Unencodable counts as cut.
        for (const vx::OuUnitIssue& i : encoded.Issues)
            ++(i.What == vx::OuUnitIssue::Kind::Unencodable ? unencodable : cut);
        if (unencodable)
            done += u' ' + toolLang(LineUnencodable) + QStringLiteral(": ") + QString::number(unencodable) + u'.';
        if (cut)
            done += u' ' + toolLang(LineCut) + QStringLiteral(": ") + QString::number(cut) + u'.';
        report(done);
    });
}

// ---------------------------------------------------------------------------------------
// Panes

void TForm20::BitBtn13Click()
{
    // Away from UTF-8 the pane shows the converted bytes the way OU Write reads the pane: in
    // the code page it writes, so that the file gets exactly these bytes.
    const std::optional<QString> text = vx::convertListEncoding(SynEdit1->text(), ComboBox1->currentIndex(),
                                                                RadioButton1->isChecked());
    // When convertListEncoding gives no text, the pane is left unchanged.
    if (text)
        SynEdit1->ReplaceAllText(*text);
}

void TForm20::savePane(TCodeEditor* pane)
{
    // The lines are joined again with CR LF, so CR or LF breaks in the pane become CR LF in the
    // file.
    saveTextListAs(this, toolLang(493), textFilter(), PaneLines(pane).join(QStringLiteral("\r\n")));
}

void TForm20::loadPane(TCodeEditor* pane)
{
    // The dialog starts in textListsFolder, and the file is decoded with toolCodePage.
    const QString path = DialogService::instance().openFileName(this, toolLang(494), textListsFolder(),
                                                                textFilter());
    if (path.isEmpty())
        return;
    const vx::TextFileRead r = vx::loadTextFile(path, toolCodePage());
    if (!r.ok) {
        DialogService::instance().showError(this, QDir::toNativeSeparators(path) + QStringLiteral(": ") + r.error);
        return;
    }
    pane->ReplaceAllText(r.text);
}

void TForm20::BitBtn3Click() { savePane(SynEdit1); }
void TForm20::BitBtn4Click() { loadPane(SynEdit1); }
void TForm20::BitBtn5Click() { savePane(SynEdit2); }
void TForm20::BitBtn6Click() { loadPane(SynEdit2); }

void TForm20::BitBtn7Click()
{
    SynEdit1->selectAll();
    SynEdit1->copy();
}

void TForm20::BitBtn8Click()
{
    // Select all and paste are grouped into one undo step, so a single undo brings back the old
    // text.
    SynEdit1->beginUndoAction();
    SynEdit1->selectAll();
    SynEdit1->paste();
    SynEdit1->endUndoAction();
}

void TForm20::BitBtn11Click()
{
    SynEdit2->selectAll();
    SynEdit2->copy();
}

void TForm20::BitBtn12Click()
{
    SynEdit2->beginUndoAction();
    SynEdit2->selectAll();
    SynEdit2->paste();
    SynEdit2->endUndoAction();
}

void TForm20::SetLetterConversion(TLetterConversion Convert)
{
    convert_ = std::move(Convert);
    // An empty function disables both buttons again.
    BitBtn9->setEnabled(bool(convert_));
    BitBtn10->setEnabled(bool(convert_));
}

void TForm20::BitBtn9Click()
{
    // Does nothing while no conversion is set.
    if (convert_)
        convert_(SynEdit1, false);
}

void TForm20::BitBtn10Click()
{
    if (convert_)
        convert_(SynEdit1, true);
}

void TForm20::BitBtn14Click()
{
    // Close only hides the window, so both panes keep their contents for the next time it is
    // shown.
    hide();
}

void TForm20::CheckBox6Change()
{
    // The choice goes to the OUImExporter stay-on-top setting through TopBoxChanged; without a
    // shell service, nothing happens.
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.OUImExporter, CheckBox6->isChecked());
}
