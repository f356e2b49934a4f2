/*
 * Drives the main window's frame through its actions and widgets, which it finds by object name.
 * It checks that menu items, toolbar buttons and close buttons show and hide panels in step with
 * their checked state and with the global Settings record. It checks that writes happen only while
 * saving is on and outside a no-save period, and that the file on disk matches the serialised
 * record. init() gives each test a fresh 1300×800 form in a temporary program folder, with
 * scripted dialogs installed, and cleanup() destroys the form before restoring the globals it
 * changed. Further tests cover width presets, side switches, sliding panels ticked by hand,
 * launcher entries and their modality, and the tab popup's order and keys.
 */
#include "analysis/ui/advanced_syntax_check_window.h"
#include "app/ui/about_window.h"
#include "app/ui/advanced_settings_window.h"
#include "app/ui/contribute_window.h"
#include "app/ui/feature_not_available_window.h"
#include "app/ui/help_window.h"
#include "app/ui/plugins_window.h"
#include "app/ui/user_panel_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_settings_window.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/goto_window.h"
#include "editor/ui/project_window.h"
#include "editor/ui/rename_window.h"
#include "editor/ui/search_replace_window.h"
#include "gamefiles/ui/gothic_starter_window.h"
#include "gamefiles/ui/ini_creator_window.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "gamefiles/ui/vdfs_reader_window.h"
#include "gamefiles/ui/zen_repairer_window.h"
#include "gamefiles/ui/zen_updater_window.h"
#include "generators/npc/ui/campsite_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "generators/npc/ui/npc_appearance_updater_window.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/ou_updater_window.h"
#include "texttools/ui/speakers_export_window.h"
#include "texttools/ui/text_ex_importer_window.h"
#include "app/settings_file.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/sliding_panel.h"
#include "app/ui/controls.h"
#include "editor/ui/edit_tab.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

// The frame of the main window: toggles, close buttons, sides, widths, switches, the
// sliding panels and the launchers, driven through their named controls.
class MainFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init before each test function and cleanup after it, so each test starts from a
    // newly built form and reset globals.
    void init();
    void cleanup();

    void namedControlsExist();
    // Each _data function adds rows that QFETCH reads in the test of the same name, and QtTest
    // runs that test once per row under the row's name.
    void toggles_data();
    void toggles();
    void withoutSavingNothingIsWritten();
    void theSettingsFileFollowsEveryChange();
    void lowerLine2TakesTheChangeButtonAlong();
    void longDialogueSummaryKeepsToItsOwnRoom();
    void widthPresets_data();
    void widthPresets();
    void sideSwitchesMovePanels();
    void alwaysOnTopTwiceIsNormal();
    void plainSwitchesFollowTheirItems();
    void layoutIsRestoredByNameAfterRestart();
    void slidingPanelsOpenHoldAndClose();
    void arrowClickOpensItsOwnPanel();
    void basicScriptsCreatorNeedsTheLibrary();
    void launchersOpenTheirWindows();
    void settingsSetRestoresTheFrame();
    void popupsHoldTheirCommandsAndKeys();

private:
    // Searches the whole object tree below the form by name and returns null when no action has
    // that name; callers that dereference the result directly depend on the name existing.
    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }
    template <class T = QWidget>
    T* control(const QString& name) const
    {
        // findChild matches both the name and the type T, so a widget with the right name but
        // another class gives null. With the default QWidget, any widget of that name matches.
        return form->findChild<T*>(name);
    }

    // The form is also published through the global Form1, so the owner and the global must be
    // cleared together, which cleanup does.
    std::unique_ptr<TForm1> form;
    // Tests steer dialogs through this object: modalHandler decides what each modal dialog
    // returns, answers queues replies to questions, and asked records the questions posed.
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<QTemporaryDir> folder;  // the program folder of a test
    // Holds the ApplicationFolder value from before the test so that cleanup can put it back.
    QString savedApplicationFolder;
};

void MainFrameTest::init()
{
    // A default-constructed record gives every test the same starting layout, with all pieces
    // shown and the default sides and widths.
    Settings = vx::TSettings();
    // With the no-save period off, each change the test makes counts as a settings write, so the
    // SettingsWrites counts start at zero and rise by one per change.
    NoSavePeriod = false;
    folder = std::make_unique<QTemporaryDir>();
    // The settings file lives at data/dat_dat.dat under the program folder, so this folder must
    // exist before a write can create the file there.
    QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("data")));
    savedApplicationFolder = ApplicationFolder;
    // The trailing slash matters because paths are built by appending to ApplicationFolder, as in
    // ApplicationFolder + "data/dat_dat.dat".
    ApplicationFolder = folder->path() + QLatin1Char('/');
    // Installed before the form is built, so any dialog the form raises from its constructor on
    // goes through the scripted service.
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    // Form1 points at the owned form; cleanup sets it to null after the form is destroyed.
    Form1 = form.get();
    // A fixed size gives the width presets (200 to 320) and the left/right position checks a known
    // layout to work in.
    form->resize(1300, 800);
    form->show();
    // Waits until the window is exposed, so that isVisible and geometry checks refer to a window
    // that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void MainFrameTest::cleanup()
{
    // The form is destroyed before Form1 is cleared and before the temporary folder is removed.
    form.reset();
    Form1 = nullptr;
    // Edits is the global list of open edits that NewFile adds to; clearing it drops entries that
    // belonged to the destroyed form.
    Edits.clear();
    // Removes the scripted dialog service so that it does not carry over into the next test.
    DialogService::install(nullptr);
    Settings = vx::TSettings();
    ApplicationFolder = savedApplicationFolder;
    // Removing the temporary directory also deletes any settings file the test wrote in it.
    folder.reset();
}

