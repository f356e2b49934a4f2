// The program's windows in each of the seven languages, with the shipped language files:
// every text a user can read comes from the language files (a text that stays as in English
// and that the language's own file does not hold is English the translators never saw), and
// on a 1280-pixel screen every control of the main window's toolbars and of the Dialog Panel
// stays in view and whole, however long its caption is in that language; so does every
// caption and button of the other windows, on each of their pages.

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "support/program_fixture.h"
#include "support/program_files.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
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
        QStringLiteral("Tavrunel"), QStringLiteral("Vyxtrelda Gothic Starter"), QStringLiteral("Gothic Starter"),
        QStringLiteral("Vyxtrelda Gothic\nMusic Player"), QStringLiteral("Vyxtrelda Gothic Texture\nConverter / Editor"),
        QStringLiteral("Vyxtrelda The Modding Tool"), QStringLiteral("Vyxtrelda Library"), QStringLiteral("NPC-View"),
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
        "Form21/ComboBox3#", "Form21/QGroupBox#0/ComboBox1#",             // colour schemes, font names
        "Form26/ComboBox",                                                // armours, faces and heads
        "Form29/QSplitter#0/QWidget#1/ComboBox",                          // picture formats
        "Form11/Label4#", "Form11/Label7#", "Form12/Label3#", "Form13/Label4#", "Form2/Label12#",  // version
    };
    if (names.contains(text))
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
        if (!shownWith(c, window) && !qobject_cast<QMenu*>(c))
            continue;
        const QString k = w + QLatin1Char('/') + pathOf(c, window);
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
    const bool hasText = (button && !button->text().isEmpty()) || qobject_cast<QLabel*>(w);
    if (hasText && room < needed)
        faults << QStringLiteral("%1 is cut: %2 of %3 pixels").arg(name).arg(room).arg(needed);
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

private:
    Texts textsOf(int language);

    std::unique_ptr<ProgramFixture> program;
};

void WindowLanguagesTest::init()
{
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
    const char* const names[] = {"English", "German", "Czech", "Slovak", "Russian", "Polish", "French"};
    for (int language = 0; language < 7; ++language) {
        QTest::newRow(names[language]) << language << false;
        QTest::newRow(qPrintable(QString::fromLatin1(names[language]) + QStringLiteral(", 1600 wide")))
            << language << true;
    }
}

void WindowLanguagesTest::toolbarsAndDialogPanelStayWhole()
{
    QFETCH(int, language);
    QFETCH(bool, maximized);
    Form1->LanguageChange(language, false);
    Form1->resize(maximized ? 1600 : 1280, 800);
    Form1->show();
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTest::qWait(50);  // the layouts settle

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
        QTest::qWait(20);
    }
    const int panelWidth = panel->width();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QTest::qWait(20);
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
    const char* const names[] = {"English", "German", "Czech", "Slovak", "Russian", "Polish", "French"};
    for (int language = 0; language < 7; ++language)
        QTest::newRow(names[language]) << language;
}

void WindowLanguagesTest::toolWindowsStayWhole()
{
    QFETCH(int, language);
    Form1->LanguageChange(language, false);
    QStringList faults;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QString name = window->objectName();
        if (!name.startsWith(QStringLiteral("Form")) || name == QLatin1String("Form1") || name == QLatin1String("Form32"))
            continue;
        window->show();
        QCoreApplication::processEvents();
        QTest::qWait(20);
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
        // Every page of the window's page controls.
        for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
            if (!pages->isVisible())
                continue;
            const int shown = pages->currentIndex();
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                QTest::qWait(10);
                checkShown();
            }
            pages->setCurrentIndex(shown);
        }
        for (const QString& f : own)
            faults << name + QLatin1Char('/') + f;
        window->hide();
    }
    faults.removeDuplicates();
    for (const QString& f : faults)
        qInfo("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" controls cut or out of view")));
}

QTEST_MAIN(WindowLanguagesTest)
#include "tst_window_languages.moc"
