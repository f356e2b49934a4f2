// The program's windows in each of the seven languages, with the shipped language files, on
// a screen of 1280 x 800 pixels (and, run again with VX_TEST_SCREEN=1024x768, on one of
// 1024 x 768 pixels, where the windows' first showings are looked at): every text a user can
// read comes from the language files (a text that stays as in English and that the language's
// own file does not hold is English the translators never saw); every control of the main window's toolbars and of the Dialog Panel
// stays in view and whole, however long its caption is in that language; so does every
// caption, label and button of the other windows, on each of their pages, with their optional
// panels open, and each window lies inside the screen, also after a switch of the language
// while the windows are open. Information labels keep their values through a switch, and the
// code keeps 80 columns beside the side panels on the first start.

#include "analysis/ui/result_panel.h"
#include "app/language_file.h"
#include "app/online_versions.h"
#include "app/ui/about_window.h"
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/tool_window.h"
#include "app/window_placement.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_settings_window.h"
#include "editor/ui/goto_window.h"
#include "editor/ui/project_window.h"
#include "editor/ui/search_replace_window.h"
#include "editor/ui/tab_loading_window.h"
#include "gamefiles/ui/gothic_starter_window.h"
#include "gamefiles/ui/ini_creator_window.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "gamefiles/ui/vdfs_reader_window.h"
#include "generators/npc/camp_file.h"
#include "generators/npc/ui/campsite_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "platform/program_runner.h"
#include "platform/shell.h"
#include "support/settle.h"
#include "support/program_fixture.h"
#include "support/program_files.h"
#include "support/scripted_dialogs.h"
#include "support/shown_path.h"
#include "support/vdfs_writer.h"
#include "texttools/ou_data.h"
#include "texttools/ou_files.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "support/program_files.h"
#include "support/program_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/vdfs_writer.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

const char* const kFiles[] = {"lng_eng.dat", "lng_deu.dat", "lng_cze.dat", "lng_svk.dat",
                              "lng_rus.dat", "lng_pol.dat", "lng_fra.dat"};

// Texts that read the same in every language: names (of the program, its makers' projects,
// products, plugin packs, outside programs and the languages themselves) and the texts of
// controls that show code, identifiers, encodings, colours, formats or the game's folders.
bool isFixed(const QString& key, const QString& text)
{
    static const QSet<QString> names{
        QStringLiteral("Vyxtrelda"), QStringLiteral("Brimhollowed"), QStringLiteral("Orsgavel"),
        QStringLiteral("Tavrunel"), QStringLiteral("Vyxtrelda Gothic Starter"),
        QStringLiteral("Vyxtrelda Library"), QStringLiteral("NPC-View"),
        QStringLiteral("G1 Armors ASCs"), QStringLiteral("G1 Beasts ASCs"), QStringLiteral("G2 Armors ASCs"),
        QStringLiteral("G2 Beasts ASCs"), QStringLiteral("Quolvinder's Script Packet v 1.0"),
        QStringLiteral("English"), QStringLiteral("Deutsch"), QString::fromUtf8("\xC4\x8C" "e\xC5\xA1tina"),
        QString::fromUtf8("Sloven\xC4\x8Dina"), QStringLiteral("Polski"), QString::fromUtf8("Fran\xC3\xA7" "ais"),
        // The hint of the spell-check test buttons is fixed English.
        QStringLiteral("Only for testing! Not actual spell check! Don't click!!! Extremely dangerous!!!"),
    };
    static const char* const controls[] = {
        "/PopupMenu4/",                                                   // Daedalus code templates
        "DialogPageContent/ComboBox1#", "DialogPageContent/ComboBox2#",   // script lines
        "/ComboBox21#", "/ComboBox22#", "/ComboBox27#",                   // creature prototypes, kinds, visuals
        "/MenuItem78Menu/", "/MenuItem96Menu/",                           // highlighters, completion lists
        "/MenuItem374Menu/",                                              // dictionaries, in their own language
        "/MenuItem239", "/MenuItem240",                                   // encodings
        "/MenuItem304Menu/", "/FolderViewJumps/",                         // the game's folders and files
        "MenuItem412",                                                    // ASC plugin packs
        "/BitBtn28#text",                                                 // the Del key
        "Form14/ComboBox1#", "Form20/ComboBox1#", "Form14/Label10#", "Form14/Label11#",  // encodings
        "Form20/Label10#", "Form20/Label11#",
        "Form21/QGroupBox#0/ComboBox1#",                                  // font names
        "Form26/ComboBox",                                                // armours, faces and heads
        "Form29/QSplitter#0/QWidget#1/ComboBox",                          // picture formats
        "Form11/Label4#", "Form11/Label7#", "Form12/Label3#", "Form13/Label4#", "Form2/Label12#",  // version
    };
    if (names.contains(text))
        return true;
    // The names of the colour presets; the first entry, "none", is a word.
    if (key.contains(QLatin1String("Form21/ComboBox3#item")) && !key.endsWith(QLatin1String("#item0")))
        return true;
    for (const char* c : controls)
        if (key.contains(QLatin1String(c)))
            return true;
    // Identifiers, file names, constants and numbers: one word with a digit, a dot, an
    // underscore, capitals only or a capital inside; colours; addresses and paths.
    static const QRegularExpression identifier(QStringLiteral("^[\\w.+-]+$"));
    static const QRegularExpression marked(QStringLiteral("[\\d._]|^[A-Z]+$|[a-z][A-Z]"));
    static const QRegularExpression path(QStringLiteral("://|^/|^[A-Z]:/|^[#$]"));
    static const QRegularExpression counter(QStringLiteral("^WPs: \\d+$"));
    return (identifier.match(text).hasMatch() && marked.match(text).hasMatch()) || path.match(text).hasMatch() ||
           counter.match(text).hasMatch();
}

