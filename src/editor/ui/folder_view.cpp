/*
 * Builds the side panel around a tree of the game's script folder, with command buttons, filter
 * boxes, quick-jump buttons, a create strip (Panel39) and a notice (Panel35) that takes the tree's
 * place when no folder is found. Tree items are made lazily: each carries its model node under
 * RoleNode, a folder's children are made only when it is expanded or searched into (RolePopulated
 * marks that), and items_ maps every node to the item made for it so far. Commands take the
 * selected node, act on disk or through the main window (open, create, delete), then keep model_,
 * items_ and the tree in step. FillFolderView must run before the tree holds anything.
 */
#include "editor/ui/folder_view.h"

#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/flow_bar.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"
#include "platform/path_resolver.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data roles above Qt::UserRole: the model node an item stands for, and whether its children
// were made already.
constexpr int RoleNode = Qt::UserRole + 1;
constexpr int RolePopulated = Qt::UserRole + 2;

// Language lines of the folder view's own questions and reports.
constexpr int LineNotAFileName = 1000;
// Each line number goes to lang together with English text for the same question or report.
constexpr int LineDeleteFolder = 1020;
constexpr int LineCouldNotDelete = 1021;
constexpr int LineCouldNotCreate = 1022;

// Applied to Panel31 in build; its rules reach the tool strip, the jump buttons, the create strip
// and the notice by object name.
const char* kFolderViewStyle = R"(
QWidget#FolderViewTools { background: #232427; }
QWidget#FolderViewTools QPushButton { padding: 2px 4px; min-width: 0; }
QWidget#FolderViewTools QCheckBox { spacing: 3px; }
QWidget#FolderViewTools QLabel { color: #c8ccd3; }
QWidget#FolderViewJumps QPushButton { padding: 1px 2px; font-size: 11px; }
QWidget#Panel39 { background: #2b2d31; border-top: 1px solid #1e1f22; border-bottom: 1px solid #1e1f22; }
QWidget#Panel35 { background: #1e1f22; }
QWidget#Panel35 QLabel { color: #e0b050; font-weight: bold; padding: 8px; }
)";

}  // namespace

// build must come before buildPopup, which connects to TreeView2. The main window's hook yields
// the selected folder, or the folder of a selected file, and is empty with nothing selected.
TFolderView::TFolderView(TForm1* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("FolderView"));
    build();
    buildPopup();
    form_->SelectedFolderOfFolderView = [this] { return GetFilePathName(true); };
}

QString TFolderView::lang(int line, const char* english) const
{
    return form_->GetLangStringOr(line, english);
}

// Errors are shown in a box of the main window.
void TFolderView::report(const QString& text)
{
    DialogService::instance().showError(form_, text);
}

// ---------------------------------------------------------------------------------------
// Building

