/*
 * Passes addresses and paths to the desktop, or to a handler installed in its place, and tells
 * which key combinations the system keeps.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vx {

namespace {
std::function<bool(const QString&)>& overrideHandler()
{
    static std::function<bool(const QString&)> h;
    return h;
}
}  // namespace

void setDefaultHandlerOverride(std::function<bool(const QString&)> handler)
{
    overrideHandler() = std::move(handler);
}

bool openWithDefaultHandler(const QString& urlOrPath)
{
    if (overrideHandler())
        return overrideHandler()(urlOrPath);
    QUrl url(urlOrPath);
    // Text without a scheme, such as "/home/u/a.txt", opens as a local file, and so does an
    // existing path, such as "C:/G2", whose drive letter parses as a scheme.
    if (url.scheme().isEmpty() || QFileInfo::exists(urlOrPath))
        url = QUrl::fromLocalFile(urlOrPath);
    return QDesktopServices::openUrl(url);
}

bool systemTakesCtrlAltFunctionKeys()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return false;
#else
    return true;
#endif
}

}  // namespace vx