// The text without its accelerator marks and the decorations the program adds to a line.
QString normalised(QString t)
{
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    t = t.trimmed();
    for (const QString& tail : {QStringLiteral("..."), QStringLiteral(":")})
        if (t.endsWith(tail))
            t = t.chopped(tail.size()).trimmed();
    return t;
}

QStringList latinWords(const QString& t)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList out;
    for (auto it = word.globalMatch(t); it.hasNext();)
        out.append(it.next().captured().toLower());
    return out;
}

bool hasWords(const QString& t)
{
    static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));
    return latinWord.match(t).hasMatch();
}

// A path of a widget inside its window that is the same in every run.
QString pathOf(const QObject* o, const QObject* window)
{
    QStringList parts;
    for (; o && o != window; o = o->parent()) {
        QString part = o->objectName();
        if (part.isEmpty()) {
            int index = 0;
            if (o->parent())
                for (const QObject* sibling : o->parent()->children()) {
                    if (sibling == o)
                        break;
                    index += sibling->metaObject() == o->metaObject();
                }
            part = QLatin1String(o->metaObject()->className()) + QLatin1Char('#') + QString::number(index);
        }
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// Whether the widget shows when its window does, on whichever page of its tab widgets.
bool shownWith(const QWidget* c, const QWidget* window)
{
    for (; c && c != window; c = c->parentWidget())
        if (c->isHidden() && !qobject_cast<const QStackedWidget*>(c->parentWidget()))
            return false;
    return true;
}

using Texts = QMap<QString, QString>;  // "Form18/Label3#text" -> text

void add(Texts& out, const QString& key, const QString& text)
{
    if (!text.trimmed().isEmpty())
        out.insert(key, text);
}

QString plain(const QString& t) { return Qt::mightBeRichText(t) ? QTextDocumentFragment::fromHtml(t).toPlainText() : t; }

// The texts a user can see in one window, with the window shown.
void collect(QWidget* window, Texts& out)
{
    const QString w = window->objectName();
    add(out, w + QStringLiteral("#title"), window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* c : widgets) {
        const QString k = w + QLatin1Char('/') + pathOf(c, window);
        // Memos of fixed text (credits, notes) count also while they wait to be opened; so does
        // the note an empty memo shows.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) {
            add(out, k + QStringLiteral("#placeholder"), memo->placeholderText());
            if (memo->isReadOnly())
                add(out, k + QStringLiteral("#memo"), memo->toPlainText());
        }
        if (!shownWith(c, window) && !qobject_cast<QMenu*>(c))
            continue;
        add(out, k + QStringLiteral("#hint"), c->toolTip());
        if (auto* l = qobject_cast<QLabel*>(c))
            add(out, k + QStringLiteral("#text"), plain(l->text()));
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            add(out, k + QStringLiteral("#text"), b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            add(out, k + QStringLiteral("#text"), g->title());
        else if (auto* e = qobject_cast<QLineEdit*>(c))
            add(out, k + QStringLiteral("#placeholder"), e->placeholderText());
        else if (auto* bar = qobject_cast<QTabBar*>(c))
            for (int i = 0; i < bar->count(); ++i) {
                add(out, k + QStringLiteral("#tab") + QString::number(i), bar->tabText(i));
                add(out, k + QStringLiteral("#tabhint") + QString::number(i), bar->tabToolTip(i));
            }
        else if (auto* combo = qobject_cast<QComboBox*>(c); combo)
            for (int i = 0; i < combo->count(); ++i)
                add(out, k + QStringLiteral("#item") + QString::number(i), combo->itemText(i));
        if (auto* tree = qobject_cast<QTreeWidget*>(c); tree && !tree->isHeaderHidden())
            for (int i = 0; i < tree->columnCount(); ++i)
                add(out, k + QStringLiteral("#column") + QString::number(i), tree->headerItem()->text(i));
        if (auto* table = qobject_cast<QTableWidget*>(c); table && table->horizontalHeader()->isVisible())
            for (int i = 0; i < table->columnCount(); ++i)
                if (QTableWidgetItem* h = table->horizontalHeaderItem(i))
                    add(out, k + QStringLiteral("#column") + QString::number(i), h->text());
        if (auto* menu = qobject_cast<QMenu*>(c))
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator()) {
                    const QString ak = w + QLatin1Char('/') + pathOf(menu, window) + QLatin1Char('/') +
                                       (a->objectName().isEmpty() ? a->text() : a->objectName());
                    add(out, ak + QStringLiteral("#text"), a->text());
                    if (a->toolTip() != QString(a->text()).remove(QLatin1Char('&')))
                        add(out, ak + QStringLiteral("#hint"), a->toolTip());
                }
    }
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
}

// Whole and in view: inside every parent up to the window Top, and not narrower than its text.
void checkWhole(QWidget* w, QWidget* Top, QStringList& faults)
{
    const QString name = w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
    if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) {
        faults << name + QStringLiteral(" is hidden");
        return;
    }
    for (QWidget* p = w; p != Top; p = p->parentWidget()) {
        QRect inParent(p->mapTo(p->parentWidget(), QPoint(0, 0)), p->size());
        QRect parent = p->parentWidget()->rect();
        // A page that scrolls up and down only needs to fit across.
        if (p->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport")) {
            inParent.setTop(0);
            inParent.setHeight(1);
            parent.setHeight(1);
        }
        if (!parent.contains(inParent)) {
            faults << QStringLiteral("%1 lies outside %2 (%3 of %4 pixels across)")
                          .arg(p->objectName().isEmpty() ? name : p->objectName(), p->parentWidget()->objectName())
                          .arg(inParent.right() + 1)
                          .arg(parent.width());
            return;
        }
    }
    // A caption cut short, or shortened with an ellipsis, is not readable.
    int room = w->width();
    int needed = w->minimumSizeHint().width();
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        room = contents.width() - (push->icon().isNull() ? 0 : push->iconSize().width() + 4);
        needed = push->fontMetrics().horizontalAdvance(push->text());
    }
    const auto* button = qobject_cast<QAbstractButton*>(w);
    auto* label = qobject_cast<QLabel*>(w);
    if (label && !label->text().isEmpty()) {
        // A label shows its whole text on one line, or wraps it within its height.
        if (label->wordWrap()) {
            const int high = label->heightForWidth(label->width());
            if (high > label->height())
                faults << QStringLiteral("%1 is cut: %2 of %3 pixels high").arg(name).arg(label->height()).arg(high);
            return;
        }
        needed = std::max(needed, label->sizeHint().width());
    }
    const bool hasText = (button && !button->text().isEmpty()) || label;
    if (hasText && room < needed)
        faults << QStringLiteral("%1 is cut: %2 of %3 pixels").arg(name).arg(room).arg(needed);
}