void TFolderView::build()
{
    // Panel31 and Panel39 are taken from the frame when it has them, else made hidden here, so the
    // rest of build always fills the same layout; column assumes Panel31's layout is a
    // QVBoxLayout.
    Panel31 = form_->findChild<QWidget*>(QStringLiteral("Panel31"));
    if (!Panel31) {
        Panel31 = new QWidget(form_);
        Panel31->setObjectName(QStringLiteral("Panel31"));
        new QVBoxLayout(Panel31);
        Panel31->hide();
    }
    auto* column = qobject_cast<QVBoxLayout*>(Panel31->layout());
    Panel39 = Panel31->findChild<QWidget*>(QStringLiteral("Panel39"));
    if (!Panel39) {
        Panel39 = new QWidget(Panel31);
        Panel39->setObjectName(QStringLiteral("Panel39"));
        new QHBoxLayout(Panel39);
        Panel39->hide();
        column->addWidget(Panel39);
    }
    Panel31->setStyleSheet(QString::fromLatin1(kFolderViewStyle));

    // Buttons take no focus, so clicking one leaves keyboard focus where it was.
    const auto button = [](QWidget* parent, const char* name, const QString& text) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // Buttons, filters and quick jumps above the tree.
    auto* tools = new QWidget(Panel31);
    tools->setObjectName(QStringLiteral("FolderViewTools"));
    tools->setAttribute(Qt::WA_StyledBackground, true);
    auto* tl = new QVBoxLayout(tools);
    tl->setContentsMargins(4, 4, 4, 4);
    tl->setSpacing(3);
    // The buttons wrap onto further rows where the panel is too narrow for their captions.
    auto* commands = new TFlowBar(QStringLiteral("FolderViewCommands"), tools);
    TFlowLayout* cl = commands->Flow();
    cl->setSpacing(2);
    BitBtn3 = button(commands, "BitBtn3", QStringLiteral("Reload"));
    BitBtn3->setIcon(FrameIcon(QStringLiteral("reload")));
    BitBtn6 = button(commands, "BitBtn6", QStringLiteral("File"));
    BitBtn6->setIcon(FrameIcon(QStringLiteral("new")));
    BitBtn7 = button(commands, "BitBtn7", QStringLiteral("Folder"));
    BitBtn7->setIcon(FrameIcon(QStringLiteral("open")));
    BitBtn9 = button(commands, "BitBtn9", QStringLiteral("Delete"));
    BitBtn9->setIcon(FrameIcon(QStringLiteral("close")));
    // The flow order is Reload, Delete, File, Folder, not the order of making.
    for (QPushButton* b : {BitBtn3, BitBtn9, BitBtn6, BitBtn7})
        cl->addWidget(b);
    tl->addWidget(commands);

    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(2);
    filters->setVerticalSpacing(1);
    // Each box gets a label that toggles it, and reports every change to FilterChange with itself
    // as the argument.
    const auto filter = [&](QCheckBox*& box, const char* boxName, const char* labelName, const QString& text, int row,
                            int col, int span) {
        box = new QCheckBox(tools);
        box->setObjectName(QLatin1String(boxName));
        auto* label = new QLabel(text, tools);
        label->setObjectName(QLatin1String(labelName));
        BindLabelToggle(label, box);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(2);
        pair->addWidget(box);
        pair->addWidget(label, 1);
        filters->addLayout(pair, row, col, 1, span);
        connect(box, &QCheckBox::toggled, this, [this, b = box] { FilterChange(b); });
    };
    filter(CheckBox23, "CheckBox23", "Label54", QStringLiteral("D"), 0, 0, 1);
    filter(CheckBox24, "CheckBox24", "Label55", QStringLiteral("SRC"), 0, 1, 1);
    filter(CheckBox25, "CheckBox25", "Label56", QStringLiteral("INI"), 0, 2, 1);
    filter(CheckBox26, "CheckBox26", "Label57", QStringLiteral("Any"), 0, 3, 1);
    filter(CheckBox27, "CheckBox27", "Label58", QStringLiteral("Scripts Folder Only"), 1, 0, 4);
    // The design state is the settings' defaults, so applying them at start writes nothing.
    const vx::TFolderViewSettings defaults;
    // The blockers keep setChecked from reaching FilterChange until build returns, so setting the
    // design state neither changes Settings nor saves.
    const QSignalBlocker b23(CheckBox23), b24(CheckBox24), b25(CheckBox25), b26(CheckBox26), b27(CheckBox27);
    CheckBox23->setChecked(defaults.LookForDFiles);
    CheckBox24->setChecked(defaults.LookForSrcFiles);
    CheckBox25->setChecked(defaults.LookForIniFiles);
    CheckBox26->setChecked(defaults.LookForAnyFile);
    CheckBox27->setChecked(defaults.OnlyScriptsFolder);
    tl->addLayout(filters);

    auto* jumps = new QWidget(tools);
    jumps->setObjectName(QStringLiteral("FolderViewJumps"));
    // The buttons wrap onto another row where the panel is too narrow for their names.
    auto* jl = new TFlowLayout(jumps);
    jl->setContentsMargins(0, 0, 0, 0);
    jl->setSpacing(2);
    // Button i calls QuickJump(i + 1); its target is chosen by Settings.UseGothic2 at click time,
    // while the tooltip always shows the Gothic2 target. Object names run BitBtn13 to BitBtn20.
    static const char* const captions[8] = {"Dialoge", "Items", "NPCs", "Story",
                                            "Startup.d", "Story_gl.d", "Text.d", "Gothic.src"};
    for (int i = 0; i < 8; ++i) {
        QuickJumps[i] = button(jumps, QStringLiteral("BitBtn%1").arg(13 + i).toLatin1().constData(),
                               QLatin1String(captions[i]));
        QuickJumps[i]->setToolTip(QuickJumpTarget(i + 1, true));
        jl->addWidget(QuickJumps[i]);
        connect(QuickJumps[i], &QPushButton::clicked, this, [this, i] { QuickJump(i + 1); });
    }
    tl->addWidget(jumps);
    // Put at index 1 of the column, below its first widget.
    column->insertWidget(1, tools);

    // The create strip: name, Create and the strip's close button (made by the frame).
    auto* strip = qobject_cast<QHBoxLayout*>(Panel39->layout());
    Panel39->setAttribute(Qt::WA_StyledBackground, true);
    LabeledEdit41 = new QLineEdit(Panel39);
    LabeledEdit41->setObjectName(QStringLiteral("LabeledEdit41"));
    BitBtn8 = button(Panel39, "BitBtn8", QStringLiteral("Create"));
    // Name field and Create go before whatever the strip already holds, so the frame's close
    // button stays last.
    strip->insertWidget(0, LabeledEdit41, 1);
    strip->insertWidget(1, BitBtn8);
    // Enter in the name field does what Create does.
    connect(LabeledEdit41, &QLineEdit::returnPressed, this, &TFolderView::BitBtn8Click);

    TreeView2 = new QTreeWidget(Panel31);
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setHeaderHidden(true);
    TreeView2->setColumnCount(1);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView2->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView2->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeView2->setUniformRowHeights(true);
    ShowWholeNames(TreeView2);
    column->addWidget(TreeView2, 1);

    Panel35 = new QWidget(Panel31);
    Panel35->setObjectName(QStringLiteral("Panel35"));
    Panel35->setAttribute(Qt::WA_StyledBackground, true);
    auto* notice = new QVBoxLayout(Panel35);
    notice->setContentsMargins(10, 12, 10, 10);
    Label59 = new QLabel(QStringLiteral("Set the path to Gothic first!"), Panel35);
    Label59->setObjectName(QStringLiteral("Label59"));
    Label59->setWordWrap(true);
    Label59->setAlignment(Qt::AlignCenter);
    notice->addWidget(Label59);
    Button1 = new QPushButton(QStringLiteral("Advanced Settings"), Panel35);
    Button1->setObjectName(QStringLiteral("Button1"));
    notice->addWidget(Button1, 0, Qt::AlignHCenter);
    notice->addStretch();
    column->addWidget(Panel35, 1);
    // Hidden at start; FillFolderView shows it when the folder cannot be found.
    Panel35->hide();

    connect(BitBtn3, &QPushButton::clicked, this, &TFolderView::BitBtn3Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFolderView::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFolderView::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFolderView::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFolderView::BitBtn9Click);
    connect(Button1, &QPushButton::clicked, form_, &TForm1::MenuItem158Click);
    // Children are made on first expansion; populate returns at once for an item whose children
    // exist.
    connect(TreeView2, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { populate(item); });
    connect(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView2DblClick(); });
}

