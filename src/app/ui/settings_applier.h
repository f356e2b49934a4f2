#pragma once
// Pushes the settings record into the user interface (TForm1::SettingsSet). Most steps are
// rows of a table (control, field, handler): a control that has not been built yet is
// skipped, and the skipped rows can be listed. The rest are named steps run in between.

#include "app/settings.h"
#include "app/ui/language_applier.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class TForm1;

namespace SettingsApplier {

// Runs every step in order (language, spell language, toggles, widths, check marks, colours,
// stay-on-top boxes ...). Returns the rows that were skipped because a control, handler or
// window does not exist.
QStringList run(TForm1& form, const LanguageApplier::WindowFinder& windows);

// The rows that would be skipped now, without changing anything.
QStringList pending(TForm1& form, const LanguageApplier::WindowFinder& windows);

// Reads or sets the check mark of a menu item (a QAction, or the action of a submenu) or of
// a check box; false / nothing for other objects.
bool isChecked(QObject* control);
void setChecked(QObject* control, bool checked);

// Background and text colour of an editor, memo or tree (nothing for nullptr).
void applyColours(QWidget* widget, const QColor& background, const QColor& text);

// The editors and memos that take the editor colours, and the trees, of the windows built.
QList<QWidget*> colouredEditors(TForm1* form);
QList<QWidget*> colouredTrees(TForm1* form);

// Checks the zSpy level item of `level` (0, 4, 5, 8 or 10; none for another value) and the
// parent item when the level is not 0.
void checkZSpyLevel(TForm1* form, int level);

// A widget of a window by their object names; the main window answers to its own name.
QWidget* namedWidget(TForm1* form, const QString& window, const QString& control);

}  // namespace SettingsApplier