// The window with its frame inside the screen's free area.
void checkOnScreen(QWidget* window, QStringList& faults)
{
    const QRect area = window->screen()->availableGeometry();
    // Off a window system the frame is not known: the common one is taken.
    const QRect outer = window->frameGeometry() == window->geometry()
                            ? window->geometry().marginsAdded(vx::TypicalWindowFrame)
                            : window->frameGeometry();
    if (!area.contains(outer))
        faults << QStringLiteral("%1 lies outside the screen: %2,%3 %4 x %5")
                      .arg(window->objectName())
                      .arg(outer.x())
                      .arg(outer.y())
                      .arg(outer.width())
                      .arg(outer.height());
}

// Labels, buttons and check boxes of a window whole, on every page of its page controls, and
// the window inside the screen.
void checkWindowWhole(QWidget* window, QStringList& faults)
{
    // The TEX Converter's strip of level buttons stays closed until the pointer reaches it.
    const QWidget* closedStrip = window->findChild<QWidget*>(QStringLiteral("Panel53"));
    QStringList own;
    const auto checkShown = [&] {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) || !w->isVisible() ||
                w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_")) ||
                w->parentWidget()->inherits("QAbstractScrollArea") || (closedStrip && closedStrip->isAncestorOf(w)))
                continue;
            checkWhole(w, window, own);
        }
    };
    checkShown();
    for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        if (!pages->isVisible())
            continue;
        const int shown = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            vxtest::settleLayouts();
            checkShown();
        }
        pages->setCurrentIndex(shown);
    }
    checkOnScreen(window, own);
    for (const QString& f : own)
        faults << window->objectName() + QLatin1Char('/') + f;
}

// The tool windows the walk looks at: all but the main window and TForm32, which is never shown.
QList<QWidget*> toolWindows()
{
    QList<QWidget*> out;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QString name = window->objectName();
        if (name.startsWith(QStringLiteral("Form")) && name != QLatin1String("Form1") && name != QLatin1String("Form32"))
            out << window;
    }
    return out;
}

// Opens the optional panels of the tool windows: the INI Creator's description editor and the
// Editor Settings' export panel.
void openOptionalPanels()
{
    for (QPushButton* b : {Form23->findChild<QPushButton*>(QStringLiteral("BitBtn4")),
                           Form21->findChild<QPushButton*>(QStringLiteral("BitBtn11"))})
        if (b)
            b->click();
}

// The columns of code an editor shows beside its margins.
int columnsOf(TCodeEditor* e)
{
    long margins = e->SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT) +
                   e->SendScintilla(QsciScintillaBase::SCI_GETMARGINRIGHT);
    for (int m = 0; m < 5; ++m)
        margins += e->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, m);
    const long character = e->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT, "0");
    return character > 0 ? int((e->viewport()->width() - margins) / character) : 0;
}

const char* const kNames[] = {"English", "German", "Czech", "Slovak", "Russian", "Polish", "French"};

// The screen the windows are looked at on: 1280 x 800 pixels, or as VX_TEST_SCREEN names it.
QSize screenSize()
{
    const QList<QByteArray> size = qgetenv("VX_TEST_SCREEN").split('x');
    return size.size() == 2 ? QSize(size.at(0).toInt(), size.at(1).toInt()) : QSize(1280, 800);
}

// On another screen than the usual one the walk looks at the windows' first showings (a
// first start, each window shown as it opens); their later states on the usual one.
bool onTheUsualScreen()
{
    return screenSize() == QSize(1280, 800);
}

}  // namespace

class WindowLanguagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyVisibleTextComesFromTheLanguageFile();
    void toolbarsAndDialogPanelStayWhole_data();
    void toolbarsAndDialogPanelStayWhole();
    void toolWindowsStayWhole_data();
    void toolWindowsStayWhole();
    void informationLabelsKeepTheirValuesThroughASwitch();
    void languageKeysWorkInEveryWindow_data();
    void languageKeysWorkInEveryWindow();
    void countsTitlesAndFiltersFollowASwitch();
    void reportsSummariesAndTitlesFollowASwitch();
    void reasonsOfOutsideProgramsComeFromTheLanguageFile();
    void sidePanelsAfterASwitchAsOnAFreshStart_data();
    void sidePanelsAfterASwitchAsOnAFreshStart();
    void codeKeepsEightyColumnsOnTheFirstStart_data();
    void codeKeepsEightyColumnsOnTheFirstStart();