void TFolderView::buildPopup()
{
    PopupMenu7 = new QMenu(form_);
    PopupMenu7->setObjectName(QStringLiteral("PopupMenu7"));
    const auto add = [this](const char* name, const char* caption, void (TFolderView::*handler)()) {
        QAction* a = PopupMenu7->addAction(QString::fromLatin1(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    const auto separator = [this](const char* name) { PopupMenu7->addSeparator()->setObjectName(QLatin1String(name)); };
    add("MenuItem210", "New File ...", &TFolderView::BitBtn6Click);
    add("MenuItem211", "New Folder ...", &TFolderView::BitBtn7Click);
    separator("MenuItem212");
    add("MenuItem213", "Delete", &TFolderView::BitBtn9Click);
    separator("MenuItem214");
    add("MenuItem215", "Open in Vyxtrelda", &TFolderView::TreeView2DblClick);
    add("MenuItem216", "Open All Files of Folder", &TFolderView::MenuItem216Click);
    add("MenuItem302", "Open in Explorer", &TFolderView::MenuItem302Click);
    add("MenuItem430", "Open in Split Window", &TFolderView::MenuItem430Click);
    separator("MenuItem301");
    add("MenuItem299", "Collapse All", &TFolderView::MenuItem299Click);
    add("MenuItem300", "Expand All", &TFolderView::MenuItem300Click);

    // A right click selects the node under the mouse before the menu opens.
    connect(TreeView2, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QTreeWidgetItem* item = TreeView2->itemAt(pos))
            TreeView2->setCurrentItem(item);
        PopupMenu7->popup(TreeView2->viewport()->mapToGlobal(pos));
    });
}

// ---------------------------------------------------------------------------------------
// Filling

void TFolderView::FillFolderView(const QString& Path)
{
    // The root depends on OnlyScriptsFolder as well as the path; an empty or missing root leaves
    // tree, items_ and model_ as they were.
    const QString root = vx::folderViewRoot(Path, Settings.FolderViewSettings.OnlyScriptsFolder);
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        // The tree keeps what it held; the notice stands in its place.
        TreeView2->hide();
        Panel35->show();
        return;
    }
    Panel35->hide();
    TreeView2->show();
    // Items and the map are cleared before the model resets, so items_ never holds nodes of the
    // old model; populate(nullptr) then makes the top level from the root's children.
    TreeView2->clear();
    items_.clear();
    model_.reset(root, Settings.FolderViewSettings);
    populate(nullptr);
}

