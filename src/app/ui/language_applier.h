#pragma once
// Puts the texts of the language table into the controls of the windows, found by object
// name: a window by its objectName ("Form18"), a control by findChild. Rows whose window or
// control has not been built are skipped and listed, never dropped silently.

#include "app/language_table.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace LanguageApplier {

// Finds a window by its objectName; nullptr when there is none.
using WindowFinder = std::function<QWidget*(const QString& name)>;

// The program's windows: every top-level widget, by objectName.
WindowFinder topLevelWindows();

enum class RowState {
    Resolved,        // the control exists and takes the property
    WindowMissing,   // the window has not been built
    ControlMissing,  // the window exists, the control does not
    WrongKind,       // the control exists but cannot take the property
};

struct RowCheck {
    RowState state = RowState::Resolved;
    QString detail;  // the class of a control of the wrong kind
};

RowCheck checkRow(const vx::LanguageRow& row, const WindowFinder& windows);

struct ApplyResult {
    int applied = 0;
    QStringList skipped;  // "Form18.MemoList.LinesAdd: window not built" ...
};

// Applies the table in its order. `afterMainWindow` runs once the main window's rows are done.
ApplyResult apply(const vx::LanguageTable& table, const vx::LineSource& line, const WindowFinder& windows,
                  const std::function<void()>& afterMainWindow = {});

// The control of a window with this objectName (menu items, actions and widgets alike).
QObject* findControl(QWidget* window, const QString& name);

}  // namespace LanguageApplier