private:
    Texts textsOf(int language);
    void newProgram();
    // Starts the program afresh, without stored settings, in `language`, with one tab open.
    void startWithoutSettings(int language);

    std::unique_ptr<ProgramFixture> program;
};

void WindowLanguagesTest::init()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY2(screen.size() == screenSize(), "the walk looks at the windows on the screen it was started for");
    newProgram();
}

void WindowLanguagesTest::newProgram()
{
    program.reset();
    program = std::make_unique<ProgramFixture>();
    for (const char* file : kFiles)
        QVERIFY(writeTestFile(program->path(QStringLiteral("data/") + QLatin1String(file)),
                              readTestFile(QStringLiteral(VX_RESOURCES_DIR "/data/") + QLatin1String(file))));
    // As after start-up in English: the letter-conversion tool's status is written, and the
    // notice shown while no file is open is up.
    Form1->LanguageChange(0, false);
    Form1->NoteQuintrel(true);
    QWidget* noFile = Form1->findChild<QWidget*>(QStringLiteral("Panel6"));
    QVERIFY(noFile);
    noFile->show();
}

void WindowLanguagesTest::cleanup() { program.reset(); }

// The visible texts of every window in one language.
Texts WindowLanguagesTest::textsOf(int language)
{
    Form1->LanguageChange(language, false);
    Texts out;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // TForm32 is never shown.
        if (!window->objectName().startsWith(QStringLiteral("Form")) || window->objectName() == QLatin1String("Form32"))
            continue;
        window->show();
        QCoreApplication::processEvents();
        collect(window, out);
        window->hide();
    }
    return out;
}

void WindowLanguagesTest::everyVisibleTextComesFromTheLanguageFile()
{
    const Texts english = textsOf(0);
    QVERIFY(english.size() > 500);
    QStringList report;
    for (int language = 1; language <= 6; ++language) {
        // What the language's own file holds: its lines, and the Latin words in them (words
        // such as "Gothic", "NPC" or "Forum" that it shares with English).
        QSet<QString> ownLines;
        QSet<QString> ownWords;
        for (const QString& line : readLines(QStringLiteral(VX_RESOURCES_DIR "/data/") + QLatin1String(kFiles[language]))) {
            ownLines.insert(normalised(line));
            for (const QString& w : latinWords(line))
                ownWords.insert(w);
        }
        const Texts texts = textsOf(language);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            const QString& text = it.value();
            if (english.value(it.key()) != text || !hasWords(text))
                continue;
            const QStringList words = latinWords(text);
            if (ownLines.contains(normalised(text)) || isFixed(it.key(), text) ||
                std::all_of(words.cbegin(), words.cend(), [&](const QString& w) { return ownWords.contains(w); }))
                continue;
            report.append(QStringLiteral("%1 %2: \"%3\"")
                              .arg(QLatin1String(kFiles[language]), it.key(),
                                   QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
        }
    }
    for (const QString& r : report)
        qInfo("%s", qPrintable(r));
    QVERIFY2(report.isEmpty(), qPrintable(QString::number(report.size()) + QStringLiteral(" English texts left")));
}

void WindowLanguagesTest::toolbarsAndDialogPanelStayWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("switched");  // switched to the language while the window is shown
    QTest::addColumn<bool>("firstStart");  // started without stored settings on this screen
    for (int language = 0; language < 7; ++language) {
        const QString name = QString::fromLatin1(kNames[language]);
        QTest::newRow(qPrintable(name + QStringLiteral(", first start"))) << language << false << false << true;
        // The panels at their stored widths, on the usual screen.
        if (!onTheUsualScreen())
            continue;
        QTest::newRow(kNames[language]) << language << false << false << false;
        QTest::newRow(qPrintable(name + QStringLiteral(", 1600 wide"))) << language << true << false << false;
        if (language > 0)
            QTest::newRow(qPrintable(name + QStringLiteral(", switched to while shown")))
                << language << false << true << false;
    }
}