// Create and the create strip refuse to act while this is true.
bool TFolderView::ShowsNotice() const
{
    return !Panel35->isHidden();
}

// Makes and registers the item but does not place it; the caller adds it to its parent or the top
// level. For a folder the arrow comes from a read of its children now, so an empty folder shows
// none.
QTreeWidgetItem* TFolderView::makeItem(int node)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, model_.name(node));
    item->setIcon(0, TreeImage(model_.image(node)));
    item->setData(0, RoleNode, node);
    if (model_.isFolder(node)) {
        // Reading the folder now tells whether it gets an arrow, as a fully built tree would.
        item->setChildIndicatorPolicy(model_.children(node).isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                                     : QTreeWidgetItem::ShowIndicator);
    } else {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    items_.insert(node, item);
    return item;
}

// The top level counts as made once it holds any item, which is why FillFolderView clears the tree
// first. An item is marked before its children are made, and a second call does nothing.
void TFolderView::populate(QTreeWidgetItem* item)
{
    const int node = item ? item->data(0, RoleNode).toInt() : vx::FolderTree::Root;
    if (item ? item->data(0, RolePopulated).toBool() : TreeView2->topLevelItemCount() > 0)
        return;
    if (item)
        item->setData(0, RolePopulated, true);
    QList<QTreeWidgetItem*> made;
    for (int child : model_.children(node))
        made.append(makeItem(child));
    if (item)
        item->addChildren(made);
    else
        TreeView2->addTopLevelItems(made);
}

// Walks up to the nearest made ancestor and makes each level on the way down. Example: node 7 in
// folder 3 at the top, neither made: ItemOfNode(3) makes the top level, populate of 3's item makes
// 7, and items_ then yields it. Null for the root or a node not in the model.
QTreeWidgetItem* TFolderView::ItemOfNode(int Node)
{
    if (!model_.isNode(Node) || Node == vx::FolderTree::Root)
        return nullptr;
    if (QTreeWidgetItem* known = items_.value(Node))
        return known;
    populate(ItemOfNode(model_.parent(Node)));
    return items_.value(Node);
}

