#include "app/language_table.h"
#include "app/settings_file.h"
#include "app/toolkit_words.h"
#include "app/ui/application.h"
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/language_applier.h"
#include "app/ui/main_window.h"
#include "app/ui/qsci_include.h"
#include "app/ui/settings_applier.h"
#include "app/ui/tool_window.h"
#include "editor/ui/edit_tab.h"
#include "gamefiles/ui/gothic_starter_window.h"
#include "platform/file_io.h"
#include "platform/shell.h"
#include "support/scripted_dialogs.h"
#include "support/text_bytes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>
#include <QToolButton>
#include <QTreeWidget>

using LanguageApplier::RowState;

namespace {

// Missing parent folders are created first; a failed open ends this helper through QVERIFY and
// marks the test as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads as empty bytes, so the checks below need no separate test for
// whether it exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A language file whose line n reads prefix + n.
QByteArray fakeLanguage(const QString& prefix)
{
    QByteArray bytes;
    for (int n = 0; n <= 950; ++n)
        bytes += (prefix + QString::number(n)).toUtf8() + "\r\n";
    return bytes;
}

// The search starts at the top-most ancestor, so an action the frame built anywhere in the window
// is reused instead of duplicated under the same name; either way the action becomes checkable and
// takes the requested check state.
QAction* addItem(QWidget* owner, const QString& name, bool checked = false)
{
    QObject* top = owner;
    while (top->parent())
        top = top->parent();
    if (auto* existing = top->findChild<QAction*>(name)) {
        existing->setCheckable(true);
        existing->setChecked(checked);
        return existing;
    }
    auto* a = new QAction(name, owner);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(checked);
    owner->addAction(a);
    return a;
}

// Unlike addItem, this searches only below owner, so a control with the same name in another
// window is not picked up.
template <typename T>
T* addControl(QWidget* owner, const QString& name)
{
    // The main window's frame already builds many controls; use those where they exist.
    if (auto* existing = owner->findChild<T*>(name))
        return existing;
    auto* c = new T(owner);
    c->setObjectName(name);
    return c;
}

// Parses the file as the program reads it, one entry per setting line.
QStringList settingsLines(const QString& path) { return vx::settingsFileLines(readFile(path)); }

}  // namespace

// Groups the settings tests first and the language tests after them;
// tableIntegrityOfTheBuiltWindows runs against the program's real windows rather than controls
// added here.
class SettingsAndLanguageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartWritesTheDefaults();
    void lastVersionIsReadBeforeTheStartSave();
    void oldFileIsDiscardedAndRewritten();
    void damagedVersionLineKeepsTheSettings_data();
    void damagedVersionLineKeepsTheSettings();
    void savingOffDeletesTheFileAndWritesNothing();
    void handlersFollowTheSaveRule();
    void failedSaveIsReported();
    void saveOnAFullDiskKeepsTheOldFile();
    void onlyTheLanguageStepWritesAtStart();
    void settingsSetDrivesExistingControls();
    void zSpyLevelItems();
    void storedGameOptionsShowAfterARestart();
    void coloursReachTheNamedEditorsAndTrees();
    void libraryVersionLeavesContributeAlone();

    void tableAppliedByObjectName();
    void missingLanguageFileFallsBackToEnglish();
    void languageChange_data();
    void languageChange();
    void spellLanguageFollowsTheInterface();
    void panelHeadersFollowTheLanguage();
    void flagsMenuItemsAndShortcuts();
    void runtimeTextsFollowTheLanguage();
    void languageFileInItsLegacyCodePage();
    void toolkitTextsFollowTheLanguage();

    void tableIntegrityOfTheBuiltWindows();

private:
    // The settings file lives in data/ below the temporary ApplicationFolder, so each test starts
    // with none unless it writes one.
    QString settingsPath() const { return dir->filePath(QStringLiteral("data/dat_dat.dat")); }
    void addSettingsMenu();

    // dir is recreated in every init and removed in cleanup, after the form is deleted.
    std::unique_ptr<QTemporaryDir> dir;
    TForm1* form = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

// The globals are reset before the form is built, because the form may read them while it is
// constructed; Version 4.9.0 is the version the start writes into the first lines of the file.
void SettingsAndLanguageTest::init()
{
    dialogs = ScriptedDialogs::install();
    dir = std::make_unique<QTemporaryDir>();
    ApplicationFolder = dir->path() + QLatin1Char('/');
    Version = vx::TVersion{4, 9, 0};
    Settings = vx::TSettings{};
    LastVersion = vx::TVersion{};
    NoSavePeriod = false;
    writeFile(dir->filePath(QStringLiteral("data/lng_eng.dat")), fakeLanguage(QStringLiteral("L")));
    writeFile(dir->filePath(QStringLiteral("data/lng_deu.dat")), fakeLanguage(QStringLiteral("D")));
    writeFile(dir->filePath(QStringLiteral("data/lng_cze.dat")), fakeLanguage(QStringLiteral("C")));
    writeFile(dir->filePath(QStringLiteral("data/lng_rus.dat")), fakeLanguage(QStringLiteral("R")));
    writeFile(dir->filePath(QStringLiteral("data/lng_pol.dat")), fakeLanguage(QStringLiteral("P")));
    writeFile(dir->filePath(QStringLiteral("data/lng_fra.dat")), fakeLanguage(QStringLiteral("F")));
    // No Slovak file: it falls back to English.
    form = new TForm1();
}

// The form is deleted before the folder, and the pointer is nulled so a test that already deleted
// it causes no second delete.
void SettingsAndLanguageTest::cleanup()
{
    delete form;
    form = nullptr;
    dir.reset();
    DialogService::install(nullptr);
}

// MenuItem102 is the open-last-tabs toggle and MenuItem103 the save-settings toggle, as the tests
// below use them.
void SettingsAndLanguageTest::addSettingsMenu()
{
    // As the frame builds them: both toggles checked at start.
    addItem(form, QStringLiteral("MenuItem102"), true);
    addItem(form, QStringLiteral("MenuItem103"), true);
}