void WindowLanguagesTest::toolbarsAndDialogPanelStayWhole()
{
    QFETCH(int, language);
    QFETCH(bool, maximized);
    QFETCH(bool, switched);
    QFETCH(bool, firstStart);
    if (firstStart) {
        startWithoutSettings(language);
    } else {
        Form1->LanguageChange(switched ? 0 : language, false);
        Form1->resize(maximized ? 1600 : 1280, 800);
        Form1->show();
        QCoreApplication::processEvents();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        vxtest::settleLayouts();  // the layouts settle
    }
    if (switched) {
        // The Dialog Panel shows another page than the one with the longest captions.
        Form1->findChild<QTabWidget*>(QStringLiteral("ExtendedNotebook2"))->setCurrentIndex(1);
        vxtest::settleLayouts();
        Form1->LanguageChange(language, false);
        vxtest::settleLayouts();
    }

    QStringList faults;
    const auto check = [&](QWidget* w) { checkWhole(w, Form1, faults); };

    // The toolbars: every control in view, none behind an overflow arrow, none over another.
    QList<QWidget*> placed;
    for (const char* bar : {"ToolBar1", "ToolBar2"}) {
        auto* toolbar = Form1->findChild<QToolBar*>(QLatin1String(bar));
        QVERIFY(toolbar);
        for (QToolButton* ext : toolbar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            if (ext->isVisible())
                faults << QLatin1String(bar) + QStringLiteral(" hides controls behind its overflow arrow");
        for (QWidget* w : toolbar->findChildren<QWidget*>()) {
            const bool sliding = w->property("slideHandle").toBool() || w->objectName().endsWith(QStringLiteral("Content")) ||
                                 w->parentWidget()->objectName().endsWith(QStringLiteral("Content"));
            if (w->isHidden() || w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_")) ||
                !w->isVisibleTo(toolbar) || sliding)
                continue;  // unnamed holders, the toolkit's own parts, the sliding panels' handles and contents
            check(w);
            placed << w;
        }
    }
    for (QWidget* a : placed)
        for (QWidget* b : placed) {
            const QRect ra(a->mapTo(Form1, QPoint(0, 0)), a->size());
            const QRect rb(b->mapTo(Form1, QPoint(0, 0)), b->size());
            if (a < b && !a->isAncestorOf(b) && !b->isAncestorOf(a) && ra.intersects(rb))
                faults << QStringLiteral("%1 and %2 lie over each other").arg(a->objectName(), b->objectName());
        }
    for (const char* name : {"LabeledEdit11", "BitBtn25", "Button150", "Button152", "Button151", "ToolButton27"})
        if (auto* w = Form1->findChild<QWidget*>(QLatin1String(name)))
            check(w);
        else
            faults << QLatin1String(name) + QStringLiteral(" does not exist");

    // The Dialog Panel: its tabs whole, and the controls of each page whole and inside it.
    auto* panel = Form1->findChild<QWidget*>(QStringLiteral("Panel3"));
    auto* pages = Form1->findChild<QTabWidget*>(QStringLiteral("ExtendedNotebook2"));
    QVERIFY(panel && pages);
    QTabBar* tabs = pages->tabBar();
    for (int i = 0; i < pages->count(); ++i) {
        const QRect r = tabs->tabRect(i);
        const int text = tabs->fontMetrics().horizontalAdvance(pages->tabText(i));
        if (!tabs->rect().contains(r) || r.width() < text)
            faults << QStringLiteral("tab \"%1\" is cut").arg(pages->tabText(i));
    }
    for (QWidget* w : {static_cast<QWidget*>(Form1->findChild<QPushButton*>(QStringLiteral("Button13"))),
                       static_cast<QWidget*>(Form1->findChild<QPushButton*>(QStringLiteral("Button14")))})
        check(w);
    // A page fills some of its fields when it is first shown, so the panel may settle its width
    // on the first round through the pages; from then on it keeps it from page to page.
    const int shown = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        vxtest::settleLayouts();
    }
    const int panelWidth = panel->width();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        vxtest::settleLayouts();
        if (panel->width() != panelWidth)
            faults << QStringLiteral("the Dialog Panel changes its width from %1 to %2 on page %3")
                          .arg(panelWidth)
                          .arg(panel->width())
                          .arg(i);
        QWidget* page = pages->widget(i);
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) || !w->isVisible() ||
                w->objectName().isEmpty() || w->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
            check(w);
        }
    }
    pages->setCurrentIndex(shown);

    // The symbol-tree panel with the music controls, the folder view and the right toolbar.
    for (const char* name : {"Panel9", "Panel31", "Panel42"}) {
        auto* side = Form1->findChild<QWidget*>(QLatin1String(name));
        QVERIFY(side);
        for (QWidget* w : side->findChildren<QWidget*>())
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) && w->isVisible() &&
                !w->objectName().isEmpty())
                check(w);
    }
    Form1->hide();
    faults.removeDuplicates();
    for (const QString& f : faults)
        qInfo("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" controls cut or out of view")));
}

void WindowLanguagesTest::toolWindowsStayWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("switched");  // switched to while every window is open, with its optional panels
    for (int language = 0; language < 7; ++language) {
        QTest::newRow(kNames[language]) << language << false;
        if (language > 0 && onTheUsualScreen())
            QTest::newRow(qPrintable(QString::fromLatin1(kNames[language]) +
                                     QStringLiteral(", switched to while open, optional panels open")))
                << language << true;
    }
}

void WindowLanguagesTest::toolWindowsStayWhole()
{
    QFETCH(int, language);
    QFETCH(bool, switched);
    QStringList faults;
    if (!switched) {
        Form1->LanguageChange(language, false);
        for (QWidget* window : toolWindows()) {
            window->show();
            QCoreApplication::processEvents();
            vxtest::settleLayouts();
            checkWindowWhole(window, faults);
            window->hide();
        }
    } else {
        const QList<QWidget*> windows = toolWindows();
        for (QWidget* window : windows)
            window->show();
        vxtest::settleLayouts();
        openOptionalPanels();
        vxtest::settleLayouts();
        QHash<QWidget*, QSize> before;
        for (QWidget* window : windows)
            before.insert(window, window->size());
        Form1->LanguageChange(language, false);
        // A window system may answer an older request late and hand a window that grew for
        // its new captions back the size it had before.
        for (QWidget* window : windows)
            if (window->size() != before.value(window) && window->windowHandle())
                window->windowHandle()->resize(before.value(window));
        vxtest::settleLayouts();  // windows that grew move back into the screen
        for (QWidget* window : windows)
            checkWindowWhole(window, faults);
        for (QWidget* window : windows)
            window->hide();
    }
    faults.removeDuplicates();
    for (const QString& f : faults)
        qInfo("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" controls cut or out of view")));
}

// The labels that show a caption with a value of the window (a file, a size, a summary) hold
// their values after a switch of the language, in the new language's words, and whole.
void WindowLanguagesTest::languageKeysWorkInEveryWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "Form1";
    QTest::newRow("Search and Replace") << "Form10";
    QTest::newRow("OU Im/Exporter, in its text area") << "Form20";
    QTest::newRow("ZEN Repairer, in its text area") << "Form27";
    QTest::newRow("Gothic Starter") << "Form31";
}

