#include "app/ui/dialog_service.h"

#include "app/shell_service.h"
#include "app/ui/globals.h"
#include "editor/open_question.h"
#include "platform/path_resolver.h"
#include "platform/shell.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QIdentityProxyModel>
#include <QAbstractProxyModel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
std::unique_ptr<DialogService>& current()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

// Questions waiting for their answer, and the work that waits for them.
int openQuestions = 0;
struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};
QList<Waiting>& waiting()
{
    static QList<Waiting> list;
    return list;
}
bool runningWaiting = false;

void runWaiting()
{
    if (runningWaiting)
        return;  // a waiting piece of work asks a question; the rest follows it in this loop
    runningWaiting = true;
    struct Done {
        ~Done() { runningWaiting = false; }
    } done;
    while (openQuestions == 0 && !waiting().isEmpty()) {
        const Waiting next = waiting().takeFirst();
        if (next.context)
            next.then();
    }
}

// From the event loop: the handler that asked has acted on its answer by then.
void scheduleWaiting()
{
    if (!waiting().isEmpty())
        QTimer::singleShot(0, qApp, [] {
            if (openQuestions == 0)
                runWaiting();
        });
}

QString boxTitle()
{
    return QApplication::applicationName();
}

// Modal windows shown above every window of the program for now.
QSet<const QWidget*>& windowsInSight()
{
    static QSet<const QWidget*> windows;
    return windows;
}

// What keepInSight changed of a modal window for the time it is shown.
struct Lift {
    bool flag = false;   // made to stay on top
    bool owner = false;  // taken from its owner
    QPointer<QWindow> formerOwner;
};

// A box or a modal window opens above every window of the program that stays on top (a tool
// window with its Top box ticked, the Go To window): one that belongs to the main window would
// otherwise open hidden behind such a window and wait there for an answer, and the program
// would look frozen. It stays on top itself while it is shown. On X11 it also belongs to no
// window of its own but to the program's group of windows, which the window managers keep
// below such a window, also when one of them is clicked while it waits (elsewhere the toolkit
// brings the modal window back to the front itself).
Lift keepInSight(QWidget& modal)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool onTop = std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget* w) {
        return w != &modal && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    Lift lift;
    if (!onTop)
        return lift;
    if (!modal.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        modal.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        lift.flag = true;
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        (void)modal.winId();
        if (QWindow* handle = modal.windowHandle()) {
            lift.formerOwner = handle->transientParent();
            handle->setTransientParent(nullptr);
            lift.owner = true;
            windowsInSight().insert(&modal);
        }
    }
    return lift;
}

// Shows a modal window kept in sight; what it was given for this showing is taken back once
// it is closed.
int execInSight(QDialog& dialog)
{
    const Lift lift = keepInSight(dialog);
    const int result = dialog.exec();
    if (lift.owner) {
        windowsInSight().remove(&dialog);
        if (QWindow* handle = dialog.windowHandle())
            handle->setTransientParent(lift.formerOwner);
    }
    if (lift.flag)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    return result;
}

// A box grows with its text: a long list (the files a run changed, the names a question is
// about) would push its buttons off the screen. Such a box shows the start and the end of the
// text, where the question stands, and keeps the whole text under its details.
void fitText(QMessageBox& box, const QString& text)
{
    constexpr int MaxLines = 24;
    constexpr int HeadLines = 12;
    const QStringList lines = text.split(u'\n');
    if (lines.size() <= MaxLines)
        return;
    const qsizetype tail = MaxLines - HeadLines - 1;
    box.setText(lines.mid(0, HeadLines).join(u'\n') + QStringLiteral("\n\u2026\n") +
                lines.mid(lines.size() - tail).join(u'\n'));
    box.setDetailedText(text);
}
}  // namespace

DialogService& DialogService::instance()
{
    if (!current())
        current() = std::make_unique<DesktopDialogService>();
    return *current();
}

void DialogService::install(std::unique_ptr<DialogService> service)
{
    current() = std::move(service);
}

bool DialogService::ShownInSight(const QWidget* window)
{
    return windowsInSight().contains(window);
}

bool DialogService::QuestionOpen()
{
    return openQuestions > 0;
}