void MainFrameTest::namedControlsExist()
{
    const QStringList actions{
        "MenuItem9", "MenuItem10", "MenuItem11", "MenuItem12", "MenuItem66", "MenuItem68", "MenuItem13", "MenuItem14",
        "MenuItem15", "MenuItem17", "MenuItem406", "MenuItem19", "MenuItem18", "MenuItem407", "MenuItem21",
        "MenuItem408", "MenuItem22", "MenuItem30", "MenuItem24", "MenuItem25", "MenuItem29", "MenuItem31",
        "MenuItem32", "MenuItem34", "MenuItem35", "MenuItem36", "MenuItem37", "MenuItem363", "MenuItem39",
        "MenuItem40", "MenuItem41", "MenuItem42", "MenuItem43", "MenuItem45", "MenuItem46", "MenuItem52",
        "MenuItem65", "MenuItem298", "MenuItem49", "MenuItem76", "MenuItem131", "MenuItem192", "MenuItem132",
        "MenuItem133", "MenuItem134", "MenuItem135", "MenuItem136", "MenuItem186", "MenuItem193", "MenuItem187",
        "MenuItem188", "MenuItem189", "MenuItem190", "MenuItem191", "MenuItem51", "MenuItem53", "MenuItem59",
        "MenuItem60", "MenuItem99", "MenuItem100", "MenuItem127", "MenuItem128", "MenuItem129", "MenuItem130",
        "MenuItem150", "MenuItem361", "MenuItem368", "MenuItem103", "MenuItem102", "MenuItem113", "MenuItem114",
        "MenuItem123", "MenuItem358", "MenuItem367", "MenuItem147", "MenuItem341", "MenuItem120", "MenuItem343",
        "MenuItem149", "MenuItem161", "MenuItem232", "MenuItem295", "MenuItem297", "MenuItem323", "MenuItem340",
        "MenuItem342", "MenuItem352", "MenuItem409", "MenuItem158", "MenuItem294", "MenuItem410", "MenuItem62",
        "MenuItem26", "MenuItem64", "MenuItem6", "MenuItem7", "MenuItem1", "MenuItem2", "MenuItem3", "MenuItem5",
        "MenuItem223", "MenuItem224", "MenuItem365", "MenuItem47", "MenuItem50", "MenuItem220", "MenuItem221",
        "MenuItem219", "MenuItem55", "MenuItem56", "MenuItem57", "MenuItem58", "MenuItem118", "MenuItem426"};
    // QVERIFY2 prints the name, so a failure says which action could not be found.
    for (const QString& name : actions)
        QVERIFY2(action(name), qPrintable(name));
    const QStringList widgets{
        "ToolBar1", "ToolBar2", "Panel2", "Panel3", "Panel4", "Panel5", "Panel8", "Panel9", "Panel11", "Panel15",
        "Panel16", "Panel20", "Panel31", "Panel36", "Panel39", "Panel42", "Panel50", "Panel53", "TreeView1",
        "SynEdit1", "Label1", "Label2", "Label6", "Label7", "Label8", "Label9", "Label10", "Label18", "Label19",
        "Label84", "Button150", "Button151", "Button152", "Button153", "Button154", "Button155", "Button156",
        "BitBtn2", "BitBtn4", "Button306", "Button309", "SpeedButton1", "SpeedButton2", "SpeedButton3",
        "SpeedButton4", "SpeedButton5", "SpeedButton6", "SpeedButton7", "SpeedButton20", "SpeedButton21",
        "SpeedButton22", "SpeedButton23", "SpeedButton24", "SpeedButton27", "SpeedButton29", "SpeedButton34",
        "ToolButton23", "ToolButton34", "ToolButton65", "ToolButton21", "ToolButton45", "ToolButton63",
        "ToolButton24", "ToolButton25", "ToolButton17", "ToolButton47", "ToolButton59", "ToolButton46",
        "ToolButton61", "ToolButton62", "ToolButton64", "ToolButton29", "ToolButton9", "ToolButton30",
        "SpeedButton13", "SpeedButton15", "SpeedButton16", "SpeedButton17", "SpeedButton18", "SpeedButton19",
        "SpeedButton25", "SpeedButton26", "SpeedButton30", "SpeedButton31", "SpeedButton32", "SpeedButton33",
        "SpeedButton35", "SpeedButton36", "TabSheet5", "TabSheet6", "TabSheet7"};
    // Looked up with the default QWidget type, so any widget class with that name passes.
    for (const QString& name : widgets)
        QVERIFY2(control(name), qPrintable(name));
    // Looked up as TTimer, so an object with the timer's name that is not a TTimer fails the
    // check.
    for (const char* timer : {"TimerLang", "TimerCat", "TimerBook"})
        QVERIFY2(form->findChild<TTimer*>(QLatin1String(timer)), timer);
    // The editor's tab widget must let tabs be dragged into a new order.
    QVERIFY(form->PageControl1->isMovable());
}