// The language keys switch the language from whichever window of the program has the focus.
void WindowLanguagesTest::languageKeysWorkInEveryWindow()
{
    QFETCH(QString, window);
    Form1->ConnectLanguageControls();  // as the start does when it loads the settings
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == window)
            w = top;
    QVERIFY(w);
    if (auto* tool = qobject_cast<TToolWindow*>(w))
        tool->ShowNonModal();
    // The keys go to that window, not to the main window.
    QApplication::setActiveWindow(w);
    QTRY_COMPARE(QApplication::activeWindow(), w);
    // Where the window has a text area, the keys are pressed in it.
    QWidget* target = w->findChild<TCodeEditor*>();
    if (!target || window == QLatin1String("Form1"))
        target = w;

    // Where the system keeps Ctrl+Alt+F<n>, Ctrl+Alt+Shift+F<n> does the same.
    const QList<Qt::KeyboardModifiers> keys =
        vx::systemTakesCtrlAltFunctionKeys()
            ? QList<Qt::KeyboardModifiers>{Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
                                           Qt::ControlModifier | Qt::AltModifier}
            : QList<Qt::KeyboardModifiers>{Qt::ControlModifier | Qt::AltModifier};
    for (const Qt::KeyboardModifiers mods : keys) {
        QTest::keyClick(target, Qt::Key_F2, mods);
        QCOMPARE(Settings.Language, 1);
        QTest::keyClick(target, Qt::Key_F6, mods);
        QCOMPARE(Settings.Language, 4);
        QTest::keyClick(target, Qt::Key_F1, mods);
        QCOMPARE(Settings.Language, 0);
        // French is not offered: its key does nothing.
        QTest::keyClick(target, Qt::Key_F7, mods);
        QCOMPARE(Settings.Language, 0);
    }
    QVERIFY(w->isVisible());
}

void WindowLanguagesTest::informationLabelsKeepTheirValuesThroughASwitch()
{
    // The OU Im/Exporter with an OU.BIN read.
    vx::TOUData units;
    for (int i = 0; i < 3; ++i) {
        vx::TOUDataItem u;
        u.Name = QStringLiteral("DIA_ADDON_GREG_HELLO_%1").arg(i);
        u.Text = QStringLiteral("Hello %1").arg(i);
        units.Data.append(u);
    }
    const vx::OuFileStamp stamp{QStringLiteral("1.2.2003 4:05:06"), 64, vx::TVersion{4, 9, 0}, QStringLiteral("Old")};
    // In a folder too deep for the label to show whole: shortened, not cut.
    const QString ou = program->path(QStringLiteral("Unterordner/").repeated(15) + QStringLiteral("OU.BIN"));
    QVERIFY(QDir().mkpath(QFileInfo(ou).path()));
    QVERIFY(writeTestFile(ou, vx::buildOuBin(vx::encodeOuUnits(units, "windows-1252"), stamp, "windows-1252")));
    Form20->show();
    program->dialogs->answers.append(ou);
    Form20->BitBtn1Click();

    // The VDFS Reader with a volume loaded and a file chosen.
    const QString volume = program->path(QStringLiteral("speech.vdf"));
    QVERIFY(writeTestFile(volume, vxtest::vdfsBytesOf({vxtest::VdfsNode::file("README.TXT", QByteArray(1234, 'r'))})));
    Form33->show();
    program->dialogs->answers.append(volume);
    Form33->BitBtn2Click();
    auto* tree = Form33->findChild<QTreeWidget*>(QStringLiteral("TreeView2"));
    QVERIFY(tree && tree->topLevelItemCount() == 1);
    tree->setCurrentItem(tree->topLevelItem(0));

    // The TEX Converter with a picture, and the Search window after a run over the open tabs.
    Form29->show();
    Form29->SetActualFile(program->path(QStringLiteral("textures/stone.tga")), 1, 256, 128, 0, 0);
    const QString script = program->path(QStringLiteral("a.d"));
    QVERIFY(writeTestFile(script, QByteArray("abc abc\r\n").repeated(600)));
    Form1->OpenFile(script, false);
    Form10->show();
    Form10->findChild<TLabeledEdit*>(QStringLiteral("LabeledEdit1"))->Edit->setText(QStringLiteral("abc"));
    Form10->Button7Click();
    // The summary stays whole in the narrowest the window can be.
    Form10->resize(Form10->minimumSizeHint());
    vxtest::settleLayouts();

    struct Info {
        QWidget* window;
        const char* label;
        QString value;
    };
    const QList<Info> infos{
        {Form20, "Label3", QDir::toNativeSeparators(ou)},
        {Form20, "Label2", QStringLiteral("1.2.2003 4:05:06")},
        {Form20, "Label5", QStringLiteral(": 3")},
        {Form33, "Label4", QStringLiteral(": 1234")},
        {Form29, "Label7", QStringLiteral("stone.tga")},
        {Form29, "Label8", QStringLiteral(": 256")},
        {Form29, "Label9", QStringLiteral(": 128")},
        {Form10, "Label10", QStringLiteral(" 1200 ")},
    };
    for (int language : {1, 4, 0}) {
        Form1->LanguageChange(language, false);
        vxtest::settleLayouts();
        QStringList faults;
        for (const Info& i : infos) {
            auto* label = i.window->findChild<QLabel*>(QLatin1String(i.label));
            QVERIFY2(label, i.label);
            if (!showsPath(label->text(), i.value))
                faults << QStringLiteral("%1/%2 reads \"%3\", without \"%4\"")
                              .arg(i.window->objectName(), QLatin1String(i.label), label->text(), i.value);
            checkWhole(label, i.window, faults);
        }
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(QString::fromLatin1(kNames[language]) + QStringLiteral(": ") +
                                              faults.join(QStringLiteral("; "))));
    }
    // The words around the values are those of the language now in use.
    QVERIFY2(Form10->findChild<QLabel*>(QStringLiteral("Label10"))->text().startsWith(Form1->GetLangString(859)),
             qPrintable(Form10->findChild<QLabel*>(QStringLiteral("Label10"))->text()));
}

