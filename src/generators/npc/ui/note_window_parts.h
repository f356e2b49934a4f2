#pragma once
// Pieces shared by the Upper Note and Section Note windows.

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;
class TToolWindow;

namespace notewindow {

// A language line, or the English text while no shell is installed or the file lacks it.
QString lang(int Line, const char* English);

// A push button named for the language table, added to the layout.
QPushButton* button(QWidget* parent, QBoxLayout* layout, const char* name, const QString& text);

// Fixed size, no minimise or maximise, above the other windows; fields readable over the
// background picture.
void makeFixed(TToolWindow* window, int width, int height);

// Centres the window on the desktop.
void centre(QWidget* window);

}  // namespace notewindow
