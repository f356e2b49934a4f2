#pragma once
// A display of the test's own, for tests that look at windows as a desktop shows them: a
// virtual X server (Xvfb) with a screen of the given size and a window manager (openbox) on
// it; both end with the session. Where one of them, or xdotool for the keys, is not installed
// (outside Linux desktops), the session does not run and why() says what is missing.

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

class XSession {
public:
    explicit XSession(QSize screen);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool isRunning() const { return !display_.isEmpty(); }
    QString why() const { return why_; }
    QString display() const { return display_; }  // ":N"

    // An environment for a program shown on this display.
    QProcessEnvironment environment() const;

    // Runs xdotool on the display; its output, trimmed (empty when it failed).
    QString xdotool(const QStringList& arguments, int timeoutMs = 15000) const;

    // The window manager ends, or starts again and takes the windows already shown; true once
    // it has.
    bool stopManager();
    bool startManager();
    // Holds the window manager, so that it answers nothing meanwhile, or lets it go on.
    void holdManager(bool hold);

private:
    QProcess server_;
    QProcess manager_;
    QString managerProgram_;
    QString display_;
    QString why_;
};