// Texts the windows put together themselves (counts, titles, the filters of their file
// dialogs) are in the language switched to while the program runs.
void WindowLanguagesTest::countsTitlesAndFiltersFollowASwitch()
{
    Form15->show();
    Form15->Memo1->setPlainText(QStringLiteral("Bart\nGor Na Ran"));
    Form16->show();
    Form16->Memos[vx::CampGuard]->setPlainText(QStringLiteral("WP_A\nWP_B\nWP_C"));
    Form16->Memos[vx::CampSleep]->setPlainText(QStringLiteral("WP_BED"));
    Form9->show();
    Form31->show();
    Form8->show();
    Form11->show();
    const int needed = vx::NeededNPCs(3);
    const int sleep = vx::CanSleep(1, 3);
    for (int language : {1, 4, 0}) {
        Form1->LanguageChange(language, false);
        vxtest::settleLayouts();
        const auto line = [](int n) { return Form1->GetLangString(n); };
        const auto counted = [&](int n, int count) { return vx::countedLine(line, n, count); };
        QStringList faults;
        const auto expect = [&](const char* what, const QString& shown, const QString& wanted) {
            if (shown != wanted)
                faults << QStringLiteral("%1 reads \"%2\", not \"%3\"").arg(QLatin1String(what), shown, wanted);
        };
        expect("Create NPCs: names", Form15->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
               line(241) + QStringLiteral(": 2"));
        expect("Campsite: needed", Form16->Label26->text(),
               line(263) + QStringLiteral(": %1 ").arg(needed) + counted(262, needed) + u'.');
        expect("Campsite: can sleep", Form16->Label27->text(),
               line(269) + QStringLiteral(": %1 ").arg(sleep) + counted(262, sleep) + u'.');
        expect("Project Operations: title", Form9->windowTitle(), line(110));
        expect("Gothic Starter: title", Form31->windowTitle(), line(1049));
        expect("Go To: lowest line", Form8->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
               line(99) + QStringLiteral(": 1"));
        expect("Go To: highest line", Form8->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
               line(95) + QStringLiteral(": 0"));
        expect("About: script library", Form11->findChild<QLabel*>(QStringLiteral("Label21"))->text(),
               vx::libraryLine(VersionLib, VersionLibNewer, !DownloadUpdateURLLib.isEmpty(), line));

        // The file dialogs (cancelled) offer their filters in the language.
        program->dialogs->filters.clear();
        program->dialogs->answers = {QVariant(), QVariant(), true};  // Yes to opening another project
        Form29->BitBtn2Click();  // TEX Converter: open a picture
        Form20->BitBtn4Click();  // OU Im/Exporter: load the texts
        Form9->Button17Click();  // Project Operations: open a project
        Form16->Button2Click();  // Campsite: load a camp
        const QString all = line(1196) + QStringLiteral(" (*)");
        const QStringList filters = program->dialogs->filters;
        QCOMPARE(filters.size(), 4);
        if (!filters.at(0).startsWith(line(1159) + QStringLiteral(" (*.tex ")) || !filters.at(0).endsWith(u';' + all))
            faults << QStringLiteral("TEX Converter offers \"%1\"").arg(filters.at(0));
        expect("OU Im/Exporter: filter", filters.at(1), line(1197) + QStringLiteral(" (*.txt);;") + all);
        expect("Project Operations: filter", filters.at(2), line(1198) + QStringLiteral(" (*.qrx);;") + all);
        expect("Campsite: filter", filters.at(3), line(1199) + QStringLiteral(" (*.cmp);;") + all);
        QVERIFY2(faults.isEmpty(), qPrintable(QString::fromLatin1(kNames[language]) + QStringLiteral(": ") +
                                              faults.join(QStringLiteral("; "))));
    }
    for (QWidget* w : {static_cast<QWidget*>(Form15), static_cast<QWidget*>(Form16), static_cast<QWidget*>(Form9),
                       static_cast<QWidget*>(Form31), static_cast<QWidget*>(Form8), static_cast<QWidget*>(Form11)})
        w->hide();
}