void MainFrameTest::toggles_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("closer");  // close button, empty for none
    QTest::addColumn<QString>("piece");
    // field indexes the array in panelSetting, so it must follow that order. For example, 3 picks
    // DialogPanel and 7 picks LowerLine2.
    QTest::addColumn<int>("field");

    // Rows with an empty closer have no close button, and toggles skips its third step for them.
    QTest::newRow("main toolbar") << "MenuItem52" << "ToolButton23" << "" << "ToolBar1" << 0;
    QTest::newRow("dialog toolbar") << "MenuItem65" << "ToolButton34" << "" << "ToolBar2" << 1;
    QTest::newRow("right toolbar") << "MenuItem298" << "ToolButton65" << "SpeedButton21" << "Panel42" << 2;
    QTest::newRow("dialog panel") << "MenuItem49" << "ToolButton21" << "SpeedButton22" << "Panel3" << 3;
    QTest::newRow("tree view") << "MenuItem131" << "ToolButton45" << "SpeedButton23" << "Panel9" << 4;
    QTest::newRow("folder view") << "MenuItem186" << "ToolButton63" << "SpeedButton24" << "Panel31" << 5;
    QTest::newRow("lower line") << "MenuItem51" << "ToolButton24" << "" << "Panel2" << 6;
    QTest::newRow("lower line 2") << "MenuItem53" << "ToolButton25" << "" << "Panel4" << 7;
}

// Returns a reference into the global Settings.Panels, so each call reads the value as it is after
// the latest handler. field must lie within 0..7, the bounds of the array.
static bool& panelSetting(int field)
{
    vx::TPanels& p = Settings.Panels;
    bool* fields[] = {&p.MainToolbar,   &p.Toolbar1,        &p.RightToolbar, &p.DialogPanel,
                      &p.TreeViewPanel, &p.FolderViewPanel, &p.LowerLine1,   &p.LowerLine2};
    return *fields[field];
}