// The defaults of a first start on this (800 pixels wide) test screen: the symbol-tree and
// folder-view panels start 200 pixels wide, so that the code keeps its room.
static vx::TSettings firstStartDefaults()
{
    // Widths of 0 here stand for the narrow-screen panel size that firstStartWritesTheDefaults
    // expects on its 800-pixel screen.
    vx::TSettings s;
    s.Panels.TreeViewWidth = 0;
    s.Panels.FolderViewWidth = 0;
    s.Panels.FolderViewPanel = false;  // the code would keep too few columns beside it
    return s;
}

// The expected defaults depend on the screen width, so the width is checked first to make a
// different screen fail here and not in the file comparison.
void SettingsAndLanguageTest::firstStartWritesTheDefaults()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().width(), 800);
    addSettingsMenu();
    form->SettingsLoad();
    QCOMPARE(LastVersion, vx::TVersion{});
    QVERIFY(Settings == firstStartDefaults());
    // The stored defaults, with the two panel widths (lines 12 and 20) of the narrow screen and
    // the folder view closed (line 19).
    QStringList expected = QString::fromUtf8(readFile(QStringLiteral(VX_TEST_DATA_DIR "/settings/dat_dat_default_490.dat")))
                               .split(QStringLiteral("\r\n"));
    // The reference file still holds "1" at indexes 11, 18 and 19; these checks make sure the
    // indexes point at the lines that the narrow screen changes to "0".
    QCOMPARE(expected.at(11), QStringLiteral("1"));
    QCOMPARE(expected.at(18), QStringLiteral("1"));
    QCOMPARE(expected.at(19), QStringLiteral("1"));
    expected[11] = expected[18] = expected[19] = QStringLiteral("0");
    // The game folders of a fresh installation on this system.
    expected[17] = expected[42] = vx::PathGothic2Default;
    expected[41] = vx::PathGothic1Default;
    // The whole written file must equal the edited reference, line for line, split on CRLF.
    QCOMPARE(QString::fromUtf8(readFile(settingsPath())).split(QStringLiteral("\r\n")), expected);
    QVERIFY(!NoSavePeriod);
    QVERIFY(dialogs->asked.isEmpty());
}

// The file was written by version 4.5.1 with German and font size 13; LastVersion must come from
// it even though the start then rewrites the file with 4.9.0.
void SettingsAndLanguageTest::lastVersionIsReadBeforeTheStartSave()
{
    vx::TSettings s;
    s.Language = 1;
    s.FontSize = 13;
    writeFile(settingsPath(), vx::settingsFileBytes(s, vx::TVersion{4, 5, 1}));
    form->SettingsLoad();
    QCOMPARE(LastVersion, (vx::TVersion{4, 5, 1}));
    QCOMPARE(Settings.Language, 1);
    QCOMPARE(Settings.FontSize, 13);
    QCOMPARE(form->GetLangString(14), QStringLiteral("D14"));
    // The start with saving on has rewritten the file with the running version.
    const QStringList lines = settingsLines(settingsPath());
    // The first three lines are the running version, and index 3 holds the language, 1.
    QCOMPARE(lines.mid(0, 4), (QStringList{"4", "9", "0", "1"}));
}

// A file from 3.3.5 is too old to keep: LastVersion is still taken from it (as 3.3.0, with the
// last part dropped), but its settings are discarded and the file is rewritten with the defaults.
void SettingsAndLanguageTest::oldFileIsDiscardedAndRewritten()
{
    vx::TSettings s;
    s.Language = 2;
    QStringList lines = vx::writeSettingsLines(s, vx::TVersion{3, 3, 5});
    writeFile(settingsPath(), lines.join(QStringLiteral("\r\n")).toUtf8());
    form->SettingsLoad();
    QCOMPARE(LastVersion, (vx::TVersion{3, 3, 0}));
    QCOMPARE(Settings.Language, 0);
    QCOMPARE(settingsLines(settingsPath()), vx::writeSettingsLines(firstStartDefaults(), Version));

    // A short file is read as far as it goes and rewritten whole at the same start.
    s.ContributeOnStart = false;
    // The 4.8.0 file is cut to its first 57 lines and joined with LF only: the language is within
    // those lines and is read (2), while ContributeOnStart lies beyond them and keeps its default,
    // true.
    lines = vx::writeSettingsLines(s, vx::TVersion{4, 8, 0}).mid(0, 57);
    writeFile(settingsPath(), lines.join(QStringLiteral("\n")).toUtf8());
    form->SettingsLoad();
    QCOMPARE(Settings.Language, 2);
    QVERIFY(Settings.ContributeOnStart);
    // The rewrite is complete: 94 lines, whatever the file held before.
    QCOMPARE(settingsLines(settingsPath()).size(), 94);
}

// Each row damages only the version line, or re-encodes the file, while the settings lines stay
// intact.
void SettingsAndLanguageTest::damagedVersionLineKeepsTheSettings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    vx::TSettings s;
    s.Language = 2;
    s.FontSize = 17;
    const QByteArray good = vx::settingsFileBytes(s, vx::TVersion{4, 9, 0});
    QTest::newRow("blank line 1") << QByteArray("\r\n") + good.mid(good.indexOf('\n') + 1);
    QTest::newRow("4.9 on line 1") << QByteArray("4.9\r\n") + good.mid(good.indexOf('\n') + 1);
    // The same file saved again as UTF-16 behind a byte-order mark, as an editor might do it.
    QTest::newRow("saved again as utf-16") << QByteArray("\xFF\xFE", 2) + utf16Bytes(QString::fromUtf8(good), true);
}

// A version line that cannot be read deletes nothing: the other lines are read and the start
// writes them back.
void SettingsAndLanguageTest::damagedVersionLineKeepsTheSettings()
{
    QFETCH(QByteArray, bytes);
    writeFile(settingsPath(), bytes);
    form->SettingsLoad();
    QCOMPARE(Settings.Language, 2);
    QCOMPARE(Settings.FontSize, 17);
    QCOMPARE(form->GetLangString(14), QStringLiteral("C14"));
    const QStringList lines = settingsLines(settingsPath());
    QCOMPARE(lines.size(), 94);
    QCOMPARE(lines.at(3), QStringLiteral("2"));
    // Index 3 is the language line and index 49 the font-size line of the 94 lines written back.
    QCOMPARE(lines.at(49), QStringLiteral("17"));
}

