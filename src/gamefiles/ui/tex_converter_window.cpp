/*
 * Textures converter window: shows a picture or a TEX texture in a picture view, reads the colour
 * under the mouse, paints on the picture or applies colour effects, and saves it as a picture or
 * TEX file. Files come from the Load button, the game's textures tree, an archive offset or files
 * dropped on the window. Dropped files are either just opened or, with Automatic Conversion,
 * opened and saved one by one in a batch. During a batch the problem reports are collected and
 * shown together at the end rather than one dialog each. ActualFile holds the current file's path,
 * type, size, TEX format and mip levels; the labels, the level strip and the TEX dump all read
 * from it.
 */
#include "gamefiles/ui/tex_converter_window.h"

#include "app/language_file.h"
#include "app/shell_service.h"
#include "app/string_helpers.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/link_label.h"
#include "gamefiles/picture_effects.h"
#include "gamefiles/picture_files.h"
#include "gamefiles/texture_tree.h"
#include "platform/clock.h"
#include "platform/file_io.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Texts of the converter's own messages (the file name or reason follows each).
constexpr int LineNotTex = 1120;
// Each constant is the language line of a message; report() falls back to the English text passed
// beside it when there is no shell service.
constexpr int LineTooLarge = 1121;
constexpr int LineTooManyLevels = 1122;
constexpr int LineCannotRead = 1124;
constexpr int LineCannotWrite = 1125;
constexpr int LineUnwritable = 1126;
constexpr int LineNoPicture = 1127;
constexpr int LineOutsideArchive = 1128;
constexpr int LineNotConverted = 1129;
constexpr int LineCutShortPart = 1050;
constexpr int LineTooLargeForTex = 1051;
constexpr int LineCutShort = 1052;
constexpr int LinePictureTooLarge = 1133;
constexpr int LinePictures = 1159;

// Item data role under which each tree item keeps its image index, so a double-click can tell
// folders from textures.
enum : int { RoleImage = Qt::UserRole + 1 };

// States of the sliding strip's timer.
enum : int { StripOpening = 0, StripWaiting = 1, StripClosing = 2 };

// Cuts after the last '/' or '\\', whichever comes later. Example: "a\\b/c.tex" gives "c.tex";
// with no separator lastIndexOf gives -1, so mid(0) returns the whole path.
QString fileNameOnly(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

// Keeps the trailing separator, so "dir/x.tex" gives "dir/"; a bare file name gives an empty
// folder.
QString folderOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

// Builds the open and save filter: one "Pictures" entry listing every extension in lower and upper
// case, then single-format entries, then the all-files entry.
QString pictureFilter()
{
    static const char* const extensions[] = {"tex", "tga", "tpic", "png", "jpg", "jpeg", "jpe", "bmp", "gif", "ico",
                                             "cur", "icns", "pbm", "pgm", "ppm", "tif", "tff", "jtiff", "xmp"};
    QStringList patterns;
    for (const char* e : extensions) {
        patterns << QStringLiteral("*.") + QLatin1String(e);
        patterns << QStringLiteral("*.") + QString::fromLatin1(e).toUpper();
    }
    return vx::fileFilter(LinePictures, "Pictures", patterns.join(u' ')) +
           QStringLiteral(";;TEX (*.tex *.TEX);;TGA (*.tga *.TGA);;PNG (*.png *.PNG);;JPG (*.jpg *.jpeg *.JPG "
                          "*.JPEG);;BMP (*.bmp *.BMP);;") +
           vx::allFilesFilter();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Picture control

TPictureView::TPictureView(QWidget* parent) : QWidget(parent)
{
    // The object name is set so the view is found under the same name as the form's other
    // controls.
    setObjectName(QStringLiteral("Image1"));
    // Mouse tracking makes move events arrive without a pressed button, which the colour readout
    // needs.
    setMouseTracking(true);
    setMinimumSize(64, 64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QPoint TPictureView::ToBitmap(const QPoint& ControlPos) const
{
    // Unstretched pictures are drawn at the origin at their own size, so control and bitmap
    // coordinates match. A zero-sized widget is also passed through, to avoid dividing by zero.
    if (!Stretch || width() <= 0 || height() <= 0)
        return ControlPos;
    // Scales each axis by picture size over widget size, multiplying in 64 bits first so large
    // pictures cannot overflow int. Example: widget 200 wide, picture 100 wide, x = 150 gives 75.
    // At x = width the result equals the picture width, which lies outside the picture and is
    // rejected by the caller.
    return QPoint(int(qint64(ControlPos.x()) * Picture.width() / width()),
                  int(qint64(ControlPos.y()) * Picture.height() / height()));
}

void TPictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background is always cleared, so a cleared picture leaves an empty view.
    p.fillRect(rect(), palette().color(QPalette::Base));
    if (!HasBitmap())
        return;
    // Stretched drawing scales the picture to the whole control, matching ToBitmap's mapping.
    if (Stretch)
        p.drawImage(rect(), Picture);
    else
        p.drawImage(QPoint(0, 0), Picture);
}

// Positions are in control coordinates; the window maps them to the bitmap with ToBitmap.
void TPictureView::mouseMoveEvent(QMouseEvent* e) { Q_EMIT MouseMoved(e->position().toPoint()); }
void TPictureView::mousePressEvent(QMouseEvent*) { Q_EMIT MousePressed(); }
void TPictureView::mouseReleaseEvent(QMouseEvent* e) { Q_EMIT MouseReleased(e->position().toPoint()); }
void TPictureView::mouseDoubleClickEvent(QMouseEvent*) { Q_EMIT DoubleClicked(); }
// Entering and leaving emit the same signal; the window uses it to end a paint drag.
void TPictureView::enterEvent(QEnterEvent*) { Q_EMIT EnteredOrLeft(); }
void TPictureView::leaveEvent(QEvent*) { Q_EMIT EnteredOrLeft(); }

// ---------------------------------------------------------------------------------------
// Colour box

TColorBox::TColorBox(const QString& name, QColor initial, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    // Sixteen fixed entries. Each item stores the colour with full alpha (OR with 0xFF000000) as
    // its data and shows its hex name in upper case.
    static const QRgb standard[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (QRgb rgb : standard) {
        QPixmap swatch(14, 14);
        swatch.fill(QColor(QRgb(0xFF000000u | rgb)));
        addItem(QIcon(swatch), QColor(QRgb(rgb)).name(QColor::HexRgb).toUpper(), QColor(QRgb(0xFF000000u | rgb)));
    }
    SetSelected(initial);
}

QColor TColorBox::Selected() const { return currentData().value<QColor>(); }

// Matches by rgb(), which includes alpha. A colour not yet in the list is added once as a new
// entry and selected, so later selections of the same colour find that entry instead of adding
// another.
void TColorBox::SetSelected(const QColor& colour)
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).value<QColor>().rgb() == colour.rgb()) {
            setCurrentIndex(i);
            return;
        }
    }
    QPixmap swatch(14, 14);
    swatch.fill(colour);
    addItem(QIcon(swatch), colour.name(QColor::HexRgb).toUpper(), colour);
    setCurrentIndex(count() - 1);
}