void MainFrameTest::toggles()
{
    QFETCH(QString, item);
    QFETCH(QString, button);
    QFETCH(QString, closer);
    QFETCH(QString, piece);
    QFETCH(int, field);

    TMainFrame* frame = form->Frame();
    QWidget* w = control(piece);
    QAction* a = action(item);
    QVERIFY(w && a);
    // Precondition from init: each piece starts shown and its menu item starts checked.
    QVERIFY(w->isVisible() && a->isChecked());

    // The menu item hides it.
    a->trigger();
    // The hidden piece, the unchecked item and the false setting must all agree, and this single
    // change must produce exactly one write.
    QVERIFY(!w->isVisible());
    QVERIFY(!a->isChecked());
    QVERIFY(!panelSetting(field));
    QCOMPARE(frame->SettingsWrites, 1);

    // The toolbar button shows it again.
    auto* b = control<QToolButton>(button);
    // A mouse click on a hidden button would not reach it. Invoking the click slot by name emits
    // the same clicked signal and runs the same handler.
    if (!b->isVisible()) {
        // Its own toolbar may be the hidden piece: the handler is the same.
        QMetaObject::invokeMethod(b, "click");
    } else {
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QVERIFY(w->isVisible());
    QVERIFY(a->isChecked());
    QVERIFY(panelSetting(field));
    // Showing the piece again is the second change, so the write count is 2.
    QCOMPARE(frame->SettingsWrites, 2);

    // Its close button hides it and unchecks the item.
    if (!closer.isEmpty()) {
        // The close button is a third way to change the same setting, and it must also uncheck the
        // menu item; that makes 3 writes.
        QTest::mouseClick(control<QToolButton>(closer), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(!a->isChecked());
        QVERIFY(!panelSetting(field));
        QCOMPARE(frame->SettingsWrites, 3);
        a->trigger();
        // Triggering the item after the close button shows that the item and the button still
        // agree, because the piece comes back checked and stored as shown.
        QVERIFY(w->isVisible() && a->isChecked() && panelSetting(field));
    }
}

void MainFrameTest::withoutSavingNothingIsWritten()
{
    TMainFrame* frame = form->Frame();
    // With SettingsSaved false, changes still reach the widgets but none of them counts as a
    // write.
    Settings.SettingsSaved = false;
    // Four different kinds of change: the folder view item, the tree view's close button, a tree
    // width preset and the tree side switch.
    action("MenuItem186")->trigger();
    QTest::mouseClick(control<QToolButton>("SpeedButton23"), Qt::LeftButton);
    action("MenuItem134")->trigger();
    action("MenuItem192")->trigger();
    QVERIFY(!control("Panel31")->isVisible());
    QVERIFY(!control("Panel9")->isVisible());
    // None of the four changes may write while saving is off.
    QCOMPARE(frame->SettingsWrites, 0);

    Settings.SettingsSaved = true;
    // Even with saving on, NoSavePeriod keeps this toggle from writing, although the folder view
    // still comes back.
    NoSavePeriod = true;
    action("MenuItem186")->trigger();
    QVERIFY(control("Panel31")->isVisible());
    QCOMPARE(frame->SettingsWrites, 0);
    NoSavePeriod = false;
    // Once the period ends, the next toggle writes again, so the count goes from 0 to 1.
    action("MenuItem186")->trigger();
    QCOMPARE(frame->SettingsWrites, 1);
}

void MainFrameTest::theSettingsFileFollowsEveryChange()
{
    // The file on disk, not only the count of writes: nothing while saving is off, the
    // whole record after each change while it is on.
    const QString path = ApplicationFolder + QStringLiteral("data/dat_dat.dat");
    // Gives an empty array when the file cannot be opened, so a missing file compares as empty
    // instead of failing the call.
    auto fileBytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    Settings.SettingsSaved = false;
    QTest::mouseClick(control<QToolButton>("SpeedButton24"), Qt::LeftButton);
    action("MenuItem190")->trigger();
    action("MenuItem46")->trigger();
    // While saving is off, the file is not even created.
    QVERIFY(!QFile::exists(path));

    Settings.SettingsSaved = true;
    action("MenuItem186")->trigger();
    QVERIFY(Settings.Panels.FolderViewPanel);
    // The file must hold the whole serialised record for the current Settings and program Version,
    // not just the field that changed.
    QCOMPARE(fileBytes(), vx::settingsFileBytes(Settings, Version));
    QTest::mouseClick(control<QToolButton>("SpeedButton23"), Qt::LeftButton);
    QVERIFY(!Settings.Panels.TreeViewPanel);
    QCOMPARE(fileBytes(), vx::settingsFileBytes(Settings, Version));
    action("MenuItem135")->trigger();
    // MenuItem135 is the 240 preset, and the record stores its index 1, not the pixel width.
    QCOMPARE(Settings.Panels.TreeViewWidth, 1);
    QCOMPARE(fileBytes(), vx::settingsFileBytes(Settings, Version));
    // None of these writes may raise a question through the dialog service.
    QVERIFY(dialogs->asked.isEmpty());
}

void MainFrameTest::lowerLine2TakesTheChangeButtonAlong()
{
    QWidget* change = control("BitBtn4");
    QVERIFY(change->isVisible());
    // The handler is called directly; a second call brings Panel4 back, and BitBtn4 follows its
    // visibility each time.
    form->MenuItem53Click();
    QVERIFY(!change->isVisible());
    form->MenuItem53Click();
    QVERIFY(change->isVisible());
}

// A summary longer than the strip is shortened with an ellipsis before the Change button and
// shown whole in its tooltip; a short one is shown as it is.
void MainFrameTest::longDialogueSummaryKeepsToItsOwnRoom()
{
    // Opens an edit so that Edits.last() has a Dialog record whose NPC field can be changed below.
    form->NewFile(QStringLiteral("a.d"));
    auto* summary = control<TElidedLabel>("Label8");
    QWidget* change = control("BitBtn4");
    QVERIFY(summary && change);
    form->WriteDialogCaption();
    // QTRY_COMPARE keeps processing events and retries, because the shown text may settle only
    // after layout. A short summary is shown whole.
    QTRY_COMPARE(summary->shownText(), summary->text());
    // A summary that fits gets no tooltip.
    QVERIFY(summary->toolTip().isEmpty());

    // An NPC name of 8 + 300 = 308 characters is far wider than the strip in a 1300-pixel window.
    Edits.last().Dialog.NPC = QStringLiteral("NPC_901_") + QString(300, u'A');
    form->WriteDialogCaption();
    const QString whole = summary->text();
    QVERIFY(whole.contains(Edits.last().Dialog.NPC));
    // U+2026 is the single-character ellipsis, and the shown text must end with it once it has
    // been shortened.
    QTRY_VERIFY2(summary->shownText().endsWith(QChar(0x2026)), qPrintable(summary->shownText()));
    QCOMPARE(summary->toolTip(), whole);
    // The shortened text, measured with the label's own font, must fit within the label's contents
    // rect.
    QVERIFY(summary->fontMetrics().horizontalAdvance(summary->shownText()) <= summary->contentsRect().width());
    // Both rectangles are mapped into form coordinates, because the label and the button can have
    // different parents. The summary must end left of the button without overlapping it.
    const QRect room(summary->mapTo(form.get(), QPoint()), summary->size());
    const QRect button(change->mapTo(form.get(), QPoint()), change->size());
    QVERIFY2(!room.intersects(button) && room.right() < button.left(), "the summary lies over the Change button");
    QVERIFY(change->isVisible());
}

void MainFrameTest::widthPresets_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("index");
    // width is the panel's pixel width and index is what the record stores; for example,
    // MenuItem133 gives 285 pixels and stores 2.
    QTest::newRow("tree 200") << "MenuItem134" << "Panel9" << 200 << 0;
    QTest::newRow("tree 240") << "MenuItem135" << "Panel9" << 240 << 1;
    QTest::newRow("tree 285") << "MenuItem133" << "Panel9" << 285 << 2;
    QTest::newRow("tree 320") << "MenuItem136" << "Panel9" << 320 << 3;
    QTest::newRow("folders 200") << "MenuItem188" << "Panel31" << 200 << 0;
    QTest::newRow("folders 240") << "MenuItem189" << "Panel31" << 240 << 1;
    QTest::newRow("folders 285") << "MenuItem190" << "Panel31" << 285 << 2;
    QTest::newRow("folders 320") << "MenuItem191" << "Panel31" << 320 << 3;
}

void MainFrameTest::widthPresets()
{
    QFETCH(QString, item);
    QFETCH(QString, panel);
    QFETCH(int, width);
    QFETCH(int, index);
    // Start from another preset of the same group.
    action(panel == QLatin1String("Panel9") ? (index == 0 ? "MenuItem136" : "MenuItem134")
                                            : (index == 0 ? "MenuItem191" : "MenuItem188"))
        ->trigger();
    action(item)->trigger();
    // Retried because the new width takes effect only after layout events are processed.
    QTRY_COMPARE(control(panel)->width(), width);
    QVERIFY(action(item)->isChecked());
    // The record keeps the preset's index, not its width: tree rows read TreeViewWidth and folder
    // rows read FolderViewWidth.
    const int stored = panel == QLatin1String("Panel9") ? Settings.Panels.TreeViewWidth : Settings.Panels.FolderViewWidth;
    QCOMPARE(stored, index);
    int checked = 0;
    // Exactly one action in the group may stay checked, which shows that choosing one preset
    // unchecks the others.
    for (QAction* a : action(item)->actionGroup()->actions())
        checked += a->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
}

void MainFrameTest::sideSwitchesMovePanels()
{
    QWidget* editor = form->PageControl1;
    // Compares the left edges in form coordinates; a panel counts as left of the editor when it
    // starts further left.
    auto leftOfEditor = [&](const char* name) {
        QWidget* w = control(name);
        return w->mapTo(form.get(), QPoint(0, 0)).x() < editor->mapTo(form.get(), QPoint(0, 0)).x();
    };
    // Default layout: the dialogue panel is left of the editor, and the tree and folder views are
    // to its right.
    QTRY_VERIFY(leftOfEditor("Panel3"));
    QVERIFY(!leftOfEditor("Panel9"));
    QVERIFY(!leftOfEditor("Panel31"));

    action("MenuItem76")->trigger();
    QVERIFY(Settings.Panels.DialogOnRight);
    QVERIFY(action("MenuItem76")->isChecked());
    QTRY_VERIFY(!leftOfEditor("Panel3"));

    // Calling the handler directly must also uncheck its item. TreeViewOnRight starts true, so
    // this moves the tree view to the left.
    form->MenuItem192Click();
    QVERIFY(!Settings.Panels.TreeViewOnRight);
    QVERIFY(!action("MenuItem192")->isChecked());
    QTRY_VERIFY(leftOfEditor("Panel9"));
    // Two side changes, one through trigger and one through the handler, give two writes.
    QCOMPARE(form->Frame()->SettingsWrites, 2);
}

void MainFrameTest::alwaysOnTopTwiceIsNormal()
{
    action("MenuItem46")->trigger();
    // Triggering the item sets the stay-on-top window flag, the checked state and
    // Settings.AlwaysOnTop together.
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(action("MenuItem46")->isChecked());
    QVERIFY(Settings.AlwaysOnTop);
    // A second change through the direct handler call clears all three again.
    form->MenuItem46Click();
    QVERIFY(!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!action("MenuItem46")->isChecked());
    QVERIFY(!Settings.AlwaysOnTop);
}

void MainFrameTest::plainSwitchesFollowTheirItems()
{
    // Three switches are set through two triggers and one direct handler call; all three must
    // reach Settings.
    action("MenuItem150")->trigger();
    form->MenuItem361Click();
    action("MenuItem368")->trigger();
    QVERIFY(Settings.StartMaximilized && Settings.TextsGoingToTheRight && Settings.MovingTextsStopped);
    QVERIFY(action("MenuItem150")->isChecked() && action("MenuItem361")->isChecked());
    // Turning the first switch off again is the fourth change, so the count is 4 writes.
    form->MenuItem150Click();
    QVERIFY(!Settings.StartMaximilized);
    QVERIFY(!action("MenuItem150")->isChecked());
    QCOMPARE(form->Frame()->SettingsWrites, 4);
}

void MainFrameTest::layoutIsRestoredByNameAfterRestart()
{
    // A run changes the layout ...
    action("MenuItem49")->trigger();
    action("MenuItem53")->trigger();
    action("MenuItem76")->trigger();
    action("MenuItem134")->trigger();
    action("MenuItem191")->trigger();
    // Keeps a copy of the panel record as this run left it: dialogue panel and second lower line
    // hidden, dialogue panel on the right, tree 200 and folder 320.
    const vx::TPanels stored = Settings.Panels;

    // ... and the next start applies the stored record through the controls' names.
    form.reset();
    Edits.clear();
    form = std::make_unique<TForm1>();
    form->resize(1300, 800);
    form->show();
    // The stored record is put back after the new form is built, and the loops below apply it by
    // calling the named items.
    Settings.Panels = stored;
    NoSavePeriod = true;
    const QList<QPair<QString, bool>> switches{
        {"MenuItem52", stored.MainToolbar},      {"MenuItem65", stored.Toolbar1},
        {"MenuItem298", stored.RightToolbar},    {"MenuItem49", stored.DialogPanel},
        {"MenuItem131", stored.TreeViewPanel},   {"MenuItem186", stored.FolderViewPanel},
        {"MenuItem51", stored.LowerLine1},       {"MenuItem53", stored.LowerLine2},
        {"MenuItem76", stored.DialogOnRight},    {"MenuItem192", stored.TreeViewOnRight},
        {"MenuItem193", stored.FolderViewOnRight}};
    // trigger toggles an item, so it is called only where the checked state differs from the
    // stored value.
    for (const auto& [name, on] : switches) {
        if (action(name)->isChecked() != on)
            action(name)->trigger();
    }
    // Both lists follow the stored index order, so TreeViewWidth 0 picks MenuItem134 (200) and
    // FolderViewWidth 3 picks MenuItem191 (320).
    const QStringList treeItems{"MenuItem134", "MenuItem135", "MenuItem133", "MenuItem136"};
    const QStringList folderItems{"MenuItem188", "MenuItem189", "MenuItem190", "MenuItem191"};
    action(treeItems[stored.TreeViewWidth])->trigger();
    action(folderItems[stored.FolderViewWidth])->trigger();
    NoSavePeriod = false;

    QCOMPARE(form->Frame()->SettingsWrites, 0);
    QVERIFY(!control("Panel3")->isVisible());
    QVERIFY(!control("Panel4")->isVisible());
    QVERIFY(control("Panel2")->isVisible());
    QVERIFY(action("MenuItem76")->isChecked());
    // The restored widths match the presets chosen before the restart, and the record still holds
    // their indexes 0 and 3.
    QTRY_COMPARE(control("Panel9")->width(), 200);
    QTRY_COMPARE(control("Panel31")->width(), 320);
    QCOMPARE(Settings.Panels.TreeViewWidth, 0);
    QCOMPARE(Settings.Panels.FolderViewWidth, 3);
}

void MainFrameTest::slidingPanelsOpenHoldAndClose()
{
    auto* lang = control<TSlidingPanel>("Panel5");
    // The language panel starts collapsed, at kSlideCollapsedWidth.
    QCOMPARE(lang->width(), vx::kSlideCollapsedWidth);
    // Passing over the arrow starts it.
    QEvent enter(QEvent::Enter);
    // Sends an Enter event straight to the arrow button, as the pointer passing over it would.
    QCoreApplication::sendEvent(control("SpeedButton27"), &enter);
    QVERIFY(lang->Timer()->isActive());
    QCOMPARE(lang->Timer()->Tag, vx::SlideOpening);
    lang->Timer()->stop();  // the test drives the ticks
    // The timer is restarted so that isActive still reports a running cycle for the closing loop.
    // With no event loop run in between, it does not fire by itself.
    lang->Timer()->start();
    int ticks = 0;
    // The loop is capped at 500 ticks, so a slide that never leaves the opening phase ends the
    // loop instead of hanging the test.
    while (lang->Timer()->Tag == vx::SlideOpening && ticks++ < 500)
        lang->TimerTick();
    // Fully open, this panel is 167 pixels wide, and the timer then switches to a 4000 ms hold.
    QCOMPARE(lang->width(), 167);
    QCOMPARE(lang->Timer()->interval(), 4000);
    // While not collapsed, passing over it again changes nothing.
    QCoreApplication::sendEvent(control("SpeedButton27"), &enter);
    // A second pass over the arrow while the panel is open leaves it in the holding phase.
    QCOMPARE(lang->Timer()->Tag, vx::SlideHolding);
    // One tick ends the hold and starts the closing phase.
    lang->TimerTick();
    QCOMPARE(lang->Timer()->Tag, vx::SlideClosing);
    // The same counter continues from the opening loop, so opening and closing share a total cap
    // of 1000 ticks.
    while (lang->Timer()->isActive() && ticks++ < 1000)
        lang->TimerTick();
    QCOMPARE(lang->width(), vx::kSlideCollapsedWidth);
    // After collapsing, the timer stops, so no phase is left running.
    QVERIFY(!lang->Timer()->isActive());
}

void MainFrameTest::arrowClickOpensItsOwnPanel()
{
    auto* cat = control<TSlidingPanel>("Panel15");
    auto* lang = control<TSlidingPanel>("Panel5");
    auto* book = control<TSlidingPanel>("Panel53");
    // Clicking this arrow must start only Panel15's timer; the other two sliding panels stay idle.
    QTest::mouseClick(control<QToolButton>("SpeedButton29"), Qt::LeftButton);
    QVERIFY(cat->Timer()->isActive());
    QVERIFY(!lang->Timer()->isActive());
    QVERIFY(!book->Timer()->isActive());
    // It runs the whole cycle and ends collapsed, never stuck half-open.
    QTRY_COMPARE_WITH_TIMEOUT(cat->width(), 229, 5000);
    // The hold is cut to 1 ms and restarted, so the closing phase begins at once instead of after
    // the full hold.
    cat->Timer()->setInterval(1);
    cat->Timer()->start();
    QTRY_VERIFY_WITH_TIMEOUT(!cat->Timer()->isActive(), 5000);
    QCOMPARE(cat->width(), vx::kSlideCollapsedWidth);
}

void MainFrameTest::basicScriptsCreatorNeedsTheLibrary()
{
    // Both windows are built first, because the entries reach them through these globals.
    Form35 = new TForm35();
    Form11 = new TForm11();
    QStringList shown;
    // Records the name of each modal dialog and rejects it, so each modal call returns at once
    // without user input.
    dialogs->modalHandler = [&](QDialog* d) {
        shown << d->objectName();
        return int(QDialog::Rejected);
    };
    // With VersionLib set to 1.0.9, MenuItem323 must show Form35 and nothing else.
    VersionLib = vx::TVersion{1, 0, 9};
    action("MenuItem323")->trigger();
    QCOMPARE(shown, QStringList{Form35->objectName()});
    // MenuItem64 must show Form11 as the last modal dialog.
    action("MenuItem64")->trigger();
    QCOMPARE(shown.last(), Form11->objectName());
    // The windows are deleted and the globals are cleared, and VersionLib goes back to its
    // default, so later tests see neither.
    delete Form35;
    delete Form11;
    Form35 = nullptr;
    Form11 = nullptr;
    VersionLib = vx::TVersion{};
}

void MainFrameTest::settingsSetRestoresTheFrame()
{
    // The layout chosen in one run comes back in the next through the settings applier.
    action("MenuItem49")->trigger();                                   // dialogue panel hidden
    QTest::mouseClick(control<QToolButton>("SpeedButton21"), Qt::LeftButton);  // right toolbar closed
    action("MenuItem53")->trigger();                                   // second status line hidden
    action("MenuItem192")->trigger();                                  // tree view to the other side
    action("MenuItem76")->trigger();                                   // dialogue panel to the right
    action("MenuItem134")->trigger();                                  // tree view 200
    action("MenuItem191")->trigger();                                  // folder view 320
    // The whole settings record is copied, not only the panels, because SettingsSet applies the
    // full record.
    const vx::TSettings stored = Settings;
    QVERIFY(!stored.Panels.DialogPanel && !stored.Panels.RightToolbar && !stored.Panels.LowerLine2);

    form.reset();
    Edits.clear();
    form = std::make_unique<TForm1>();
    // Form1 must point at the new form, because the form it pointed at was just destroyed.
    Form1 = form.get();
    form->resize(1300, 800);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    Settings = stored;
    // SettingsSet applies Settings to the new form. The write count of 0 below shows that it does
    // not save, even though NoSavePeriod is off here.
    form->SettingsSet();

    QCOMPARE(form->Frame()->SettingsWrites, 0);
    // isHidden checks the widget's own hidden flag, which does not depend on whether its parents
    // are shown.
    QVERIFY(control("Panel3")->isHidden() && !action("MenuItem49")->isChecked());
    QVERIFY(control("Panel42")->isHidden() && !action("MenuItem298")->isChecked());
    QVERIFY(control("Panel4")->isHidden() && !action("MenuItem53")->isChecked());
    // The Change button is hidden together with the second lower line, as in
    // lowerLine2TakesTheChangeButtonAlong.
    QVERIFY(control("BitBtn4")->isHidden());
    QVERIFY(!control("Panel2")->isHidden() && !control("Panel9")->isHidden() && !control("Panel31")->isHidden());
    QCOMPARE(action("MenuItem192")->isChecked(), stored.Panels.TreeViewOnRight);
    QCOMPARE(action("MenuItem76")->isChecked(), stored.Panels.DialogOnRight);
    QVERIFY(action("MenuItem134")->isChecked() && action("MenuItem191")->isChecked());
    QTRY_COMPARE(control("Panel9")->width(), 200);
    QTRY_COMPARE(control("Panel31")->width(), 320);
    // Applying the record must leave it as it was; for example, the width indexes stay 0 and 3.
    QVERIFY(Settings.Panels == stored.Panels);
}

// Stores the new window in the global that the launcher reads and returns it as a TToolWindow; T
// must convert to TToolWindow.
template <class T>
static TToolWindow* makeWindow(T*& global)
{
    global = new T();
    return global;
}

void MainFrameTest::launchersOpenTheirWindows()
{
    // Every entry that opens a window, and whether the main window waits for it.
    struct Row {
        // Either an action name or a button name; the loop looks for an action first and falls
        // back to a button.
        const char* entry;
        // Builds the window before the entry is used, so the launcher finds it through its global.
        std::function<TToolWindow*()> make;
        // True when the entry shows the window through the modal path that modalHandler catches;
        // false when it shows the window without waiting.
        bool modal;
    };
    const std::vector<Row> rows{
        {"MenuItem30", [] { return makeWindow(Form7); }, true},
        {"MenuItem57", [] { return makeWindow(Form7); }, true},
        {"MenuItem43", [] { return makeWindow(Form10); }, false},
        {"MenuItem39", [] { return makeWindow(Form10); }, false},
        {"ToolButton17", [] { return makeWindow(Form10); }, false},
        {"MenuItem45", [] { return makeWindow(Form8); }, false},
        {"MenuItem123", [] { return makeWindow(Form9); }, false},
        {"ToolButton47", [] { return makeWindow(Form9); }, false},
        {"MenuItem358", [] { return makeWindow(Form30); }, false},
        {"MenuItem367", [] { return makeWindow(Form31); }, false},
        {"MenuItem147", [] { return makeWindow(Form15); }, false},
        {"ToolButton59", [] { return makeWindow(Form15); }, false},
        {"SpeedButton25", [] { return makeWindow(Form15); }, false},
        {"MenuItem341", [] { return makeWindow(Form26); }, false},
        {"SpeedButton31", [] { return makeWindow(Form26); }, false},
        {"MenuItem120", [] { return makeWindow(Form14); }, false},
        {"ToolButton46", [] { return makeWindow(Form14); }, false},
        {"SpeedButton13", [] { return makeWindow(Form14); }, false},
        {"MenuItem343", [] { return makeWindow(Form28); }, false},
        {"SpeedButton33", [] { return makeWindow(Form28); }, false},
        {"Button309", [] { return makeWindow(Form28); }, false},
        {"MenuItem149", [] { return makeWindow(Form16); }, false},
        {"ToolButton61", [] { return makeWindow(Form16); }, false},
        {"SpeedButton15", [] { return makeWindow(Form16); }, false},
        {"MenuItem161", [] { return makeWindow(Form18); }, false},
        {"SpeedButton16", [] { return makeWindow(Form18); }, false},
        {"MenuItem232", [] { return makeWindow(Form20); }, false},
        {"SpeedButton17", [] { return makeWindow(Form20); }, false},
        {"MenuItem295", [] { return makeWindow(Form22); }, false},
        {"SpeedButton18", [] { return makeWindow(Form22); }, false},
        {"MenuItem297", [] { return makeWindow(Form23); }, false},
        {"SpeedButton19", [] { return makeWindow(Form23); }, false},
        {"MenuItem340", [] { return makeWindow(Form25); }, false},
        {"SpeedButton30", [] { return makeWindow(Form25); }, false},
        {"MenuItem342", [] { return makeWindow(Form27); }, false},
        {"SpeedButton32", [] { return makeWindow(Form27); }, false},
        {"MenuItem352", [] { return makeWindow(Form29); }, false},
        {"SpeedButton35", [] { return makeWindow(Form29); }, false},
        {"MenuItem409", [] { return makeWindow(Form33); }, false},
        {"SpeedButton36", [] { return makeWindow(Form33); }, false},
        {"MenuItem158", [] { return makeWindow(Form19); }, true},
        {"ToolButton62", [] { return makeWindow(Form19); }, true},
        {"Button1", [] { return makeWindow(Form19); }, true},
        {"MenuItem294", [] { return makeWindow(Form21); }, false},
        {"ToolButton64", [] { return makeWindow(Form21); }, false},
        {"MenuItem410", [] { return makeWindow(Form34); }, false},
        {"MenuItem62", [] { return makeWindow(Form13); }, true},
        {"ToolButton29", [] { return makeWindow(Form13); }, true},
        {"MenuItem26", [] { return makeWindow(Form12); }, true},
        {"ToolButton9", [] { return makeWindow(Form12); }, true},
        {"MenuItem64", [] { return makeWindow(Form11); }, true},
        {"ToolButton30", [] { return makeWindow(Form11); }, true},
    };
    QList<QDialog*> shownModally;
    // Rejecting each modal dialog makes the modal call return at once, so the loop can go on to
    // the next row.
    dialogs->modalHandler = [&](QDialog* d) {
        shownModally << d;
        return int(QDialog::Rejected);
    };
    for (const Row& row : rows) {
        const QString entry = QLatin1String(row.entry);
        TToolWindow* w = row.make();
        // Cleared for each row, so the list holds only the dialogs shown by this row's entry.
        shownModally.clear();
        if (QAction* a = action(entry)) {
            a->trigger();
        } else {
            auto* b = control<QAbstractButton>(entry);
            QVERIFY2(b, row.entry);
            b->click();
        }
        if (row.modal) {
            // A modal entry must show exactly the window made for this row, and no other dialog.
            QVERIFY2(shownModally == QList<QDialog*>{w}, row.entry);
        } else {
            // A modeless entry must show no modal dialog and must leave its window visible.
            QVERIFY2(shownModally.isEmpty(), row.entry);
            QVERIFY2(w->isVisible(), row.entry);
        }
        // Each window is deleted at the end of its row; a later row that uses the same global
        // builds a new one first.
        delete w;
    }
    // After the loop, all these globals are set to null, so later tests do not see the deleted
    // windows.
    for (auto** global : {reinterpret_cast<void**>(&Form7), reinterpret_cast<void**>(&Form8),
                          reinterpret_cast<void**>(&Form9), reinterpret_cast<void**>(&Form10),
                          reinterpret_cast<void**>(&Form11), reinterpret_cast<void**>(&Form12),
                          reinterpret_cast<void**>(&Form13), reinterpret_cast<void**>(&Form14),
                          reinterpret_cast<void**>(&Form15), reinterpret_cast<void**>(&Form16),
                          reinterpret_cast<void**>(&Form18), reinterpret_cast<void**>(&Form19),
                          reinterpret_cast<void**>(&Form20), reinterpret_cast<void**>(&Form21),
                          reinterpret_cast<void**>(&Form22), reinterpret_cast<void**>(&Form23),
                          reinterpret_cast<void**>(&Form25), reinterpret_cast<void**>(&Form26),
                          reinterpret_cast<void**>(&Form27), reinterpret_cast<void**>(&Form28),
                          reinterpret_cast<void**>(&Form29), reinterpret_cast<void**>(&Form30),
                          reinterpret_cast<void**>(&Form31), reinterpret_cast<void**>(&Form33),
                          reinterpret_cast<void**>(&Form34)})
        *global = nullptr;
}

void MainFrameTest::popupsHoldTheirCommandsAndKeys()
{
    // The tab popup in its order, with the keys of its commands.
    TMainFrame* frame = form->Frame();
    QStringList names;
    QStringList keys;
    for (QAction* a : frame->PopupMenu2->actions()) {
        // Separators are recorded as "-", so the comparison checks the order with the separators
        // in place.
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        // PortableText gives key names that do not depend on the locale, such as "Ctrl+W".
        keys << a->shortcut().toString(QKeySequence::PortableText);
    }
    QCOMPARE(names, QStringList({"MenuItem47", "MenuItem50", "MenuItem220", "MenuItem221", "-", "MenuItem219", "-",
                                 "MenuItem55", "MenuItem56", "MenuItem57", "MenuItem58", "-", "MenuItem118", "-",
                                 "MenuItem426"}));
    // Index 7 is MenuItem55, the first item after the second separator.
    QCOMPARE(keys.mid(0, 2), QStringList({"Ctrl+W", "Ctrl+Shift+W"}));
    QCOMPARE(keys.at(7), QStringLiteral("Ctrl+S"));
    // The edit commands carry the usual undo, redo, cut, copy, paste and select-all keys.
    for (const auto& [name, key] : {std::pair{"MenuItem6", "Ctrl+Z"}, std::pair{"MenuItem7", "Ctrl+Shift+Z"},
                                    std::pair{"MenuItem1", "Ctrl+X"}, std::pair{"MenuItem2", "Ctrl+C"},
                                    std::pair{"MenuItem3", "Ctrl+V"}, std::pair{"MenuItem5", "Ctrl+A"}})
        QCOMPARE(action(QLatin1String(name))->shortcut().toString(QKeySequence::PortableText), QLatin1String(key));

    // The keys shown in the popups do not compete with the menu bar's: they still work.
    form->NewFile(QStringLiteral("a.d"));
    form->NewFile(QStringLiteral("b.d"));
    // Three files give three edits, so closing one and then closing the others can both be
    // checked.
    form->NewFile(QStringLiteral("c.d"));
    form->activateWindow();
    // Shortcuts fire only in the active window, so the test waits until the form is active.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Edits.last().Edit->setFocus();
    // Ctrl+W closes the current edit, the last one opened, so 3 edits become 2.
    QTest::keyClick(Edits.last().Edit, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(Edits.size(), 2);
    // Queues a yes for the single question that the next close raises.
    dialogs->answers << true;
    // The first tab is made current, so it is the one that stays when Ctrl+Shift+W closes the
    // others.
    form->Tabs()->Activate(0);
    auto* first = Edits.first().Edit;
    first->setFocus();
    QTest::keyClick(first, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits.first().Edit, first);
    // Only the first edit remains, and exactly one question was asked on the way.
    QCOMPARE(dialogs->asked.size(), 1);
}

// QTEST_MAIN builds the application and runs each private slot as a test. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainFrameTest)
#include "tst_main_frame.moc"
