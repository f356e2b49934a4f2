#pragma once
// Handing addresses, folders and documents to the desktop, and starting outside programs.

#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

// Opens a web address, or a local folder or document, with the desktop's default handler.
// The result is ignored by callers; it is returned for tests.
bool openWithDefaultHandler(const QString& urlOrPath);

// True where the system keeps Ctrl+Alt+F1..F12 for itself (switching to the text consoles on
// Linux and the BSDs), so that a program never receives them.
bool systemTakesCtrlAltFunctionKeys();

// Replaces the desktop hand-over (tests record the addresses instead of opening a browser).
void setDefaultHandlerOverride(std::function<bool(const QString&)> handler);

}  // namespace vx
