#include "app/ui/application.h"

#include "app/version.h"

#include "analysis/ui/advanced_syntax_check_window.h"
#include "analysis/ui/dialog_settings_window.h"
#include "analysis/ui/spell_check_host.h"
#include "app/app_paths.h"
#include "app/command_line.h"
#include "app/language_table.h"
#include "app/plugins.h"
#include "app/ui/about_window.h"
#include "app/ui/controls.h"
#include "app/ui/advanced_settings_window.h"
#include "app/ui/busy_instance_window.h"
#include "app/ui/contribute_window.h"
#include "app/ui/feature_not_available_window.h"
#include "app/ui/globals.h"
#include "app/ui/help_window.h"
#include "app/ui/main_window.h"
#include "app/ui/plugins_window.h"
#include "app/ui/splash_window.h"
#include "app/ui/theme.h"
#include "app/ui/user_panel_window.h"
#include "editor/ui/editor_settings_window.h"
#include "editor/ui/goto_window.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/project_window.h"
#include "editor/ui/rename_window.h"
#include "editor/ui/search_replace_window.h"
#include "editor/ui/tab_loading_window.h"
#include "gamefiles/ui/gothic_starter_window.h"
#include "gamefiles/ui/ini_creator_window.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "gamefiles/ui/vdfs_reader_window.h"
#include "gamefiles/ui/zen_repairer_window.h"
#include "gamefiles/ui/zen_updater_window.h"
#include "generators/npc/ui/basic_script_creator_window.h"
#include "generators/npc/ui/campsite_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "generators/npc/ui/npc_appearance_updater_window.h"
#include "generators/npc/ui/section_note_window.h"
#include "generators/npc/ui/upper_note_window.h"
#include "platform/file_io.h"
#include "platform/single_instance.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/ou_updater_window.h"
#include "texttools/ui/speakers_export_window.h"
#include "texttools/ui/text_ex_importer_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

template <typename T>
void destroy(T*& window)
{
    delete window;
    window = nullptr;
}

}  // namespace

void RemoveStaleSaveCopies()
{
    vx::removeStaleSaveTemporaries(ApplicationFolder + vx::FolderData);
    vx::removeStaleSaveTemporaries(ApplicationFolder + vx::FolderSaves, true);
    vx::removeStaleSaveTemporaries(ApplicationFolder + vx::FolderPlugins, true);
}

void CreateAllWindows()
{
    Form2 = new TForm2();
    Form1 = new TForm1();
    Form3 = new TForm3();
    Form4 = new TForm4();
    Form5 = new TForm5();
    Form6 = new TForm6();
    Form7 = new TForm7();
    Form8 = new TForm8();
    Form9 = new TForm9();
    Form10 = new TForm10();
    Form11 = new TForm11();
    Form12 = new TForm12();
    Form13 = new TForm13();
    Form14 = new TForm14();
    Form15 = new TForm15();
    Form16 = new TForm16();
    Form17 = new TForm17();
    Form18 = new TForm18();
    Form19 = new TForm19();
    Form20 = new TForm20();
    Form21 = new TForm21();
    Form22 = new TForm22();
    Form23 = new TForm23();
    Form24 = new TForm24();
    Form25 = new TForm25();
    Form26 = new TForm26();
    Form27 = new TForm27();
    Form28 = new TForm28();
    Form29 = new TForm29();
    Form30 = new TForm30();
    Form31 = new TForm31();
    Form32 = new TForm32();
    Form33 = new TForm33();
    Form34 = new TForm34();
    Form35 = new TForm35();
}

void DestroyAllWindows()
{
    destroy(Form35);
    destroy(Form34);
    destroy(Form33);
    destroy(Form32);
    destroy(Form31);
    destroy(Form30);
    destroy(Form29);
    destroy(Form28);
    destroy(Form27);
    destroy(Form26);
    destroy(Form25);
    destroy(Form24);
    destroy(Form23);
    destroy(Form22);
    destroy(Form21);
    destroy(Form20);
    destroy(Form19);
    destroy(Form18);
    destroy(Form17);
    destroy(Form16);
    destroy(Form15);
    destroy(Form14);
    destroy(Form13);
    destroy(Form12);
    destroy(Form11);
    destroy(Form10);
    destroy(Form9);
    destroy(Form8);
    destroy(Form7);
    destroy(Form6);
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form1);
    destroy(Form2);
}

