/*
 * Lets the user open a VDFS volume, browse its entries in a tree, extract chosen entries to a
 * folder, and act on them: a picture entry is handed to the TEX converter window (Form29) by its
 * offset and size, and the selected entries go to the sound player. LoadVDF opens volume_ and
 * builds the top of the tree breadth-first within ExpandBudget and ExpandDepth. Deeper folders get
 * their nodes from fillNode when expanded, and each node keeps only its entry index, reading its
 * name and icon through the form, so volume_ and the form must outlive every node. The selection
 * is kept in selectionOrder_ in the order picked and is limited to siblings. Problems go to
 * ListBox1 through report, which shows the first lines of a batch and holds the rest in
 * reportLeft_ behind a "more" line. The player's timer state is copied to Timer1 by syncTimer
 * after each call that can change it.
 */
#include "gamefiles/ui/vdfs_reader_window.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "platform/audio_preview.h"
#include "platform/path_resolver.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QSet>
#include <QShowEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Language lines of the window's own messages.
enum : int {
    LineCannotOpen = 1140,
    LineTooShort = 1141,
    LineTableOutside = 1142,
    LineCompressed = 1143,
    LineTooManyEntries = 1134,
    LineBeyondEnd = 1144,
    LineUnsafeName = 1145,
    LineOutside = 1146,
    LineCannotCreateFolder = 1147,
    LineCannotWrite = 1148,
    LineCannotRead = 1149,
    LineExtracted = 1150,
    LineVolumes = 1151,
    LineFoldersByOrder = 1319,
    LineExtractAllTheSame = 1320,
    LineSamePath = 1321,
    LineBeyondEndCount = 1374,
    LineMoreLines = 1375,
    LineClaimedTwice = 1376,
    LineNotConfirmed = 1359,
    LineTooDeep = 1391,
};

// The English texts are constants because the same text serves both the report list and, for the
// folder doubts, the question asked before extracting.
constexpr const char* FoldersByOrderEnglish =
    "The folders of this volume cannot be read from its table: its entries were put into folders by their "
    "order, which may be wrong.";
constexpr const char* ClaimedTwiceEnglish =
    "Several folders of this volume point at the same entries: they were put into the last of them, which may be "
    "wrong.";
constexpr const char* BeyondEndEnglish = "Data beyond the end of the volume, skipped:";
constexpr const char* BeyondEndCountEnglish =
    "Entries whose data lie beyond the end of the volume (the file may be cut short or damaged):";
constexpr const char* MoreLinesEnglish = "More lines, shown on a double click:";
constexpr const char* TooDeepEnglish =
    "This folder lies too deep to open here; extracting it writes everything it holds:";

// What makes the folders of a volume uncertain, as a language line (0: nothing).
struct Doubt {
    // Zero means no doubt, and callers test only this field before reading english.
    int line = 0;
    const char* english = nullptr;
};

// A tree not rebuilt from offsets is reported first. A block claimed by several folders is checked
// only when the tree did come from offsets, so at most one doubt comes back.
Doubt folderDoubt(const vx::VdfsVolume& volume)
{
    if (!volume.treeFromOffsets())
        return {LineFoldersByOrder, FoldersByOrderEnglish};
    if (volume.blockClaimedTwice())
        return {LineClaimedTwice, ClaimedTwiceEnglish};
    return {};
}

// Upper-case with the leading dot, compared as they stand with vx::vdfsExtension of the entry's
// name in BitBtn4Click. An entry matching none of them is not sent to the converter.
const QStringList PictureExtensions{QStringLiteral(".TEX"), QStringLiteral(".TGA"), QStringLiteral(".JPG"),
                                    QStringLiteral(".BMP"), QStringLiteral(".PNG")};

}  // namespace