// Loading a file with saving off deletes it and clears the MenuItem103 check mark.
void SettingsAndLanguageTest::savingOffDeletesTheFileAndWritesNothing()
{
    addSettingsMenu();
    vx::TSettings s;
    s.SettingsSaved = false;
    s.Language = 1;
    writeFile(settingsPath(), vx::settingsFileBytes(s, Version));
    form->SettingsLoad();
    QVERIFY(!Settings.SettingsSaved);
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem103"))->isChecked());
    QVERIFY(!QFile::exists(settingsPath()));

    // Changing settings and languages writes nothing while saving is off. A click and a
    // direct call of the handler both flip the check mark once.
    QAction* openLastTabs = form->findChild<QAction*>(QStringLiteral("MenuItem102"));
    // Triggering a checkable action flips both the mark and the setting; calling the handler
    // directly flips them back once, so a direct call does not leave the mark and the setting out
    // of step.
    openLastTabs->trigger();
    QVERIFY(!Settings.OpenLastTabsOnStart);
    QVERIFY(!openLastTabs->isChecked());
    form->MenuItem102Click();
    QVERIFY(Settings.OpenLastTabsOnStart);
    QVERIFY(openLastTabs->isChecked());
    openLastTabs->trigger();
    QVERIFY(!Settings.OpenLastTabsOnStart);
    // A language switch by flag is also a change that would save, yet nothing is written while
    // saving is off, and SettingsSaveByRule reports false.
    form->SpeedButton3Click();
    QVERIFY(!form->SettingsSaveByRule());
    QVERIFY(!QFile::exists(settingsPath()));

    // Turning saving on from the menu writes the file at once, with the changes.
    form->findChild<QAction*>(QStringLiteral("MenuItem103"))->trigger();
    QVERIFY(Settings.SettingsSaved);
    QVERIFY(QFile::exists(settingsPath()));
    // The file written on turning saving on holds the change made while saving was off: open last
    // tabs is "0".
    QCOMPARE(settingsLines(settingsPath()).at(5), QStringLiteral("0"));  // line 6: open last tabs

    // Turning it off again deletes the file.
    form->findChild<QAction*>(QStringLiteral("MenuItem103"))->trigger();
    QVERIFY(!Settings.SettingsSaved);
    QVERIFY(!QFile::exists(settingsPath()));
}

// The handler is connected in the test itself; MenuItem52 starts checked while the stored setting
// is false, so applying the settings fires the handler.
void SettingsAndLanguageTest::handlersFollowTheSaveRule()
{
    addSettingsMenu();
    // A panel toggle of the frame: its handler changes the field and applies the save rule.
    auto* toolbar = addControl<QWidget>(form, QStringLiteral("ToolBar1"));
    QAction* item = addItem(form, QStringLiteral("MenuItem52"), true);
    QList<bool> saved;
    connect(item, &QAction::triggered, form, [&](bool checked) {
        toolbar->setVisible(checked);
        Settings.Panels.MainToolbar = checked;
        saved.append(form->SettingsSaveByRule());
    });

    vx::TSettings s;
    s.Panels.MainToolbar = false;
    writeFile(settingsPath(), vx::settingsFileBytes(s, vx::TVersion{4, 8, 0}));
    form->SettingsLoad();
    // Called while the settings were applied: nothing saved by the handler.
    QCOMPARE(saved, QList<bool>{false});
    QVERIFY(toolbar->isHidden());
    QVERIFY(!Settings.Panels.MainToolbar);
    // Yet the start itself wrote the file once (the language step).
    QCOMPARE(settingsLines(settingsPath()).at(1), QStringLiteral("9"));

    // A change by the user saves at once.
    QFile::remove(settingsPath());
    // With the file removed, only the user's trigger can bring it back, and that save returns
    // true.
    item->trigger();
    QCOMPARE(saved, (QList<bool>{false, true}));
    QCOMPARE(settingsLines(settingsPath()).at(6), QStringLiteral("1"));  // line 7: main toolbar
}

// The handler records whether the file exists, then deletes it and asks for a save; if any later
// start step wrote the file, it would exist after SettingsLoad.
void SettingsAndLanguageTest::onlyTheLanguageStepWritesAtStart()
{
    // Toggles run after the language step; the file they find was written by it, and none
    // of the later steps writes it again.
    addSettingsMenu();
    auto* panel = addControl<QWidget>(form, QStringLiteral("Panel3"));
    QAction* item = addItem(form, QStringLiteral("MenuItem49"), true);
    QList<bool> fileThere;
    connect(item, &QAction::triggered, form, [&] {
        panel->setVisible(!panel->isVisible());
        fileThere.append(QFile::exists(settingsPath()));
        QFile::remove(settingsPath());
        form->SettingsSaveByRule();
    });
    vx::TSettings s;
    s.Panels.DialogPanel = false;
    s.OpenLastTabsOnStart = false;  // its toggle runs too, and does not write either
    writeFile(settingsPath(), vx::settingsFileBytes(s, Version));
    form->SettingsLoad();
    // The toggle ran once and found the file that the language step had written; the final check
    // shows nothing after it wrote the file again.
    QCOMPARE(fileThere, QList<bool>{true});
    QVERIFY(!QFile::exists(settingsPath()));
    QVERIFY(!Settings.OpenLastTabsOnStart);
}

// A folder at the file's path makes the write fail; exactly one error box names the path, and the
// folder is left where it was.
void SettingsAndLanguageTest::failedSaveIsReported()
{
    // A folder where the file should be: the start goes on with the defaults and says why
    // the settings could not be written.
    QVERIFY(QDir().mkpath(settingsPath()));
    form->SettingsLoad();
    QVERIFY(Settings == firstStartDefaults());
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().startsWith(QStringLiteral("error: ") + settingsPath()), qPrintable(dialogs->asked.first()));
    QVERIFY(QFileInfo(settingsPath()).isDir());
}

