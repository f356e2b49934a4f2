#include "app/language_file.h"
#include "app/language_table.h"
#include "app/toolkit_words.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "support/settle.h"
#include "support/program_files.h"
#include "support/program_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>

// The buttons of every question, the words of the file and colour pickers and the right-click
// menus of text fields, number boxes, scroll bars and editor panes come from our language lines
// in every language: with no translation of the toolkit loaded at all, and in
// the program, which loads the system's translation of the toolkit where the system has one
// (Debian's Slovak one has no Yes and No, nor Pick Screen Color).
class ToolkitWordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void questionsAndPickersSayOurLines_data();
    void questionsAndPickersSayOurLines();
    void pickersAskTheToolkitForNoWordOfTheirOwn_data();
    void pickersAskTheToolkitForNoWordOfTheirOwn();
    void theProgramsQuestionsSayOurLines_data();
    void theProgramsQuestionsSayOurLines();
    void pickersShowTheirWordsWhole_data();
    void pickersShowTheirWordsWhole();
    void rightClickMenusSayOurLines_data();
    void rightClickMenusSayOurLines();
    void rightClickMenusAskTheToolkitForNoWordOfTheirOwn_data();
    void rightClickMenusAskTheToolkitForNoWordOfTheirOwn();
};

namespace {

namespace L = vx::ToolkitLine;
using Ask = std::function<void(DialogService&)>;

// Runs `ask`; once its modal window is up, hands it to `look` and closes it.
void whileUp(const Ask& ask, const std::function<void(QDialog*)>& look)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        poll.stop();
        seen = true;
        look(modal);
        modal->done(QDialog::Rejected);
    });
    poll.start();
    DesktopDialogService service;
    ask(service);
    QVERIFY2(seen, "the window came up");
}

QStringList buttonsOf(const Ask& ask)
{
    QStringList texts;
    whileUp(ask, [&](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d))
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
    });
    return texts;
}

// What a file picker says: its buttons, labels, tool tips and column headers.
QStringList pickerWords(const Ask& ask)
{
    QStringList words;
    whileUp(ask, [&](QDialog* d) {
        auto* picker = qobject_cast<QFileDialog*>(d);
        QVERIFY(picker);
        const auto* buttons = picker->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        for (QAbstractButton* b : buttons->buttons())
            words << b->text();
        for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            words << picker->findChild<QLabel*>(QLatin1String(label))->text();
        for (const char* button :
             {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton", "detailModeButton"})
            words << picker->findChild<QToolButton*>(QLatin1String(button))->toolTip();
        const auto* tree = picker->findChild<QTreeView*>(QStringLiteral("treeView"));
        for (int column = 0; column < 4; ++column)
            words << tree->model()->headerData(column, Qt::Horizontal).toString();
        // The type line, and the header's menu of the columns that can be hidden.
        const auto* types = picker->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; i < types->count(); ++i)
            words << types->itemText(i);
        for (const QAction* a : tree->header()->actions())
            words << a->text();
    });
    return words;
}

// A folder of each kind of entry: a script, a file of a four-letter extension, a file without
// an extension and a folder, which holds a file of a longer extension.
QString entriesFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        if (!QDir(dir.path()).mkdir(QStringLiteral("sub")))
            return false;
        for (const char* name : {"a.d", "b.lock", "notes", "sub/c.backup"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
        return true;
    }();
    return made ? dir.path() : QString();
}

// The Size, Type and Date Modified columns of a picker's list of files, once the picker has
// read the types: "name: size | type | date".
void columnsShown(QDialog* d, QStringList& shown)
{
    const auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    const QAbstractItemModel* model = tree->model();
    const auto read = [&] {
        QStringList rows;
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
            const auto cell = [&](int column) { return model->index(row, column, tree->rootIndex()).data().toString(); };
            if (cell(2).isEmpty())
                return QStringList{};
            rows << cell(0) + QStringLiteral(": ") + cell(1) + QStringLiteral(" | ") + cell(2) + QStringLiteral(" | ") +
                        cell(3);
        }
        rows.sort();
        return rows;
    };
    QTRY_VERIFY(!read().isEmpty());
    shown = read();
}