void DialogService::AfterQuestions(QObject* context, std::function<void()> then)
{
    waiting().append({context, std::move(then)});
    if (openQuestions == 0 && !runningWaiting)
        scheduleWaiting();
}

int DialogService::put(const Question& q)
{
    ++openQuestions;
    struct Closed {
        ~Closed()
        {
            if (--openQuestions == 0)
                scheduleWaiting();
        }
    } closed;
    return ask(q);
}

DialogService::Keys DialogService::keysFor(const QList<Answer>& answers, int dismiss)
{
    const auto keeps = [&](int i) { return i >= 0 && i < answers.size() && answers.at(i).effect == Keeps; };
    const bool anyDestroys =
        std::any_of(answers.cbegin(), answers.cend(), [](const Answer& a) { return a.effect == Destroys; });
    Keys keys;
    if (keeps(dismiss)) {
        keys.escape = dismiss;
    } else if (dismiss >= 0 && dismiss < answers.size()) {
        for (int i = 0; i < answers.size() && keys.escape < 0; ++i) {
            if (keeps(i))
                keys.escape = i;
        }
    }
    if (anyDestroys)
        keys.enter = keys.escape;
    else if (!answers.isEmpty())
        keys.enter = 0;
    return keys;
}

bool DialogService::askYesNo(QWidget* parent, const QString& text, AnswerEffect yes)
{
    Question q;
    q.parent = parent;
    q.text = text;
    q.answers = {{QStringLiteral("Yes"), yes}, {QStringLiteral("No"), Keeps}};
    q.yesNo = true;
    q.dismiss = 1;
    q.keys = keysFor(q.answers, q.dismiss);
    return put(q) == 0;
}

int DialogService::askChoice(QWidget* parent, const QString& text, const QList<Answer>& answers, int dismiss)
{
    Question q;
    q.parent = parent;
    q.text = text;
    q.answers = answers;
    q.dismiss = dismiss;
    q.keys = keysFor(q.answers, q.dismiss);
    return put(q);
}

int DialogService::askChoice(QWidget* parent, const QString& text, const QStringList& buttons, int escapeIndex)
{
    QList<Answer> answers;
    for (int i = 0; i < buttons.size(); ++i)
        answers.append({buttons.at(i), i == escapeIndex ? Keeps : Destroys});
    return askChoice(parent, text, answers, escapeIndex);
}

int DesktopDialogService::ask(const Question& q)
{
    QMessageBox box(QMessageBox::Question, boxTitle(), q.text, QMessageBox::NoButton, q.parent);
    fitText(box, q.text);
    QList<QAbstractButton*> made;
    if (q.yesNo) {
        made.append(box.addButton(QMessageBox::Yes));
        made.append(box.addButton(QMessageBox::No));
    } else {
        for (const Answer& a : q.answers)
            made.append(box.addButton(a.text, QMessageBox::ActionRole));
    }
    // A focused button is pressed by Enter, and without a default the first one has the focus;
    // a button that destroys is never pressed by Enter, also when the focus was moved onto it.
    for (int i = 0; i < made.size() && i < q.answers.size(); ++i) {
        if (q.answers.at(i).effect == Destroys)
            if (auto* b = qobject_cast<QPushButton*>(made.at(i)))
                b->setAutoDefault(false);
    }
    if (q.keys.enter >= 0 && q.keys.enter < made.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(made.at(q.keys.enter)));
    if (q.keys.escape >= 0 && q.keys.escape < made.size())
        box.setEscapeButton(made.at(q.keys.escape));
    execInSight(box);
    const int pressed = int(made.indexOf(box.clickedButton()));
    return pressed >= 0 ? pressed : q.dismiss;
}

void DesktopDialogService::inform(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, boxTitle(), text, QMessageBox::Ok, parent);
    fitText(box, text);
    execInSight(box);
}

void DesktopDialogService::showError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, boxTitle(), text, QMessageBox::Ok, parent);
    fitText(box, text);
    execInSight(box);
}