// ---------------------------------------------------------------------------------------
// Window

TForm29::TForm29(QWidget* parent) : TToolWindow(QStringLiteral("Form29"), QStringLiteral("Textures Converter"), parent)
{
    // The widgets must exist before connectHandlers wires their signals.
    build();
    connectHandlers();
    setAcceptDrops(true);
    // The shell shares its tree popup with TreeView2; its refresh callback refills the tree from
    // the current game folder.
    if (vx::hasShellService())
        vx::shellService().shareTreePopup(TreeView2, [this] { FillTreeView(vx::shellService().gameFolder()); });
}

// Without a shell service there are no language texts, so the result is empty.
QString TForm29::lang(int Index) const
{
    return vx::hasShellService() ? vx::shellService().lang(Index) : QString();
}

QString TForm29::langOr(int Index, const char* English) const
{
    // Without a shell service the English fallback text is used as is.
    return vx::hasShellService() ? vx::shellService().langOr(Index, English) : QString::fromUtf8(English);
}

void TForm29::build()
{
    resize(1000, 700);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(6);

    // These helpers create a widget, store it through the reference into the member pointer and
    // return it, so each control can be made and laid out in one expression.
    const auto button = [this](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    const auto label = [this](QLabel*& l, const char* name, const QString& text) {
        l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // A check box with its label beside it; clicking the label toggles the box.
    const auto checkWithLabel = [this](QCheckBox*& box, const char* boxName, const char* labelName,
                                       const char* text, bool on) {
        auto* row = new QWidget(this);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        box = new QCheckBox(row);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setChecked(on);
        auto* l = new TLinkLabel(QString::fromLatin1(text), row);
        l->setObjectName(QString::fromLatin1(labelName));
        l->setCursor(Qt::ArrowCursor);
        // The label's click calls click(), which toggles the box and emits its signals like a user
        // click, so the handlers in connectHandlers run as well.
        QCheckBox* target = box;
        connect(l, &TLinkLabel::clicked, target, [target] { target->click(); });
        h->addWidget(box);
        h->addWidget(l);
        h->addStretch(1);
        return row;
    };
    const auto radioWithLabel = [this](QRadioButton*& radio, const char* radioName, const char* labelName,
                                       const char* text, bool on, QWidget* parentWidget) {
        auto* row = new QWidget(parentWidget);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        radio = new QRadioButton(row);
        radio->setObjectName(QString::fromLatin1(radioName));
        // The radio buttons sit in separate row widgets, so Qt's automatic exclusivity would not
        // pair them; connectHandlers keeps exactly one of the pair checked instead.
        radio->setAutoExclusive(false);
        radio->setChecked(on);
        auto* l = new TLinkLabel(QString::fromLatin1(text), row);
        l->setObjectName(QString::fromLatin1(labelName));
        l->setCursor(Qt::ArrowCursor);
        QRadioButton* target = radio;
        // A label click only checks its radio button; unchecking the other one is left to the
        // toggled handlers.
        connect(l, &TLinkLabel::clicked, target, [target] { target->setChecked(true); });
        h->addWidget(radio);
        h->addWidget(l);
        h->addStretch(1);
        return row;
    };
    const auto combo = [this](QComboBox*& c, const char* name, const QStringList& items, int index) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        c->setCurrentIndex(index);
        return c;
    };

    // --- top row: file buttons and view options ---
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(button(BitBtn2, "BitBtn2", "Load"));
    top->addWidget(button(BitBtn3, "BitBtn3", "Save"));
    top->addWidget(button(BitBtn5, "BitBtn5", "Clear"));
    top->addWidget(button(BitBtn6, "BitBtn6", "Refresh"));
    top->addSpacing(12);
    top->addWidget(checkWithLabel(CheckBox2, "CheckBox2", "Label12", "Stretched", true));
    top->addWidget(checkWithLabel(CheckBox3, "CheckBox3", "Label14", "Read Alpha", true));
    // Colour used by Read Alpha when decoding TEX levels (see DrawTexPictureFromMemory).
    ColorBox3 = new TColorBox(QStringLiteral("ColorBox3"), QColor(255, 0, 255), this);
    top->addWidget(ColorBox3);
    top->addStretch(1);
    top->addWidget(checkWithLabel(CheckBox1, "CheckBox1", "Label1", "Top", false));
    root->addLayout(top);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    root->addWidget(splitter, 1);

    // --- left column: file labels, painting, conversion, dump, tree ---
    auto* left = new QWidget(splitter);
    left->setMinimumWidth(260);
    auto* col = new QVBoxLayout(left);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    auto* fileBox = new QGridLayout;
    fileBox->setHorizontalSpacing(10);
    fileBox->setVerticalSpacing(2);
    fileBox->addWidget(label(Label7, "Label7", QStringLiteral("File:")), 0, 0, 1, 2);
    fileBox->addWidget(label(Label21, "Label21", QStringLiteral("Folder:")), 1, 0, 1, 2);
    fileBox->addWidget(label(Label8, "Label8", QStringLiteral("Width:")), 2, 0);
    fileBox->addWidget(label(Label9, "Label9", QStringLiteral("Height:")), 2, 1);
    fileBox->addWidget(label(Label10, "Label10", QStringLiteral("Type:")), 3, 0);
    fileBox->addWidget(label(Label11, "Label11", QStringLiteral("MipMaps:")), 3, 1);
    Label7->setWordWrap(true);
    Label21->setWordWrap(true);
    Label7->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label21->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addLayout(fileBox);

    auto* readout = new QHBoxLayout;
    readout->setSpacing(8);
    readout->addWidget(label(Label15, "Label15", QStringLiteral("R: ")));
    readout->addWidget(label(Label16, "Label16", QStringLiteral("G: ")));
    readout->addWidget(label(Label17, "Label17", QStringLiteral("B: ")));
    readout->addWidget(label(Label18, "Label18", QStringLiteral("X: ")));
    readout->addWidget(label(Label19, "Label19", QStringLiteral("Y: ")));
    readout->addStretch(1);
    col->addLayout(readout);

    auto* rule1 = new QFrame(left);
    rule1->setFrameShape(QFrame::HLine);
    rule1->setFrameShadow(QFrame::Sunken);
    col->addWidget(rule1);

    auto* paint = new QGridLayout;
    paint->setHorizontalSpacing(6);
    paint->setVerticalSpacing(4);
    paint->addWidget(checkWithLabel(CheckBox5, "CheckBox5", "Label22", "Draw", false), 0, 0);
    ColorBox2 = new TColorBox(QStringLiteral("ColorBox2"), QColor(0, 0, 0), this);
    paint->addWidget(ColorBox2, 0, 1);
    QStringList sizes;
    for (int n = 1; n <= 50; ++n)
        sizes << QString::number(n);
    // Brush sizes 1 to 50, starting at index 4, i.e. "5". The box is editable, so any typed text
    // is passed to BrushSize.
    paint->addWidget(combo(ComboBox5, "ComboBox5", sizes, 4), 0, 2);
    ComboBox5->setEditable(true);
    ComboBox5->setMaximumWidth(64);
    paint->addWidget(label(Label23, "Label23", QStringLiteral("Effects:")), 1, 0);
    // The order of these entries is the effect index passed to vx::pictures::ChangeMyColor.
    paint->addWidget(combo(ComboBox3, "ComboBox3",
                           {"Invert Colors", "Kill Red", "Kill Green", "Kill Blue", "Maximize Red", "Maximize Green",
                            "Maximaze Blue", "Black n' White", "Lighten A Bit", "Darken A Bit", "Increase Red",
                            "Increase Green", "Increase Blue", "Decrease Red", "Decrease Green", "Decrease Blue",
                            "Change Colors Randomly A Bit"},
                           0),
                     1, 1, 1, 2);
    paint->addWidget(checkWithLabel(CheckBox7, "CheckBox7", "Label26", "Effects", false), 2, 0);
    paint->addWidget(button(Button1, "Button1", "Apply"), 2, 1, 1, 2);
    col->addLayout(paint);

    auto* rule2 = new QFrame(left);
    rule2->setFrameShape(QFrame::HLine);
    rule2->setFrameShadow(QFrame::Sunken);
    col->addWidget(rule2);

    col->addWidget(label(Label2, "Label2", QStringLiteral("Drop the files on the window")));
    Label2->setWordWrap(true);
    col->addWidget(radioWithLabel(RadioButton1, "RadioButton1", "Label3", "Show Only", true, left));
    col->addWidget(radioWithLabel(RadioButton2, "RadioButton2", "Label4", "Automatic Conversion", false, left));
    auto* convert = new QGridLayout;
    convert->setHorizontalSpacing(6);
    convert->setVerticalSpacing(4);
    convert->addWidget(label(Label5, "Label5", QStringLiteral("To Format:")), 0, 0);
    // Target format of the batch conversion; index 2 (".JPG") is the start. Index 4 (".TEX")
    // enables the TEX format box through ComboBox1Change.
    convert->addWidget(combo(ComboBox1, "ComboBox1", {".BMP", ".PNG", ".JPG", ".TGA", ".TEX"}, 2), 0, 1);
    // The order matches TexWritableFormats, which SaveTexPicture indexes with this box's current
    // index; index 3 is the start.
    convert->addWidget(combo(ComboBox2, "ComboBox2",
                             {"2 - A8B8G8R8", "6 - A4R4G4B4", "8 - R5G6B5", "10 - DXT1", "12 - DXT3"}, 3),
                       1, 0, 1, 2);
    convert->addWidget(checkWithLabel(CheckBox6, "CheckBox6", "Label25", "Add -C", true), 2, 0, 1, 2);
    auto* alphaRow = new QHBoxLayout;
    alphaRow->setSpacing(6);
    alphaRow->addWidget(checkWithLabel(CheckBox4, "CheckBox4", "Label20", "Alpha Color", false));
    ColorBox1 = new TColorBox(QStringLiteral("ColorBox1"), QColor(255, 0, 255), this);
    alphaRow->addWidget(ColorBox1);
    alphaRow->addStretch(1);
    convert->addLayout(alphaRow, 3, 0, 1, 2);
    convert->addWidget(label(Label24, "Label24", QStringLiteral("MipMaps:")), 4, 0);
    // Index plus one is the number of mip levels SaveTexPicture asks for, so the range is 1 to 9.
    convert->addWidget(combo(ComboBox4, "ComboBox4", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 0), 4, 1);
    convert->setColumnStretch(1, 1);
    // Disabled until ".TEX" is chosen as the target format.
    ComboBox2->setEnabled(false);
    col->addLayout(convert);

    auto* rule3 = new QFrame(left);
    rule3->setFrameShape(QFrame::HLine);
    rule3->setFrameShadow(QFrame::Sunken);
    col->addWidget(rule3);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(button(Button2, "Button2", "Text"));
    // Hidden until the Text button is clicked; Button2Click then shows it in place of that button.
    Panel8 = new QWidget(left);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    auto* p8 = new QHBoxLayout(Panel8);
    p8->setContentsMargins(0, 0, 0, 0);
    BitBtn4 = new QPushButton(QStringLiteral("Export"), Panel8);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setAutoDefault(false);
    Label13 = new QLabel(Panel8);
    Label13->setObjectName(QStringLiteral("Label13"));
    p8->addWidget(BitBtn4);
    p8->addWidget(Label13, 1);
    Panel8->hide();
    textRow->addWidget(Panel8, 1);
    col->addLayout(textRow);
    // Memo1 is created hidden and never added to the layout; BitBtn4Click writes the TEX dump into
    // it.
    Memo1 = new QPlainTextEdit(left);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    TreeView2 = new QTreeWidget(left);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setColumnCount(1);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView2->setExpandsOnDoubleClick(true);
    col->addWidget(TreeView2, 1);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(button(BitBtn1, "BitBtn1", "Close"));
    col->addLayout(closeRow);

    // --- right: level strip, batch panel, picture ---
    auto* right = new QWidget(splitter);
    auto* rcol = new QVBoxLayout(right);
    rcol->setContentsMargins(0, 0, 0, 0);
    rcol->setSpacing(4);

    auto* stripRow = new QHBoxLayout;
    stripRow->setSpacing(6);
    Panel53 = new QWidget(right);
    Panel53->setObjectName(QStringLiteral("Panel53"));
    // The strip starts at its closed width, which shows only the arrow button; TimerMipTimer
    // widens it to reveal the level buttons.
    Panel53->setFixedSize(StripClosed, 22);
    auto* strip = new QHBoxLayout(Panel53);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(1);
    SpeedButton34 = new QToolButton(Panel53);
    SpeedButton34->setObjectName(QStringLiteral("SpeedButton34"));
    SpeedButton34->setText(QStringLiteral("<"));
    SpeedButton34->setArrowType(Qt::LeftArrow);  // a text does not fit the narrow button
    SpeedButton34->setFixedSize(StripClosed, 22);
    // The event filter catches the mouse entering this button, which opens the strip.
    SpeedButton34->installEventFilter(this);
    strip->addWidget(SpeedButton34);
    // Nine level buttons, named BitBtn29 to BitBtn37 and labelled 1 to 9; each shows mip level n
    // of the current TEX file.
    for (int n = 0; n < 9; ++n) {
        auto* b = new QToolButton(Panel53);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(29 + n));
        b->setText(QString::number(n + 1));
        b->setFixedSize(18, 22);
        strip->addWidget(b);
        LevelButtons.append(b);
        connect(b, &QToolButton::clicked, this, [this, n] { DrawTexPictureFromMemory(n); });
    }
    strip->addStretch(1);
    stripRow->addWidget(Panel53);
    stripRow->addStretch(1);
    rcol->addLayout(stripRow);

    // Batch panel with progress, status line (Label6) and refusals line (Label27); shown by
    // convertFiles and closed with the X button.
    Panel5 = new QWidget(right);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto* p5 = new QGridLayout(Panel5);
    p5->setContentsMargins(0, 0, 0, 0);
    ProgressBar1 = new QProgressBar(Panel5);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Label6 = new QLabel(Panel5);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
    Label27 = new QLabel(Panel5);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label27->setWordWrap(true);
    SpeedButton22 = new QToolButton(Panel5);
    SpeedButton22->setObjectName(QStringLiteral("SpeedButton22"));
    SpeedButton22->setText(QStringLiteral("X"));
    p5->addWidget(ProgressBar1, 0, 0);
    p5->addWidget(SpeedButton22, 0, 1);
    p5->addWidget(Label6, 1, 0, 1, 2);
    p5->addWidget(Label27, 2, 0, 1, 2);
    Panel5->hide();
    rcol->addWidget(Panel5);

    Image1 = new TPictureView(right);
    rcol->addWidget(Image1, 1);

    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({290, 700});

    // Drives the strip's slide; it is started only by SpeedButton34MouseEnter.
    TimerMip = new TTimer(QStringLiteral("TimerMip"), 10, this);
}