// Minus one when nothing is selected or the selected item's node is no longer in the model.
int TFolderView::SelectedNode() const
{
    const QList<QTreeWidgetItem*> selected = TreeView2->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int node = selected.first()->data(0, RoleNode).toInt();
    return model_.isNode(node) ? node : -1;
}

// ---------------------------------------------------------------------------------------
// Paths of the selection

QString TFolderView::GetFileDirFromTree2() const
{
    // With nothing selected this is the root folder; BitBtn8Click appends the new name straight to
    // this string.
    const int node = SelectedNode();
    return node < 0 ? model_.rootFolder() : model_.folderOf(node);
}

// With WithoutName a file gives its folder; a folder gives its own path either way.
QString TFolderView::GetFilePathName(bool WithoutName) const
{
    const int node = SelectedNode();
    if (node < 0)
        return {};
    if (WithoutName && !model_.isFolder(node))
        return model_.folderOf(node);
    return model_.path(node);
}

// ---------------------------------------------------------------------------------------
// Opening

void TFolderView::TreeView2DblClick()
{
    // A double click on a folder opens nothing; the tree itself expands it.
    const int node = SelectedNode();
    if (node < 0 || model_.isFolder(node))
        return;
    form_->IfOpenFile(model_.path(node));
}

void TFolderView::MenuItem216Click()
{
    const int node = SelectedNode();
    if (node < 0 || !model_.isFolder(node))
        return;
    // Only the folder's direct file children open, in the model's order; subfolders are not
    // entered.
    const QList<int> children = model_.children(node);
    for (int child : children) {
        if (model_.isNode(child) && !model_.isFolder(child))
            form_->IfOpenFile(model_.path(child));
    }
}

void TFolderView::MenuItem302Click()
{
    form_->OpenSelectedInExplorer();
}

void TFolderView::MenuItem430Click()
{
    const int node = SelectedNode();
    if (node < 0 || model_.isFolder(node))
        return;
    // The callback is set from outside; while it is unset the command does nothing.
    if (OpenInSplitWindow)
        OpenInSplitWindow(model_.path(node));
}

void TFolderView::MenuItem299Click()
{
    TreeView2->collapseAll();
}

