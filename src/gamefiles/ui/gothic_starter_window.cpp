/*
 * Builds the Gothic Starter window. It holds a read-only list of mod INIs for Gothic 2 and Gothic
 * 1, the details of the selected mod (title, version, authors, icon, three web links, description
 * and up to five pictures), the six start-option boxes and Play. The list is rebuilt from the game
 * folders each time the window shows or Reload is pressed; the selection moves by click or arrow
 * keys and is drawn with a background marker rather than the caret. Play, a double-click or Enter
 * hands the selected INI to the launcher. The option boxes mirror the settings: a change goes
 * through the game-start options, whose Changed signal brings the boxes back in line with their
 * signals blocked. Key and mouse handling of the list, pictures and links all runs through one
 * event filter.
 */
#include "gamefiles/ui/gothic_starter_window.h"

#include "app/shell_service.h"
#include "app/text_files.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/frame_icons.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "editor/ui/code_editor.h"
#include "gamefiles/game_folders.h"
#include "gamefiles/mod_ini.h"
#include "gamefiles/pe_icon.h"
#include "gamefiles/rtf_description.h"
#include "gamefiles/ui/game_launcher.h"
#include "gamefiles/ui/game_start_options.h"
#include "platform/file_io.h"
#include "platform/path_resolver.h"
#include "platform/shell.h"
#include "platform/text_codec.h"
#include "platform/system_code_page.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The marker number that gives the chosen line its background.
constexpr int MarkerSelected = 24;
// Larger program files are not read for an icon, which caps the bytes loaded at 64 MiB.
constexpr qint64 MaxIconProgramBytes = 64 * 1024 * 1024;
const QColor SelectedLineColour(184, 134, 11);
const QColor LinkColour(175, 180, 3);

QString readIniText(const QString& path)
{
    // The INI is read in the system's ANSI code page; a failed read gives an empty text.
    const vx::TextFileRead r = vx::loadTextFile(path, vx::systemAnsiCodePage());
    return r.ok ? r.text : QString();
}

void setLinkColour(QLabel* label, const QColor& colour)
{
    // Only the label's text colour changes, through its palette.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The icon of a Windows program, when it holds one the picture readers can decode.
QPixmap programIcon(const QString& path)
{
    const QFileInfo fi(path);
    // A missing file or one over MaxIconProgramBytes gives a null pixmap.
    if (!fi.isFile() || fi.size() > MaxIconProgramBytes)
        return {};
    const vx::ReadResult r = vx::readWholeFile(path);
    if (!r.ok)
        return {};
    QImage image;
    // When the bytes hold no icon the readers decode, the image stays null and so does the pixmap
    // returned.
    image.loadFromData(vx::programIconFile(r.bytes));
    return QPixmap::fromImage(image);
}

}  // namespace