void SettingsAndLanguageTest::saveOnAFullDiskKeepsTheOldFile()
{
    vx::TSettings s;
    s.Language = 1;
    const QByteArray before = vx::settingsFileBytes(s, vx::TVersion{4, 9, 0});
    writeFile(settingsPath(), before);
    // Every atomic write now fails at its Write step with "no space on device"; the other steps
    // pass.
    vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep step, qint64) {
        return step == vx::AtomicWriteStep::Write ? std::make_error_code(std::errc::no_space_on_device)
                                                  : std::error_code();
    });
    // Two saves fail: the one the start makes and the explicit SettingsSave with font size 20.
    // Each reports the path and the system's reason, and the old bytes stay on disk.
    form->SettingsLoad();  // the start's save fails
    Settings.FontSize = 20;
    form->SettingsSave();
    // The fault hook is removed before the checks, so a failing check does not leave it active for
    // later tests.
    vx::setAtomicWriteFaultForTesting({});
    QCOMPARE(readFile(settingsPath()), before);
    const QString reason = QString::fromLocal8Bit(std::make_error_code(std::errc::no_space_on_device).message().c_str());
    QCOMPARE(dialogs->asked, QStringList(2, QStringLiteral("error: ") + settingsPath() + QLatin1Char('\n') + reason));
}

// The width menu items and MenuItem190 get handlers that record their names, so the test sees
// which items SettingsSet actually triggers.
void SettingsAndLanguageTest::settingsSetDrivesExistingControls()
{
    // Width items, a check box set only when it differs, menu check marks set directly.
    QStringList called;
    for (const char* name : {"MenuItem133", "MenuItem134", "MenuItem135", "MenuItem136", "MenuItem190"}) {
        QAction* a = addItem(form, QString::fromLatin1(name));
        connect(a, &QAction::triggered, form, [&called, name] { called.append(QString::fromLatin1(name)); });
    }
    auto* filter = addControl<QCheckBox>(form, QStringLiteral("CheckBox26"));
    int filterChanges = 0;
    connect(filter, &QCheckBox::toggled, form, [&] { ++filterChanges; });
    QAction* window = addItem(form, QStringLiteral("MenuItem199"));
    QAction* noSound = addItem(form, QStringLiteral("MenuItem194"), true);

    // The Gothic Starter window is built here, so its stay-on-top box exists when the settings are
    // applied.
    auto* starter = new TToolWindow(QStringLiteral("Form31"), QStringLiteral("Gothic Starter"));
    auto* top = addControl<QCheckBox>(starter, QStringLiteral("CheckBox7"));

    Settings.Panels.TreeViewWidth = 7;  // any other value acts as 200 pixels
    Settings.Panels.FolderViewWidth = 2;
    Settings.FolderViewSettings.LookForAnyFile = false;
    Settings.Gothic.Window = true;
    Settings.Gothic.NoSound = false;
    Settings.StayOnTop.GStarter = true;
    form->SettingsSet();

    // Only one tree-view width item fires (MenuItem134 for the stored 7) and MenuItem190 for the
    // folder view; the other width items stay silent.
    QCOMPARE(called, (QStringList{"MenuItem134", "MenuItem190"}));
    // The check box already held the stored state, so it was never toggled and its handler never
    // ran.
    QCOMPARE(filterChanges, 0);
    QVERIFY(window->isChecked());
    QVERIFY(!noSound->isChecked());
    QVERIFY(top->isChecked());

    // The list names each step whose control could not be found; controls that exist, such as
    // MenuItem199 and Form31.CheckBox7, must not appear in it.
    const QStringList pending = form->SettingsPendingControls();
    qInfo() << pending;
    QVERIFY(pending.contains(QStringLiteral("Form22.CheckBox6: window not built")));
    QVERIFY(!pending.join(QLatin1Char('\n')).contains(QStringLiteral("MenuItem199")));
    QVERIFY(!pending.join(QLatin1Char('\n')).contains(QStringLiteral("Form31.CheckBox7")));
    delete starter;
}

// Each level checks at most one of MenuItem201 to MenuItem205: 8 checks the fourth, 0 the first,
// 10 the fifth, 4 the second, and 7 matches none.
void SettingsAndLanguageTest::zSpyLevelItems()
{
    auto* zspy = addControl<QMenu>(form, QStringLiteral("MenuItem200"));
    QList<QAction*> levels;
    for (int i = 201; i <= 205; ++i)
        levels.append(addItem(zspy, QStringLiteral("MenuItem%1").arg(i)));
    const QList<QPair<int, int>> cases{{8, 3}, {0, 0}, {10, 4}, {7, -1}, {4, 1}};
    for (const auto& [level, checkedIndex] : cases) {
        Settings.Gothic.ZSpy = level;
        form->SettingsZSpy();
        for (int i = 0; i < levels.size(); ++i)
            QCOMPARE(levels.at(i)->isChecked(), i == checkedIndex);
        // The zSpy submenu's own action is checked whenever the level is not 0.
        QCOMPARE(zspy->menuAction()->isChecked(), level != 0);
    }
}

// TForm31 is built before SettingsLoad so that its check boxes exist when the stored options are
// applied.
void SettingsAndLanguageTest::storedGameOptionsShowAfterARestart()
{
    vx::TSettings s;
    s.Gothic.ZSpy = 8;
    s.Gothic.NoSound = true;
    s.Gothic.FPSLimit = true;
    s.UseGothic2 = false;
    writeFile(settingsPath(), vx::settingsFileBytes(s, Version));
    auto starter = std::make_unique<TForm31>();
    form->SettingsLoad();

    // The frame's own items, found by their names.
    const auto checked = [this](const char* name) {
        auto* a = form->findChild<QAction*>(QLatin1String(name));
        return a && a->isChecked();
    };
    // Stored level 8 is shown by MenuItem204, and the submenu MenuItem200 is checked because the
    // level is not 0.
    QVERIFY(checked("MenuItem204"));
    for (const char* other : {"MenuItem201", "MenuItem202", "MenuItem203", "MenuItem205"})
        QVERIFY2(!checked(other), other);
    QVERIFY(checked("MenuItem200"));
    QVERIFY(checked("MenuItem194"));
    QVERIFY(checked("MenuItem424"));
    QVERIFY(!checked("MenuItem195"));
    QVERIFY(!checked("MenuItem198"));
    // The starter's boxes show them without running their options' handlers.
    QVERIFY(starter->CheckBox5->isChecked());
    QVERIFY(starter->CheckBox10->isChecked());
    QVERIFY(!starter->CheckBox4->isChecked());
    // The boxes were set without running their handlers, since the stored values are unchanged.
    QVERIFY(Settings.Gothic.NoSound);
    QCOMPARE(Settings.Gothic.ZSpy, 8);
    const QString pending = form->SettingsPendingControls().join(QLatin1Char('\n'));
    QVERIFY(!pending.contains(QLatin1String("MenuItem20")));
    QVERIFY(!pending.contains(QLatin1String("Form31")));

    // Choosing a level in the menu checks that one only.
    form->findChild<QAction*>(QStringLiteral("MenuItem203"))->trigger();
    QCOMPARE(Settings.Gothic.ZSpy, 5);
    QVERIFY(checked("MenuItem203"));
    QVERIFY(!checked("MenuItem204"));
    form->findChild<QAction*>(QStringLiteral("MenuItem201"))->trigger();
    QCOMPARE(Settings.Gothic.ZSpy, 0);
    QVERIFY(!checked("MenuItem200"));
}