void TFolderView::MenuItem300Click()
{
    // Every folder is read and made, then opened.
    QList<QTreeWidgetItem*> pending;
    for (int i = 0; i < TreeView2->topLevelItemCount(); ++i)
        pending.append(TreeView2->topLevelItem(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        populate(item);
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    TreeView2->expandAll();
}

// ---------------------------------------------------------------------------------------
// Quick jumps

QString TFolderView::QuickJumpTarget(int Button, bool Gothic2)
{
    // Numbers 1 to 8 match the quick-jump buttons; only the first depends on Gothic2. Any other
    // number gives an empty name, which FindTreeItem ignores.
    switch (Button) {
    case 1: return Gothic2 ? QStringLiteral("Dialoge") : QStringLiteral("Missions");
    case 2: return QStringLiteral("Items");
    case 3: return QStringLiteral("NPC");
    case 4: return QStringLiteral("Story");
    case 5: return QStringLiteral("Startup.d");
    case 6: return QStringLiteral("Story_Globals.d");
    case 7: return QStringLiteral("Text.d");
    case 8: return QStringLiteral("Gothic.src");
    default: return {};
    }
}

void TFolderView::QuickJump(int Button)
{
    FindTreeItem(QuickJumpTarget(Button, Settings.UseGothic2));
}

void TFolderView::FindTreeItem(const QString& Text)
{
    // Nothing happens before the tree is filled or when no node matches. Otherwise the tree
    // collapses and only the path down to the found item is opened, the item selected and scrolled
    // into view.
    if (Text.isEmpty() || TreeView2->topLevelItemCount() == 0)
        return;
    const int node = model_.findFirst(Text);
    if (node < 0)
        return;
    TreeView2->collapseAll();
    QTreeWidgetItem* item = ItemOfNode(node);
    if (!item)
        return;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    TreeView2->clearSelection();
    TreeView2->setCurrentItem(item);
    item->setSelected(true);
    item->setExpanded(true);
    TreeView2->scrollToItem(item);
}

// ---------------------------------------------------------------------------------------
// Filters and Reload

void TFolderView::FilterChange(QCheckBox* Box)
{
    // Only Settings changes here; a box that is none of the five changes no filter but still leads
    // to a save.
    vx::TFolderViewSettings& f = Settings.FolderViewSettings;
    const bool on = Box->isChecked();
    if (Box == CheckBox23)
        f.LookForDFiles = on;
    else if (Box == CheckBox24)
        f.LookForSrcFiles = on;
    else if (Box == CheckBox25)
        f.LookForIniFiles = on;
    else if (Box == CheckBox26)
        f.LookForAnyFile = on;
    else if (Box == CheckBox27)
        f.OnlyScriptsFolder = on;
    // These boxes save whenever saving is on, also while the settings are applied; the tree
    // takes the new filters at the next Reload.
    if (Settings.SettingsSaved)
        form_->SettingsSave();
}

void TFolderView::BitBtn3Click()
{
    // Fills again from the game path, taking the current filters.
    FillFolderView(Settings.PathGothic);
}

// ---------------------------------------------------------------------------------------
// Create

void TFolderView::openCreateStrip(int mode)
{
    // Mode 1 makes a file and mode 2 a folder; the mode is kept in createMode_ and also as the
    // Create button's Tag.
    if (ShowsNotice())
        return;
    createMode_ = mode;
    BitBtn8->setProperty("Tag", mode);
    LabeledEdit41->setPlaceholderText(mode == 1 ? lang(431, "File") : lang(432, "Folder"));
    Panel39->show();
    LabeledEdit41->setFocus();
}

void TFolderView::BitBtn6Click() { openCreateStrip(1); }
void TFolderView::BitBtn7Click() { openCreateStrip(2); }

// A blank name does nothing silently, a name that is not plain is reported, and the strip stays
// open in every case that returns early.
void TFolderView::BitBtn8Click()
{
    if (ShowsNotice())
        return;
    const QString name = LabeledEdit41->text();
    if (name.trimmed().isEmpty())
        return;
    if (!vx::isPlainFileName(name)) {
        report(lang(LineNotAFileName, "A file name must not hold \"/\", \"\\\" or \"..\"."));
        return;
    }
    const QString folder = GetFileDirFromTree2();
    const QString target = folder + name;
    if (!QFileInfo(folder).isDir()) {
        report(lang(LineCouldNotCreate, "Could not create:") + QStringLiteral("\n") + target);
        return;
    }
    // An existing name is left alone; the strip stays open with its text.
    if (vx::entryExists(target))
        return;

    // A folder is made directly on disk; its error text goes into the report.
    const bool folderMode = createMode_ == 2;
    if (folderMode) {
        const QString error = vx::createFolder(target);
        if (!error.isEmpty()) {
            report(lang(LineCouldNotCreate, "Could not create:") + QStringLiteral("\n") + target + QStringLiteral("\n") +
                   error);
            return;
        }
    } else {
        // A new tab for the file, saved at once: that writes the (empty) file.
        form_->NewFileAuto(folder, name);
        // When the save fails the new tab stays and the strip stays open.
        if (!form_->SaveMyFile(form_->ActiveTabIndex(), false))
            return;  // the save said why
    }
    Panel39->hide();

    // The new node goes under the selected folder, the parent of a selected file, or the root when
    // nothing is selected.
    const int selected = SelectedNode();
    int parent = vx::FolderTree::Root;
    if (selected >= 0)
        parent = model_.isFolder(selected) ? selected : model_.parent(selected);
    // Names beginning with "." are never shown.
    if (!name.startsWith(u'.')) {
        const int node = model_.addCreated(parent, name, folderMode);
        // Items exist only below folders that were opened; others make theirs when opened.
        QTreeWidgetItem* parentItem = ItemOfNode(parent);
        // An item is made only when the parent's children already exist; otherwise populate makes
        // it from the model on expansion. The items_ check avoids a second item for a node that
        // already has one.
        const bool parentMade =
            parent == vx::FolderTree::Root || (parentItem && parentItem->data(0, RolePopulated).toBool());
        if (parentMade && !items_.contains(node)) {
            QTreeWidgetItem* item = makeItem(node);
            if (parentItem)
                parentItem->addChild(item);
            else
                TreeView2->addTopLevelItem(item);
        }
        // The parent now has a child, so it gets an arrow even when its children are not made yet.
        if (parentItem)
            parentItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (selected >= 0) {
        if (QTreeWidgetItem* item = ItemOfNode(selected))
            item->setExpanded(true);
    }
}

// ---------------------------------------------------------------------------------------
// Delete

void TFolderView::BitBtn9Click()
{
    // A folder and a file are asked about with different questions; No leaves everything as it
    // was.
    const int node = SelectedNode();
    if (node < 0)
        return;
    const bool folder = model_.isFolder(node);
    const QString path = model_.path(node);
    const QString question = folder ? path + QStringLiteral("\n\n") +
                                          lang(LineDeleteFolder, "Delete this folder and everything in it?")
                                    : path + QStringLiteral("\n\n") + lang(9, "Are you sure you want to continue?");
    if (!DialogService::instance().askYesNo(form_, question, DialogService::Destroys))
        return;

    // removeEntry lists what it could not remove; on any failure the tree is brought to what is
    // left on disk instead.
    const QStringList failures = vx::removeEntry(path);
    if (!failures.isEmpty()) {
        report(lang(LineCouldNotDelete, "Could not delete:") + QStringLiteral("\n") + failures.join(u'\n'));
        refreshAfterFailedDelete(node);
        return;
    }
    if (!folder) {
        // Tabs of files inside a deleted folder stay open; the tab of a deleted file closes
        // (asking first when it holds changes).
        const int tab = IndexOfTabPath(path);
        if (tab >= 0)
            form_->CloseFile(tab);
    }
    // The item is taken before the model forgets the node. Its whole subtree is gathered,
    // following only folders whose children are listed, and removed from items_, since deleting an
    // item also deletes its child items. item is null when it was never made, and deleting null
    // does nothing.
    QTreeWidgetItem* item = items_.value(node);
    const QList<int> below = [&] {
        QList<int> all;
        QList<int> pending{node};
        while (!pending.isEmpty()) {
            const int n = pending.takeLast();
            all.append(n);
            if (model_.isListed(n))
                pending.append(model_.children(n));
        }
        return all;
    }();
    for (int n : below)
        items_.remove(n);
    model_.remove(node);
    delete item;
    // The toolkit would select a neighbour; a next Delete must not act on it unseen.
    TreeView2->clearSelection();
}

// When the entry is gone after all, it is dropped as a full delete would drop it. A file, or a
// folder never listed, needs nothing more. Otherwise the folder's descendants leave items_ and the
// model, its child items are deleted and it is marked unmade, its arrow comes from a fresh read,
// and an expanded folder is made again at once to show what survived.
void TFolderView::refreshAfterFailedDelete(int node)
{
    // The tree shows what is left on disk.
    QTreeWidgetItem* item = items_.value(node);
    if (!vx::entryExists(model_.path(node))) {
        items_.remove(node);
        model_.remove(node);
        delete item;
        TreeView2->clearSelection();
        return;
    }
    if (!model_.isFolder(node) || !model_.isListed(node))
        return;
    QList<int> pending(model_.children(node));
    while (!pending.isEmpty()) {
        const int n = pending.takeLast();
        items_.remove(n);
        if (model_.isListed(n))
            pending.append(model_.children(n));
    }
    model_.forgetChildren(node);
    if (item) {
        qDeleteAll(item->takeChildren());
        item->setData(0, RolePopulated, false);
        const bool empty = model_.children(node).isEmpty();
        item->setChildIndicatorPolicy(empty ? QTreeWidgetItem::DontShowIndicator : QTreeWidgetItem::ShowIndicator);
        if (item->isExpanded())
            populate(item);
    }
}