namespace {
// The Type column of a file picker in the interface's language: a file is a file of its
// extension ("D File"), where the toolkit would give the description the system keeps in the
// system's language; the other entries keep the toolkit's words. The words are taken when the
// picker opens: the column is filled on a thread of the picker's own.
class FileTypeWords : public QFileIconProvider {
public:
    FileTypeWords()
        : fileOfType_(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File")),
          file_(QCoreApplication::translate("QAbstractFileIconProvider", "File"))
    {
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile() || info.isRoot())
            return QFileIconProvider::type(info);
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? file_ : QString(fileOfType_).replace(QStringLiteral("%1"), suffix.toUpper());
    }

private:
    const QString fileOfType_;
    const QString file_;
};

// The Size and Date Modified columns of a file picker in the interface's language, where the
// toolkit writes them in the system's ("89 bytes", "16 Dec").
class FileColumnsInLanguage : public QIdentityProxyModel {
public:
    explicit FileColumnsInLanguage(QObject* parent)
        : QIdentityProxyModel(parent), locale_(vx::interfaceLocale(Settings.Language)),
          bytes_(QCoreApplication::translate("QFileSystemModel", "%1 B"))
    {
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        enum { SizeColumn = 1, DateColumn = 3 };
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex entry = mapToSource(index);
        if (index.column() == DateColumn) {
            const QDateTime modified = files->lastModified(entry);
            return modified.isValid() ? locale_.toString(modified, QLocale::ShortFormat) : QString();
        }
        // A folder has no size of its own.
        return files->isDir(entry) ? QString() : vx::sizeText(files->size(entry), locale_, bytes_);
    }

private:
    const QLocale locale_;
    const QString bytes_;
};

enum { TypeColumn = 2, DateColumn = 3 };

// The room a column of a picker's list of files takes for these texts and its title.
int roomFor(const QTreeView& tree, int column, const QStringList& texts)
{
    const QHeaderView* header = tree.header();
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QString title = tree.model()->headerData(column, Qt::Horizontal).toString();
    int needed = header->fontMetrics().horizontalAdvance(title) + headerMargin;
    // A text of the list as its items measure it, margins included.
    QStyleOptionViewItem item;
    item.initFrom(&tree);
    item.features = QStyleOptionViewItem::HasDisplay;
    item.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    item.textElideMode = tree.textElideMode();
    for (const QString& text : texts) {
        item.text = text;
        needed = std::max(needed, tree.style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), &tree).width());
    }
    return needed;
}

void widen(QTreeView& tree, int column, int needed)
{
    if (tree.header()->sectionSize(column) < needed)
        tree.header()->resizeSection(column, needed);
}

// The types of the entries in rows first to last of a folder of the list, each once, as the
// picker's Type column writes them: taken from the entries themselves, where the column is
// filled later on the picker's own thread.
QStringList typesShown(const QAbstractProxyModel& list, const QModelIndex& folder, const FileTypeWords& types,
                       int first, int last)
{
    const auto* files = qobject_cast<const QFileSystemModel*>(list.sourceModel());
    if (!files)
        return {};
    QSet<QString> shown;
    for (int row = first; row <= last; ++row)
        shown.insert(types.type(files->fileInfo(list.mapToSource(list.index(row, 0, folder)))));
    return shown.values();
}

// What the columns of the list of files want beyond its room.
int overflow(const QTreeView& tree)
{
    return tree.isVisible() ? tree.header()->length() - tree.viewport()->width() : 0;
}

// The picker grows by as much, within the screen.
void growBy(QFileDialog& dialog, int grown)
{
    if (grown <= 0)
        return;
    QRect frame = dialog.geometry();
    frame.setWidth(frame.width() + grown);
    if (const QScreen* screen = dialog.screen()) {
        const QRect room = screen->availableGeometry();
        frame.setWidth(std::min(frame.width(), room.width()));
        if (frame.right() > room.right())
            frame.moveRight(room.right());
    }
    dialog.setGeometry(frame);
}