TForm33::TForm33(QWidget* parent)
    : TToolWindow(QStringLiteral("Form33"), QStringLiteral("VDFS Reader"), parent),
      player_([this]() -> vx::AudioPreview& { return preview(); })
{
    TreeView2 = Named(new QTreeWidget(this), "TreeView2");
    TreeView2->setHeaderHidden(true);
    TreeView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView2->setUniformRowHeights(true);
    TreeView2->setMinimumSize(320, 360);
    // The filter lets eventFilter catch '*' before the tree view's own handling.
    TreeView2->installEventFilter(this);

    BitBtn2 = Named(new QPushButton(QStringLiteral("Load VDF / MOD"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Extract"), this), "BitBtn3");
    BitBtn4 = Named(new QPushButton(QStringLiteral("Action"), this), "BitBtn4");
    BitBtn5 = Named(new QPushButton(QStringLiteral("Stop"), this), "BitBtn5");
    BitBtn1 = Named(new QPushButton(QStringLiteral("Close"), this), "BitBtn1");
    Label5 = Named(new QLabel(this), "Label5");
    Label5->setWordWrap(true);
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    // A range of 0..1 at 0 shows an empty bar until ExtractVDFs sets the real maximum.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    CheckBox1 = Named(new QCheckBox(this), "CheckBox1");
    // Repeat starts on; it is read again at each play, tick and skip, so changing it takes effect
    // at once.
    CheckBox1->setChecked(true);
    Label2 = Named(new QLabel(QStringLiteral("Repeat"), this), "Label2");
    BindLabelToggle(Label2, CheckBox1);
    Label3 = Named(new QLabel(this), "Label3");
    Label3->setCursor(Qt::PointingHandCursor);
    // Label3 works as a button: eventFilter turns a mouse release on it into Label3Click, which
    // skips to the next sound.
    Label3->installEventFilter(this);
    Label4 = Named(new QLabel(QStringLiteral("Size:"), this), "Label4");
    CheckBox7 = Named(new QCheckBox(this), "CheckBox7");
    Label11 = Named(new QLabel(QStringLiteral("Top"), this), "Label11");
    BindLabelToggle(Label11, CheckBox7);

    ListBox1 = Named(new QListWidget(this), "ListBox1");
    ListBox1->setMaximumHeight(110);
    ListBox1->setWordWrap(true);
    // The report list stays hidden until report shows it, and clearReport hides it again.
    ListBox1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A one-second tick for the player; it is started and stopped only through syncTimer.
    Timer1->setInterval(1000);

    auto* side = new QVBoxLayout;
    side->addWidget(BitBtn2);
    side->addWidget(Label5);
    side->addSpacing(8);
    side->addWidget(BitBtn3);
    side->addWidget(ProgressBar1);
    side->addSpacing(8);
    side->addWidget(BitBtn4);
    auto* repeat = new QHBoxLayout;
    repeat->addWidget(CheckBox1);
    repeat->addWidget(Label2, 1);
    side->addLayout(repeat);
    side->addWidget(BitBtn5);
    side->addWidget(Label3);
    side->addWidget(Label4);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(CheckBox7);
    top->addWidget(Label11, 1);
    side->addLayout(top);
    side->addWidget(BitBtn1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(TreeView2, 0, 0);
    grid->addLayout(side, 0, 1);
    // The report list spans both columns under the tree and the side buttons.
    grid->addWidget(ListBox1, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);

    resize(660, 520);

    // The window opens with the focus in the archive's tree.
    TreeView2->setFocus();

    connect(BitBtn1, &QPushButton::clicked, this, &TForm33::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm33::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm33::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm33::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm33::BitBtn5Click);
    // A double click on a node does the same as the Action button.
    connect(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] { BitBtn4Click(); });
    connect(TreeView2, &QTreeWidget::itemSelectionChanged, this, &TForm33::selectionChanged);
    // Folders get their nodes only when opened, through fillNode.
    connect(TreeView2, &QTreeWidget::itemExpanded, this, &TForm33::fillNode);
    connect(CheckBox7, &QCheckBox::toggled, this, &TForm33::CheckBox7Change);
    connect(Timer1, &QTimer::timeout, this, &TForm33::Timer1Timer);
    // Only the line flagged RoleReportMore reacts to activation; the other report lines do
    // nothing.
    connect(ListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item && item->data(RoleReportMore).toBool())
            ShowMoreReportLines();
    });
    // The player names each entry it starts, so the list label, the window title and the size
    // follow the sound.
    player_.played = [this](int entry) { soundStarted(entry); };
}

TForm33::~TForm33()
{
    // The timer and the player stop first, so no tick arrives while the window is being torn down.
    Timer1->stop();
    player_.stop();
    // The nodes read the volume, which goes before the tree does.
    TreeView2->clear();
}

// The preview is created on first request and then kept for the window's life.
vx::AudioPreview& TForm33::preview()
{
    if (!preview_)
        preview_ = vx::createAudioPreview();
    return *preview_;
}

namespace {

// A path through thousands of folders is no use to read and takes the list long to lay out:
// beyond this many characters its middle gives way to an ellipsis.
constexpr qsizetype ReportLineChars = 400;

// Example: a 1000-character path keeps its first 100 characters, an ellipsis and its last 299,
// which is 400 in all; a path of 400 or fewer comes back unchanged.
QString shortened(const QString& text)
{
    if (text.size() <= ReportLineChars)
        return text;
    constexpr qsizetype head = ReportLineChars / 4;
    return text.left(head) + QChar(0x2026) + text.right(ReportLineChars - head - 1);
}

}  // namespace

// A line with an entry index takes that entry's path from the volume now; otherwise it uses the
// given rest. The shortened rest, with its leading space, is stored as shown.
QListWidgetItem* TForm33::addReportLine(const ReportLine& line, int row)
{
    const QString rest = shortened(line.entry >= 0 ? u' ' + volume_.entryPath(line.entry) : line.rest);
    auto* item = new QListWidgetItem(vx::langOr(line.line, line.english) + rest);
    // Kept so that a language switch writes the line again.
    item->setData(RoleReportLine, line.line);
    // The English text is kept as well, so changeEvent can fall back to it when the new language
    // lacks the line.
    item->setData(RoleReportEnglish, QString::fromUtf8(line.english));
    item->setData(RoleReportRest, rest);
    ListBox1->insertItem(row, item);
    return item;
}

// The more line gives the count still held in reportLeft_. Its RoleReportMore flag lets activation
// and ShowMoreReportLines find it.
void TForm33::addMoreLine(int row)
{
    QListWidgetItem* item =
        addReportLine({LineMoreLines, MoreLinesEnglish, u' ' + QString::number(reportLeft_.size())}, row);
    item->setData(RoleReportMore, true);
}

// A single line always goes at the end and is brought into view. It leaves reportLeft_ untouched.
void TForm33::report(int line, const char* english, const QString& rest)
{
    addReportLine({line, english, rest}, ListBox1->count());
    ListBox1->show();
    ListBox1->scrollToBottom();
}

// A line added and the list scrolled for each would lay the whole list out again each time:
// thousands of lines held the window for minutes.
void TForm33::report(QList<ReportLine> lines, ReportShows shows)
{
    if (lines.isEmpty())
        return;
    const int start = ListBox1->count();
    // At most ReportFirstLines lines are made now. For example, with a first batch of 100 and 250
    // lines passed in, 100 are added, 150 are held, and the more line reads 150.
    const int shown = int(qMin<qsizetype>(lines.size(), ReportFirstLines));
    for (int i = 0; i < shown; ++i)
        addReportLine(lines.at(i), start + i);
    // From here reportLeft_ holds only the remainder of this batch.
    reportLeft_ = lines.mid(shown);
    if (!reportLeft_.isEmpty())
        addMoreLine(start + shown);
    ListBox1->show();
    // After loading, Start keeps the first beyond-end entries in view. After extracting, End keeps
    // the final lines in view.
    if (shows == ReportShows::Start)
        ListBox1->scrollToTop();
    else
        ListBox1->scrollToBottom();
}

void TForm33::ShowMoreReportLines()
{
    // The search runs from the bottom, since the more line of the latest batch is the last flagged
    // item.
    int row = ListBox1->count() - 1;
    while (row >= 0 && !ListBox1->item(row)->data(RoleReportMore).toBool())
        --row;
    if (row < 0)
        return;
    // The more line is removed and the next held lines, at most ReportMoreLines of them, take its
    // row. A new more line follows only while some lines remain held.
    delete ListBox1->takeItem(row);
    const int shown = int(qMin<qsizetype>(reportLeft_.size(), ReportMoreLines));
    for (int i = 0; i < shown; ++i)
        addReportLine(reportLeft_.at(i), row + i);
    reportLeft_.remove(0, shown);
    if (!reportLeft_.isEmpty())
        addMoreLine(row + shown);
    // The first line shown stands where the one asked on stood.
    ListBox1->setCurrentRow(row);
}

void TForm33::changeEvent(QEvent* event)
{
    TToolWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    for (int i = 0; i < ListBox1->count(); ++i) {
        QListWidgetItem* item = ListBox1->item(i);
        // The UTF-8 copy is kept in a local so its constData stays valid through the langOr call.
        const QByteArray english = item->data(RoleReportEnglish).toString().toUtf8();
        // Only the language part is written again; the stored rest, entry paths included, stays as
        // it was first shown.
        item->setText(vx::langOr(item->data(RoleReportLine).toInt(), english.constData()) +
                      item->data(RoleReportRest).toString());
    }
}

void TForm33::clearReport()
{
    // The held lines go along with the list, so no stale more line can bring them back.
    reportLeft_.clear();
    ListBox1->clear();
    ListBox1->hide();
}

QStringList TForm33::ReportLines() const
{
    QStringList lines;
    // Returns only the text on show: lines still behind a more line are not included, though the
    // more line itself is.
    for (int i = 0; i < ListBox1->count(); ++i)
        lines.append(ListBox1->item(i)->text());
    return lines;
}

int TForm33::EntryOf(const QTreeWidgetItem* Node)
{
    // A null node gives -1. TVdfsNode answers Qt::UserRole with its entry index.
    return Node ? Node->data(0, Qt::UserRole).toInt() : -1;
}

bool TForm33::eventFilter(QObject* watched, QEvent* event)
{
    // The tree view's own '*' would open every folder below however deep, and every file too.
    if (watched == TreeView2 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Asterisk) {
        // ExpandBelow takes the key's place, and returning true keeps the view from handling it
        // too.
        ExpandBelow(TreeView2->currentItem());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label3) {
            Label3Click();
            return true;
        }
    }
    return TToolWindow::eventFilter(watched, event);
}