// Only controls named in the program's colour lists are recoloured; SynEdit9 is left out of them
// and keeps its palette.
void SettingsAndLanguageTest::coloursReachTheNamedEditorsAndTrees()
{
    auto* results = addControl<QsciScintilla>(form, QStringLiteral("SynEdit1"));
    auto* tree = addControl<QTreeWidget>(form, QStringLiteral("TreeView2"));
    auto* other = addControl<QPlainTextEdit>(form, QStringLiteral("SynEdit9"));  // not in the lists
    auto* texts = new TToolWindow(QStringLiteral("Form14"), QStringLiteral("design"));
    auto* memo = addControl<QPlainTextEdit>(texts, QStringLiteral("Memo1"));
    const QColor before = other->palette().color(QPalette::Base);

    // The value is read as $00BBGGRR: 0x102030 gives red 0x30, green 0x20 and blue 0x10.
    Settings.ColorBackground = 0x102030;  // $00BBGGRR
    Settings.ColorText = vx::StringToColor(QStringLiteral("clYellow")).value();
    form->SettingsSet();

    QCOMPARE(results->paper(), QColor(0x30, 0x20, 0x10));
    QCOMPARE(results->color(), QColor(Qt::yellow));
    QCOMPARE(tree->palette().color(QPalette::Base), QColor(0x30, 0x20, 0x10));
    QCOMPARE(memo->palette().color(QPalette::Text), QColor(Qt::yellow));
    QCOMPARE(other->palette().color(QPalette::Base), before);
    delete texts;
}

// Without a library file the library version stays zero; a file with one line "3" gives 3.0.0, and
// three lines give 2.7.1.
void SettingsAndLanguageTest::libraryVersionLeavesContributeAlone()
{
    form->ReadLibrarySettings();
    QCOMPARE(VersionLib, vx::TVersion{});
    writeFile(dir->filePath(QStringLiteral("library/lib_dat.dat")), "3\r\n");
    Settings.ContributeOnStart = false;
    form->ReadLibrarySettings();
    QCOMPARE(VersionLib, (vx::TVersion{3, 0, 0}));
    // Reading the library file leaves ContributeOnStart as it was.
    QVERIFY(!Settings.ContributeOnStart);
    writeFile(dir->filePath(QStringLiteral("library/lib_dat.dat")), "2\r\n7\r\n1\r\n");
    form->ReadLibrarySettings();
    QCOMPARE(VersionLib, (vx::TVersion{2, 7, 1}));
}