TForm31::TForm31(QWidget* parent)
    : TToolWindow(QStringLiteral("Form31"), QStringLiteral("Vyxtrelda Gothic Starter"), parent)
{
    resize(900, 620);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);

    // Makes a check box with a label beside it; BindLabelToggle lets the label toggle the box.
    // Both get object names so they can be found by name, and the label is returned.
    const auto box = [this](QCheckBox*& b, const char* name, const char* labelName, const char* text,
                            QHBoxLayout* row, bool checked = false) {
        b = new QCheckBox(this);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        auto* label = new QLabel(QLatin1String(text), this);
        label->setObjectName(QLatin1String(labelName));
        BindLabelToggle(label, b);
        row->addWidget(b);
        row->addWidget(label);
        row->addSpacing(10);
        return label;
    };

    // The list's switches and Reload.
    auto* listRow = new QHBoxLayout;
    // The game boxes start checked, so the first list holds both games.
    box(CheckBox2, "CheckBox2", "Label2", "Gothic 2", listRow, true);
    box(CheckBox1, "CheckBox1", "Label1", "Gothic 1", listRow, true);
    box(CheckBox9, "CheckBox9", "Label17", "File Names", listRow);
    listRow->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("Reload"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    listRow->addWidget(BitBtn1);
    root->addLayout(listRow);

    auto* middle = new QSplitter(Qt::Horizontal, this);
    root->addWidget(middle, 1);

    SynEdit1 = new TCodeEditor(middle);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    // The caret settings are set again at the end of the constructor, after styleCodeView.
    SynEdit1->UseAsOutputPane(true);
    SynEdit1->setCaretLineVisible(false);  // the chosen line has its own mark
    SynEdit1->setCaretWidth(0);
    SynEdit1->setMinimumWidth(260);
    SynEdit1->setMarginLineNumbers(TCodeEditor::MarginNumbers, true);
    SynEdit1->markerDefine(QsciScintilla::Background, MarkerSelected);
    SynEdit1->setMarkerBackgroundColor(SelectedLineColour, MarkerSelected);
    // Tracking on the viewport lets moves without a pressed button reach the filter, which drives
    // the line hints.
    SynEdit1->setMouseTracking(true);
    SynEdit1->viewport()->setMouseTracking(true);
    // Both are filtered: key presses arrive at the editor, mouse events at its viewport.
    SynEdit1->installEventFilter(this);
    SynEdit1->viewport()->installEventFilter(this);
    middle->addWidget(SynEdit1);

    // The details of the selected mod.
    auto* details = new QWidget(middle);
    auto* d = new QVBoxLayout(details);
    d->setContentsMargins(10, 0, 0, 0);
    auto* head = new QHBoxLayout;
    Image1 = new QLabel(details);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(48, 48);
    Image1->setAlignment(Qt::AlignCenter);
    // Image1 holds the mod's icon; a click enlarges its full picture as for the other pictures.
    Image1->installEventFilter(this);
    head->addWidget(Image1, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    Label8 = new QLabel(details);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont titleFont = Label8->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    Label8->setFont(titleFont);
    Label8->setTextFormat(Qt::PlainText);
    Label12 = new QLabel(details);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setTextFormat(Qt::PlainText);
    Label9 = new QLabel(details);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setTextFormat(Qt::PlainText);
    Label9->setWordWrap(true);
    for (QLabel* l : {Label8, Label12, Label9})
        texts->addWidget(l);
    // The three link labels share one click handler, which receives the clicked label.
    for (TLinkLabel** link : {&Label13, &Label14, &Label16}) {
        *link = new TLinkLabel(QString(), details);
        (*link)->setTextFormat(Qt::PlainText);
        setLinkColour(*link, LinkColour);
        (*link)->installEventFilter(this);
        TLinkLabel* l = *link;
        connect(l, &TLinkLabel::clicked, this, [this, l] { Label13Click(l); });
        texts->addWidget(l);
    }
    Label13->setObjectName(QStringLiteral("Label13"));
    Label14->setObjectName(QStringLiteral("Label14"));
    Label16->setObjectName(QStringLiteral("Label16"));
    head->addLayout(texts, 1);
    d->addLayout(head);
    // Label15 stays hidden and only holds the icon's source, read back by IconSource; "<>" is kept
    // when no icon was found.
    Label15 = new QLabel(QStringLiteral("<>"), details);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setTextFormat(Qt::PlainText);
    Label15->setVisible(false);

    auto* descriptionRow = new QHBoxLayout;
    Memo1 = new QTextEdit(details);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    descriptionRow->addWidget(Memo1, 1);
    Image3 = new QLabel(details);
    Image3->setObjectName(QStringLiteral("Image3"));
    descriptionRow->addWidget(Image3, 0, Qt::AlignTop);
    d->addLayout(descriptionRow, 1);
    auto* pictures = new QHBoxLayout;
    for (QLabel** image : {&Image4, &Image5, &Image6, &Image7}) {
        *image = new QLabel(details);
        pictures->addWidget(*image);
    }
    pictures->addStretch(1);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image5->setObjectName(QStringLiteral("Image5"));
    Image6->setObjectName(QStringLiteral("Image6"));
    Image7->setObjectName(QStringLiteral("Image7"));
    for (QLabel* image : {Image3, Image4, Image5, Image6, Image7}) {
        // Image3, beside the description, is larger than the four pictures below it.
        image->setFixedSize(image == Image3 ? QSize(128, 96) : QSize(112, 84));
        image->setAlignment(Qt::AlignCenter);
        image->setCursor(Qt::PointingHandCursor);
        image->installEventFilter(this);
    }
    // Only the four lower pictures carry the enlarge hint, though Image1 and Image3 can be clicked
    // as well.
    for (QLabel* image : {Image4, Image5, Image6, Image7})
        image->setToolTip(vx::langOr(1271, "Click to enlarge"));
    d->addLayout(pictures);
    middle->addWidget(details);
    middle->setStretchFactor(0, 2);
    middle->setStretchFactor(1, 3);

    // The options of the game start, and the buttons.
    auto* options = new QHBoxLayout;
    box(CheckBox3, "CheckBox3", "Label3", "Run Spacer", options);
    box(CheckBox4, "CheckBox4", "Label4", "No Music", options);
    box(CheckBox5, "CheckBox5", "Label5", "No Sound", options);
    box(CheckBox6, "CheckBox6", "Label6", "Window Mode", options);
    box(CheckBox8, "CheckBox8", "Label7", "Parse Scripts", options);
    box(CheckBox10, "CheckBox10", "Label19", "FPS Limit of 50", options);
    options->addStretch(1);
    root->addLayout(options);
    auto* buttons = new QHBoxLayout;
    box(CheckBox7, "CheckBox7", "Label11", "Top", buttons);
    buttons->addStretch(1);
    BitBtn2 = new QPushButton(QStringLiteral("Play"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn3 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    root->addLayout(buttons);

    // The enlarged picture, over the list and the details.
    Panel7 = new QWidget(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setAutoFillBackground(true);
    auto* p7 = new QVBoxLayout(Panel7);
    Image2 = new QLabel(Panel7);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->installEventFilter(this);
    p7->addWidget(Image2, 1);
    Label18 = new QLabel(QStringLiteral("Click to close"), Panel7);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setAlignment(Qt::AlignCenter);
    Label18->setCursor(Qt::PointingHandCursor);
    Label18->installEventFilter(this);
    p7->addWidget(Label18);
    Panel7->hide();

    // TimerHint waits a second after the last mouse move over the list before showing a hint;
    // TimerHintHide removes it five seconds later.
    TimerHint = new QTimer(this);
    TimerHint->setObjectName(QStringLiteral("TimerHint"));
    TimerHint->setInterval(1000);
    TimerHint->setSingleShot(true);
    TimerHintHide = new QTimer(this);
    TimerHintHide->setObjectName(QStringLiteral("TimerHintHide"));
    TimerHintHide->setInterval(5000);
    TimerHintHide->setSingleShot(true);
    connect(TimerHint, &QTimer::timeout, this, &TForm31::TimerHintTimer);
    connect(TimerHintHide, &QTimer::timeout, this, &TForm31::TimerHintHideTimer);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm31::Button2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm31::Button3Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm31::Button1Click);
    connect(CheckBox7, &QCheckBox::toggled, this, &TForm31::CheckBox7Change);
    // SyncOptionBoxes lists the same six box-option pairs; the two lists must agree.
    const std::pair<QCheckBox*, GameOption> optionBoxes[] = {
        {CheckBox3, GameOption::Spacer}, {CheckBox4, GameOption::NoMusic}, {CheckBox5, GameOption::NoSound},
        {CheckBox6, GameOption::Window}, {CheckBox8, GameOption::Reparse}, {CheckBox10, GameOption::FPSLimit}};
    for (const auto& [b, option] : optionBoxes)
        connect(b, &QCheckBox::toggled, this, [this, b = b, option = option] { optionBoxChanged(b, option); });
    // Connects to Changed when the options already exist; showEvent tries again for options made
    // later.
    followOptions();

    if (vx::hasEditorService())
        vx::editorService().styleCodeView(SynEdit1);
    SynEdit1->setCaretWidth(0);  // a list, not a text to edit
    SynEdit1->setCaretLineVisible(false);
    // Starts with the badge and no icon source.
    setIcon(QPixmap(), QStringLiteral("<>"));
}

// ---------------------------------------------------------------------------------------
// The list

vx::StarterListing TForm31::listing() const
{
    // The folders come from the settings, while which games and whether file names are listed come
    // from the boxes as they are now.
    const vx::TSettings& s = vx::shellService().settings();
    vx::StarterListing l;
    l.gothic2 = CheckBox2->isChecked();
    l.gothic2Folder = s.PathGothic2;
    l.gothic1 = CheckBox1->isChecked();
    l.gothic1Folder = s.PathGothic1;
    l.fileNames = CheckBox9->isChecked();
    return l;
}

void TForm31::LoadInis()
{
    // -10 marks no selection; any negative value counts as none in markSelectedLine and the arrow
    // keys.
    SelectedLine = -10;
    // Kept so that Play judges the list as it was built, not the boxes as they are later.
    listed_ = listing();
    // Each line's title is read from its INI while the list is built.
    items_ = vx::buildStarterList(listed_, [](const QString& path) {
        return vx::modIniValue(readIniText(path), u"Title");
    });
    QStringList lines;
    for (const vx::StarterItem& item : std::as_const(items_))
        lines.append(item.line);
    // The editor is writable only while its text is replaced.
    SynEdit1->setReadOnly(false);
    SynEdit1->setTextSilently(lines.join(QStringLiteral("\r\n")));
    SynEdit1->setReadOnly(true);
    SynEdit1->setCaretWidth(0);
    markSelectedLine();
    // The search starts forward from the last index (-1 for an empty list); a negative result
    // leaves nothing selected and the details as they were.
    const int first = vx::nextStarterLine(items_, int(items_.size()) - 1, 1);
    if (first >= 0) {
        SelectedLine = first;
        IniAtLine(first);
    }
}

void TForm31::IniAtLine(int Index)
{
    // Lines out of range, lines with no game (gothic 0) and INIs whose file is gone are ignored,
    // so the selection stays where it was.
    if (Index < 0 || Index >= items_.size())
        return;
    const vx::StarterItem& item = items_.at(Index);
    if (item.gothic == 0 || !QFileInfo(item.fullPath).isFile())
        return;
    ReadIni(Index);
    SelectedLine = Index;
    markSelectedLine();
}

void TForm31::markSelectedLine()
{
    SynEdit1->markerDeleteAll(MarkerSelected);
    if (SelectedLine >= 0) {
        SynEdit1->markerAdd(SelectedLine, MarkerSelected);
        SynEdit1->ensureLineVisible(SelectedLine);
    }
}

void TForm31::SynEdit1Click(int Line) { IniAtLine(Line); }

void TForm31::SynEdit1DblClick(int Line)
{
    IniAtLine(Line);
    Button3Click();
}

bool TForm31::SynEdit1KeyDown(int Key)
{
    switch (Key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Without a selection the arrow keys do nothing, but they are still taken from the editor.
        if (SelectedLine >= 0) {
            const int next = vx::nextStarterLine(items_, SelectedLine, Key == Qt::Key_Down ? 1 : -1);
            // A negative result, at either end of the list, keeps the selection.
            if (next >= 0)
                IniAtLine(next);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Button3Click();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// The details

void TForm31::setIcon(const QPixmap& icon, const QString& source)
{
    Label15->setText(source);
    // A null icon shows a drawn badge and leaves nothing to enlarge.
    if (icon.isNull()) {
        // Our own sign for a mod without an icon.
        Image1->setPixmap(BadgeIcon(QStringLiteral("G"), QColor(120, 92, 40)).pixmap(40, 40));
        // The empty property makes Image1Click return without opening the panel.
        Image1->setProperty("fullPicture", QVariant());
        return;
    }
    Image1->setPixmap(icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->setProperty("fullPicture", icon);
}

QString TForm31::IconSource() const { return Label15->text(); }

void TForm31::loadPicture(QLabel* image, const QString& path)
{
    QPixmap picture;
    if (QFileInfo(path).isFile())
        picture.load(path);
    // The full picture is kept for enlarging while the label shows it scaled to its fixed size; a
    // missing or unreadable file clears both.
    image->setProperty("fullPicture", picture.isNull() ? QVariant() : QVariant(picture));
    image->setPixmap(picture.isNull() ? QPixmap()
                                      : picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TForm31::ReadIni(int Index)
{
    const vx::StarterItem& item = items_.at(Index);
    const QString text = readIniText(item.fullPath);
    const QString iniFolder = QFileInfo(item.fullPath).absolutePath();
    Label8->setText(vx::modIniValue(text, u"Title"));
    Label12->setText(vx::modIniValue(text, u"Version"));
    Label9->setText(vx::modIniValue(text, u"Authors"));

    // The icon: an .ico or a program named by the INI, else the game's own program.
    QPixmap icon;
    QString source = QStringLiteral("<>");
    const QString iconValue = vx::modIniValue(text, u"Icon");
    // Icon values of three characters or fewer are ignored.
    if (iconValue.size() > 3) {
        // The named file is found in the INI's folder without regard to letter case.
        const QString file = vx::resolveCaseInsensitive(iniFolder, vx::toProgramPath(vx::iconFileOfValue(iconValue)));
        // Only .ico and .exe files are used; any other file falls through to the game's program.
        if (file.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive) && QFileInfo(file).isFile()) {
            icon.load(file);
            source = QStringLiteral("<.ico>");
        } else if (file.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) && QFileInfo(file).isFile()) {
            icon = programIcon(file);
            if (!icon.isNull())
                source = QStringLiteral("<.exe>");
        }
    }
    // Fallback: the icon of Gothic.exe or Gothic2.exe in the System folder of the item's game,
    // with the source "d<.exe>".
    if (icon.isNull()) {
        const vx::TSettings& s = vx::shellService().settings();
        const QString game = item.gothic == 1
                                 ? vx::gameSubFolder(s.PathGothic1, QStringLiteral("System/Gothic.exe"))
                                 : vx::gameSubFolder(s.PathGothic2, QStringLiteral("System/Gothic2.exe"));
        icon = programIcon(game);
        source = icon.isNull() ? QStringLiteral("<>") : QStringLiteral("d<.exe>");
    }
    setIcon(icon, source);

    // Up to three links are shown, a missing one leaving its label empty; the hand cursor and
    // tooltip appear only when the text gives an openable target.
    const QStringList links = vx::splitWebLinks(vx::modIniValue(text, u"Webpage"));
    const QList<TLinkLabel*> labels{Label13, Label14, Label16};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(links.value(i));
        labels[i]->setCursor(LinkTarget(labels[i]).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        labels[i]->setToolTip(LinkTarget(labels[i]));
    }

    QString description = vx::modIniValue(text, u"Description");
    // The description may point to a file, looked for from the INI's folder and the game's folder;
    // when one is found its text replaces the value.
    const QString linked = vx::descriptionLinkTarget(
        description, iniFolder, item.gothic == 1 ? vx::shellService().settings().PathGothic1
                                                 : vx::shellService().settings().PathGothic2);
    if (!linked.isEmpty())
        description = readIniText(linked);
    MakeDescription(description);

    // Pictures go in order to Image4 through Image7 and then Image3; labels without a picture are
    // cleared.
    const QStringList pictures = vx::starterPictureFiles(item.fullPath);
    const QList<QLabel*> images{Image4, Image5, Image6, Image7, Image3};
    for (int i = 0; i < images.size(); ++i)
        loadPicture(images[i], pictures.value(i));
}

void TForm31::MakeDescription(const QString& Str)
{
    Memo1->clear();
    Memo1->setAlignment(Qt::AlignLeft);
    // Text not starting with "{\rtf" in any letter case is shown as it is; RTF is reduced to plain
    // lines, centred as a whole when rtfToPlain reports centring.
    if (!Str.startsWith(QLatin1String("{\\rtf"), Qt::CaseInsensitive)) {
        Memo1->setPlainText(Str);
    } else {
        const vx::PlainDescription plain = vx::rtfToPlain(Str);
        Memo1->setPlainText(plain.lines.join(u'\n'));
        if (plain.centred) {
            Memo1->selectAll();
            Memo1->setAlignment(Qt::AlignHCenter);
        }
    }
    // The cursor goes to the start so the description opens at its top.
    QTextCursor c = Memo1->textCursor();
    c.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(c);
}

// No label, or a text without an openable target, gives an empty string, and the label then acts
// as no link.
QString TForm31::LinkTarget(TLinkLabel* Link) const { return Link ? vx::openableWebLink(Link->text()) : QString(); }

void TForm31::Label13Click(TLinkLabel* Link)
{
    const QString target = LinkTarget(Link);
    if (!target.isEmpty())
        OpenOrTell(this, target);
}

// ---------------------------------------------------------------------------------------
// Buttons, options, pictures, hints

void TForm31::Button1Click() { hide(); }

void TForm31::Button2Click() { LoadInis(); }

void TForm31::Button3Click()
{
    // The list as it was built: the game boxes count from the next Reload on.
    const QString nothing = vx::starterNothingToPlay(
        listed_, items_, SelectedLine, [](int n) { return vx::langOr(n, ""); },
        [](int gothic) { return vx::langOr(gothic == 2 ? 613 : 612, gothic == 2 ? "Gothic 2" : "Gothic 1"); });
    if (!nothing.isEmpty()) {
        DialogService::instance().inform(this, nothing);
        return;
    }
    const vx::StarterItem& item = items_.at(SelectedLine);
    TGameLauncher* launcher = TGameLauncher::Current();
    // Without a launcher Play does nothing.
    if (!launcher)
        return;
    const vx::TSettings& s = vx::shellService().settings();
    const bool gothic2 = item.gothic == 2;
    // Only the INI's file name goes to the launcher, with the folder of the item's game; this
    // window is the asker, so the launch's boxes belong to it.
    launcher->MenuItemIni(gothic2 ? s.PathGothic2 : s.PathGothic1, gothic2, QFileInfo(item.fullPath).fileName(), this);
}

void TForm31::optionBoxChanged(QCheckBox* box, GameOption option)
{
    // While settings are being applied the boxes are set from them, so their toggles are not taken
    // as changes.
    if (!vx::hasShellService() || vx::shellService().applyingSettings())
        return;
    TGameStartOptions* options = TGameStartOptions::Current();
    // Without the options object the setting is written and saved directly, and nothing else
    // follows.
    if (!options) {
        TGameStartOptions::Field(option) = box->isChecked();
        vx::shellService().saveSettingsByRule();
        return;
    }
    // Toggle inverts instead of setting, so it is called only when box and setting differ.
    if (box->isChecked() != TGameStartOptions::Field(option))
        options->Toggle(option);
}

void TForm31::SyncOptionBoxes()
{
    const std::pair<QCheckBox*, GameOption> boxes[] = {
        {CheckBox3, GameOption::Spacer}, {CheckBox4, GameOption::NoMusic}, {CheckBox5, GameOption::NoSound},
        {CheckBox6, GameOption::Window}, {CheckBox8, GameOption::Reparse}, {CheckBox10, GameOption::FPSLimit}};
    for (const auto& [box, option] : boxes) {
        const bool on = TGameStartOptions::Field(option);
        if (box->isChecked() != on) {
            // Blocking keeps optionBoxChanged from firing for this change; the earlier blocking
            // state is put back.
            const bool blocked = box->blockSignals(true);
            box->setChecked(on);
            box->blockSignals(blocked);
        }
    }
}

void TForm31::CheckBox7Change()
{
    // The stay-on-top setting is passed by reference with the box's new state.
    TopBoxChanged(vx::shellService().settings().StayOnTop.GStarter, CheckBox7->isChecked());
}

void TForm31::Image1Click(QLabel* Image)
{
    // The panel spans the full width of the window over the list's height, from the list's top.
    Panel7->setGeometry(0, SynEdit1->mapTo(this, QPoint(0, 0)).y(), width(), SynEdit1->height());
    const QPixmap picture = Image->property("fullPicture").value<QPixmap>();
    // A label without a full picture opens nothing.
    if (picture.isNull() || picture.width() == 0)
        return;
    Image2->setProperty("fullPicture", picture);
    // The picture is scaled with room left for the margins and Label18 below it.
    Image2->setPixmap(picture.scaled(Panel7->size() - QSize(20, 50), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Panel7->raise();
    Panel7->show();
}

void TForm31::Image2Click() { Panel7->hide(); }

void TForm31::TimerHintTimer()
{
    // Any hint still showing is removed before a new one.
    TimerHint->stop();
    TimerHintHide->stop();
    QToolTip::hideText();
    const QPoint at = SynEdit1->viewport()->mapFromGlobal(QCursor::pos());
    // The cursor must still be over the list when the delay ends.
    if (!SynEdit1->viewport()->rect().contains(at))
        return;
    const int line = SynEdit1->lineAt(at);
    // Lines past the items or with empty text get no hint; otherwise the line's full text shows
    // for five seconds.
    if (line < 0 || line >= items_.size() || items_.at(line).line.isEmpty())
        return;
    QToolTip::showText(QCursor::pos(), items_.at(line).line, SynEdit1, QRect(), 5000);
    TimerHintHide->start();
}

void TForm31::TimerHintHideTimer()
{
    TimerHintHide->stop();
    QToolTip::hideText();
}

bool TForm31::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SynEdit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape goes on to the window, which it closes as it closes every tool window.
        if (key == Qt::Key_Escape)
            return TToolWindow::eventFilter(watched, event);
        // Every other key is swallowed after SynEdit1KeyDown, whatever it returns.
        SynEdit1KeyDown(key);
        return true;  // typed characters and other keys do nothing
    }
    if (watched == SynEdit1->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            // The line is picked on release; the press only gives focus.
            if (m->button() == Qt::LeftButton)
                SynEdit1Click(SynEdit1->lineAt(m->position().toPoint()));
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton)
                SynEdit1DblClick(SynEdit1->lineAt(m->position().toPoint()));
            return true;
        }
        // Consuming the press keeps the editor from moving its caret or starting a selection.
        case QEvent::MouseButtonPress:
            SynEdit1->setFocus();
            return true;  // no selection of text
        case QEvent::MouseMove:
            // Each move restarts the delay, so a hint appears only once the mouse has rested for a
            // second.
            TimerHintHide->stop();
            QToolTip::hideText();
            TimerHint->start();
            break;
        case QEvent::Leave:
            TimerHint->stop();
            TimerHintHide->stop();
            QToolTip::hideText();
            break;
        default:
            break;
        }
        return TToolWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // A click on the icon or any picture opens its full picture; the enlarged picture or
        // Label18 closes it.
        if (watched == Image1 || watched == Image3 || watched == Image4 || watched == Image5 || watched == Image6 ||
            watched == Image7) {
            Image1Click(static_cast<QLabel*>(watched));
            return true;
        }
        if (watched == Image2 || watched == Label18) {
            Image2Click();
            return true;
        }
    }
    // Label18 turns yellow while the mouse is over it and white after.
    if (watched == Label18 && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        setLinkColour(Label18, event->type() == QEvent::Enter ? QColor(255, 255, 0) : QColor(Qt::white));
    // The links turn white under the mouse and take their colour back when it leaves.
    if ((watched == Label13 || watched == Label14 || watched == Label16) &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        setLinkColour(static_cast<QLabel*>(watched), event->type() == QEvent::Enter ? QColor(Qt::white) : LinkColour);
    return TToolWindow::eventFilter(watched, event);
}

void TForm31::followOptions()
{
    // Qt::UniqueConnection lets this run at every show without connecting twice.
    if (TGameStartOptions* o = TGameStartOptions::Current())
        connect(o, &TGameStartOptions::Changed, this, &TForm31::SyncOptionBoxes, Qt::UniqueConnection);
}

void TForm31::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    followOptions();
    // The boxes are brought in line with the settings before the list is loaded.
    SyncOptionBoxes();
    LoadInis();
    SynEdit1->setFocus();
}

void TForm31::resizeEvent(QResizeEvent* event)
{
    TToolWindow::resizeEvent(event);
    // Only a shown panel follows the new size; a hidden one is placed when it is next opened.
    if (Panel7->isVisible())
        Panel7->setGeometry(0, SynEdit1->mapTo(this, QPoint(0, 0)).y(), width(), SynEdit1->height());
}
