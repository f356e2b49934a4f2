// The letter-conversion tool: a command line for the workbench, a small window for people.

#include "app/language_table.h"
#include "app/window_placement.h"
#include "texttools/quintrel/quintrel_window.h"
#include "texttools/quintrel_tool.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc > 1) {
        // No window system is needed for the command line.
        QCoreApplication app(argc, argv);
        const vx::quintrel::CommandResult r = vx::quintrel::runCommand(QCoreApplication::arguments().mid(1));
        if (!r.message.isEmpty()) {
            std::fputs(r.message.toLocal8Bit().constData(), stderr);
            if (!r.message.endsWith(QLatin1Char('\n')))
                std::fputs("\n", stderr);
        }
        return r.exitCode;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quintrel"));
    ApplyQuintrelLook();
    TQuintrelWindow window;
    // In the interface language of the workbench beside it.
    window.SetTexts(vx::interfaceLanguageLines(QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()) + u'/'));
    // Fully on the screen, whatever the window system would choose.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(vx::centredWindowRect(screen->availableGeometry(), window.size()));
    window.show();
    return app.exec();
}