void SettingsAndLanguageTest::tableAppliedByObjectName()
{
    auto* file = addControl<QMenu>(form, QStringLiteral("MenuItem9"));
    QAction* newFile = addItem(file, QStringLiteral("MenuItem15"));
    QAction* openAnsi = addItem(file, QStringLiteral("MenuItem406"));
    QAction* upper = addItem(file, QStringLiteral("MenuItem223"));
    QAction* lower = addItem(file, QStringLiteral("MenuItem224"));
    QAction* fps = addItem(file, QStringLiteral("MenuItem424"));
    auto* toolButton = addControl<QToolButton>(form, QStringLiteral("ToolButton2"));
    QAction* actionButton = addItem(form, QStringLiteral("ToolButton3"));
    auto* prefixed = addControl<QPushButton>(form, QStringLiteral("BitBtn1"));
    auto* add = addControl<QPushButton>(form, QStringLiteral("Button102"));
    auto* addToo = addControl<QPushButton>(form, QStringLiteral("Button103"));
    auto* spell = addControl<QPushButton>(form, QStringLiteral("BitBtnSpell"));
    auto* conditions = addControl<QLabel>(form, QStringLiteral("Label11"));
    // Two labelled edits whose label rows read the same language line, L323.
    auto* life = new TLabeledEdit(QStringLiteral("LabeledEdit15"), form);
    auto* lifeCopy = new TLabeledEdit(QStringLiteral("LabeledEdit30"), form);
    // The item loop tops the box up to 13 items, so the count check below shows that the texts are
    // replaced rather than appended.
    auto* kinds = addControl<QComboBox>(form, QStringLiteral("ComboBox4"));  // the Dialog page's, when built
    for (int i = kinds->count(); i < 13; ++i)
        kinds->addItem(QStringLiteral("design %1").arg(i));
    auto* sizes = addControl<QComboBox>(form, QStringLiteral("ComboBox23"));  // built without items
    auto* tabs = addControl<QTabWidget>(form, QStringLiteral("PageControl2"));
    // The generator notebook's Dialog page, from the frame when it has one.
    QWidget* dialogPage = form->findChild<QWidget*>(QStringLiteral("TabSheet5"));
    if (!dialogPage) {
        dialogPage = addControl<QWidget>(tabs, QStringLiteral("TabSheet5"));
        tabs->addTab(dialogPage, QStringLiteral("design"));
    }
    // A page added to a QTabWidget is placed in the tab widget's internal stack, so the lookup
    // walks up the parents until it reaches the QTabWidget.
    auto tabTextOf = [](QWidget* page) {
        for (QWidget* p = page->parentWidget(); p; p = p->parentWidget()) {
            if (auto* t = qobject_cast<QTabWidget*>(p))
                return t->tabText(t->indexOf(page));
        }
        return QString();
    };
    auto* help = addControl<QLabel>(form, QStringLiteral("Label22"));

    auto* upperNote = new TToolWindow(QStringLiteral("Form3"), QStringLiteral("design"));
    auto* ou = new TToolWindow(QStringLiteral("Form18"), QStringLiteral("design"));
    auto* memo = addControl<QPlainTextEdit>(ou, QStringLiteral("MemoList"));
    memo->setPlainText(QStringLiteral("design text"));
    auto* ouTop = addControl<QLabel>(ou, QStringLiteral("Label15"));
    auto* zen = new TToolWindow(QStringLiteral("Form25"), QStringLiteral("design"));
    auto* zenMemo = addControl<QPlainTextEdit>(zen, QStringLiteral("Memo1"));
    auto* advanced = new TToolWindow(QStringLiteral("Form19"), QStringLiteral("design"));
    auto* example = addControl<QLabel>(advanced, QStringLiteral("Label1"));
    // A plain label carries a name under which the table expects a labelled edit; the table must
    // leave it alone.
    auto* wrongKind = addControl<QLabel>(advanced, QStringLiteral("LabeledEdit1"));  // a label, not a labelled edit

    Settings.Language = 0;
    form->SetLanguage();

    QCOMPARE(file->title(), QStringLiteral("L14"));
    QCOMPARE(newFile->text(), QStringLiteral("L22 ..."));
    QCOMPARE(openAnsi->text(), QStringLiteral("L23 ANSI ..."));
    QCOMPARE(upper->text(), QStringLiteral("L467"));
    QCOMPARE(lower->text(), QStringLiteral("l468"));
    QCOMPARE(fps->text(), QStringLiteral("L947 50"));
    QCOMPARE(toolButton->toolTip(), QStringLiteral("L22"));
    QCOMPARE(actionButton->toolTip(), QStringLiteral("L23"));
    QCOMPARE(prefixed->text(), QStringLiteral(" L420"));
    QCOMPARE(add->text(), QStringLiteral("L177"));
    QCOMPARE(addToo->text(), QStringLiteral("L177"));
    QCOMPARE(spell->text(), QStringLiteral("L869 > L874"));
    QCOMPARE(conditions->text(), QStringLiteral("L171:"));
    QCOMPARE(life->EditLabel->text(), QStringLiteral("L323:"));
    QCOMPARE(lifeCopy->EditLabel->text(), QStringLiteral("L323:"));
    QCOMPARE(kinds->count(), 13);
    QCOMPARE(kinds->itemText(0), QStringLiteral("L296"));
    QCOMPARE(kinds->itemText(12), QStringLiteral("L308"));
    QCOMPARE(sizes->count(), 3);
    QCOMPARE(sizes->itemText(2), QStringLiteral("L847"));
    QCOMPARE(tabTextOf(dialogPage), QStringLiteral("L312"));
    QCOMPARE(help->text(), QStringLiteral("L314"));
    QCOMPARE(help->toolTip(), QStringLiteral("L315"));
    QCOMPARE(upperNote->windowTitle(), QStringLiteral("L50"));
    QCOMPARE(ou->windowTitle(), QStringLiteral("L368"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("L385 1.\nL386"));
    QCOMPARE(ouTop->text(), QStringLiteral("L606"));
    QCOMPARE(zenMemo->toPlainText(), QStringLiteral("L684"));
    // The Zen memo's caret is placed at position 1 with no selection.
    QCOMPARE(zenMemo->textCursor().position(), 1);
    QVERIFY(!zenMemo->textCursor().hasSelection());
    QCOMPARE(example->text(), QStringLiteral("L390: ") + vx::PathGothic2Default);

    // Rows whose window or control is missing, or whose control is of the wrong kind, are listed
    // rather than applied; the labelled-edit row found only a label, whose text stays empty.
    const QStringList pending = form->LanguagePendingControls();
    QVERIFY(!pending.join(QLatin1Char('\n')).contains(QStringLiteral("Form1.MenuItem10.")));
    QVERIFY(pending.contains(QStringLiteral("Form4.(title): window not built")));
    QVERIFY(pending.contains(QStringLiteral("Form19.LabeledEdit1.EditLabel: control of the wrong kind (QLabel)")));
    QVERIFY(!pending.join(QLatin1Char('\n')).contains(QStringLiteral("Form1.MenuItem15.")));
    QCOMPARE(wrongKind->text(), QString());

    // Switching the language reassigns every text, the memos included.
    form->LanguageChange(1, false);
    QCOMPARE(newFile->text(), QStringLiteral("D22 ..."));
    QCOMPARE(addToo->text(), QStringLiteral("D177"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("D385 1.\nD386"));
    QCOMPARE(kinds->count(), 13);
    delete upperNote;
    delete ou;
    delete zen;
    delete advanced;
}

// Index 3 has no language file: the setting keeps 3, but the texts come from the English file,
// whose last line is 950.
void SettingsAndLanguageTest::missingLanguageFileFallsBackToEnglish()
{
    auto* file = addControl<QMenu>(form, QStringLiteral("MenuItem9"));
    form->LanguageChange(3, false);
    QCOMPARE(Settings.Language, 3);
    QCOMPARE(file->title(), QStringLiteral("L14"));
    QCOMPARE(form->GetLangString(950), QStringLiteral("L950"));
    QCOMPARE(form->GetLangString(951), QString());
}

// which is the index asked for, language the index that results, and written whether a settings
// file appears; the file is written only when the change allows saving and saving is on.
void SettingsAndLanguageTest::languageChange_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("allowSave");
    QTest::addColumn<bool>("settingsSaved");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("written");

    QTest::newRow("German, saved") << 1 << true << true << 1 << "D14" << true;
    QTest::newRow("Russian, not allowed") << 4 << false << true << 4 << "R14" << false;
    QTest::newRow("Polish, saving off") << 5 << true << false << 5 << "P14" << false;
    // Indexes out of range, such as 9 or -2, fall back to English, 0.
    QTest::newRow("index 9 is English") << 9 << true << true << 0 << "L14" << true;
    QTest::newRow("negative is English") << -2 << true << true << 0 << "L14" << true;
    QTest::newRow("French") << 6 << true << true << 6 << "F14" << true;
}

void SettingsAndLanguageTest::languageChange()
{
    QFETCH(int, which);
    QFETCH(bool, allowSave);
    QFETCH(bool, settingsSaved);
    QFETCH(int, language);
    QFETCH(QString, text);
    QFETCH(bool, written);

    QList<QAction*> items;
    // The list is in language order, so item i is the one for language i: Russian (4) checks
    // MenuItem129, and Polish (5) checks MenuItem128.
    for (const char* name : {"MenuItem60", "MenuItem99", "MenuItem100", "MenuItem127", "MenuItem129", "MenuItem128", "MenuItem130"})
        items.append(addItem(form, QString::fromLatin1(name), true));
    Settings.Language = 2;
    Settings.SettingsSaved = settingsSaved;
    // Even while the settings are applied, an allowed language change saves.
    NoSavePeriod = true;
    form->LanguageChange(which, allowSave);
    NoSavePeriod = false;

    QCOMPARE(Settings.Language, language);
    QCOMPARE(form->GetLangString(14), text);
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items.at(i)->isChecked(), i == language);
    QCOMPARE(QFile::exists(settingsPath()), written);
    // Index 3 of the written file holds the resulting language.
    if (written)
        QCOMPARE(settingsLines(settingsPath()).at(3), QString::number(language));
}

