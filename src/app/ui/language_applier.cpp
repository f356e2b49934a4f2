/*
 * Writes the computed texts of a language table into the live controls of the program's windows.
 * apply walks the rows in table order and looks up each row's window once through a cache. It
 * resolves the control with check, which relies on findControl and takes, then passes the text to
 * a setter chosen by the row's property. Rows that fail the check are added to skipped with the
 * reason. Captions, tooltips, combo items, memo text and caret positions each get their own
 * setter, because the Qt widget classes expose them through different calls.
 */
#include "app/ui/language_applier.h"

#include "app/ui/controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include "app/ui/qsci_include.h"

using vx::LangProperty;
using vx::LanguageRow;

namespace LanguageApplier {

namespace {

// The tab widget that shows `page` as one of its tabs, and the tab's index.
QTabWidget* tabOf(QWidget* page, int& index)
{
    // A page added to a QTabWidget is parented to the tab widget's internal stacked widget, so the
    // tab widget is the grandparent; the loop therefore checks the parent and grandparent only.
    QWidget* p = page->parentWidget();
    for (int depth = 0; p && depth < 2; ++depth, p = p->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            index = tabs->indexOf(page);
            // The first tab widget found decides: if it does not list the page (index -1), the
            // result is nullptr and the widget is not treated as a tab.
            return index >= 0 ? tabs : nullptr;
        }
    }
    return nullptr;
}

bool isMemo(QObject* o)
{
    return qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QsciScintilla*>(o);
}

// Any other widget that is a tab page also takes a caption, which becomes its tab's text.
bool takesCaption(QObject* o)
{
    if (qobject_cast<QAction*>(o) || qobject_cast<QMenu*>(o) || qobject_cast<QAbstractButton*>(o) ||
        qobject_cast<QLabel*>(o) || qobject_cast<QGroupBox*>(o))
        return true;
    if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        return tabOf(w, index) != nullptr;
    }
    return false;
}

bool takes(QObject* o, LangProperty p)
{
    switch (p) {
    case LangProperty::Caption: return takesCaption(o);
    // Any widget takes a title; check handles Title rows before the control lookup, so this case
    // only matters to callers of takes.
    case LangProperty::Title: return qobject_cast<QWidget*>(o) != nullptr;
    case LangProperty::Hint: return qobject_cast<QWidget*>(o) || qobject_cast<QAction*>(o);
    case LangProperty::EditLabel: return qobject_cast<TLabeledEdit*>(o) != nullptr;
    case LangProperty::Items: return qobject_cast<QComboBox*>(o) != nullptr;
    case LangProperty::Text:
    case LangProperty::LinesClear:
    case LangProperty::LinesAdd:
    case LangProperty::SelStart:
    case LangProperty::SelLength: return isMemo(o);
    }
    return false;
}

void setCaption(QObject* o, const QString& text)
{
    if (auto* menu = qobject_cast<QMenu*>(o))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(o))
        action->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(o))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(o))
        label->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(o))
        box->setTitle(text);
    else if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        if (QTabWidget* tabs = tabOf(w, index))
            tabs->setTabText(index, text);
    }
}

void setHint(QObject* o, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(o))
        action->setToolTip(text);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setToolTip(text);
}

void setItems(QComboBox* combo, int first, const QStringList& texts)
{
    // Items are replaced in place; a list shorter than the table expects is filled up.
    for (int i = 0; i < texts.size(); ++i) {
        const int index = first + i;
        // Example: first 2, three texts, a combo of 3 items. Index 2 exists and is overwritten;
        // for 3 and then 4 an empty item is appended before its text is set, giving 5 items.
        while (combo->count() <= index)
            combo->addItem(QString());
        combo->setItemText(index, texts.at(i));
    }
}

void memoSetText(QObject* o, const QString& text)
{
    if (auto* e = qobject_cast<QPlainTextEdit*>(o))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QTextEdit*>(o))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QsciScintilla*>(o))
        e->setText(text);
}

void memoAddLine(QObject* o, const QString& text)
{
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) {
        e->appendPlainText(text);
    } else if (auto* e = qobject_cast<QTextEdit*>(o)) {
        e->append(text);
    } else if (auto* e = qobject_cast<QsciScintilla*>(o)) {
        // The editor's whole text is rebuilt: an empty editor gets the line alone, otherwise a
        // newline joins it, so no leading blank line appears.
        const QString current = e->text();
        e->setText(current.isEmpty() ? text : current + QLatin1Char('\n') + text);
    }
}

void memoSetCaret(QObject* o, LangProperty p, int value)
{
    // Plain and rich text memos share the cursor interface.
    const auto setCaret = [p, value](auto* e) {
        QTextCursor c = e->textCursor();
        if (p == LangProperty::SelStart)
            c.setPosition(qBound(0, value, e->document()->characterCount() - 1));
        else
            c.setPosition(c.position() + qMax(0, value), QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    };
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) {
        setCaret(e);
    } else if (auto* e = qobject_cast<QTextEdit*>(o)) {
        setCaret(e);
    } else if (auto* e = qobject_cast<QsciScintilla*>(o)) {
        if (p == LangProperty::SelStart) {
            int line = 0;
            int index = 0;
            // QScintilla places the caret by line and index, so the character position is
            // converted first.
            e->lineIndexFromPosition(value, &line, &index);
            e->setCursorPosition(line, index);
        } else if (value > 0) {
            int line = 0;
            int index = 0;
            e->getCursorPosition(&line, &index);
            // The selection end is found by converting the caret back to a character position,
            // adding the length and converting the sum to line and index again.
            const int start = e->positionFromLineIndex(line, index);
            int endLine = 0;
            int endIndex = 0;
            e->lineIndexFromPosition(start + value, &endLine, &endIndex);
            e->setSelection(line, index, endLine, endIndex);
        }
    }
}