// What assistive tools read out of a file picker: the descriptions of its tool buttons, the
// name and description of its side bar, the names of its lists of files.
QStringList pickerDescriptions(const Ask& ask)
{
    QStringList words;
    whileUp(ask, [&](QDialog* d) {
        for (const char* button :
             {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton", "detailModeButton"})
            words << d->findChild<QToolButton*>(QLatin1String(button))->accessibleDescription();
        const QWidget* sidebar = d->findChild<QWidget*>(QStringLiteral("sidebar"));
        words << sidebar->accessibleName() << sidebar->accessibleDescription();
        for (const char* files : {"listView", "treeView"})
            words << d->findChild<QWidget*>(QLatin1String(files))->accessibleName();
    });
    return words;
}

// What a colour picker says: its title, every label (the alpha channel's too, which the
// program's pickers hide) and button, and the hint of a pick from the screen, which Escape ends.
QStringList colourWords(const Ask& ask, const QString& pickScreenColour)
{
    QStringList words;
    whileUp(ask, [&](QDialog* d) {
        words << d->windowTitle();
        // (The hint's label keeps its two lines empty until a pick.)
        for (const QLabel* l : d->findChildren<QLabel*>())
            if (!l->text().trimmed().isEmpty())
                words << l->text();
        QPushButton* pick = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            words << b->text();
            if (b->text() == pickScreenColour)
                pick = b;
        }
        QVERIFY2(pick, "the picker offers a pick from the screen");
        pick->click();
        QString hint;
        for (const QLabel* l : d->findChildren<QLabel*>())
            if (l->text().contains(u'\n'))
                hint = l->text();
        words << hint.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("#"));
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(pick->isEnabled());
    });
    words.sort();
    return words;
}

// A translator asked after ours: it notes every word of the toolkit that ours did not give.
class Unanswered : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (context && sourceText)
            asked.append(QLatin1String(context) + QStringLiteral(": ") + QString::fromUtf8(sourceText));
        return {};
    }
    bool isEmpty() const override { return false; }
    // What it was asked for that is shown: the names of keys and the shortcuts the toolkit
    // reads for its own keys (Alt+Left), and the layout direction, are no words it shows.
    QStringList shown() const
    {
        QStringList words;
        for (const QString& a : std::as_const(asked))
            if (!a.startsWith(QLatin1String("QShortcut: ")) && !a.contains(QLatin1String("Alt+")) &&
                !a.endsWith(QLatin1String(": QT_LAYOUT_DIRECTION")))
                words << a;
        return words;
    }
    mutable QStringList asked;
};

// The items of the menu that a right click on `target` opens: each item's words, and the
// shortcut it shows after them.
struct MenuItems {
    QStringList words;
    QStringList keys;
};

MenuItems rightClickMenu(QWidget* target)
{
    MenuItems items;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        seen = true;
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString text = a->text();
            const qsizetype tab = text.indexOf(u'\t');
            items.words << (tab < 0 ? text : text.left(tab));
            items.keys << (tab < 0 ? a->shortcut().toString(QKeySequence::NativeText) : text.mid(tab + 1));
        }
        menu->close();
    });
    // (A number box's and a scroll bar's menu wait here until closed; the others are shown.)
    poll.start();
    auto* area = qobject_cast<QAbstractScrollArea*>(target);
    QWidget* receiver = area ? area->viewport() : target;
    const QPoint at = receiver->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
    QCoreApplication::sendEvent(receiver, &click);
    if (!QTest::qWaitFor([&] { return seen; }))
        qWarning("no menu came up");
    return items;
}

// Everything with a right-click menu of the toolkit's (or the editor component's), and the
// lines its items say.
struct MenuOwner {
    const char* name;
    std::function<QWidget*()> make;
    QList<int> lines;
};