// Saving is off so that the language change writes no file; each panel must carry exactly one
// title label, showing the German line of its View menu item.
void SettingsAndLanguageTest::panelHeadersFollowTheLanguage()
{
    Settings.SettingsSaved = false;
    form->LanguageChange(1, false);
    // The caption of each side panel reads as its View menu item.
    const QList<QPair<const char*, QString>> panels{
        {"Panel3", QStringLiteral("D46")}, {"Panel9", QStringLiteral("D185")}, {"Panel31", QStringLiteral("D423")}};
    for (const auto& [name, text] : panels) {
        auto* panel = form->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY(panel);
        QStringList captions;
        for (QLabel* l : panel->findChildren<QLabel*>())
            if (l->property("panelTitle").toBool())
                captions.append(l->text());
        QCOMPARE(captions, QStringList{text});
    }
}

// The hook records each call; with spell language -1, a flag click passes allowSave true and
// LanguageChange passes its own false.
void SettingsAndLanguageTest::spellLanguageFollowsTheInterface()
{
    QList<QPair<int, bool>> calls;
    form->SpellLanguageHook = [&](int language, bool allowSave) { calls.append({language, allowSave}); };

    Settings.SpellCheck.Language = -1;
    form->SpeedButton3Click();  // German
    form->LanguageChange(2, false);
    QCOMPARE(calls, (QList<QPair<int, bool>>{{-1, true}, {-1, false}}));
    QCOMPARE(Settings.SpellCheck.Language, -1);

    // A fixed spell language stays; while the settings are applied SettingsSet does it.
    calls.clear();
    // With a fixed spell language, a flag click does not call the hook; with -1 again, SettingsSet
    // calls it once, with saving not allowed.
    Settings.SpellCheck.Language = 1;
    form->SpeedButton1Click();
    QVERIFY(calls.isEmpty());
    Settings.SpellCheck.Language = -1;
    form->SettingsSet();
    QCOMPARE(calls, (QList<QPair<int, bool>>{{-1, false}}));
}

void SettingsAndLanguageTest::flagsMenuItemsAndShortcuts()
{
    const QStringList flags{"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                            "SpeedButton5", "SpeedButton6", "SpeedButton7"};
    for (const QString& f : flags)
        addControl<QToolButton>(form, f);
    const QStringList menu{"MenuItem60", "MenuItem99", "MenuItem100", "MenuItem127", "MenuItem128", "MenuItem129", "MenuItem130"};
    for (const QString& m : menu)
        addItem(form, m);
    // The second call must not add a second connection, or each click would switch and save twice.
    form->ConnectLanguageControls();
    form->ConnectLanguageControls();  // connecting twice changes nothing

    int saves = 0;
    const QList<QPair<QString, int>> flagLanguages{{"SpeedButton1", 2}, {"SpeedButton2", 0}, {"SpeedButton3", 1},
                                                   {"SpeedButton4", 3}, {"SpeedButton5", 6}, {"SpeedButton6", 4},
                                                   {"SpeedButton7", 5}};
    // The file is removed before each click, so saves counts one per click that wrote it: 7 means
    // every flag saves once.
    for (const auto& [name, language] : flagLanguages) {
        QFile::remove(settingsPath());
        form->findChild<QToolButton*>(name)->click();
        QCOMPARE(Settings.Language, language);
        saves += QFile::exists(settingsPath());
    }
    QCOMPARE(saves, 7);

    const QList<QPair<QString, int>> shortcuts{{"MenuItem60", 1}, {"MenuItem99", 2}, {"MenuItem100", 3}, {"MenuItem127", 4},
                                               {"MenuItem128", 5}, {"MenuItem129", 6}, {"MenuItem130", 7}};
    // F1 to F7 give languages 0, 1, 2, 3, 5, 4, 6: MenuItem128 (F5) is Polish (5) and MenuItem129
    // (F6) is Russian (4).
    const QList<int> languages{0, 1, 2, 3, 5, 4, 6};
    for (int i = 0; i < shortcuts.size(); ++i) {
        QAction* item = form->findChild<QAction*>(shortcuts.at(i).first);
        const auto key = Qt::Key(Qt::Key_F1 + shortcuts.at(i).second - 1);
        // Ctrl+Alt+F<n> everywhere; where the system takes it (the Linux desktops this runs
        // on), Ctrl+Shift+Alt+F<n> as well, and the menu shows that one.
        QVERIFY(item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::ALT | key)));
        if (vx::systemTakesCtrlAltFunctionKeys()) {
            QCOMPARE(item->shortcuts().size(), 2);
            QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | key));
        }
        // An impossible language is set first, so a trigger that changed nothing would fail the
        // check.
        Settings.Language = -5;
        item->trigger();
        QCOMPARE(Settings.Language, languages.at(i));
        QVERIFY(item->isChecked());
    }
}