TAssocFile AssocFileOf(const vx::CommandLineAction& action)
{
    TAssocFile a;
    a.IsAssociated = action.kind == vx::CommandLineAction::Kind::OpenFile;
    a.FileName = a.IsAssociated ? action.file : action.notOpened;
    a.FileNames = action.files;  // each opened, or said at start why it was not
    return a;
}

int RunProgram(int argc, char** argv)
{
    // Parameters are read against the caller's working folder, before the program
    // moves to its own folder.
    const QStringList parameters = vx::programParameters(argc, argv);
    const QString callerFolder = QDir::currentPath();
    // The launcher answers the version query before it loads the program; this is for a
    // start that comes here directly.
    if (const std::optional<int> answered = vx::answerVersionQuery(parameters, callerFolder))
        return *answered;
    const vx::CommandLineAction action = vx::interpretCommandLine(
        parameters, callerFolder, [](const QString& p) { return QFileInfo(p).isFile(); });

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vyxtrelda"));
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyDarkTheme(app);

    ApplicationFolder = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
    if (!ApplicationFolder.endsWith(QLatin1Char('/')))
        ApplicationFolder += QLatin1Char('/');
    QDir::setCurrent(ApplicationFolder);

    // A running instance takes over this start's files, however long it takes to answer;
    // only a start that finds no live instance becomes one.
    vx::SingleInstance guard(vx::SingleInstance::identifierFor(ApplicationFolder),
                             vx::SingleInstance::lockFileFor(ApplicationFolder));
    bool onlyInstance = guard.listen();
    if (!onlyInstance) {
        QStringList absolute;
        for (const QString& p : parameters)
            absolute.append(vx::absoluteParameter(p, callerFolder));
        const HandOverOutcome handed =
            HandOverToRunningInstance(guard, absolute, vx::interfaceLanguageLines(ApplicationFolder));
        if (handed != HandOverOutcome::BecameInstance)
            return handed == HandOverOutcome::HandedOver ? 0 : 1;
        onlyInstance = true;
    }

    // An unpacking that an earlier run left half done (it was killed or the machine stopped)
    // is undone first; it is said once the main window is up.
    const QList<vx::StoppedBatch> stoppedUnpacks = vx::undoStoppedUnpacks(ApplicationFolder, onlyInstance);
    // The copies a stopped extraction left in the folder it wrote to go meanwhile, on a thread
    // of their own: that folder may be a large tree, and the windows do not wait for it.
    std::unique_ptr<vx::NotedCopiesClearing> notedCopies;
    if (onlyInstance)
        notedCopies = std::make_unique<vx::NotedCopiesClearing>();
    // Temporary copies of saves that an earlier run never finished (it was killed or the
    // machine stopped). Only the one running instance may clear them: no save of its own
    // has started yet.
    if (onlyInstance)
        RemoveStaleSaveCopies();

    CreateAllWindows();
    Form1->AttachSingleInstance(&guard);
    TellWhenLaterStartsCannotReach(guard);
    TForm34::TellStoppedUnpacks(stoppedUnpacks);

    Form1->SetVersion(vx::ProgramVersion.Version, vx::ProgramVersion.SubVersion, vx::ProgramVersion.SubSubVersion,
                     QStringLiteral("Brimhollowed"));
    BitApplication = 64;
    ReleaseDate = QDate(2014, 8, 22);
    AssocFile = AssocFileOf(action);

    Form2->Timer1->start();
    Form1->SettingsLoad();
    Form29->SetActualFile(QString(), 0, 0, 0, 0, 0);

    Form2->show();
    const int code = app.exec();
    notedCopies.reset();

    Form1->FormDestroy();
    DestroyAllWindows();
    Player.reset();
    PlayerA.reset();
    return code;
}
