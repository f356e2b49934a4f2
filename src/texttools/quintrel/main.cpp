// The letter-conversion tool: a command line for the workbench, a small window for people.

#include "texttools/quintrel/quintrel_window.h"
#include "texttools/quintrel_tool.h"

#include <QApplication>
#include <QCoreApplication>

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
    window.show();
    return app.exec();
}
