/*
 * Tests the Top box of the tool windows in two ways. The first test calls
 * TToolWindow::TopBoxChanged directly on a plain window and a fake shell. It checks four things:
 * the flag passed by reference, the stay-on-top state, whether the window stays visible and how
 * many saves happen. The second test builds each real tool window alongside the main window. It
 * clicks the label beside the box twice and compares the whole Settings.StayOnTop struct against a
 * snapshot. Both tests share the globals Settings, ApplicationFolder and Form1, so every row
 * resets them itself.
 */
#include "analysis/ui/advanced_syntax_check_window.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/plugins_window.h"
#include "app/ui/tool_window.h"
#include "app/ui/user_panel_window.h"
#include "editor/ui/editor_settings_window.h"
#include "editor/ui/project_window.h"
#include "editor/ui/search_replace_window.h"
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
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/ou_updater_window.h"
#include "texttools/ui/speakers_export_window.h"
#include "texttools/ui/text_ex_importer_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The Top box of every tool window: one handler keeps the window above the others, stores the
// window's own flag and saves the settings under the save rule; each window only wires its
// box (and the label beside it) to that handler with its own flag.
class TopBoxesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void handlerKeepsTheFlagTheWindowAndTheSaveRule_data();
    void handlerKeepsTheFlagTheWindowAndTheSaveRule();
    void everyWindowWiresItsOwnFlag_data();
    void everyWindowWiresItsOwnFlag();
};

// Only two conditions suppress the save: the settings being applied, or saving switched off. For
// example, the row "while the settings are applied" has checked true yet expects 0 saves, because
// applying is true.
void TopBoxesTest::handlerKeepsTheFlagTheWindowAndTheSaveRule_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("applying");
    QTest::addColumn<bool>("savingOn");
    QTest::addColumn<int>("saves");
    QTest::newRow("ticked, hidden window") << false << true << false << true << 1;
    QTest::newRow("ticked, shown window stays shown") << true << true << false << true << 1;
    QTest::newRow("unticked") << true << false << false << true << 1;
    QTest::newRow("while the settings are applied: not saved") << true << true << true << true << 0;
    QTest::newRow("saving switched off: not saved") << false << true << false << false << 0;
}