// --- loading ---

namespace {
// A node holds only its entry: its name, picture and kind are taken from the volume when the
// tree asks, so a large folder costs little more than its rows.
class TVdfsNode : public QTreeWidgetItem {
public:
    // The node keeps a reference to the form and reads the volume through it, so the form and its
    // volume must outlive the node.
    TVdfsNode(const TForm33& form, int entry, int kind) : form_(form), entry_(entry), kind_(kind) {}

    QVariant data(int column, int role) const override
    {
        // Only column 0 is computed; any other column or role falls back to the stored item data.
        if (column != 0)
            return QTreeWidgetItem::data(column, role);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return form_.EntryName(entry_);
        case Qt::DecorationRole:
            return form_.KindIcon(kind_);
        case Qt::UserRole:
            return entry_;
        case TForm33::ImageRole:
            return kind_;
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }

private:
    const TForm33& form_;
    int entry_;
    int kind_;
};
}  // namespace

QString TForm33::EntryName(int Entry) const
{
    return volume_.name(Entry);
}

QIcon TForm33::KindIcon(int Kind) const
{
    // Any kind other than folder or sound gets the file icon. The icons are set in LoadVDF before
    // any node is made.
    return Kind == ImageFolder ? folderIcon_ : Kind == ImageSound ? soundIcon_ : fileIcon_;
}