QString stateText(RowState s)
{
    switch (s) {
    case RowState::Resolved: return QStringLiteral("resolved");
    case RowState::WindowMissing: return QStringLiteral("window not built");
    case RowState::ControlMissing: return QStringLiteral("control not built");
    case RowState::WrongKind: return QStringLiteral("control of the wrong kind");
    }
    return {};
}

RowCheck check(const LanguageRow& row, QWidget* window, QObject*& control)
{
    control = nullptr;
    // For a missing window or control, control stays nullptr; only WrongKind returns a found
    // control along with the failure.
    if (!window)
        return {RowState::WindowMissing, {}};
    // A Title row addresses the window itself, so no control lookup is done and any window
    // qualifies.
    if (row.property == LangProperty::Title) {
        control = window;
        return {};
    }
    control = findControl(window, row.control);
    if (!control)
        return {RowState::ControlMissing, {}};
    if (!takes(control, row.property))
        return {RowState::WrongKind, QString::fromLatin1(control->metaObject()->className())};
    return {};
}

}  // namespace

WindowFinder topLevelWindows()
{
    // The finder searches the current top-level widgets on every call; apply caches its answers
    // for the length of one run.
    return [](const QString& name) -> QWidget* {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (w->objectName() == name)
                return w;
        }
        return nullptr;
    };
}

QObject* findControl(QWidget* window, const QString& name)
{
    // findChild treats an empty name as matching any object, so an empty name returns nullptr
    // instead of an arbitrary child.
    if (!window || name.isEmpty())
        return nullptr;
    // The search is recursive, so actions, menus and nested widgets are all found; if two
    // descendants share a name, findChild returns one of them.
    return window->findChild<QObject*>(name);
}

RowCheck checkRow(const LanguageRow& row, const WindowFinder& windows)
{
    QObject* control = nullptr;
    return check(row, windows(row.window), control);
}

ApplyResult apply(const vx::LanguageTable& table, const vx::LineSource& line, const WindowFinder& windows,
                  const std::function<void()>& afterMainWindow)
{
    ApplyResult result;
    // texts is indexed like table.rows. Single-text properties use the first string of their entry
    // (value(0) gives an empty string for an empty list); Items uses the whole list.
    const QList<QStringList> texts = vx::computeLanguageTexts(table, line);
    QHash<QString, QWidget*> found;
    // The cache also stores nullptr results, so a missing window is searched for only once per run
    // while each of its rows is still skipped as WindowMissing.
    const auto windowNamed = [&](const QString& name) {
        auto it = found.constFind(name);
        if (it == found.constEnd())
            it = found.insert(name, windows(name));
        return it.value();
    };
    bool mainWindowDone = false;
    for (int i = 0; i < table.rows.size(); ++i) {
        const LanguageRow& row = table.rows.at(i);
        // afterMainWindow fires before the first row whose window is not Form1, so the Form1 rows
        // must lead the table; a later Form1 row is still applied, but after the callback.
        if (!mainWindowDone && row.window != QLatin1String("Form1")) {
            mainWindowDone = true;
            if (afterMainWindow)
                afterMainWindow();
        }
        QObject* control = nullptr;
        const RowCheck c = check(row, windowNamed(row.window), control);
        if (c.state != RowState::Resolved) {
            // The skip line joins the row's own description, the state text and, for a wrong kind,
            // the class in parentheses.
            result.skipped.append(row.describe() + QStringLiteral(": ") + stateText(c.state) +
                                  (c.detail.isEmpty() ? QString() : QStringLiteral(" (") + c.detail + QLatin1Char(')')));
            continue;
        }
        const QString text = texts.at(i).value(0);
        switch (row.property) {
        case LangProperty::Caption: setCaption(control, text); break;
        case LangProperty::Title: static_cast<QWidget*>(control)->setWindowTitle(text); break;
        case LangProperty::Hint: setHint(control, text); break;
        case LangProperty::EditLabel: static_cast<TLabeledEdit*>(control)->EditLabel->setText(text); break;
        case LangProperty::Items: setItems(static_cast<QComboBox*>(control), row.firstItem, texts.at(i)); break;
        case LangProperty::Text: memoSetText(control, text); break;
        case LangProperty::LinesClear: memoSetText(control, QString()); break;
        case LangProperty::LinesAdd: memoAddLine(control, text); break;
        case LangProperty::SelStart:
        case LangProperty::SelLength: memoSetCaret(control, row.property, row.value); break;
        }
        ++result.applied;
    }
    // If the table is empty or holds only Form1 rows, the callback still runs exactly once, here
    // at the end.
    if (!mainWindowDone && afterMainWindow)
        afterMainWindow();
    return result;
}

}  // namespace LanguageApplier