void TForm29::connectHandlers()
{
    connect(BitBtn1, &QPushButton::clicked, this, [this] { hide(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    // Refresh refills the tree from the game folder, or from an empty path without a shell
    // service.
    connect(BitBtn6, &QPushButton::clicked, this, [this] {
        FillTreeView(vx::hasShellService() ? vx::shellService().gameFolder() : QString());
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(SpeedButton22, &QToolButton::clicked, Panel5, &QWidget::hide);
    connect(TimerMip, &QTimer::timeout, this, [this] { TimerMipTimer(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Change(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        Image1->Stretch = on;
        Image1->update();
    });
    // Draw and Effects exclude each other: turning one on turns the other off, but both may be
    // off.
    connect(CheckBox5, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckBox7->setChecked(false);
    });
    connect(CheckBox7, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckBox5->setChecked(false);
    });
    // Keeps exactly one radio button checked. Example: checking RadioButton2 unchecks
    // RadioButton1; that handler then sees RadioButton2 already checked and stops, so the calls
    // never loop. Unchecking one checks the other.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (RadioButton2->isChecked() == on)
            RadioButton2->setChecked(!on);
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (RadioButton1->isChecked() == on)
            RadioButton1->setChecked(!on);
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    // The mip-level box runs the same handler, which only updates the enabled state of the TEX
    // format box.
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView2DblClick(); });

    connect(Image1, &TPictureView::MouseMoved, this, [this](const QPoint& pos) { picturePositionChanged(pos, false); });
    // MouseIsPressed gates painting: move events paint only while it is set.
    connect(Image1, &TPictureView::MousePressed, this, [this] { MouseIsPressed = true; });
    // The release paints once more at its position before the drag ends.
    connect(Image1, &TPictureView::MouseReleased, this, [this](const QPoint& pos) {
        picturePositionChanged(pos, true);
        MouseIsPressed = false;
    });
    // Leaving or re-entering the picture ends a drag, so coming back without a press does not
    // paint.
    connect(Image1, &TPictureView::EnteredOrLeft, this, [this] { MouseIsPressed = false; });
    connect(Image1, &TPictureView::DoubleClicked, this, [this] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
}

// ---------------------------------------------------------------------------------------
// Current file and labels

void TForm29::SetActualFile(const QString& FileNamePath, int FileType, int AWidth, int AHeight, int DataLength,
                            int TexFormat)
{
    ActualFile.FileNamePath = FileNamePath;
    ActualFile.FileType = FileType;
    ActualFile.Width = AWidth;
    ActualFile.Height = AHeight;
    ActualFile.TexFormat = TexFormat;
    // Negative lengths become zero; a non-TEX file passes 0, which drops the levels of a previous
    // TEX file. showTexBytes then replaces the entries with the real levels.
    ActualFile.TexDatas.resize(std::max(0, DataLength));
    DrawLabelsOfFile();
}

void TForm29::DrawLabelsOfFile()
{
    // Written from the current file each time, also after a language switch.
    ShowInfo(Label7, [this]() -> QString { return lang(755) + QStringLiteral(": ") + fileNameOnly(ActualFile.FileNamePath); });
    ShowInfo(Label21, [this]() -> QString { return lang(756) + QStringLiteral(": ") + folderOf(ActualFile.FileNamePath); });
    ShowInfo(Label8, [this]() -> QString { return lang(764) + QStringLiteral(": ") + QString::number(ActualFile.Width); });
    ShowInfo(Label9, [this]() -> QString { return lang(765) + QStringLiteral(": ") + QString::number(ActualFile.Height); });
    ShowInfo(Label10, [this]() -> QString {
        QString type;
        switch (ActualFile.FileType) {
        // File type 0 and 1 take language texts, type 2 shows the TEX format number (format 10
        // gives "TEX (f10)"), and any other type leaves the type empty.
        case 0: type = lang(757); break;
        case 1: type = lang(758); break;
        case 2: type = QStringLiteral("TEX (f%1)").arg(ActualFile.TexFormat); break;
        default: break;
        }
        return lang(767) + QStringLiteral(": ") + type;
    });
    DrawLabelsOfMipmap();
}

void TForm29::DrawLabelsOfMipmap()
{
    ShowInfo(Label11, [this]() -> QString {
        // At least 1, so an ordinary picture with no stored levels shows one level.
        QString text =
            lang(768) + QStringLiteral(": ") + QString::number(std::max<qsizetype>(1, ActualFile.TexDatas.size()));
        // For a TEX file the byte size of the first level's data follows, e.g. "MipMaps: 4
        // (43690)".
        if (ActualFile.FileType == 2 && !ActualFile.TexDatas.isEmpty())
            text += QStringLiteral(" (%1)").arg(ActualFile.TexDatas.first().Data.size());
        return text;
    });
}

void TForm29::DrawRGBXY(int R, int G, int B, int X, int Y)
{
    Label15->setText(QStringLiteral("R: ") + QString::number(R));
    Label16->setText(QStringLiteral("G: ") + QString::number(G));
    Label17->setText(QStringLiteral("B: ") + QString::number(B));
    Label18->setText(QStringLiteral("X: ") + QString::number(X));
    Label19->setText(QStringLiteral("Y: ") + QString::number(Y));
}

void TForm29::DrawRGBXY(QRgb Color, int X, int Y) { DrawRGBXY(qRed(Color), qGreen(Color), qBlue(Color), X, Y); }

// ---------------------------------------------------------------------------------------
// Problems

void TForm29::report(int Line, const char* English, const QString& Subject, const QString& Reason)
{
    // The message reads "<text> <subject>", followed by " (<reason>)" only when a reason is given.
    QString text = langOr(Line, English) + u' ' + Subject;
    if (!Reason.isEmpty())
        text += QStringLiteral(" (") + Reason + u')';
    report(text);
}

bool TForm29::askOtherExtension(const QString& FileName)
{
    // Only shows the picture.
    return vx::hasShellService() ? vx::shellService().areYouSure(vx::ShellSureEmpty, this, DialogService::Keeps)
                                 : DialogService::instance().askYesNo(this, FileName, DialogService::Keeps);
}

void TForm29::report(const QString& Text)
{
    // During a batch the texts are collected and shown in one dialog when convertFiles ends,
    // instead of one dialog per file.
    if (batchRunning_) {
        batchProblems_.append(Text);
        return;
    }
    DialogService::instance().showError(this, Text);
}

// ---------------------------------------------------------------------------------------
// Opening

bool TForm29::OpenPicture(const QString& FileName)
{
    // The kind is judged from the file name: TEX files take their own path, and other known kinds
    // are decoded directly. Unknown extensions are opened only when the user agrees.
    const vx::pictures::PictureKind kind = vx::pictures::KindOf(FileName);
    if (kind == vx::pictures::PictureKind::Tex)
        return OpenTexPicture(FileName);
    if (kind == vx::pictures::PictureKind::Other && !askOtherExtension(FileName))
        return false;
    QByteArray bytes;
    return readFile(FileName, bytes) && showPictureBytes(bytes, FileName);
}

bool TForm29::readFile(const QString& FileName, QByteArray& Bytes)
{
    // A failed read is reported with the reason from readWholeFile, and the output bytes are left
    // unchanged.
    vx::ReadResult read = vx::readWholeFile(FileName);
    if (!read.ok) {
        report(LineCannotRead, "The file could not be read:", FileName, read.error);
        return false;
    }
    Bytes = std::move(read.bytes);
    return true;
}

void TForm29::reportTooLarge(const QString& FileNamePath, QSize Size)
{
    // The reason shows the size and the memory it would need against the limit, e.g. "20000 ×
    // 20000, <MiB> MiB > <limit> MiB".
    report(LinePictureTooLarge, "The picture is too large to open:", FileNamePath,
           QStringLiteral("%1 × %2, %3 MiB > %4 MiB")
               .arg(Size.width())
               .arg(Size.height())
               .arg(vx::pictures::PictureMiB(Size))
               .arg(vx::pictures::PictureLimitMiB()));
}

bool TForm29::showPictureBytes(const QByteArray& Bytes, const QString& FileNamePath)
{
    QSize tooLarge;
    // ReadPicture sets tooLarge to a valid size when the picture exceeds the limit; it is checked
    // first so that case is not reported as an unreadable picture.
    QImage picture = vx::pictures::ReadPicture(Bytes, FileNamePath, &tooLarge);
    if (tooLarge.isValid()) {
        reportTooLarge(FileNamePath, tooLarge);
        return false;
    }
    if (picture.isNull()) {
        report(LineNoPicture, "The picture could not be read:", FileNamePath);
        return false;
    }
    // The window keeps one copy: 32-bit pictures are converted where they lie.
    picture.convertTo(QImage::Format_RGB32);
    const QSize size = picture.size();
    Image1->Picture = std::move(picture);
    Image1->update();
    // File type 1 with no level data, so the labels show one level and the strip stays closed.
    SetActualFile(FileNamePath, 1, size.width(), size.height(), 0, 0);
    return true;
}

bool TForm29::OpenTexPicture(const QString& FileName)
{
    QByteArray bytes;
    return readFile(FileName, bytes) && showTexBytes(bytes, FileName);
}

bool TForm29::showTexBytes(const QByteArray& Bytes, const QString& FileNamePath)
{
    using vx::ztex::TexReadError;
    const vx::ztex::TexRead r = vx::ztex::ReadTex(Bytes);
    // Every read error refuses the file before ActualFile is touched, so the previous picture and
    // labels stay. Short and Signature share the not-a-TEX message.
    switch (r.Error) {
    case TexReadError::None: break;
    case TexReadError::Short:
    case TexReadError::Signature:
        report(LineNotTex, "Not a TEX file (the ZTEX signature is missing):", FileNamePath);
        return false;
    case TexReadError::Size:
        report(LineTooLarge, "The TEX file is larger than 16384 pixels a side:", FileNamePath);
        return false;
    case TexReadError::Levels:
        report(LineTooManyLevels, "The TEX file names more than 16 mip levels:", FileNamePath);
        return false;
    }
    const vx::ztex::TTexInfo& info = r.File.Info;
    if (r.MissingBytes > 0 && batchRunning_) {
        // A batch converts whole pictures only: the part of a cut file is not written.
        report(LineCutShort, "The TEX file is cut short:", FileNamePath);
        return false;
    }
    // The decoded size of level 0 is checked against the picture limit before anything is
    // replaced.
    const QSize level0 = vx::ztex::DecodedLevelSize(info.Format, r.File.Levels.first());
    if (!vx::pictures::PictureWithinLimit(level0)) {
        reportTooLarge(FileNamePath, level0);
        return false;
    }
    // The level count passed here is overwritten with the levels themselves on the next line.
    SetActualFile(FileNamePath, 2, int(info.Width), int(info.Height), int(r.File.Levels.size()), int(info.Format));
    ActualFile.TexDatas = r.File.Levels;
    DrawTexPictureFromMemory(0);
    // The notice comes after drawing, so it can state the size of the part actually shown.
    if (r.MissingBytes > 0) {
        const QSize shown = Image1->Picture.size();
        DialogService::instance().inform(
            this, langOr(LineCutShortPart, "The TEX file is cut short; only the part it holds is shown:") + u' ' +
                      FileNamePath + QStringLiteral(" (%1 × %2)").arg(shown.width()).arg(shown.height()));
    }
    return true;
}

void TForm29::DrawTexPictureFromMemory(int Index)
{
    // Out-of-range levels are ignored; e.g. the strip's button 9 does nothing for a file with four
    // levels.
    if (Index < 0 || Index >= ActualFile.TexDatas.size())
        return;
    // Each level is checked on its own, since the buttons can pick any level.
    const QSize size = vx::ztex::DecodedLevelSize(ActualFile.TexFormat, ActualFile.TexDatas[Index]);
    if (!vx::pictures::PictureWithinLimit(size)) {
        reportTooLarge(ActualFile.FileNamePath, size);
        return;
    }
    // The view is hidden while the new level is decoded and shown again only if it was visible, so
    // a picture hidden by a batch stays hidden.
    const bool wasVisible = Image1->isVisible();
    if (wasVisible)
        Image1->hide();
    vx::ztex::DecodeOptions options;
    // Read Alpha and its colour are read at decode time, so changing them takes effect the next
    // time a level is drawn.
    options.ReadAlpha = CheckBox3->isChecked();
    options.ReadAlphaColour = ColorBox3->Selected().rgb();
    Image1->Picture = vx::ztex::DecodeLevel(ActualFile.TexFormat, ActualFile.TexDatas[Index], options);
    DrawLabelsOfMipmap();
    if (wasVisible)
        Image1->show();
    Image1->update();
}

bool TForm29::OpenPictureFromOffset(const QString& ArchivePath, qint64 Offset, qint64 Size, const QString& EntryName)
{
    const QString name = fileNameOnly(EntryName);
    // Pictures from an archive are named "<archive>/<entry file name>" in the labels and messages.
    const QString shownAs = ArchivePath + u'/' + name;
    QFile archive(ArchivePath);
    if (!archive.open(QIODevice::ReadOnly)) {
        report(LineCannotRead, "The file could not be read:", ArchivePath, archive.errorString());
        return false;
    }
    const qint64 archiveSize = archive.size();
    // The comparison Size > archiveSize - Offset cannot overflow the way Offset + Size could.
    // Example: archive 1000 bytes, offset 900, size 200: 200 > 100, so it is refused with "900 +
    // 200 > 1000".
    if (Offset < 0 || Size < 0 || Offset > archiveSize || Size > archiveSize - Offset) {
        report(LineOutsideArchive, "The picture lies outside the archive:", shownAs,
               QStringLiteral("%1 + %2 > %3").arg(Offset).arg(Size).arg(archiveSize));
        return false;
    }
    QByteArray bytes;
    // A short read counts as a failure, so only the whole entry is decoded.
    if (!archive.seek(Offset) || (bytes = archive.read(Size)).size() != Size) {
        report(LineCannotRead, "The file could not be read:", shownAs, archive.errorString());
        return false;
    }
    // The entry's own name decides the kind, as in OpenPicture.
    const vx::pictures::PictureKind kind = vx::pictures::KindOf(name);
    if (kind == vx::pictures::PictureKind::Tex)
        return showTexBytes(bytes, shownAs);
    if (kind == vx::pictures::PictureKind::Other && !askOtherExtension(name))
        return false;
    return showPictureBytes(bytes, shownAs);
}

// ---------------------------------------------------------------------------------------
// Saving

bool TForm29::writeBytes(const QString& FileName, const QByteArray& Bytes)
{
    // writeFileAtomically returns an empty string on success and the error text otherwise.
    const QString error = vx::writeFileAtomically(FileName, Bytes);
    if (error.isEmpty())
        return true;
    report(LineCannotWrite, "The file could not be written:", FileName, error);
    return false;
}

bool TForm29::SavePicture(const QString& FileName)
{
    const vx::pictures::PictureKind kind = vx::pictures::KindOf(FileName);
    // TEX targets are encoded by SaveTexPicture; other formats need a current bitmap and return
    // false without a message when there is none.
    if (kind == vx::pictures::PictureKind::Tex)
        return SaveTexPicture(FileName);
    if (!Image1->HasBitmap())
        return false;
    const vx::pictures::PictureWrite w = vx::pictures::WritePicture(Image1->Picture, FileName);
    // Formats that cannot be written report the upper-case extension as the subject and the file
    // name as the reason.
    if (w.Unwritable) {
        report(LineUnwritable, "This picture format cannot be written:", vx::pictures::UpperExtension(FileName),
               FileName);
        return false;
    }
    if (!w.Error.isEmpty()) {
        report(LineCannotWrite, "The file could not be written:", FileName, w.Error);
        return false;
    }
    return writeBytes(FileName, w.Bytes);
}

bool TForm29::SaveTexPicture(const QString& FileName)
{
    if (!Image1->HasBitmap())
        return false;
    vx::ztex::EncodeOptions options;
    // The index is clamped to the five entries of the format box, so it always stays within
    // TexWritableFormats.
    options.Format = vx::ztex::TexWritableFormats[std::clamp(ComboBox2->currentIndex(), 0, 4)];
    // Mip-level box index 0 to 8 gives 1 to 9 levels.
    options.LevelsWanted = ComboBox4->currentIndex() + 1;
    options.AlphaColourOn = CheckBox4->isChecked();
    options.AlphaColour = ColorBox1->Selected().rgb();
    const vx::ztex::TexWrite w = vx::ztex::WriteTex(Image1->Picture, options);
    if (w.Error == vx::ztex::TexWriteError::NotMultipleOf4) {
        // The refusal is added to the batch panel's refusals line; convertFiles closes that line
        // with ")." when the batch ends.
        Label27->setText(vx::pictures::AddRefusal(Label27->text(), lang(790), FileName));
        // Outside a batch the batch panel may be hidden: say it where the user looks.
        if (!batchRunning_)
            report(vx::pictures::AddRefusal(QString(), lang(790), FileName) + QStringLiteral(")."));
        return false;
    }
    if (w.Error == vx::ztex::TexWriteError::TooLarge) {
        report(LineTooLargeForTex, "The picture is larger than 16384 pixels a side, which a TEX file cannot hold:",
               FileName, QStringLiteral("%1 × %2").arg(Image1->Picture.width()).arg(Image1->Picture.height()));
        return false;
    }
    // Any other encode error fails without a message.
    if (w.Error != vx::ztex::TexWriteError::None)
        return false;
    // With "Add -C" checked the file name is passed through WithCSuffix before writing.
    return writeBytes(CheckBox6->isChecked() ? vx::pictures::WithCSuffix(FileName) : FileName, w.Bytes);
}

// ---------------------------------------------------------------------------------------
// Buttons

void TForm29::BitBtn2Click()
{
    const QString name =
        DialogService::instance().openFileName(this, BitBtn2->text(), QString(), pictureFilter());
    // A cancelled dialog returns an empty name and nothing is opened.
    if (!name.isEmpty())
        OpenPicture(name);
}

void TForm29::BitBtn3Click()
{
    // The current file's name is offered as the default file name.
    const QString name = DialogService::instance().saveFileName(
        this, BitBtn3->text(), fileNameOnly(ActualFile.FileNamePath), pictureFilter());
    if (!name.isEmpty())
        SavePicture(name);
}

void TForm29::BitBtn5Click()
{
    // Only the picture is cleared; ActualFile and its labels keep describing the last opened file.
    Image1->Picture = QImage();
    Image1->update();
}

void TForm29::Button1Click()
{
    if (!Image1->HasBitmap())
        return;
    // Applies the chosen effect to every pixel of the picture.
    vx::pictures::ChangePixels(Image1->Picture, Image1->Picture.rect(), [this](QRgb c) { return ChangeMyColor(c); });
    Image1->update();
}

void TForm29::Button2Click()
{
    Panel8->show();
    Button2->hide();
}

void TForm29::BitBtn4Click()
{
    // Only TEX files are dumped.
    if (ActualFile.FileType != 2)
        return;
    const QStringList lines = vx::ztex::TexDumpLines(ActualFile.FileNamePath, ActualFile.TexFormat, ActualFile.TexDatas);
    Memo1->clear();
    // The memo gets '\n' line ends; the file gets "\r\n" line ends with one after the last line,
    // encoded as UTF-8.
    Memo1->setPlainText(lines.join(u'\n'));
    QString text = lines.join(QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    const QString folder = vx::programFolder();
    // The dump is written to TexEx.txt in the program folder, replacing an earlier one.
    if (writeBytes(folder + QStringLiteral("TexEx.txt"), text.toUtf8()))
        Label13->setText(QStringLiteral("TexEx.txt saved."));
}

void TForm29::ComboBox1Change() { ComboBox2->setEnabled(ComboBox1->currentIndex() == 4); }

void TForm29::CheckBox1Change()
{
    // With a shell service the setting for this window is passed to TopBoxChanged; otherwise the
    // window's stay-on-top state is set directly.
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.TexturesConverter, CheckBox1->isChecked());
    else
        SetStayOnTop(CheckBox1->isChecked());
}

// ---------------------------------------------------------------------------------------
// Level strip

void TForm29::setStripWidth(int Width) { Panel53->setFixedWidth(Width); }

void TForm29::SpeedButton34MouseEnter()
{
    // The strip opens only for TEX files, only when it is not already sliding and only from its
    // closed width.
    if (ActualFile.FileType != 2 || TimerMip->isActive() || Panel53->width() > StripClosed)
        return;
    TimerMip->Tag = StripOpening;
    TimerMip->setInterval(10);
    TimerMip->start();
}

void TForm29::TimerMipTimer()
{
    switch (TimerMip->Tag) {
    // Each tick adds 2 pixels every 10 ms; a 100-pixel gap takes 50 ticks, about half a second. At
    // the open width the timer waits 125000 ms before closing.
    case StripOpening: {
        const int w = Panel53->width() + 2;
        if (w >= StripOpen) {
            setStripWidth(StripOpen);
            TimerMip->Tag = StripWaiting;
            TimerMip->setInterval(125000);
        } else {
            setStripWidth(w);
        }
        break;
    }
    // After the wait the strip starts closing at the same 2 pixels per 10 ms.
    case StripWaiting:
        TimerMip->Tag = StripClosing;
        TimerMip->setInterval(10);
        break;
    // Closing stops the timer at the closed width, so the next mouse enter can open it again.
    default: {
        const int w = Panel53->width() - 2;
        if (w <= StripClosed) {
            setStripWidth(StripClosed);
            TimerMip->stop();
        } else {
            setStripWidth(w);
        }
        break;
    }
    }
}

bool TForm29::eventFilter(QObject* watched, QEvent* event)
{
    // Only the mouse entering SpeedButton34 is acted on; every event, that one included, is passed
    // on to the base class.
    if (watched == SpeedButton34 && event->type() == QEvent::Enter)
        SpeedButton34MouseEnter();
    return TToolWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Picture: colour under the mouse, painting, effects

void TForm29::picturePositionChanged(const QPoint& ControlPos, bool Release)
{
    if (!Image1->HasBitmap())
        return;
    // Control positions are mapped to bitmap positions first; positions outside the picture are
    // ignored.
    const QPoint p = Image1->ToBitmap(ControlPos);
    if (!Image1->Picture.rect().contains(p))
        return;
    // A release does not change the readout, but it still paints when painting is on.
    if (!Release)
        DrawRGBXY(Image1->Picture.pixel(p), p.x(), p.y());
    if ((CheckBox5->isChecked() || CheckBox7->isChecked()) && MouseIsPressed)
        DrawOnImage(p.x(), p.y());
}

QRgb TForm29::ChangeMyColor(QRgb Color)
{
    // Without a shell service there is no random source, so colours stay unchanged.
    if (!vx::hasShellService())
        return Color;
    return vx::pictures::ChangeMyColor(ComboBox3->currentIndex(), Color, vx::shellService().random());
}

void TForm29::DrawOnImage(int X, int Y)
{
    if (!Image1->HasBitmap())
        return;
    // The brush square is centred on the bitmap position, sized from the brush-size text and
    // limited to the picture.
    const QRect square =
        vx::pictures::BrushSquare(X, Y, vx::pictures::BrushSize(ComboBox5->currentText()), Image1->Picture.size());
    if (CheckBox5->isChecked()) {
        const QRgb colour = ColorBox2->Selected().rgb();
        vx::pictures::ChangePixels(Image1->Picture, square, [colour](QRgb) { return colour; });
    } else if (CheckBox7->isChecked()) {
        vx::pictures::ChangePixels(Image1->Picture, square, [this](QRgb c) { return ChangeMyColor(c); });
    }
    Image1->update();
}

// ---------------------------------------------------------------------------------------
// Dropped files and the batch conversion

void TForm29::dragEnterEvent(QDragEnterEvent* e)
{
    // Any drag carrying URLs is accepted; dropEvent keeps only the local files among them.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TForm29::dropEvent(QDropEvent* e)
{
    const QStringList files = DroppedLocalFiles(e->mimeData());
    e->acceptProposedAction();
    FilesDropped(files);
}

void TForm29::FilesDropped(const QStringList& Files)
{
    // A dropped folder stands for the pictures in it.
    QStringList files;
    // A folder is listed one level deep, by name regardless of case, keeping only files of a known
    // picture kind.
    for (const QString& f : Files) {
        const QFileInfo info(f);
        if (!info.isDir()) {
            files.append(f);
            continue;
        }
        const QFileInfoList inside =
            QDir(f).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& e : inside) {
            if (vx::pictures::KindOf(e.fileName()) != vx::pictures::PictureKind::Other)
                files.append(e.filePath());
        }
    }
    if (files.isEmpty())
        return;
    // With Automatic Conversion the files go to the batch; otherwise each is opened in turn, so
    // the last one that opens stays shown.
    if (RadioButton2->isChecked()) {
        convertFiles(files);
        return;
    }
    for (const QString& f : files)
        OpenPicture(f);
}

void TForm29::convertFiles(const QStringList& Files)
{
    // Time comes from the shell's clock when there is one, otherwise from the system clock.
    const auto nowMs = [] {
        return vx::hasShellService() ? vx::shellService().clock().now().toMSecsSinceEpoch()
                                     : QDateTime::currentMSecsSinceEpoch();
    };
    const qint64 started = nowMs();
    // isHidden reflects the view's own hidden flag, so the view is shown again only if it was not
    // hidden before the batch.
    const bool pictureWasVisible = !Image1->isHidden();
    Image1->hide();
    Panel5->show();
    const QString target = ComboBox1->currentText();
    const int n = int(Files.size());
    ProgressBar1->setRange(0, n);
    ProgressBar1->setValue(0);
    Label27->clear();
    // Set for the whole loop: reports are collected, and TEX files cut short are refused instead
    // of being shown in part.
    batchRunning_ = true;
    batchProblems_.clear();
    for (int i = 0; i < n; ++i) {
        const QString& file = Files[i];
        Label6->setText(lang(754) + QStringLiteral(" (%1/%2): ").arg(i + 1).arg(n) + file);
        // repaint draws the status line at once, since the loop does not return to the event loop
        // between files.
        Label6->repaint();
        // A file is saved only when it opened, under the name BatchTarget builds from the file and
        // the target format.
        if (OpenPicture(file))
            SavePicture(vx::pictures::BatchTarget(file, target));
        ProgressBar1->setValue(i + 1);
    }
    batchRunning_ = false;
    if (pictureWasVisible)
        Image1->show();
    if (!Label27->text().isEmpty())
        Label27->setText(Label27->text() + QStringLiteral(")."));
    // The elapsed milliseconds are split into minutes and seconds for the summary line.
    const vx::MinutesSeconds took = vx::splitElapsed(nowMs() - started);
    ShowInfo(Label6, [this, n, took]() -> QString {
        const auto line = [this](int i) { return lang(i); };
        return vx::countedLine(line, 788, n) + u' ' + QString::number(n) + u' ' + vx::countedLine(line, 789, n) + u' ' +
               QString::number(took.minutes) + lang(593) + u' ' + QString::number(took.seconds) + lang(594) + u'.';
    });
    // The collected problems are shown once under "Not converted:", one per line.
    if (!batchProblems_.isEmpty()) {
        const QString text = langOr(LineNotConverted, "Not converted:") + u'\n' + batchProblems_.join(u'\n');
        batchProblems_.clear();
        DialogService::instance().showError(this, text);
    }
}

// ---------------------------------------------------------------------------------------
// Textures tree

void TForm29::FillTreeView(const QString& Path)
{
    TreeView2->clear();
    const QList<vx::TextureNode> nodes = vx::ListTextures(Path);
    // std::function lets the lambda call itself for each node's children.
    const std::function<void(QTreeWidgetItem*, const QList<vx::TextureNode>&)> add =
        [&](QTreeWidgetItem* parentItem, const QList<vx::TextureNode>& list) {
            for (const vx::TextureNode& node : list) {
                auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(TreeView2);
                item->setText(0, node.Name);
                // Each item keeps its image index under RoleImage; icons are set only when a shell
                // service can provide them.
                item->setData(0, RoleImage, node.Image);
                if (vx::hasShellService())
                    item->setIcon(0, vx::shellService().treeImage(node.Image));
                add(item, node.Children);
            }
        };
    add(nullptr, nodes);
}

void TForm29::TreeView2DblClick()
{
    QTreeWidgetItem* item = TreeView2->currentItem();
    // Folder items and double-clicks with no current item are ignored.
    if (!item || item->data(0, RoleImage).toInt() == vx::TreeImageFolder)
        return;
    QStringList names;
    // The names are collected from the item up to the root and prepended, so the list runs from
    // the top folder down to the texture.
    for (QTreeWidgetItem* n = item; n; n = n->parent())
        names.prepend(n->text(0));
    const QString game = vx::hasShellService() ? vx::shellService().gameFolder() : QString();
    OpenPicture(vx::TexturePath(game, names));
}

void TForm29::showEvent(QShowEvent* e)
{
    TToolWindow::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore after minimizing; only
    // shows the program asks for clear the export note and reload the tree.
    if (e->spontaneous())
        return;
    Label13->clear();
    FillTreeView(vx::hasShellService() ? vx::shellService().gameFolder() : QString());
}