const QList<MenuOwner>& menuOwners()
{
    const QList<int> edit{L::UndoMarked, L::RedoMarked, L::CutMarked, L::CopyMarked,
                          L::PasteMarked, L::Delete,     L::SelectAll};
    const QList<int> readOnly{L::CopyMarked, L::SelectAll};
    const auto pane = [](bool output) {
        auto* e = new TCodeEditor;
        e->setText(QStringLiteral("text"));
        if (output)
            e->UseAsOutputPane();
        return e;
    };
    static const QList<MenuOwner> owners{
        {"text field", [] { return new QLineEdit(QStringLiteral("text")); }, edit},
        {"text box", [] { return new QPlainTextEdit(QStringLiteral("text")); }, edit},
        {"number box", [] { return new QSpinBox; },
         edit.mid(0, 6) + QList<int>{L::SelectAllMarked, L::StepUp, L::StepDown}},
        {"lying scroll bar", [] { return new QScrollBar(Qt::Horizontal); },
         {L::ScrollHere, L::LeftEdge, L::RightEdge, L::PageLeft, L::PageRight, L::ScrollLeft, L::ScrollRight}},
        {"standing scroll bar", [] { return new QScrollBar(Qt::Vertical); },
         {L::ScrollHere, L::Top, L::Bottom, L::PageUp, L::PageDown, L::ScrollUp, L::ScrollDown}},
        {"editor pane", [pane] { return pane(false); }, edit},
        {"output pane", [pane] { return pane(true); }, readOnly},
    };
    return owners;
}

// A row of a test for each language.
void languageRows()
{
    QTest::addColumn<int>("language");
    for (int language = 0; language < 7; ++language)
        QTest::newRow(qPrintable(vx::languageFileName(language))) << language;
}

}  // namespace

Q_DECLARE_METATYPE(Ask)