void TopBoxesTest::handlerKeepsTheFlagTheWindowAndTheSaveRule()
{
    QFETCH(bool, shown);
    QFETCH(bool, checked);
    QFETCH(bool, applying);
    QFETCH(bool, savingOn);
    QFETCH(int, saves);
    // Applying and SettingsSaved set the two conditions of the save rule, and Saves counts what
    // the handler saved.
    FakeShellService shell;
    shell.Applying = applying;
    shell.Settings.SettingsSaved = savingOn;
    TToolWindow window(QStringLiteral("FormX"), QStringLiteral("X"));
    // Because the window starts in the opposite state, a handler that does nothing fails the check
    // on IsStayOnTop.
    window.SetStayOnTop(!checked);  // the box changes the window's state either way
    if (shown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The flag also starts opposite to checked, so the comparison below proves that the handler
    // wrote through the reference.
    bool flag = !checked;
    window.TopBoxChanged(flag, checked);
    QCOMPARE(flag, checked);
    QCOMPARE(window.IsStayOnTop(), checked);
    QCOMPARE(window.isVisible(), shown);  // changing the flag never hides a shown window
    QCOMPARE(shell.Saves, saves);
}

namespace {

using Flag = bool vx::TStayOnTop::*;
using MakeWindow = std::function<TToolWindow*()>;

// Each row gives a factory rather than a window, so every window is built inside the test function
// and owned there.
struct TopBox {
    MakeWindow make;
    QString box;    // the Top box
    QString label;  // the label beside it that toggles it
    // This is a pointer to a member of vx::TStayOnTop, so one row reads and clears exactly one
    // field of Settings.StayOnTop.
    Flag flag;      // the window's own flag
};

}  // namespace

// Registering the struct as a metatype lets QTest use it as a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(TopBox)

void TopBoxesTest::everyWindowWiresItsOwnFlag_data()
{
    QTest::addColumn<TopBox>("row");
    using S = vx::TStayOnTop;
    const auto add = [](const char* name, MakeWindow make, const char* box, const char* label, Flag flag) {
        QTest::newRow(name) << TopBox{std::move(make), QString::fromLatin1(box), QString::fromLatin1(label), flag};
    };
    // Names differ from window to window: the Campsite window, TForm16, uses CheckBox6 and
    // Label28.
    add("Campsite", [] { return new TForm16; }, "CheckBox6", "Label28", &S::Campsite);
    add("Create NPCs", [] { return new TForm15; }, "CheckBox13", "Label32", &S::CreateNPCs);
    add("NPC Appearance Updater", [] { return new TForm26; }, "CheckBox1", "Label1", &S::NPCAppearanceUpdater);
    add("Basic Script Creator", [] { return new TForm24; }, "CheckBox1", "Label1", &S::BasicScriptsCreator);
    add("Text Ex-Importer", [] { return new TForm14; }, "CheckBox6", "Label12", &S::TextImExporter);
    add("OU Updater", [] { return new TForm18; }, "CheckBox8", "Label15", &S::OUUpdater);
    add("OU Im/Exporter", [] { return new TForm20; }, "CheckBox6", "Label12", &S::OUImExporter);
    add("Export For Speakers", [] { return new TForm22; }, "CheckBox6", "Label11", &S::ExportForSpeakers);
    add("INI Creator", [] { return new TForm23; }, "CheckBox6", "Label11", &S::IniCreator);
    add("ZEN Files Updater", [] { return new TForm25; }, "CheckBox1", "Label1", &S::ZenFilesUpdater);
    add("ZEN Repairer", [] { return new TForm27; }, "CheckBox1", "Label1", &S::ZenRepairer);
    add("TEX Converter", [] { return new TForm29; }, "CheckBox1", "Label1", &S::TexturesConverter);
    add("Gothic Starter", [] { return new TForm31; }, "CheckBox7", "Label11", &S::GStarter);
    add("VDFS Reader", [] { return new TForm33; }, "CheckBox7", "Label11", &S::VVDFS);
    add("Project", [] { return new TForm9; }, "CheckBox6", "Label11", &S::ProjectOp);
    add("Search and Replace", [] { return new TForm10; }, "CheckBox7", "Label11", &S::SearchReplace);
    add("Editor Settings", [] { return new TForm21; }, "CheckBox6", "Label13", &S::EditorSettings);
    add("Advanced Syntax Check", [] { return new TForm28; }, "CheckBox1", "Label1", &S::ASyntaxCheck);
    add("Plugins", [] { return new TForm34; }, "CheckBox7", "Label11", &S::Plugins);
    add("User Panel", [] { return new TForm30; }, "CheckBox3", "Label3", &S::UserPanel);
}

// A click on the label beside the box ticks it: the window's own flag, and no other, is set
// and the window stays above; a second click undoes both.
void TopBoxesTest::everyWindowWiresItsOwnFlag()
{
    QFETCH(TopBox, row);
    // The application folder points into a temporary directory that is removed at the end of the
    // row.
    QTemporaryDir dir;
    ApplicationFolder = dir.path() + QLatin1Char('/');
    Settings = vx::TSettings{};
    // With saving switched off, a click changes the flag without saving, as in the last row of the
    // first test.
    Settings.SettingsSaved = false;
    ScriptedDialogs::install();
    // Form1 points at a live main window before the tool window is built, and it is cleared only
    // after the tool window is gone.
    auto main = std::make_unique<TForm1>();
    Form1 = main.get();
    std::unique_ptr<TToolWindow> window(row.make());
    auto* box = window->findChild<QCheckBox*>(row.box);
    auto* label = window->findChild<QLabel*>(row.label);
    // If a lookup fails, the failure message names the missing object.
    QVERIFY2(box, qPrintable(row.box));
    QVERIFY2(label, qPrintable(row.label));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const vx::TStayOnTop before = Settings.StayOnTop;
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QVERIFY(Settings.StayOnTop.*row.flag);
    // Clearing the row's own field in a copy and comparing the whole struct shows that no other
    // flag changed. For example, after the Campsite click only Campsite differs from before.
    vx::TStayOnTop others = Settings.StayOnTop;
    others.*row.flag = false;
    QCOMPARE(others, before);
    QVERIFY(window->IsStayOnTop());
    QVERIFY(window->isVisible());

    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    // The second click must restore the entire struct, not only the row's field.
    QCOMPARE(Settings.StayOnTop, before);
    QVERIFY(!window->IsStayOnTop());

    // Teardown runs in reverse order of setup: the tool window first, then Form1, then the main
    // window.
    window.reset();
    Form1 = nullptr;
    main.reset();
    DialogService::install(nullptr);
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TopBoxesTest)
#include "tst_top_boxes.moc"