// The texts are checked in English first, so after the German switch a text that had not been
// rewritten would still show its L line.
void SettingsAndLanguageTest::runtimeTextsFollowTheLanguage()
{
    // Texts the main window writes itself (tab count, modified mark, dialogue context of
    // the active tab) change with the language at once, not at the next edit.
    form->LanguageChange(0, false);
    form->NewFile(QStringLiteral("a.d"));
    Edits.last().Changed = true;
    form->SetLabelsModified(0);
    auto* tabs = form->findChild<QPushButton*>(QStringLiteral("Button150"));
    auto* modified = form->findChild<QLabel*>(QStringLiteral("Label6"));
    auto* dialog = form->findChild<TElidedLabel*>(QStringLiteral("Label8"));
    QVERIFY(tabs && modified && dialog);
    form->WriteDialogCaption();
    QVERIFY2(tabs->text().startsWith(QStringLiteral("L343")), qPrintable(tabs->text()));
    QCOMPARE(modified->text(), QStringLiteral("L4"));
    QVERIFY2(dialog->text().contains(QStringLiteral("L82")), qPrintable(dialog->text()));

    form->SpeedButton3Click();  // German
    QVERIFY2(tabs->text().startsWith(QStringLiteral("D343")), qPrintable(tabs->text()));
    QCOMPARE(modified->text(), QStringLiteral("D4"));
    QVERIFY2(dialog->text().contains(QStringLiteral("D82")), qPrintable(dialog->text()));
    QVERIFY(!dialog->text().contains(QStringLiteral("L82")));
    // This test made a tab, so it deletes the form and clears Edits itself; cleanup then finds a
    // null pointer.
    delete form;
    form = nullptr;
    Edits.clear();
}

void SettingsAndLanguageTest::languageFileInItsLegacyCodePage()
{
    // A translator's Russian file saved in the Cyrillic code page, not in UTF-8.
    QByteArray bytes = fakeLanguage(QStringLiteral("R"));
    bytes.replace("R14\r\n", "\xD4\xE0\xE9\xEB\r\n");
    writeFile(dir->filePath(QStringLiteral("data/lng_rus.dat")), bytes);
    form->SpeedButton6Click();
    QCOMPARE(form->GetLangString(14), QString::fromUtf8("\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB"));  // Файл
    QCOMPARE(form->GetLangString(15), QStringLiteral("R15"));
}

// The test form is deleted first, because CreateAllWindows builds the program's own main window
// along with the others, and the built-in table must load without errors.
void SettingsAndLanguageTest::tableIntegrityOfTheBuiltWindows()
{
    // The program's own windows as they are built today.
    delete form;
    form = nullptr;
    CreateAllWindows();
    const LanguageApplier::WindowFinder windows = LanguageApplier::topLevelWindows();
    const vx::LanguageTable& table = vx::builtInLanguageTable();
    QVERIFY(table.errors.isEmpty());

    int resolved = 0;
    QMap<QString, int> windowMissing;
    QMap<QString, int> controlMissing;
    QStringList wrongKind;
    // Each row falls into exactly one state; the counts are grouped by window, so the log shows
    // which windows still have rows waiting.
    for (const vx::LanguageRow& row : table.rows) {
        const LanguageApplier::RowCheck c = LanguageApplier::checkRow(row, windows);
        switch (c.state) {
        case RowState::Resolved: ++resolved; break;
        case RowState::WindowMissing: ++windowMissing[row.window]; break;
        case RowState::ControlMissing: ++controlMissing[row.window]; break;
        case RowState::WrongKind: wrongKind.append(row.describe() + QStringLiteral(" is a ") + c.detail); break;
        }
    }
    int pendingControls = 0;
    for (auto it = controlMissing.cbegin(); it != controlMissing.cend(); ++it) {
        qInfo("%s: %d rows wait for their controls", qPrintable(it.key()), it.value());
        pendingControls += it.value();
    }
    for (auto it = windowMissing.cbegin(); it != windowMissing.cend(); ++it)
        qInfo("%s: window not built, %d rows wait", qPrintable(it.key()), it.value());
    qInfo("language table: %d rows, %d resolved, %d wait for controls, %d wait for windows", int(table.rows.size()),
          resolved, pendingControls, int(std::accumulate(windowMissing.cbegin(), windowMissing.cend(), 0)));
    const QStringList settingsPending = Form1->SettingsPendingControls();
    qInfo("settings steps waiting for their controls: %d", int(settingsPending.size()));
    for (const QString& s : settingsPending)
        qInfo("  %s", qPrintable(s));

    // Every row either resolves or is listed above; none resolves to the wrong kind.
    QVERIFY2(wrongKind.isEmpty(), qPrintable(wrongKind.join(QLatin1Char('\n'))));
    // The three counts must add up to the number of rows, so no row can fall outside them.
    QCOMPARE(resolved + pendingControls + std::accumulate(windowMissing.cbegin(), windowMissing.cend(), 0),
             int(table.rows.size()));

    // Applying the table to the built windows assigns exactly the resolved rows.
    Form1->SetLanguage();
    // After SetLanguage, the pending list holds one entry for each row that did not resolve.
    QCOMPARE(int(Form1->LanguagePendingControls().size()), int(table.rows.size()) - resolved);
    DestroyAllWindows();
}

// Buttons of the questions take their words, such as Cancel, from the program's language lines;
// Retry comes from the system's translation of the toolkit, if one is installed.
void SettingsAndLanguageTest::toolkitTextsFollowTheLanguage()
{
    // The toolkit's words on the buttons of the questions are our language lines; its other
    // texts come from the system's translation of the toolkit, where the system has one.
    const auto word = [](const char* source) { return QCoreApplication::translate("QPlatformTheme", source); };
    const int cancel = vx::ToolkitLine::Cancel;
    form->LanguageChange(1, false);
    QCOMPARE(word("Cancel"), QStringLiteral("D%1").arg(cancel));
    const bool systemGerman = word("Retry") != QLatin1String("Retry");
    if (systemGerman)
        QCOMPARE(word("Retry"), QStringLiteral("Wiederholen"));
    form->LanguageChange(0, false);
    QCOMPARE(word("Cancel"), QStringLiteral("L%1").arg(cancel));
    QCOMPARE(word("Retry"), QStringLiteral("Retry"));
    // The skip comes last, so the English checks still run on a system without the German toolkit
    // translation.
    if (!systemGerman)
        QSKIP("The toolkit's German translation is not installed on this system.");
}

QTEST_MAIN(SettingsAndLanguageTest)
#include "tst_settings_and_language.moc"