void ToolkitWordsTest::initTestCase()
{
    // The pickers keep their columns and places in the user's settings of the toolkit: this
    // test's own, so that what another run left there is not what is seen.
    static QTemporaryDir settings;
    QVERIFY(settings.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
}

void ToolkitWordsTest::questionsAndPickersSayOurLines_data()
{
    languageRows();
}

void ToolkitWordsTest::questionsAndPickersSayOurLines()
{
    QFETCH(int, language);
    vx::LanguageFile file;
    QVERIFY(file.load(QStringLiteral(VX_RESOURCES_DIR "/data/") + vx::languageFileName(language)));
    const auto line = [&](int n) {
        const QString text = file.line(n);
        if (text.isEmpty())
            qWarning("line %d is empty", n);
        return text;
    };
    vx::ToolkitWords words([&](int n, const char* english) {
        const QString text = file.line(n);
        return text.isEmpty() ? QString::fromUtf8(english) : text;
    });
    QCoreApplication::installTranslator(&words);

    // The questions and the boxes.
    QCOMPARE(buttonsOf([](DialogService& d) { d.askYesNo(nullptr, QStringLiteral("?")); }),
             QStringList({line(L::Yes), line(L::No)}));
    QCOMPARE(buttonsOf([](DialogService& d) { d.inform(nullptr, QStringLiteral("!")); }), QStringList{line(L::Ok)});
    QCOMPARE(buttonsOf([](DialogService& d) { d.showError(nullptr, QStringLiteral("!")); }),
             QStringList{line(L::Ok)});
    // A long text keeps its whole under the box's details.
    const QString longText = QStringLiteral("file\n").repeated(40);
    QVERIFY(buttonsOf([&](DialogService& d) { d.inform(nullptr, longText); }).contains(line(L::ShowDetails)));

    // The file pickers.
    const QStringList picked{line(L::LookIn),      line(L::FileName),        line(L::FilesOfType),
                             line(L::Back),        line(L::Forward),         line(L::ParentFolder),
                             line(L::CreateNewFolder), line(L::ListView),    line(L::DetailView),
                             line(L::Name),        line(L::Size),            line(L::Type),
                             line(L::DateModified)};
    const QString show = line(L::ShowColumn) + u' ';
    const QStringList columns{show + line(L::Size), show + line(L::Type), show + line(L::DateModified)};
    const QString allFiles = line(L::AllFiles) + QStringLiteral(" (*)");
    const QString folder = QDir::tempPath();
    QCOMPARE(pickerWords([&](DialogService& d) { d.openFileName(nullptr, QStringLiteral("?"), folder, QString()); }),
             QStringList({line(L::Open), line(L::Cancel)}) + picked + QStringList{allFiles} + columns);
    QCOMPARE(pickerWords([&](DialogService& d) { d.saveFileName(nullptr, QStringLiteral("?"), folder, QString()); }),
             QStringList({line(L::Save), line(L::Cancel)}) + picked + QStringList{allFiles} + columns);
    QStringList inFolder =
        QStringList({line(L::Choose), line(L::Cancel)}) + picked + QStringList{line(L::Folders)} + columns;
    inFolder[3] = line(L::FolderLabel);
    QCOMPARE(pickerWords([&](DialogService& d) { d.folderName(nullptr, QStringLiteral("?"), folder); }), inFolder);
    // The columns of the files: a file is a file of its extension, whatever the system calls
    // it; sizes and dates are written as the language writes them.
    QStringList shownColumns;
    Settings.Language = language;
    whileUp([](DialogService& d) { d.openFileName(nullptr, QStringLiteral("?"), entriesFolder(), QString()); },
            [&](QDialog* d) { columnsShown(d, shownColumns); });
    Settings.Language = 0;
    const QLocale locale(QString::fromLatin1(vx::languageIsoCode(language)));
    const auto row = [&](const QString& name, const QString& size, const QString& type) -> QString {
        const QDateTime modified = QFileInfo(QDir(entriesFolder()).filePath(name)).lastModified();
        return name + QStringLiteral(": ") + size + QStringLiteral(" | ") + type + QStringLiteral(" | ") +
               locale.toString(modified, QLocale::ShortFormat);
    };
    const QString noBytes = line(L::Bytes).replace(QStringLiteral("%1"), QStringLiteral("0"));
    QCOMPARE(shownColumns, QStringList({row(QStringLiteral("a.d"), noBytes,
                                        line(L::FileOfType).replace(QStringLiteral("%1"), QStringLiteral("D"))),
                                    row(QStringLiteral("b.lock"), noBytes,
                                        line(L::FileOfType).replace(QStringLiteral("%1"), QStringLiteral("LOCK"))),
                                    row(QStringLiteral("notes"), noBytes, line(L::File)),
                                    row(QStringLiteral("sub"), QString(), line(L::Folder))}));
    QCOMPARE(pickerDescriptions([&](DialogService& d) { d.openFileName(nullptr, QStringLiteral("?"), folder, QString()); }),
             QStringList({line(L::GoBack), line(L::GoForward), line(L::GoToParentFolder), line(L::CreateANewFolder),
                          line(L::ChangeToListView), line(L::ChangeToDetailView), line(L::Sidebar),
                          line(L::PlacesAndBookmarks), line(L::Files), line(L::Files)}));

    // The colour picker.
    QStringList colour{line(L::SelectColour), line(L::BasicColours), line(L::CustomColours), line(L::Hue),
                       line(L::Saturation),   line(L::Value),        line(L::Red),           line(L::Green),
                       line(L::Blue),         line(L::AlphaChannel), line(L::Html),          line(L::AddToCustomColours),
                       line(L::PickScreenColour), line(L::Ok),       line(L::Cancel),
                       line(L::CursorAt).arg(QStringLiteral("#"), QStringLiteral("#")) + u'\n' + line(L::PressEscToCancel)};
    colour.sort();
    QCOMPARE(colourWords([](DialogService& d) { d.pickColour(nullptr, Qt::red); }, line(L::PickScreenColour)), colour);

    // English says the toolkit's own words (its Ok as the program's windows say it).
    if (language == 0) {
        QCOMPARE(line(L::Yes), QStringLiteral("Yes"));
        QCOMPARE(line(L::Choose), QStringLiteral("Choose"));
    }
    QCoreApplication::removeTranslator(&words);
}

void ToolkitWordsTest::pickersAskTheToolkitForNoWordOfTheirOwn_data()
{
    QTest::addColumn<Ask>("ask");
    const QString folder = entriesFolder();
    QTest::newRow("open") << Ask([folder](DialogService& d) { d.openFileNames(nullptr, QStringLiteral("?"), folder, QString()); });
    QTest::newRow("save") << Ask([folder](DialogService& d) { d.saveFileName(nullptr, QStringLiteral("?"), folder, QString()); });
    QTest::newRow("folder") << Ask([folder](DialogService& d) { d.folderName(nullptr, QStringLiteral("?"), folder); });
    QTest::newRow("colour") << Ask([](DialogService& d) { d.pickColour(nullptr, Qt::red); });
}

// Whatever a picker shows, every word it asks the toolkit for is one of ours.
void ToolkitWordsTest::pickersAskTheToolkitForNoWordOfTheirOwn()
{
    QFETCH(Ask, ask);
    Unanswered unanswered;
    QCoreApplication::installTranslator(&unanswered);
    vx::ToolkitWords words([](int n, const char*) { return QStringLiteral("L%1").arg(n); });
    QCoreApplication::installTranslator(&words);
    whileUp(ask, [](QDialog* d) {
        // The hint of a pick from the screen, the types of the files, and the look-in list
        // with the places visited.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("L%1").arg(L::PickScreenColour)) {
                b->click();
                QTest::keyClick(d, Qt::Key_Escape);
            }
        if (auto* lookIn = d->findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
            QStringList columns;
            columnsShown(d, columns);
            lookIn->showPopup();
            lookIn->hidePopup();
        }
        // The right-click menus of the name field, of the colour's number boxes and HTML
        // field, and of the lists' scroll bars.
        QWidget* field = nullptr;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (!field && e->isVisible() && !qobject_cast<QAbstractSpinBox*>(e->parent()))
                field = e;
        QVERIFY(field);
        for (QWidget* w : {field, static_cast<QWidget*>(d->findChild<QAbstractSpinBox*>()),
                           static_cast<QWidget*>(d->findChild<QScrollBar*>())})
            if (w)
                rightClickMenu(w);
    });
    QCoreApplication::removeTranslator(&words);
    QCoreApplication::removeTranslator(&unanswered);
    QCOMPARE(unanswered.shown(), QStringList{});
}

