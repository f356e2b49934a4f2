#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/tool_window.h"
#include "support/program_fixture.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>

// Escape closes a tool window wherever its focus is: in a list, a text area, a box, a picker
// or on a button, on every page of the window.
class ToolWindowEscapeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void escapeClosesTheWindowFromEveryControl_data();
    void escapeClosesTheWindowFromEveryControl();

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

// The controls the user can put the focus on, on the page of each tab widget shown now. A
// control that hands its focus on (the edit of a box) counts as the control it hands it to.
QList<QWidget*> focusable(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled() || w->focusProxy())
            continue;
        out << w;
    }
    return out;
}

QString nameOf(const QWidget* w)
{
    QString name = w->objectName();
    for (const QWidget* p = w->parentWidget(); name.isEmpty() && p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty())
            name = QLatin1String(w->metaObject()->className()) + QStringLiteral(" in ") + p->objectName();
    return name.isEmpty() ? QLatin1String(w->metaObject()->className()) : name;
}

}  // namespace

void ToolWindowEscapeTest::init() { program = std::make_unique<ProgramFixture>(); }

void ToolWindowEscapeTest::cleanup() { program.reset(); }

void ToolWindowEscapeTest::escapeClosesTheWindowFromEveryControl_data()
{
    QTest::addColumn<QString>("window");
    const char* const windows[][2] = {
        {"Form14", "Text Ex-Importer"},  {"Form15", "Create NPCs"},       {"Form16", "Campsite"},
        {"Form18", "OU Updater"},        {"Form20", "OU Im/Exporter"},    {"Form22", "Speakers Export"},
        {"Form23", "INI Creator"},       {"Form24", "Basic Script Creator"}, {"Form25", "ZEN Files Updater"},
        {"Form26", "NPC Appearance Updater"}, {"Form27", "ZEN Repairer"}, {"Form29", "TEX Converter"},
        {"Form31", "Gothic Starter"},    {"Form33", "VDFS Reader"},
    };
    for (const auto& w : windows)
        QTest::newRow(w[1]) << QString::fromLatin1(w[0]);
}

void ToolWindowEscapeTest::escapeClosesTheWindowFromEveryControl()
{
    QFETCH(QString, window);
    auto* tool = qobject_cast<TToolWindow*>(windowNamed(window));
    QVERIFY(tool);
    Form1->show();

    const auto open = [&] {
        tool->ShowNonModal();
        QApplication::setActiveWindow(tool);
        return QTest::qWaitForWindowActive(tool);
    };
    QVERIFY(open());
    // As the window opens: the focus where the window puts it.
    QWidget* first = QApplication::focusWidget();
    QVERIFY2(first && first->window() == tool, "the window takes the focus when it opens");
    QTest::keyClick(first, Qt::Key_Escape);
    QVERIFY2(!tool->isVisible(), qPrintable(QStringLiteral("open with the focus on ") + nameOf(first)));

    // Every page of the window's page controls, every control on it.
    QVERIFY(open());
    QList<QPair<QTabWidget*, int>> pages{{nullptr, 0}};
    for (QTabWidget* tabs : tool->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            pages.append({tabs, i});
    QStringList faults;
    int tried = 0;
    for (const auto& [tabs, index] : pages) {
        if (tabs) {
            if (!tabs->isVisible())
                continue;
            tabs->setCurrentIndex(index);
        }
        for (QWidget* control : focusable(tool)) {
            if (!tool->isVisible()) {
                if (!open())
                    QFAIL("the window does not come back");
                if (tabs)
                    tabs->setCurrentIndex(index);
            }
            if (!control->isVisible() || !control->isEnabled())
                continue;
            control->setFocus(Qt::TabFocusReason);
            QWidget* focus = QApplication::focusWidget();
            if (!focus || (focus != control && !control->isAncestorOf(focus))) {
                faults << nameOf(control) + QStringLiteral(" takes no focus");
                continue;
            }
            ++tried;
            QTest::keyClick(focus, Qt::Key_Escape);
            if (tool->isVisible())
                faults << QStringLiteral("Escape in ") + nameOf(control) + QStringLiteral(" leaves the window open");
        }
    }
    tool->hide();
    QVERIFY2(tried > 0, "no control of the window was tried");
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_MAIN(ToolWindowEscapeTest)
#include "tst_tool_window_escape.moc"