// The toolkit measures a picker's columns and places for English words: a date as the
// interface's language writes it ("28.12.2026 23:59") is cut in the Date Modified column, a
// type ("Súbor LOCK") in the Type column, and "Computer" in the places beside the files. Once
// the picker shows, they get the room their words take, and the picker grows by as much; so
// do the types of the entries listed later and of each folder the user goes to.
void giveWordsRoom(QFileDialog& dialog, const QLocale& locale, const FileTypeWords& types)
{
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (auto* list = tree ? qobject_cast<QAbstractProxyModel*>(tree->model()) : nullptr) {
        const QString widest =
            locale.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
        widen(*tree, DateColumn, roomFor(*tree, DateColumn, {widest}));
        const auto fitTypes = [tree, list, words = &types](const QModelIndex& folder, int first, int last) {
            widen(*tree, TypeColumn, roomFor(*tree, TypeColumn, typesShown(*list, folder, *words, first, last)));
        };
        fitTypes(tree->rootIndex(), 0, list->rowCount(tree->rootIndex()) - 1);
        QObject::connect(list, &QAbstractItemModel::rowsInserted, &dialog,
                         [picker = &dialog, tree, fitTypes](const QModelIndex& folder, int first, int last) {
                             if (folder != tree->rootIndex())
                                 return;
                             fitTypes(folder, first, last);
                             growBy(*picker, overflow(*tree));
                         });
        // A folder the picker goes to (told before the list shows it; its entries may be
        // known already).
        if (auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel()))
            QObject::connect(files, &QFileSystemModel::rootPathChanged, &dialog,
                             [picker = &dialog, tree, list, files, fitTypes](const QString& path) {
                                 const QModelIndex folder = list->mapFromSource(files->index(path));
                                 fitTypes(folder, 0, list->rowCount(folder) - 1);
                                 growBy(*picker, overflow(*tree));
                             });
    }
    // What the columns want, and the room the places take from the list of files.
    int grown = tree ? overflow(*tree) : 0;
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2 && places->isVisible()) {
        const int needed = places->sizeHintForColumn(0) + 2 * places->frameWidth();
        QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2 && sizes[0] < needed) {
            grown += needed - sizes[0];
            sizes[1] -= needed - sizes[0];
            sizes[0] = needed;
            splitter->setSizes(sizes);
        }
    }
    growBy(dialog, grown);
}

// A file picker kept in sight; the names chosen, none when it was cancelled.
QStringList pickFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                      QFileDialog::FileMode mode, QFileDialog::AcceptMode accept, QFileDialog::Options options = {})
{
    FileTypeWords types;  // outlives the picker, whose model asks it
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setIconProvider(&types);
    dialog.setProxyModel(new FileColumnsInLanguage(&dialog));
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setOptions(options);
    QTimer::singleShot(0, &dialog,
                       [&dialog, &types] { giveWordsRoom(dialog, vx::interfaceLocale(Settings.Language), types); });
    if (execInSight(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}
}  // namespace

QString DesktopDialogService::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    return pickFiles(parent, caption, folder, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen).value(0);
}

QStringList DesktopDialogService::openFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                                const QString& filter)
{
    return pickFiles(parent, caption, folder, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

QString DesktopDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)
{
    // Replacing an existing file is asked about by the callers that need it.
    return pickFiles(parent, caption, folder, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave,
                     QFileDialog::DontConfirmOverwrite)
        .value(0);
}

QString DesktopDialogService::folderName(QWidget* parent, const QString& caption, const QString& folder)
{
    return pickFiles(parent, caption, vx::existingFolderOrHome(folder), QString(), QFileDialog::Directory,
                     QFileDialog::AcceptOpen, QFileDialog::ShowDirsOnly)
        .value(0);
}

int DesktopDialogService::execModal(QDialog* dialog)
{
    return execInSight(*dialog);
}

bool OpenOrTell(QWidget* parent, const QString& urlOrPath)
{
    if (vx::openWithDefaultHandler(urlOrPath))
        return true;
    DialogService::instance().showError(
        parent, vx::langOr(1209, "No program on this computer would open it (a web browser or file manager may be "
                                 "missing). Open it yourself:") +
                    QStringLiteral("\n\n") + urlOrPath);
    return false;
}

QColor DialogService::pickColour(QWidget* parent, const QColor& initial)
{
    QColorDialog dialog(initial, parent);
    if (execInSight(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedColor();
}
