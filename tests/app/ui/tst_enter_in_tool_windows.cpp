#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/tool_window.h"
#include "support/program_fixture.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "app/ui/qsci_include.h"

#include <memory>

// A tool window freshly opened and Enter pressed at once, as a hurried user does: Enter
// presses no button: it opens no window, box or picker, hands nothing to the desktop and
// changes nothing in the window (in a text area that has the focus it starts a new line, as
// typing does). Where a window has a place the user starts in (a list, a field, a box), the
// focus starts there.
class EnterInToolWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void enterAtTheFirstShowingDoesNothing_data();
    void enterAtTheFirstShowingDoesNothing();

private:
    std::unique_ptr<ProgramFixture> program;
};

namespace {

QWidget* windowNamed(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// A text area the user types in.
bool typedIn(const QWidget* w)
{
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return !p->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    if (const auto* q = qobject_cast<const QsciScintilla*>(w))
        return !q->isReadOnly();
    return false;
}

// What the user set or sees in the window's controls, one line per control; the text area
// being typed in aside.
QStringList stateOf(QWidget* window, const QWidget* typing)
{
    QStringList state;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w == typing)
            continue;
        const QString name = w->objectName() + u'#' + QLatin1String(w->metaObject()->className()) + u' ';
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            state << name + QString::number(b->isChecked());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            state << name + e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            state << name + QString::number(c->currentIndex()) + u' ' + c->currentText();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            state << name + s->text();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            state << name + p->toPlainText();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            state << name + t->toPlainText();
        else if (auto* q = qobject_cast<QsciScintilla*>(w))
            state << name + q->text();
        else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            state << name + QString::number(v->model() ? v->model()->rowCount() : 0) + u' ' +
                         QString::number(v->currentIndex().row());
    }
    return state;
}

QStringList visibleWindows()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName() + u'#' + QLatin1String(w->metaObject()->className());
    names.sort();
    return names;
}

}  // namespace

void EnterInToolWindowsTest::init() { program = std::make_unique<ProgramFixture>(); }

void EnterInToolWindowsTest::cleanup() { program.reset(); }

void EnterInToolWindowsTest::enterAtTheFirstShowingDoesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("startsOn");  // the control that has the focus at first, where it matters
    // Every window shown beside the main window. Go To, Search and Replace and the Gothic
    // Starter are not among them: Enter in their field or list goes to the line, searches or
    // plays the chosen mod, which is what they are for.
    const char* const windows[][3] = {
        {"Form9", "Project Operations", ""},
        {"Form14", "Text Ex-Importer", ""},
        {"Form15", "Create NPCs", ""},
        {"Form16", "Campsite", ""},
        {"Form18", "OU Updater", "SynEdit2"},  // the problem list
        {"Form20", "OU Im/Exporter", ""},
        {"Form21", "Editor Settings", ""},
        {"Form22", "Speakers Export", ""},
        {"Form23", "INI Creator", ""},
        {"Form24", "Basic Script Creator", ""},
        {"Form25", "ZEN Files Updater", ""},
        {"Form26", "NPC Appearance Updater", ""},
        {"Form27", "ZEN Repairer", ""},
        {"Form28", "Advanced Syntax Check", "CheckBox9"},  // the first of the scopes
        {"Form29", "Textures Converter", ""},
        {"Form30", "User Panel", ""},
        {"Form33", "VDFS Reader", "TreeView2"},  // the archive's tree
        {"Form34", "Plugins", ""},
    };
    for (const auto& w : windows)
        QTest::newRow(w[1]) << QString::fromLatin1(w[0]) << QString::fromLatin1(w[2]);
}

void EnterInToolWindowsTest::enterAtTheFirstShowingDoesNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, startsOn);
    auto* tool = qobject_cast<TToolWindow*>(windowNamed(window));
    QVERIFY(tool);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));

    tool->ShowNonModal();
    QApplication::setActiveWindow(tool);
    QVERIFY(QTest::qWaitForWindowActive(tool));
    QWidget* first = QApplication::focusWidget();
    QVERIFY2(first && first->window() == tool, "the window takes the focus when it opens");
    if (!startsOn.isEmpty())
        QCOMPARE(first->objectName(), startsOn);

    const QStringList state = stateOf(tool, typedIn(first) ? first : nullptr);
    const QStringList windows = visibleWindows();
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : first, Qt::Key_Enter);
    QCoreApplication::processEvents();

    const QString on = QStringLiteral(" (Enter on ") + first->objectName() + u')';
    QVERIFY2(program->dialogs->asked.isEmpty(), qPrintable(program->dialogs->asked.join(u'|') + on));
    QVERIFY2(program->opened.isEmpty(), qPrintable(QStringLiteral("handed to the desktop: ") +
                                                   program->opened.join(u'|') + on));
    QCOMPARE(visibleWindows(), windows);
    QCOMPARE(stateOf(tool, typedIn(first) ? first : nullptr), state);
}

QTEST_MAIN(EnterInToolWindowsTest)
#include "tst_enter_in_tool_windows.moc"
