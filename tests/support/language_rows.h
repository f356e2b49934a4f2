#pragma once
// How the language table's rows of one window find their controls.

#include "app/language_table.h"
#include "app/ui/language_applier.h"

#include <QWidget>

struct LanguageRowCount {
    int rows = 0;      // rows of the window
    int resolved = 0;  // rows whose control exists and takes the text
};

inline LanguageRowCount languageRowsOf(QWidget* window)
{
    const LanguageApplier::WindowFinder windows = [window](const QString& name) -> QWidget* {
        return name == window->objectName() ? window : nullptr;
    };
    LanguageRowCount c;
    for (const vx::LanguageRow& row : vx::builtInLanguageTable().rows) {
        if (row.window != window->objectName())
            continue;
        ++c.rows;
        c.resolved += LanguageApplier::checkRow(row, windows).state == LanguageApplier::RowState::Resolved;
    }
    return c;
}
