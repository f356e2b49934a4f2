#pragma once
// A TEX Converter window on its own, for the window's tests: a temporary program folder, a
// fake shell and scripted dialogs, and no file on show.

#include "app/ui/dialog_service.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QTemporaryDir>

struct TexConverterFixture {
    QTemporaryDir dir;
    FakeShellService shell;
    ScriptedDialogs* dialogs = nullptr;
    TForm29* form = nullptr;

    TexConverterFixture()
    {
        shell.ProgramFolder = path(QStringLiteral("program/"));
        QDir().mkpath(shell.ProgramFolder);
        dialogs = ScriptedDialogs::install();
        form = new TForm29;
        form->SetActualFile(QString(), 0, 0, 0, 0, 0);
    }
    ~TexConverterFixture()
    {
        delete form;
        DialogService::install(nullptr);
    }
    TexConverterFixture(const TexConverterFixture&) = delete;
    TexConverterFixture& operator=(const TexConverterFixture&) = delete;

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
};