void ToolkitWordsTest::theProgramsQuestionsSayOurLines_data()
{
    languageRows();
}

void ToolkitWordsTest::theProgramsQuestionsSayOurLines()
{
    QFETCH(int, language);
    ProgramFixture program;
    DialogService::install(nullptr);
    const QString name = vx::languageFileName(language);
    QVERIFY(writeTestFile(program.path(QStringLiteral("data/") + name),
                          readTestFile(QStringLiteral(VX_RESOURCES_DIR "/data/") + name)));
    // Through another language, as after a switch at run time.
    Form1->LanguageChange(language == 3 ? 4 : 3, false);
    Form1->LanguageChange(language, false);

    QCOMPARE(buttonsOf([](DialogService& d) { d.askYesNo(Form1, QStringLiteral("?")); }),
             QStringList({Form1->GetLangString(L::Yes), Form1->GetLangString(L::No)}));
    QCOMPARE(buttonsOf([](DialogService& d) { d.inform(Form1, QStringLiteral("!")); }),
             QStringList{Form1->GetLangString(L::Ok)});
    QStringList accept;
    whileUp([](DialogService& d) { d.folderName(Form1, QStringLiteral("?"), QDir::tempPath()); },
            [&](QDialog* d) {
                for (QAbstractButton* b : d->findChild<QDialogButtonBox*>()->buttons())
                    accept << b->text();
                accept << d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->itemText(0);
            });
    QCOMPARE(accept, QStringList({Form1->GetLangString(L::Choose), Form1->GetLangString(L::Cancel),
                                  Form1->GetLangString(L::Folders)}));
    QStringList colour;
    whileUp([](DialogService& d) { d.pickColour(Form1, Qt::red); },
            [&](QDialog* d) {
                colour << d->windowTitle();
                for (const QPushButton* b : d->findChildren<QPushButton*>())
                    colour << b->text();
            });
    colour.sort();
    QStringList ours;
    for (const int n : {int(L::SelectColour), int(L::AddToCustomColours), int(L::PickScreenColour), int(L::Ok),
                        int(L::Cancel)})
        ours << Form1->GetLangString(n);
    ours.sort();
    QCOMPARE(colour, ours);

    // The right-click menus of the Find field and of a list's scroll bar.
    auto* find = Form1->findChild<QLineEdit*>(QStringLiteral("LabeledEdit11"));
    auto* list = Form1->findChild<QAbstractScrollArea*>(QStringLiteral("TreeView1"));
    QVERIFY(find && list);
    QStringList menus = rightClickMenu(find).words + rightClickMenu(list->verticalScrollBar()).words;
    QStringList lines;
    for (const int n : {int(L::UndoMarked), int(L::RedoMarked), int(L::CutMarked), int(L::CopyMarked),
                        int(L::PasteMarked), int(L::Delete), int(L::SelectAll), int(L::ScrollHere), int(L::Top),
                        int(L::Bottom), int(L::PageUp), int(L::PageDown), int(L::ScrollUp), int(L::ScrollDown)})
        lines << Form1->GetLangString(n);
    QCOMPARE(menus, lines);
}