QTreeWidgetItem* TForm33::makeNode(int Entry) const
{
    // A directory is a folder whatever its name. Otherwise an entry whose extension is .WAV is a
    // sound, and anything else is a file.
    const int kind = volume_.isDirectory(Entry)                                           ? ImageFolder
                     : vx::vdfsExtension(volume_.name(Entry)) == QLatin1String(".WAV") ? ImageSound
                                                                                     : ImageFile;
    auto* item = new TVdfsNode(*this, Entry, kind);
    // A folder with entries shows an arrow before it has any child nodes, so the user can open it
    // and let fillNode make them. An empty folder shows no arrow.
    if (!volume_.children(Entry).isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

int TForm33::LevelOf(const QTreeWidgetItem* Node)
{
    // Counts the node and each of its ancestors, so a top-level node is at level 1 and its child
    // at level 2, matching Waiting.level in LoadVDF.
    int level = 0;
    for (; Node; Node = Node->parent())
        ++level;
    return level;
}

void TForm33::reportTooDeep(int Entry)
{
    report(LineTooDeep, TooDeepEnglish, u' ' + volume_.entryPath(Entry));
}

void TForm33::fillNode(QTreeWidgetItem* Node)
{
    // A folder with entries is filled once: it has nodes from then on.
    if (!Node || Node->childCount() > 0)
        return;
    // A reference into the volume's list; the volume is not changed while the nodes are built.
    const QList<int>& kids = volume_.children(EntryOf(Node));
    if (kids.isEmpty())
        return;
    const int level = LevelOf(Node);
    // A node deeper than OpenDepth is closed again and named instead of filled, so no chain of
    // open folders grows beyond OpenDepth levels.
    if (level > OpenDepth) {
        Node->setExpanded(false);
        reportTooDeep(EntryOf(Node));
        return;
    }
    QList<QTreeWidgetItem*> children;
    children.reserve(kids.size());
    for (int k : kids)
        children.append(makeNode(k));
    // The folders below the deepest level that opens show no arrow; the first with entries is
    // named (once for all of them when '*' opens the folders).
    if (level == OpenDepth) {
        int tooDeep = -1;
        for (qsizetype i = 0; i < kids.size(); ++i)
            if (!volume_.children(kids.at(i)).isEmpty()) {
                children.at(i)->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
                if (tooDeep < 0)
                    tooDeep = kids.at(i);
            }
        // While ExpandBelow runs, openingBelow_ is set and ExpandBelow names the first too-deep
        // folder itself, once.
        if (tooDeep >= 0 && !openingBelow_)
            reportTooDeep(tooDeep);
    }
    // All children go in with one call rather than one insertion each.
    Node->addChildren(children);
}

void TForm33::ExpandBelow(QTreeWidgetItem* Node)
{
    if (!Node || volume_.children(EntryOf(Node)).isEmpty())
        return;
    const int level = LevelOf(Node);
    if (level > OpenDepth) {
        reportTooDeep(EntryOf(Node));
        return;
    }
    // Opens the node and lays the tree out once, after all below it are open too. Only folders
    // with entries are opened: the view would keep every file it were asked to open.
    const QModelIndex index = TreeView2->indexFromItem(Node);
    // The rollback clears openingBelow_ on every exit, so fillNode calls made while this runs stay
    // silent about too-deep folders.
    const QScopedValueRollback<bool> opening(openingBelow_, true);
    TreeView2->expandRecursively(index, 0);
    const QAbstractItemModel* model = TreeView2->model();
    struct Open {
        QModelIndex index;
        int entry;
        int level;
    };
    QList<Open> work{{index, EntryOf(Node), level}};
    int tooDeep = -1;
    while (!work.isEmpty()) {
        const Open open = work.takeLast();
        // The nodes stand in the order of the entries they were made from.
        const QList<int>& kids = volume_.children(open.entry);
        if (open.level == OpenDepth) {
            if (tooDeep < 0) {
                // Only the first too-deep folder met in tree order is recorded; later ones are
                // passed over.
                const auto it = std::find_if(kids.cbegin(), kids.cend(),
                                             [this](int kid) { return !volume_.children(kid).isEmpty(); });
                tooDeep = it == kids.cend() ? -1 : *it;
            }
            continue;
        }
        // Taken from the end, the folders are opened in the tree's order.
        for (qsizetype row = kids.size() - 1; row >= 0; --row) {
            const int kid = kids.at(row);
            if (volume_.children(kid).isEmpty())
                continue;
            const QModelIndex child = model->index(int(row), 0, open.index);
            // The child is expanded before it is pushed: expanding fills it through fillNode, so
            // its rows exist when model->index looks them up after it is popped.
            TreeView2->expand(child);
            work.append({child, kid, open.level + 1});
        }
    }
    // At most one too-deep folder is named per call, however many lie at that depth.
    if (tooDeep >= 0)
        reportTooDeep(tooDeep);
}

bool TForm33::LoadVDF(const QString& FileNamePath)
{
    selectionOrder_.clear();
    // The flag makes selectionChanged ignore the selection signals of the clear. selectionOrder_
    // is already empty, so no pointer to a deleted node is left.
    fixingSelection_ = true;
    TreeView2->clear();
    fixingSelection_ = false;
    clearReport();
    FileOpened.clear();
    Label5->clear();
    // With nothing selected, the size label shows the bare caption.
    showSize();
    // The player lets go of the volume before volume_ is opened again.
    player_.setVolume(nullptr);

    const bool ok = volume_.open(FileNamePath);
    if (!ok) {
        const QString file = QDir::toNativeSeparators(FileNamePath);
        switch (volume_.error()) {
        case vx::VdfsError::TooShort:
            report(LineTooShort, "The file is too short for a VDFS volume:", u' ' + file);
            break;
        case vx::VdfsError::TableOutside:
            report(LineTableOutside, "The entry table lies beyond the end of the file:", u' ' + file);
            break;
        case vx::VdfsError::Compressed:
            report(LineCompressed, "Compressed volumes are not supported:", u' ' + file);
            break;
        case vx::VdfsError::TooManyEntries:
            // Example: a header claiming more entries than vx::VdfsMaxEntries shows "(claimed >
            // limit)" after the file name.
            report(LineTooManyEntries, "The volume lists more entries than any real volume holds:", u' ' + file +
                   QStringLiteral(" (%1 > %2)").arg(volume_.header().Params.EntryCount).arg(vx::VdfsMaxEntries));
            break;
        default:
            report(LineCannotOpen, "The volume cannot be opened:", u' ' + file + QStringLiteral(" (") +
                   volume_.errorDetail() + u')');
            break;
        }
        return false;
    }

    // Nodes are made when their folder is opened. On loading, folders are opened from the top
    // down while the nodes made stay within a budget and the folders within ExpandDepth levels:
    // a real volume opens whole, a larger or deeper one as far as these reach (a folder beyond
    // them stays closed until the user opens it). The tree view lays out open folders one level
    // inside the other: a chain of tens of thousands open would overrun the stack.
    folderIcon_ = style()->standardIcon(QStyle::SP_DirIcon);
    soundIcon_ = style()->standardIcon(QStyle::SP_MediaVolume);
    fileIcon_ = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem*> top;
    for (int k : volume_.topLevel())
        top.append(makeNode(k));
    // Updates are off while the nodes go in and the folders open, and back on once all is done.
    TreeView2->setUpdatesEnabled(false);
    TreeView2->addTopLevelItems(top);
    qsizetype made = top.size();
    QList<QTreeWidgetItem*> opened;
    struct Waiting {
        QTreeWidgetItem* item;
        int level;  // 1 at the top
    };
    QList<Waiting> queue;
    for (QTreeWidgetItem* item : std::as_const(top))
        queue.append({item, 1});
    // The index walks the queue while it grows, so folders are visited level by level from the
    // top.
    for (qsizetype q = 0; q < queue.size(); ++q) {
        const Waiting w = queue.at(q);
        const qsizetype below = volume_.children(EntryOf(w.item)).size();
        // The loop skips rather than stops. For example, with 900 nodes made and a budget of 1000,
        // a folder of 150 stays closed while a later folder of 50 still opens.
        if (below == 0 || made + below > ExpandBudget || w.level > ExpandDepth)
            continue;
        fillNode(w.item);
        made += below;
        opened.append(w.item);
        for (int c = 0; c < w.item->childCount(); ++c)
            queue.append({w.item->child(c), w.level + 1});
    }
    // Expanding comes after all filling. The itemExpanded this raises finds children already
    // there, so fillNode returns at once.
    for (QTreeWidgetItem* item : std::as_const(opened))
        item->setExpanded(true);
    TreeView2->setUpdatesEnabled(true);

    // FileOpened is set only on success; the extract and action handlers do nothing while it is
    // empty.
    FileOpened = FileNamePath;
    Label5->setText(QFileInfo(FileNamePath).fileName());
    player_.setVolume(&volume_);
    if (const Doubt doubt = folderDoubt(volume_); doubt.line)
        report(doubt.line, doubt.english, QString());
    // A volume cut short: how many entries, then the first of them; the others when asked.
    const QList<int> beyond = volume_.entriesBeyondEnd();
    if (beyond.size() > ReportFirstLines)
        report(LineBeyondEndCount, BeyondEndCountEnglish, u' ' + QString::number(beyond.size()));
    QList<ReportLine> lines;
    lines.reserve(beyond.size());
    // Each line carries its entry index, so the path is read from the volume only for the lines
    // actually shown.
    for (int i : beyond)
        lines.append({LineBeyondEnd, BeyondEndEnglish, QString(), i});
    report(lines, ReportShows::Start);
    return true;
}

void TForm33::BitBtn2Click()
{
    const QString game = vx::shellService().gameFolder();
    // Starts in the game's Data folder, found without regard to case. With no game folder set, no
    // start folder is given.
    const QString folder = game.isEmpty() ? QString() : vx::resolveCaseInsensitive(game, QStringLiteral("Data")) + u'/';
    const QString filter = vx::langOr(LineVolumes, "VDFS volumes") + QStringLiteral(" (*.vdf *.VDF *.mod *.MOD)");
    const QString file = DialogService::instance().openFileName(this, vx::langOr(898, "Load VDF / MOD"), folder, filter);
    if (file.isEmpty())
        return;
    // The player and timer stop before the volume they read from is replaced.
    player_.stop();
    syncTimer();
    LoadVDF(file);
}

// --- selection: several siblings, remembered in the order they were picked ---

void TForm33::selectionChanged()
{
    // Changes made by this method or by LoadVDF set fixingSelection_, and are ignored here so they
    // do not run again.
    if (fixingSelection_)
        return;
    // The nodes still selected keep their places; those newly selected follow in the tree's
    // order. Ctrl+A selects hundreds of thousands: no node is looked for in a list.
    QList<QTreeWidgetItem*> order;
    QSet<const QTreeWidgetItem*> kept;
    for (QTreeWidgetItem* item : std::as_const(selectionOrder_))
        if (item->isSelected()) {
            order.append(item);
            kept.insert(item);
        }
    const QModelIndexList now = TreeView2->selectionModel()->selectedIndexes();
    order.reserve(now.size());
    for (const QModelIndex& index : now)
        if (QTreeWidgetItem* item = TreeView2->itemFromIndex(index); item && !kept.contains(item))
            order.append(item);
    // Only siblings of the node picked last stay selected.
    if (!order.isEmpty()) {
        QTreeWidgetItem* current = TreeView2->currentItem();
        // The anchor is the current node when it is selected, and otherwise the last in the
        // picking order.
        const QTreeWidgetItem* anchor = current && current->isSelected() ? current : order.last();
        const QTreeWidgetItem* parent = anchor->parent();
        const auto other = [parent](const QTreeWidgetItem* item) { return item->parent() != parent; };
        if (std::any_of(order.cbegin(), order.cend(), other)) {
            order.removeIf(other);
            // The siblings are selected anew in one step, as runs of rows: letting the others go
            // one by one would split the selection again for each.
            const QModelIndex parentIndex = TreeView2->indexFromItem(anchor).parent();
            QList<int> rows;
            rows.reserve(order.size());
            // Rows come from the selection as it stood before fixing, keeping only the anchor's
            // siblings.
            for (const QModelIndex& index : now)
                if (const QTreeWidgetItem* item = TreeView2->itemFromIndex(index); item && !other(item))
                    rows.append(index.row());
            std::sort(rows.begin(), rows.end());
            QItemSelection keep;
            const QAbstractItemModel* model = TreeView2->model();
            // Sorted rows are grouped into contiguous runs. Example: rows 2, 3, 4 and 7 give the
            // ranges 2–4 and 7–7.
            for (qsizetype i = 0; i < rows.size();) {
                qsizetype j = i + 1;
                while (j < rows.size() && rows.at(j) == rows.at(j - 1) + 1)
                    ++j;
                keep.append(QItemSelectionRange(model->index(rows.at(i), 0, parentIndex),
                                                model->index(rows.at(j - 1), 0, parentIndex)));
                i = j;
            }
            fixingSelection_ = true;
            // ClearAndSelect replaces the whole selection in one step; the flag keeps the
            // resulting signal from coming back in.
            TreeView2->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
            fixingSelection_ = false;
        }
    }
    // The siblings kept are stored in their picking order, which the size and the action read.
    selectionOrder_ = order;
    showSize();
}

namespace {

// "Size: n", or the bare caption without a number.
QString sizeText(const QString& number)
{
    // Trailing colons are stripped from the translation and one is added back. Example: "Size:"
    // becomes "Size: 1234", and a translation with no colon still gets one.
    QString size = vx::langOr(901, "Size:");
    while (size.endsWith(u':'))
        size.chop(1);
    if (number.isEmpty())
        return size + u':';
    return size + QStringLiteral(": ") + number;
}

}  // namespace

void TForm33::showSize()
{
    // What the selection holds, until a sound plays and shows its own size.
    QList<int> entries;
    for (QTreeWidgetItem* node : std::as_const(selectionOrder_))
        entries.append(EntryOf(node));
    const QString number =
        entries.isEmpty() || FileOpened.isEmpty() ? QString() : QString::number(volume_.dataSize(entries));
    ShowInfo(Label4, [number]() -> QString { return sizeText(number); });
}

// --- extraction ---

void TForm33::BitBtn3Click()
{
    const QList<QTreeWidgetItem*> selected = SelectedNodes();
    if (selected.isEmpty() || FileOpened.isEmpty())
        return;
    // Files put into the wrong folders could replace the user's own there: only a click goes on.
    if (const Doubt doubt = folderDoubt(volume_);
        doubt.line && !DialogService::instance().askYesNo(this,
                                                          QDir::toNativeSeparators(FileOpened) +
                                                              QStringLiteral("\n\n") +
                                                              vx::langOr(doubt.line, doubt.english) + u' ' +
                                                              vx::langOr(LineExtractAllTheSame, "Extract all the same?"),
                                                          DialogService::Destroys))
        return;
    // Starts in the program's saves/other folder, found without regard to case.
    const QString start = vx::resolveCaseInsensitive(vx::shellService().programFolder(), QStringLiteral("saves/other"));
    const QString folder = DialogService::instance().folderName(this, vx::langOr(897, "Extract"), start);
    if (folder.isEmpty())
        return;
    ExtractVDFs(selected, folder);
}

void TForm33::ExtractVDFs(const QList<QTreeWidgetItem*>& What, const QString& Where)
{
    QList<int> entries;
    for (QTreeWidgetItem* node : What)
        entries.append(EntryOf(node));
    // The maximum is at least 1, so an extraction with nothing to count never gets a 0..0 range.
    ProgressBar1->setRange(0, qMax(1, vx::vdfsProgressMaximum(volume_, entries)));
    ProgressBar1->setValue(0);
    clearReport();

    // The work blocks the window; the bar is painted a few times a second.
    QElapsedTimer sincePaint;
    sincePaint.start();
    int done = 0;
    // Called by extractVdfs once per unit of progress. The value is capped at the maximum, and the
    // bar repaints at most every 100 ms because the event loop does not run meanwhile.
    const auto step = [&] {
        ++done;
        ProgressBar1->setValue(qMin(done, ProgressBar1->maximum()));
        if (sincePaint.elapsed() >= 100) {
            ProgressBar1->repaint();
            sincePaint.restart();
        }
    };
    const vx::VdfsExtractResult result = vx::extractVdfs(volume_, entries, Where, step);
    // A last repaint shows the bar's final state, since the last steps may have fallen inside the
    // 100 ms gap.
    ProgressBar1->repaint();
    // extractVdfs reports whether it could open the volume file; if not, nothing was written and
    // only the reason is shown.
    if (!result.Opened) {
        report(LineCannotOpen, "The volume cannot be opened:", u' ' + QDir::toNativeSeparators(FileOpened) +
               QStringLiteral(" (") + result.OpenError + u')');
        return;
    }
    using Kind = vx::VdfsExtractProblem::Kind;
    QList<ReportLine> lines;
    lines.reserve(result.Problems.size());
    for (const vx::VdfsExtractProblem& p : result.Problems) {
        switch (p.What) {
        case Kind::UnsafeName:
            lines.append({LineUnsafeName, "Name not allowed, skipped:", u' ' + p.Name});
            break;
        case Kind::OutsideDestination:
            lines.append({LineOutside, "Outside the chosen folder, skipped:", u' ' + p.Name});
            break;
        case Kind::DataBeyondEnd:
            lines.append({LineBeyondEnd, BeyondEndEnglish, u' ' + p.Name});
            break;
        case Kind::CannotCreateFolder:
            lines.append({LineCannotCreateFolder, "Cannot create the folder:", u' ' + QDir::toNativeSeparators(p.Detail)});
            break;
        case Kind::CannotWrite:
            lines.append({LineCannotWrite, "Cannot write the file:", u' ' + p.Detail});
            break;
        case Kind::SamePath:
            lines.append({LineSamePath, "Another entry of the volume has this path already, skipped:", u' ' + p.Name});
            break;
        case Kind::CannotRead:
            lines.append({LineCannotRead, "Cannot read the volume:",
                          u' ' + p.Name + QStringLiteral(" (") + p.Detail + u')'});
            break;
        case Kind::NotConfirmed:
            lines.append({LineNotConfirmed,
                          "Written, but the system could not confirm that the files in this folder will survive a "
                          "power cut:",
                          u' ' + QDir::toNativeSeparators(p.Name) + QStringLiteral(" (") + p.Detail + u')'});
            break;
        }
    }
    // The problems come first and the count of written files last, so the list ends on the total
    // and the destination.
    report(lines, ReportShows::End);
    report(LineExtracted, "Files extracted:", u' ' + QString::number(result.FilesWritten) + QStringLiteral(" - ") +
           QDir::toNativeSeparators(Where));
}

// --- action: picture or sound ---

void TForm33::BitBtn4Click()
{
    const QList<QTreeWidgetItem*> selected = SelectedNodes();
    if (selected.isEmpty() || FileOpened.isEmpty())
        return;
    const int first = EntryOf(selected.first());
    // Only the first selected node is considered for a picture, and it must be an in-range entry
    // that is not a directory.
    if (first >= 0 && first < volume_.count() && !volume_.isDirectory(first) &&
        PictureExtensions.contains(vx::vdfsExtension(volume_.name(first)))) {
        // An entry whose data lie past the volume's end is reported instead of being read.
        if (!volume_.dataInside(first)) {
            report(LineBeyondEnd, BeyondEndEnglish, u' ' + volume_.entryPath(first));
        } else if (Form29) {
            if (Form29->isHidden())
                Form29->ShowNonModal();
            const vx::TVdfsEntry& e = volume_.entry(first);
            // The converter gets the archive path with the entry's offset and size and reads the
            // bytes itself; the entry name tells it the format.
            Form29->OpenPictureFromOffset(FileOpened, e.Offset, e.Size, volume_.name(first));
        }
    }
    QList<int> entries;
    for (QTreeWidgetItem* node : selected)
        entries.append(EntryOf(node));
    // All selected entries go to vx::vdfsPlayList, the picture included, and the Repeat box is
    // read at this moment.
    player_.start(vx::vdfsPlayList(volume_, entries), CheckBox1->isChecked());
    syncTimer();
}

// --- sound ---

void TForm33::soundStarted(int entry)
{
    const vx::TVdfsEntry& e = volume_.entry(entry);
    // The list label follows the player, and the size label shows the playing entry's stored size
    // instead of the selection's size.
    Label3->setText(player_.listText());
    setWindowTitle(vx::langOr(893, "Playing") + QStringLiteral(" - ") + vx::vdfsStoredName(e));
    const QString number = QString::number(e.Size);
    ShowInfo(Label4, [number]() -> QString { return sizeText(number); });
}

void TForm33::syncTimer()
{
    // start() is called only on an inactive timer: calling it on an active timer would restart the
    // interval and delay the next tick.
    if (player_.timerOn() && !Timer1->isActive())
        Timer1->start();
    else if (!player_.timerOn())
        Timer1->stop();
}

void TForm33::Timer1Timer()
{
    // The player advances with the current Repeat setting, then the timer follows the player's new
    // state.
    player_.tick(CheckBox1->isChecked());
    syncTimer();
}

void TForm33::Label3Click()
{
    player_.next(CheckBox1->isChecked());
    syncTimer();
}

void TForm33::BitBtn5Click()
{
    player_.stop();
    syncTimer();
}

void TForm33::hideEvent(QHideEvent* event)
{
    // Only a hide made by the program tells the player; minimising leaves the sound alone.
    if (!event->spontaneous()) {  // hidden, not minimised
        player_.windowHidden();
        syncTimer();
    }
    TToolWindow::hideEvent(event);
}

void TForm33::showEvent(QShowEvent* event)
{
    // Coming back to the window starts from silence.
    if (!event->spontaneous()) {
        // The player stops only on a show made by the program, so restoring a minimised window
        // changes nothing.
        player_.stop();
        syncTimer();
    }
    TToolWindow::showEvent(event);
}

void TForm33::closeEvent(QCloseEvent* event)
{
    // Closing goes through the Stop handler, so the player and timer end before the window closes.
    BitBtn5Click();
    TToolWindow::closeEvent(event);
}

void TForm33::BitBtn1Click()
{
    // The Close button only hides the window; hideEvent then tells the player.
    hide();
}

// --- stay on top ---

void TForm33::CheckBox7Change()
{
    // Passes the VDFS reader's stay-on-top setting and the box's new state to TopBoxChanged.
    TopBoxChanged(vx::shellService().settings().StayOnTop.VVDFS, CheckBox7->isChecked());
}
