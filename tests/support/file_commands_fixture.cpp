/*
 * Builds the main window's surroundings for file-command tests and takes them down again. setUp
 * sets the German locale, a temporary program folder with a data subfolder, fresh settings,
 * scripted dialogs and the two extra windows, then calls restartForm. tearDown undoes this in
 * reverse order. whenNoticeShows and volumeBytes give tests a hook on the notice and the bytes of
 * a small volume.
 */
#include "support/file_commands_fixture.h"

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/tab_loading_window.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "support/vdfs_writer.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>
#include <QTimer>

void FileCommandsFixture::restartForm()
{
    // The old window goes first, so two main windows never exist at once; Edits belonged to it and
    // are cleared.
    form.reset();
    Edits.clear();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    QStringList lines;
    // 0..950 inclusive gives 951 lines, so index n reads "L<n>".
    for (int i = 0; i <= 950; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    form->Language().setLines(lines);
}

void FileCommandsFixture::setUp()
{
    // Scripts that are not Unicode are in Windows-1252, as on a German system.
    locale = std::make_unique<SystemLocaleForTest>("de_DE.UTF-8");
    dir = std::make_unique<QTemporaryDir>();
    ApplicationFolder = dir->path() + QLatin1Char('/');
    QDir(dir->path()).mkpath(QStringLiteral("data"));
    Settings = vx::TSettings{};
    Settings.Language = 0;
    Settings.SettingsSaved = false;
    dialogs = ScriptedDialogs::install();
    Form6 = new TForm6();
    Form17 = new TForm17();
    restartForm();
}

void FileCommandsFixture::tearDown()
{
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    delete Form6;
    Form6 = nullptr;
    delete Form17;
    Form17 = nullptr;
    DialogService::install(nullptr);
    ApplicationFolder.clear();
    dir.reset();
    locale.reset();
}

QString FileCommandsFixture::fixture(const QString& name, const QString& as)
{
    const QString target = dir->filePath(as.isEmpty() ? name : as);
    QFile::copy(QStringLiteral(VX_TEST_DATA_DIR "/encodings/") + name, target);
    return target;
}

QByteArray FileCommandsFixture::bytesOf(const QString& path) const
{
    return vx::readWholeFile(path).bytes;
}

void FileCommandsFixture::writeFile(const QString& path, const QByteArray& bytes)
{
    // An empty string from writeFileAtomically means success; on failure QCOMPARE fails the test
    // and returns from this function.
    QCOMPARE(vx::writeFileAtomically(path, bytes), QString());
}

QString FileCommandsFixture::textOf(int i) const
{
    return Edits[i].Edit->text();
}

void whenNoticeShows(const std::function<void()>& act)
{
    // Polls every millisecond by re-arming a single-shot timer until Form17 is visible, then runs
    // act once; this only progresses while an event loop turns.
    QTimer::singleShot(1, [act] {
        if (Form17->isVisible())
            act();
        else
            whenNoticeShows(act);
    });
}

QByteArray volumeBytes()
{
    // The length is given because the literal holds zero bytes that would otherwise end it.
    QByteArray wave("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data", 40);
    // A fixed seed of 50 gives the same 3000 bytes on every run.
    QRandomGenerator random(50);
    for (int i = 0; i < 3000; ++i)
        wave.append(char(random.bounded(256)));
    return vxtest::vdfsBytesOf({vxtest::VdfsNode::dir(
        "_WORK", {vxtest::VdfsNode::file("SVM_1_HELLO.WAV", wave),
                  vxtest::VdfsNode::file("STARTUP.D", "func void Startup_NewWorld () {};\r\n")})});
}