void ToolkitWordsTest::pickersShowTheirWordsWhole_data()
{
    languageRows();
}

// The places beside the files ("Computer"), the dates as the language writes them
// ("28.12.2026 23:59" is longer than the English date the toolkit measures its column for) and
// the types of the files ("Súbor LOCK"; in a folder the user goes to, "Súbor BACKUP") are shown
// whole, as is the date column's title, and the columns fit the list: also when the picker kept
// them from a language with longer words (the rows run in one setting of the toolkit).
void ToolkitWordsTest::pickersShowTheirWordsWhole()
{
    QFETCH(int, language);
    vx::LanguageFile file;
    QVERIFY(file.load(QStringLiteral(VX_RESOURCES_DIR "/data/") + vx::languageFileName(language)));
    vx::ToolkitWords words([&](int n, const char* english) {
        const QString text = file.line(n);
        return text.isEmpty() ? QString::fromUtf8(english) : text;
    });
    QCoreApplication::installTranslator(&words);
    Settings.Language = language;
    int dateRoom = 0, dateNeeds = 0, titleNeeds = 0, placesRoom = 0, placesNeed = 0;
    struct TypeRoom {
        QString folder;
        int room, needs, listRoom, listNeeds;
    };
    QList<TypeRoom> types;
    whileUp([](DialogService& d) { d.openFileName(nullptr, QStringLiteral("?"), entriesFolder(), QString()); },
            [&](QDialog* d) {
                QStringList shown;
                columnsShown(d, shown);
                auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
                auto* places = d->findChild<QListView*>(QStringLiteral("sidebar"));
                QVERIFY(tree && places);
                QTRY_VERIFY(places->isVisible() && places->model()->rowCount() > 0);
                // (Laid out once the picker's event loop has turned.)
                vxtest::settleLayouts();
                QApplication::processEvents();
                dateRoom = tree->header()->sectionSize(3);
                dateNeeds = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(3);
                const QString title = tree->model()->headerData(3, Qt::Horizontal).toString();
                titleNeeds = tree->header()->fontMetrics().horizontalAdvance(title);
                placesRoom = places->viewport()->width();
                placesNeed = places->sizeHintForColumn(0);
                const auto measureTypes = [&](const QString& folder) {
                    types << TypeRoom{folder, tree->header()->sectionSize(2),
                                      static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(2),
                                      tree->viewport()->width(), tree->header()->length()};
                };
                measureTypes(QStringLiteral("first folder"));
                qobject_cast<QFileDialog*>(d)->setDirectory(QDir(entriesFolder()).filePath(QStringLiteral("sub")));
                QTRY_VERIFY(tree->model()->rowCount(tree->rootIndex()) == 1 &&
                            !tree->model()->index(0, 2, tree->rootIndex()).data().toString().isEmpty());
                QApplication::processEvents();
                measureTypes(QStringLiteral("folder gone to"));
            });
    Settings.Language = 0;
    QCoreApplication::removeTranslator(&words);
    QVERIFY2(dateNeeds > 0 && placesNeed > 0, "the picker listed its files and places");
    QStringList cut;
    if (dateRoom < dateNeeds)
        cut << QStringLiteral("the dates need %1 pixels, their column has %2").arg(dateNeeds).arg(dateRoom);
    if (dateRoom <= titleNeeds)
        cut << QStringLiteral("the date column's title needs %1 pixels, it has %2").arg(titleNeeds).arg(dateRoom);
    QCOMPARE(types.size(), 2);
    for (const TypeRoom& t : std::as_const(types)) {
        QVERIFY2(t.needs > 0, "the picker listed the types");
        if (t.room < t.needs)
            cut << QStringLiteral("%1: the types need %2 pixels, their column has %3").arg(t.folder).arg(t.needs).arg(t.room);
        if (t.listRoom < t.listNeeds)
            cut << QStringLiteral("%1: the columns need %2 pixels, the list has %3")
                       .arg(t.folder)
                       .arg(t.listNeeds)
                       .arg(t.listRoom);
    }
    if (placesRoom < placesNeed)
        cut << QStringLiteral("the places need %1 pixels, they have %2").arg(placesNeed).arg(placesRoom);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void ToolkitWordsTest::rightClickMenusSayOurLines_data()
{
    languageRows();
}

// With no translation of the toolkit loaded, every item of the right-click menus says its line,
// with the mark of its key where the toolkit's has one, and shows the shortcut the toolkit shows.
void ToolkitWordsTest::rightClickMenusSayOurLines()
{
    QFETCH(int, language);
    vx::LanguageFile file;
    QVERIFY(file.load(QStringLiteral(VX_RESOURCES_DIR "/data/") + vx::languageFileName(language)));
    QStringList said, lines, keys, toolkitKeys;
    for (const MenuOwner& owner : menuOwners()) {
        const std::unique_ptr<QWidget> widget(owner.make());
        toolkitKeys << QLatin1String(owner.name) + QStringLiteral(": ") + rightClickMenu(widget.get()).keys.join(u'|');
    }
    vx::ToolkitWords words([&](int n, const char*) { return file.line(n); });
    QCoreApplication::installTranslator(&words);
    for (const MenuOwner& owner : menuOwners()) {
        const std::unique_ptr<QWidget> widget(owner.make());
        const MenuItems items = rightClickMenu(widget.get());
        const QString name = QLatin1String(owner.name) + QStringLiteral(": ");
        said << name + items.words.join(u'|');
        QStringList expected;
        for (const int n : owner.lines)
            expected << file.line(n);
        lines << name + expected.join(u'|');
        keys << name + items.keys.join(u'|');
    }
    QCoreApplication::removeTranslator(&words);
    QCOMPARE(said, lines);
    QCOMPARE(keys, toolkitKeys);
    // Each item has its words and at most one mark; English says the toolkit's words.
    for (const MenuOwner& owner : menuOwners())
        for (const int n : owner.lines) {
            const QString text = file.line(n);
            QVERIFY2(!text.isEmpty() && text.count(u'&') <= 1, qPrintable(QString::number(n)));
        }
    if (language == 0)
        QCOMPARE(lines.first(), QStringLiteral("text field: &Undo|&Redo|Cu&t|&Copy|&Paste|Delete|Select All"));
}

void ToolkitWordsTest::rightClickMenusAskTheToolkitForNoWordOfTheirOwn_data()
{
    QTest::addColumn<int>("owner");
    for (int i = 0; i < menuOwners().size(); ++i)
        QTest::newRow(menuOwners().at(i).name) << i;
}

// Whatever a right-click menu shows, every word it asks the toolkit for is one of ours.
void ToolkitWordsTest::rightClickMenusAskTheToolkitForNoWordOfTheirOwn()
{
    QFETCH(int, owner);
    Unanswered unanswered;
    QCoreApplication::installTranslator(&unanswered);
    vx::ToolkitWords words([](int n, const char*) { return QStringLiteral("L%1").arg(n); });
    QCoreApplication::installTranslator(&words);
    const std::unique_ptr<QWidget> widget(menuOwners().at(owner).make());
    const QStringList said = rightClickMenu(widget.get()).words;
    QCoreApplication::removeTranslator(&words);
    QCoreApplication::removeTranslator(&unanswered);
    QCOMPARE(said.size(), menuOwners().at(owner).lines.size());
    QCOMPARE(unanswered.shown(), QStringList{});
}

QTEST_MAIN(ToolkitWordsTest)
#include "tst_toolkit_words.moc"