// Lines the windows wrote before a switch (the VDFS Reader's report, the summary that ends the
// result list), the title of the window a single large file loads behind and the User menu's
// Gothic Starter read in the language switched to.
void WindowLanguagesTest::reportsSummariesAndTitlesFollowASwitch()
{
    // A volume whose file ends inside the data of its only file.
    const QString volume = program->path(QStringLiteral("cut.vdf"));
    const QByteArray whole = vxtest::vdfsBytesOf({vxtest::VdfsNode::file("README.TXT", QByteArray(400, 'r'))});
    QVERIFY(writeTestFile(volume, whole.left(whole.size() - 100)));
    Form33->show();
    program->dialogs->answers.append(volume);
    Form33->BitBtn2Click();
    QCOMPARE(Form33->ReportLines().size(), 1);

    // A search over the open tabs ends the result list with its summary.
    const QString script = program->path(QStringLiteral("a.d"));
    QVERIFY(writeTestFile(script, QByteArray("abc abc\r\n").repeated(3)));
    Form1->OpenFile(script, false);
    Form10->show();
    Form10->findChild<TLabeledEdit*>(QStringLiteral("LabeledEdit1"))->Edit->setText(QStringLiteral("abc"));
    Form10->Button7Click();
    QsciScintilla* pane = Form1->ResultPanel()->SynEdit1;
    const auto lastPaneLine = [pane] { return pane->text(pane->lines() - 1).trimmed(); };
    QCOMPARE(lastPaneLine(), Form10->findChild<QLabel*>(QStringLiteral("Label10"))->text());

    auto* starter = Form1->findChild<QAction*>(QStringLiteral("MenuItem367"));
    QVERIFY(starter);
    for (int language : {1, 4, 0}) {
        Form1->LanguageChange(language, false);
        vxtest::settleLayouts();
        const auto line = [](int n) { return Form1->GetLangString(n); };
        QStringList faults;
        const QString report = Form33->ReportLines().value(0);
        if (!report.startsWith(line(1144) + u' ') || !report.endsWith(QStringLiteral("README.TXT")))
            faults << QStringLiteral("VDFS Reader reports \"%1\"").arg(report);
        const QString summary = Form10->findChild<QLabel*>(QStringLiteral("Label10"))->text();
        if (lastPaneLine() != summary || !summary.startsWith(line(859)))
            faults << QStringLiteral("the result list ends with \"%1\", not \"%2\"").arg(lastPaneLine(), summary);
        if (starter->text() != line(1279))
            faults << QStringLiteral("User menu: \"%1\"").arg(starter->text());
        // The window shown while a large file loads, on its own and behind the reopening.
        Form17->SetTexts(line);
        Form17->LoadBegin(script, 100);
        const QString alone = Form17->windowTitle();
        Form17->LoadEnd();
        Form17->Begin(2);
        const QString reopening = Form17->windowTitle();
        Form17->End();
        if (alone != line(1296) || reopening != line(316))
            faults << QStringLiteral("loading window titled \"%1\" for a file, \"%2\" for the last tabs")
                          .arg(alone, reopening);
        QVERIFY2(faults.isEmpty(), qPrintable(QString::fromLatin1(kNames[language]) + QStringLiteral(": ") +
                                              faults.join(QStringLiteral("; "))));
    }
    Form33->hide();
    Form10->hide();
}

// Why a game did not start is told in the interface language, like the message around it.
void WindowLanguagesTest::reasonsOfOutsideProgramsComeFromTheLanguageFile()
{
    const QString game = program->path(QStringLiteral("System/Gothic2.exe"));
    QVERIFY(writeTestFile(game, "MZ"));
    const vx::DesktopProgramRunner withoutWine(program->path(QStringLiteral("no-wine")));
    for (int language : {1, 4}) {
        Form1->LanguageChange(language, false);
        const QString reason = withoutWine.whyNotRunnable(game);
        QCOMPARE(reason, Form1->GetLangString(1287).arg(QStringLiteral("Gothic2.exe")));
        QVERIFY2(!reason.contains(QLatin1String("Windows program")), qPrintable(reason));
    }
}

void WindowLanguagesTest::codeKeepsEightyColumnsOnTheFirstStart_data()
{
    QTest::addColumn<int>("language");
    for (int language = 0; language < 7; ++language)
        QTest::newRow(kNames[language]) << language;
}

// Without stored settings the main window fills the screen and the code keeps at least 80
// columns beside the side panels, while every control of the toolbars stays in view (the
// toolbar test above sees to that at this width).
void WindowLanguagesTest::startWithoutSettings(int language)
{
    Settings = vx::TSettings{};
    Settings.Language = language;
    Form1->FitSidePanelsToTheScreen();
    Form1->SettingsSet();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Form1->setGeometry(vx::centredWindowRect(area, area.size()));
    Form1->NewFile(QStringLiteral("a.d"));
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    vxtest::settleLayouts();
}

void WindowLanguagesTest::sidePanelsAfterASwitchAsOnAFreshStart_data()
{
    QTest::addColumn<int>("language");
    for (int language = 1; language < 7; ++language)
        QTest::newRow(kNames[language]) << language;
}

// Switched to at run time, a language gives the side panels the widths a start in it gives
// them, and the code the same columns.
void WindowLanguagesTest::sidePanelsAfterASwitchAsOnAFreshStart()
{
    QFETCH(int, language);
    const auto widths = [] {
        QStringList out;
        for (const char* name : {"Panel3", "Panel9", "Panel31"}) {
            auto* panel = Form1->findChild<QWidget*>(QLatin1String(name));
            out << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(panel && panel->isVisible() ? panel->width() : 0);
        }
        out << QStringLiteral("code %1").arg(columnsOf(Form1->ActiveEditor()));
        return out;
    };
    startWithoutSettings(language);
    const QStringList fresh = widths();

    newProgram();
    startWithoutSettings(0);
    Form1->LanguageChange(language, false);
    vxtest::settleLayouts();
    QCOMPARE(widths(), fresh);
    Form1->hide();
}

void WindowLanguagesTest::codeKeepsEightyColumnsOnTheFirstStart()
{
    QFETCH(int, language);
    startWithoutSettings(language);
    TCodeEditor* e = Form1->ActiveEditor();
    QVERIFY(e);
    const int columns = columnsOf(e);
    QVERIFY2(columns >= 80, qPrintable(QStringLiteral("%1 columns").arg(columns)));
    // Every side panel can still be opened from the toolbar.
    for (const char* name : {"ToolButton21", "ToolButton45", "ToolButton63"}) {
        auto* b = Form1->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(b && b->isVisible(), name);
    }
    Form1->hide();
}

int main(int argc, char** argv)
{
    // The windows are looked at on a screen of 1280 x 800 pixels, or the one VX_TEST_SCREEN
    // names, also off a window system.
    const QSize screen = screenSize();
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=" VX_TEST_DATA_DIR "/screens/%1x%2.json")
                                       .arg(screen.width())
                                       .arg(screen.height())
                                       .toLocal8Bit());
    QApplication app(argc, argv);
    WindowLanguagesTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_languages.moc"
