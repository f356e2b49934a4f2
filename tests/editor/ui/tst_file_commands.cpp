#include "app/app_paths.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/encodings.h"
#include "editor/file_text.h"
#include "editor/tab_lists.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/file_commands.h"
#include "app/ui/controls.h"
#include "editor/ui/folder_view.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/split_window.h"
#include "editor/open_question.h"
#include "editor/ui/tab_loading_window.h"
#include "gamefiles/ui/ini_creator_window.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/ou_updater_window.h"
#include "texttools/ui/text_tool_parts.h"
#include "app/language_table.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/text_codec.h"
#include "support/scripted_dialogs.h"
#include "support/vdfs_writer.h"
#include "support/system_locale.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QKeyEvent>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Opening, saving, converting and the persisted lists, through the main window with
// scripted answers and real files in a temporary program folder.
class FileCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void menuItemsAreWiredOnce();
    void openPickerStartsInTheScriptFolder_data();
    void openPickerStartsInTheScriptFolder();
    void roundTrips_data();
    void roundTrips();
    void unreadableFileLeavesNoTabAndWritesNothing_data();
    void unreadableFileLeavesNoTabAndWritesNothing();
    void lossySaveAsksAndWritesOnlyWhatWasChosen();
    void saveAsAsksBeforeReplacing();
    void saveAllWritesEveryTabAndReturnsToTheActiveOne();
    void fullDiskKeepsTabsModifiedAndListsIntact();
    void pathWithALineBreakIsNotRestored();
    void tabsNeverSavedAreLeftOutOfTheTabList();
    void savingAReadOnlyFileSaysItIsReadOnly();
    void reloadOfVanishedOrModifiedTab();
    void openingAnOpenFileActivatesAndReloadsIt();
    void fileDroppedOnAnEditorIsOpened();
    void conversionReadsTheFileAndMarksTheTab();
    void conversionOverAllTabsSkipsAMissingFileAndReportsItOnce();
    void convertedTabIsSavedInItsEncodingByEverySave();
    void unsavedEditsAreAskedAboutBeforeConversion();
    void conversionOfTextWithoutTab();
    void tabsAndReopenEntriesSurviveARestart();
    void reopenEntriesFollowClosedTabs();
    void reopenEntryOfARemovedFileIsTakenOff();
    void newFileWindowCreatesTheTab_data();
    void newFileWindowCreatesTheTab();
    void newFileWindowOpensFilesInstead();
    void newTabAsksBeforeReplacingAFileOfItsName();
    void openedScriptBringsItsDialogueAndTreeNode();
    void loadedSettingsKeepTheirCheckItems();
    void zeroBytesSurviveOpeningAndSaving_data();
    void zeroBytesSurviveOpeningAndSaving();
    void realNullSignIsNoZeroByte_data();
    void realNullSignIsNoZeroByte();
    void programWriteReachesTheTabsOfTheFile_data();
    void programWriteReachesTheTabsOfTheFile();
    void saveAfterAnOutsideChangeAsks_data();
    void saveAfterAnOutsideChangeAsks();
    void renameKeepsAnOldFileThatChangedOnDisk();
    void undoOfAFollowedWriteKeepsCaretViewAndTheSavedState();
    void missingChangeLogIsReportedOnceAndStartUpGoesOn();
    void scriptKeepsItsBytesWhateverTheInterfaceLanguage();
    void letterTypedIntoAByteViewLeavesTheOtherBytes_data();
    void letterTypedIntoAByteViewLeavesTheOtherBytes();
    void conversionIsOneUndoStepAndKeepsLineEnds();
    void conversionThatLosesAsksFirst_data();
    void conversionThatLosesAsksFirst();
    void lossySaveSaysHowTheFileWasRead_data();
    void lossySaveSaysHowTheFileWasRead();
    void modifiedMarkOfAConversionThatChangedNoText_data();
    void modifiedMarkOfAConversionThatChangedNoText();
    void zeroBytesAndBinariesKeepTheirBytes_data();
    void zeroBytesAndBinariesKeepTheirBytes();
    void everyRouteAsksBeforeOpening_data();
    void everyRouteAsksBeforeOpening();
    void largeFileLoadsWithProgressAndCanBeStopped();
    void largeSaveShowsProgressAndCanBeStopped();
    void filesHandedOverDuringALargeLoadOpenAfterIt();
    void aLargeSaveWritesTheTextItBeganWith();
    void aLoadUnderASaveLeavesTheSaveItsCancel();
    void heldTextOutlivesItsDocument();
    void cancelStopsTheReadingBeforeItsNextBlock_data();
    void cancelStopsTheReadingBeforeItsNextBlock();
    void noticeShowsBeforeTheEditorMakesRoom_data();
    void noticeShowsBeforeTheEditorMakesRoom();
    void lastTabsAskAgainOnlyAboutAFileThatChanged();
    void questionGivesItsFiguresInTheInterfaceLanguage_data();
    void questionGivesItsFiguresInTheInterfaceLanguage();
    void handOversOpenInTheOrderTheyCame_data();
    void handOversOpenInTheOrderTheyCame();
    void cancelOfALoadWithinASaveStopsTheLoadAlone();
    void heldTabRefusesEveryChange_data();
    void heldTabRefusesEveryChange();
    void toolWritesWaitForTheStepGoingOn_data();
    void toolWritesWaitForTheStepGoingOn();
    void reloadAsksAgainOnlyAboutWhatTheFileBecame_data();
    void reloadAsksAgainOnlyAboutWhatTheFileBecame();

private:
    QString fixture(const QString& name, const QString& as = QString());
    QByteArray bytesOf(const QString& path) const { return vx::readWholeFile(path).bytes; }
    void writeFile(const QString& path, const QByteArray& bytes) { QCOMPARE(vx::writeFileAtomically(path, bytes), QString()); }
    QString textOf(int i) const { return Edits[i].Edit->text(); }
    void restartForm();

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SystemLocaleForTest> locale;
    std::unique_ptr<TForm1> form;
    ScriptedDialogs* dialogs = nullptr;
};

void FileCommandsTest::restartForm()
{
    form.reset();
    Edits.clear();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    QStringList lines;
    for (int i = 0; i <= 950; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    form->Language().setLines(lines);
}

void FileCommandsTest::init()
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

void FileCommandsTest::cleanup()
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

QString FileCommandsTest::fixture(const QString& name, const QString& as)
{
    const QString target = dir->filePath(as.isEmpty() ? name : as);
    QFile::copy(QStringLiteral(VX_TEST_DATA_DIR "/encodings/") + name, target);
    return target;
}

void FileCommandsTest::menuItemsAreWiredOnce()
{
    for (const char* name : {"MenuItem17", "MenuItem406", "MenuItem18", "MenuItem407", "MenuItem21", "MenuItem408",
                             "MenuItem22", "MenuItem113", "MenuItem114", "MenuItem238", "MenuItem293", "MenuItem20",
                             "MenuItem112", "MenuItem258", "MenuItem292"})
        QCOMPARE(form->findChildren<QAction*>(QString::fromLatin1(name)).size(), 1);
    for (const char* name : {"MenuItem9Menu", "MenuItem19Menu", "MenuItem234Menu", "MenuItem239Menu", "MenuItem240Menu"})
        QCOMPARE(form->findChildren<QMenu*>(QString::fromLatin1(name)).size(), 1);
    QCOMPARE(form->findChild<QMenu*>(QStringLiteral("MenuItem239Menu"))->actions().size(), vx::EncodingCount);
    QCOMPARE(form->findChild<QAction*>(QStringLiteral("MenuItem18"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY(form->findChild<QAction*>(QStringLiteral("MenuItem238"))->isChecked());
    // Reopen Active and Clear All Reopens are settings, below Open Last Tabs On Start; the
    // Reopen submenu holds the entries.
    const QList<QAction*> settingsItems = form->findChild<QMenu*>(QStringLiteral("MenuItem13Menu"))->actions();
    const qsizetype lastTabs = settingsItems.indexOf(form->findChild<QAction*>(QStringLiteral("MenuItem102")));
    QVERIFY(lastTabs >= 0 && lastTabs + 2 < settingsItems.size());
    QCOMPARE(settingsItems.at(lastTabs + 1)->objectName(), QStringLiteral("MenuItem113"));
    QCOMPARE(settingsItems.at(lastTabs + 2)->objectName(), QStringLiteral("MenuItem114"));
    const QList<QAction*> reopenItems = form->findChild<QMenu*>(QStringLiteral("MenuItem19Menu"))->actions();
    QCOMPARE(reopenItems.size(), 10);
    QCOMPARE(reopenItems.first()->objectName(), QStringLiteral("MenuItem20"));

    // Save through the menu item, Save All through the tool button: each writes once.
    const QString path = dir->filePath(QStringLiteral("m.d"));
    writeFile(path, "x");
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("saved"));
    form->findChild<QAction*>(QStringLiteral("MenuItem18"))->trigger();
    QCOMPARE(bytesOf(path), QByteArray("saved"));
    QVERIFY(dialogs->asked.isEmpty());
    dialogs->answers = {QStringList{}};
    form->findChild<QAction*>(QStringLiteral("MenuItem17"))->trigger();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("open files: L23")});
}

void FileCommandsTest::openPickerStartsInTheScriptFolder_data()
{
    QTest::addColumn<QString>("game");     // the game folder set, below the temporary folder; empty: none
    QTest::addColumn<QString>("scripts");  // its script folder made on disk; empty: none
    QTest::addColumn<QString>("start");    // where the first picker starts; "~": the user's home
    QTest::newRow("the script folder") << "game" << "_work/Data/Scripts" << "game/_work/Data/Scripts";
    QTest::newRow("the script folder in other letter case") << "game" << "_WORK/data/SCRIPTS" << "game/_WORK/data/SCRIPTS";
    QTest::newRow("a game folder without scripts") << "game" << "" << "~";
    QTest::newRow("a game folder that does not exist") << "gone" << "" << "~";
    QTest::newRow("no game folder") << "" << "" << "~";
}

void FileCommandsTest::openPickerStartsInTheScriptFolder()
{
    QFETCH(QString, game);
    QFETCH(QString, scripts);
    QFETCH(QString, start);
    const QString root = dir->path() + u'/';
    QDir(root).mkpath(QStringLiteral("game"));
    if (!scripts.isEmpty())
        QDir(root + QStringLiteral("game")).mkpath(scripts);
    Settings.PathGothic = game.isEmpty() ? QString() : root + game;
    const QString expected = start == QLatin1String("~") ? QDir::homePath() : root + start;

    // Cancelled: the next picker starts there again.
    dialogs->answers = {QStringList{}};
    form->Files()->Button1Click();
    QCOMPARE(dialogs->fileStartFolders, QStringList{expected});
    // A file chosen elsewhere: Open and Open ANSI go on from its folder.
    QDir(root).mkpath(QStringLiteral("elsewhere"));
    const QString chosen = root + QStringLiteral("elsewhere/a.d");
    writeFile(chosen, "x");
    dialogs->answers = {QStringList{chosen}};
    form->Files()->MenuItem406Click();
    QCOMPARE(Edits.size(), 1);
    dialogs->answers = {QStringList{}};
    form->Files()->Button1Click();
    QCOMPARE(dialogs->fileStartFolders,
             QStringList({expected, expected, root + QStringLiteral("elsewhere")}));
}

void FileCommandsTest::roundTrips_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ansi");
    QTest::addColumn<QString>("locale");  // of the system
    QTest::addColumn<QByteArray>("expected");  // empty: the same bytes
    QTest::newRow("cp1252 umlauts") << "cp1252_umlauts.d" << false << "de_DE.UTF-8" << QByteArray();
    QTest::newRow("cp1250 in a czech locale") << "cp1250_czech.d" << false << "cs_CZ.UTF-8" << QByteArray();
    QTest::newRow("utf-8 mark, ascii only") << "utf8_bom_ascii.d" << false << "de_DE.UTF-8"
                                            << QByteArray("instance PC_Hero (C_NPC)\r\n{\r\n};\r\n");
    QTest::newRow("ansi: cp1250 bytes") << "cp1250_czech.d" << true << "de_DE.UTF-8" << QByteArray();
    QTest::newRow("ansi: invalid utf-8") << "invalid_utf8.bin" << true << "de_DE.UTF-8" << QByteArray();
    QTest::newRow("ansi: ucs-2 with zero bytes") << "ucs2le_multiline.txt" << true << "ru_RU.UTF-8" << QByteArray();
}

void FileCommandsTest::roundTrips()
{
    QFETCH(QString, file);
    QFETCH(bool, ansi);
    QFETCH(QString, locale);
    QFETCH(QByteArray, expected);
    const SystemLocaleForTest system(qPrintable(locale));
    const QString path = fixture(file);
    const QByteArray original = bytesOf(path);
    dialogs->answers = {0};  // a file that is not text is opened as text when asked
    form->OpenFile(path, ansi);
    dialogs->answers.clear();
    dialogs->asked.clear();
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, file);
    QCOMPARE(Edits[0].FilePath, dir->path() + QLatin1Char('/'));
    QVERIFY(!Edits[0].Changed);
    QFile::remove(path);
    if (ansi)
        form->MenuItem407Click();
    else
        form->Button2Click();
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(path), expected.isEmpty() ? original : expected);
    QVERIFY(!Edits[0].Changed);
}

void FileCommandsTest::unreadableFileLeavesNoTabAndWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("dangling link") << "link";
}

void FileCommandsTest::unreadableFileLeavesNoTabAndWritesNothing()
{
    QFETCH(QString, kind);
    const QString other = fixture(QStringLiteral("cp1252_umlauts.d"));
    form->OpenFile(other, false);
    const QString path = dir->filePath(QStringLiteral("bad.d"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(QFile::link(dir->filePath(QStringLiteral("gone.d")), path));

    for (bool ansi : {false, true}) {
        dialogs->asked.clear();
        form->OpenFile(path, ansi);
        QCOMPARE(Edits.size(), 1);
        QCOMPARE(Edits[0].FileName, QStringLiteral("cp1252_umlauts.d"));
        QCOMPARE(dialogs->asked.size(), 1);
        QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("error: ") + path));
    }
    form->ToolButton6Click();
    QCOMPARE(QFileInfo(path).isDir(), kind == QLatin1String("folder"));
    QCOMPARE(QFileInfo(path).isSymLink(), kind == QLatin1String("link"));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("gone.d"))));
}

void FileCommandsTest::lossySaveAsksAndWritesOnlyWhatWasChosen()
{
    const QString path = dir->filePath(QStringLiteral("ru.d"));
    const QByteArray before("old\r\n");
    writeFile(path, before);
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("// Žluť Привет\r\n"));
    QVERIFY(Edits[0].Changed);

    dialogs->answers = {1};  // Cancel
    QVERIFY(!form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("choice: ") + path));
    QCOMPARE(bytesOf(path), before);
    QVERIFY(Edits[0].Changed);

    dialogs->answers.clear();  // box dismissed: cancel as well
    QVERIFY(!form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), before);

    dialogs->answers = {0};  // UTF-8 with a byte-order mark
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(bytesOf(path).startsWith("\xEF\xBB\xBF"));
    QVERIFY(!Edits[0].Changed);
    const QString saved = textOf(0);
    form->CloseFile(0);
    form->OpenFile(path, false);
    QCOMPARE(textOf(Edits.size() - 1), saved);

    // A byte-for-byte tab asks too when typed text has no byte in it.
    const QString raw = dir->filePath(QStringLiteral("raw.d"));
    writeFile(raw, "x\xE8");
    form->OpenFile(raw, true);
    const int r = form->ActiveTabIndex();
    Edits[r].Edit->setText(textOf(r) + QStringLiteral("Ω"));
    dialogs->asked.clear();
    dialogs->answers = {1};
    QVERIFY(!form->SaveMyFile(r, true));
    QCOMPARE(bytesOf(raw), QByteArray("x\xE8"));
    QCOMPARE(dialogs->asked.size(), 1);
}

void FileCommandsTest::saveAsAsksBeforeReplacing()
{
    const QString path = fixture(QStringLiteral("cp1252_umlauts.d"));
    const QString target = dir->filePath(QStringLiteral("target.src"));
    writeFile(target, "keep me");
    form->OpenFile(path, false);

    dialogs->answers = {target, false};
    form->Button4Click();
    QCOMPARE(bytesOf(target), QByteArray("keep me"));
    QCOMPARE(Edits[0].FileName, QStringLiteral("cp1252_umlauts.d"));

    dialogs->answers = {target, true};
    form->Button4Click();
    QCOMPARE(bytesOf(target), bytesOf(path));
    QCOMPARE(Edits[0].FileName, QStringLiteral("target.src"));

    // A new name asks nothing; a cancelled dialog does nothing.
    dialogs->asked.clear();
    const QString fresh = dir->filePath(QStringLiteral("fresh.d"));
    dialogs->answers = {fresh};
    form->Button4Click();
    QVERIFY(QFile::exists(fresh));
    dialogs->answers = {QString()};
    form->Button4Click();
    QCOMPARE(dialogs->asked.size(), 2);
    QCOMPARE(Edits[0].FileName, QStringLiteral("fresh.d"));
}

void FileCommandsTest::saveAllWritesEveryTabAndReturnsToTheActiveOne()
{
    QStringList paths;
    for (const char* name : {"a.d", "b.d", "c.d"}) {
        paths.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(paths.last(), QByteArray("text of ") + name);
        form->OpenFile(paths.last(), false);
    }
    Edits[2].Edit->setText(QStringLiteral("changed"));
    for (const QString& p : paths)
        QFile::remove(p);
    form->Tabs()->Activate(1);
    form->ToolButton6Click();
    QCOMPARE(form->ActiveTabIndex(), 1);
    QCOMPARE(bytesOf(paths[0]), QByteArray("text of a.d"));
    QCOMPARE(bytesOf(paths[2]), QByteArray("changed"));
    QCOMPARE(CountModifiedTabs(), 0);
}

// A save that cannot reach the disk reports why, keeps the file as it was and leaves the tab
// modified; the tab list and the reopen list keep their last good copy.
void FileCommandsTest::fullDiskKeepsTabsModifiedAndListsIntact()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString b = dir->filePath(QStringLiteral("b.d"));
    const QString gone = dir->filePath(QStringLiteral("closed.d"));
    writeFile(a, "old a");
    writeFile(b, "old b");
    writeFile(gone, "closed");
    form->OpenFile(a, false);
    form->OpenFile(b, false);
    form->Files()->ReopenAdd(gone);
    form->TabsSave();
    form->ReopenSaveAll();
    const QString tabList = ApplicationFolder + vx::FolderData + vx::FileNameLastTabs;
    const QString reopenList = ApplicationFolder + vx::FolderData + vx::FileNameReopens;
    const QByteArray tabsBefore = bytesOf(tabList);
    const QByteArray reopenBefore = bytesOf(reopenList);
    QVERIFY(tabsBefore.contains("b.d"));
    QVERIFY(reopenBefore.contains("closed.d"));
    Edits[0].Edit->setText(QStringLiteral("new a, 16 KiB ") + QString(16 * 1024, QLatin1Char('x')));
    Edits[1].Edit->setText(QStringLiteral("new b"));

    vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep step, qint64 written) {
        return step == vx::AtomicWriteStep::Write && written >= 4096 ? std::make_error_code(std::errc::no_space_on_device)
               : step == vx::AtomicWriteStep::Sync                  ? std::make_error_code(std::errc::no_space_on_device)
                                                                    : std::error_code();
    });
    form->Tabs()->Activate(0);
    form->Button2Click();                   // Save
    form->ToolButton6Click();               // Save All
    form->Files()->ReopenAdd(a);
    form->TabsSave();
    form->ReopenSaveAll();
    vx::setAtomicWriteFaultForTesting({});

    QCOMPARE(bytesOf(a), QByteArray("old a"));
    QCOMPARE(bytesOf(b), QByteArray("old b"));
    QVERIFY(Edits[0].Changed);
    QVERIFY(Edits[1].Changed);
    QCOMPARE(bytesOf(tabList), tabsBefore);
    QCOMPARE(bytesOf(reopenList), reopenBefore);
    const QString reason = QLatin1Char('\n') + QString::fromLocal8Bit(std::make_error_code(std::errc::no_space_on_device).message().c_str());
    const QString e = QStringLiteral("error: ");
    QCOMPARE(dialogs->asked, (QStringList{e + a + reason, e + a + reason, e + b + reason, e + tabList + reason,
                                          e + reopenList + reason}));
    QCOMPARE(QDir(ApplicationFolder + vx::FolderData).entryList(QDir::Files), (QStringList{"rpn_dat.dat", "tbs_dat.dat"}));

    // With room again the same commands write.
    form->ToolButton6Click();
    QCOMPARE(bytesOf(b), QByteArray("new b"));
    QCOMPARE(CountModifiedTabs(), 0);
}

// A file name may hold a line break. Written as a line of the tab list it would come back as
// two paths, the second perhaps a file the user never opened; such a tab is not listed.
void FileCommandsTest::pathWithALineBreakIsNotRestored()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString victim = dir->filePath(QStringLiteral("victim.d"));
    const QString folder = dir->path() + QStringLiteral("/x\n") + dir->path();
    const QString odd = folder + QStringLiteral("/victim.d");  // the lines: dir/x and dir/victim.d
    QVERIFY(QDir().mkpath(folder));
    writeFile(a, "a");
    writeFile(victim, "never opened");
    writeFile(odd, "odd");
    form->OpenFile(a, false);
    form->OpenFile(odd, false);
    QCOMPARE(Edits.size(), 2);
    form->TabsSave();
    form->CloseFile(1);  // the odd file goes to the reopen list in memory
    QCOMPARE(form->Files()->ReopenEntries(), QStringList{odd});
    form->ReopenSaveAll();
    QVERIFY(!bytesOf(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs).contains("victim"));
    QVERIFY(!QFile::exists(ApplicationFolder + vx::FolderData + vx::FileNameReopens));

    restartForm();
    form->TabsLoad();
    form->ReopenLoadAll();
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, QStringLiteral("a.d"));
    QVERIFY(form->Files()->ReopenEntries().isEmpty());
    QCOMPARE(dialogs->asked, QStringList{});
}

// A new tab that was never saved has no file to reopen: the tab list leaves it out, and the
// next start does not report it as a file that went missing.
void FileCommandsTest::tabsNeverSavedAreLeftOutOfTheTabList()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString b = dir->filePath(QStringLiteral("b.d"));
    writeFile(a, "a");
    writeFile(b, "b");
    form->OpenFile(a, false);
    form->NewFileAuto(ApplicationFolder, QStringLiteral("Never.d"));
    form->OpenFile(b, false);
    form->NewFileAuto(ApplicationFolder, QStringLiteral("Saved.d"));
    QVERIFY(form->SaveMyFile(3, false));
    form->Tabs()->Activate(1);  // the tab never saved is the active one
    form->TabsSave();
    QCOMPARE(QString::fromUtf8(bytesOf(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs)),
             a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n") + ApplicationFolder +
                 QStringLiteral("Saved.d\r\n0\r\n"));

    restartForm();
    dialogs->asked.clear();
    form->TabsLoad();
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(Edits.size(), 3);
    QCOMPARE(Edits[2].FileName, QStringLiteral("Saved.d"));
    QCOMPARE(form->ActiveTabIndex(), 0);  // the tab before the one left out
}

// Saving over a file marked read-only says that it is read-only, in the interface language,
// and leaves the file and the tab's modified mark as they were.
void FileCommandsTest::savingAReadOnlyFileSaysItIsReadOnly()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    writeFile(a, "old");
    form->OpenFile(a, false);
    form->ActiveEditor()->setText(QStringLiteral("new"));
    QVERIFY(Edits[0].Changed);
    QVERIFY(QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // As an administrator the system lets every file be written: the system's answer is given.
    const vx::AtomicWriteFault previous =
        vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep step, qint64) {
            return step == vx::AtomicWriteStep::Access ? std::make_error_code(std::errc::permission_denied)
                                                       : std::error_code();
        });
    const QStringList lines = [] {
        QStringList l;
        for (int i = 0; i <= 1326; ++i)
            l.append(QStringLiteral("L%1").arg(i));
        l[1157] = QStringLiteral("read-only (%1)");
        l[1325] = QStringLiteral("not yours (%1)");
        return l;
    }();
    form->Language().setLines(lines);
    dialogs->asked.clear();
    QVERIFY(!form->SaveMyFile(0, false));
    // A file that has write permission, only not for this user, is not called read-only.
    QVERIFY(QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther));
    QVERIFY(!form->SaveMyFile(0, false));
    vx::setAtomicWriteFaultForTesting(previous);
    QFile::setPermissions(a, QFile::ReadOwner | QFile::WriteOwner);
    const QString denied = QString::fromLocal8Bit(std::make_error_code(std::errc::permission_denied).message().c_str());
    QCOMPARE(dialogs->asked, (QStringList{QStringLiteral("error: ") + a + QStringLiteral("\nread-only (") + denied + u')',
                                          QStringLiteral("error: ") + a + QStringLiteral("\nnot yours (") + denied + u')'}));
    QCOMPARE(bytesOf(a), QByteArray("old"));
    QVERIFY(Edits[0].Changed);
}

void FileCommandsTest::reloadOfVanishedOrModifiedTab()
{
    const QString path = dir->filePath(QStringLiteral("r.d"));
    writeFile(path, "disk");
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("mine"));

    dialogs->answers = {false};
    form->ReloadFile();
    QCOMPARE(textOf(0), QStringLiteral("mine"));
    QVERIFY(Edits[0].Changed);

    dialogs->answers = {true};
    form->ReloadFile();
    QCOMPARE(textOf(0), QStringLiteral("disk"));
    QVERIFY(!Edits[0].Changed);

    // The reload is one undo step: the discarded edits come back, and redo returns to the
    // file's text, unmodified again.
    Edits[0].Edit->undo();
    QCOMPARE(textOf(0), QStringLiteral("mine"));
    QVERIFY(Edits[0].Changed);
    Edits[0].Edit->redo();
    QCOMPARE(textOf(0), QStringLiteral("disk"));
    QVERIFY(!Edits[0].Changed);

    QFile::remove(path);
    dialogs->asked.clear();
    form->MenuItem58Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L103")});
    QCOMPARE(textOf(0), QStringLiteral("disk"));
}

void FileCommandsTest::fileDroppedOnAnEditorIsOpened()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString b = dir->filePath(QStringLiteral("b.d"));
    writeFile(a, "func void A () {};");
    writeFile(b, "func void B () {};");
    form->resize(900, 600);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->OpenFile(a, false);
    QCOMPARE(Edits.size(), 1);

    // File managers offer the path as text beside the link: the editor must not take it as text.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(b)});
    mime.setText(QUrl::fromLocalFile(b).toString());
    QWidget* target = Edits[0].Edit->viewport();
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    QCOMPARE(Edits.size(), 2);
    QCOMPARE(Edits[1].FileName, QStringLiteral("b.d"));
    QCOMPARE(textOf(0), QStringLiteral("func void A () {};"));
    QVERIFY(!Edits[0].Changed);

    // Plain text dragged within or into an editor still goes in as text.
    QMimeData words;
    words.setText(QStringLiteral("Hallo"));
    QWidget* second = Edits[1].Edit->viewport();
    QDragEnterEvent enter2(at, Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &enter2);
    QDragMoveEvent move2(at, Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &move2);
    QDropEvent drop2(QPointF(at), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &drop2);
    QCOMPARE(Edits.size(), 2);
    QVERIFY(textOf(1).contains(QStringLiteral("Hallo")));
}

void FileCommandsTest::openingAnOpenFileActivatesAndReloadsIt()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString upper = dir->filePath(QStringLiteral("A.d"));
    writeFile(a, "a");
    writeFile(upper, "A");
    form->OpenFile(a, false);
    form->OpenFile(upper, false);  // differs in letter case only: a tab of its own
    QCOMPARE(Edits.size(), 2);
    writeFile(a, "a2");
    form->OpenFile(a, false);
    QCOMPARE(Edits.size(), 2);
    QCOMPARE(form->ActiveTabIndex(), 0);
    QCOMPARE(textOf(0), QStringLiteral("a2"));
    form->IfOpenFile(upper);
    QCOMPARE(form->ActiveTabIndex(), 1);
    QCOMPARE(Edits.size(), 2);

    // Open ANSI of an open, modified tab: No keeps its text; a vanished file is reported.
    Edits[0].Edit->setText(QStringLiteral("edited"));
    dialogs->answers = {false};
    form->OpenFile(a, true);
    QCOMPARE(form->ActiveTabIndex(), 0);
    QCOMPARE(textOf(0), QStringLiteral("edited"));
    QFile::remove(a);
    dialogs->asked.clear();
    form->OpenFile(a, true);
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L103")});
    QCOMPARE(textOf(0), QStringLiteral("edited"));
    QCOMPARE(Edits.size(), 2);
}

void FileCommandsTest::conversionReadsTheFileAndMarksTheTab()
{
    const QString path = dir->filePath(QStringLiteral("cz.d"));
    writeFile(path, "a\xE8\n");
    form->OpenFile(path, false);
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), QStringLiteral("ač\n"));
    QVERIFY(Edits[0].Changed);
    QCOMPARE(bytesOf(path), QByteArray("a\xE8\n"));  // the file waits for a save

    // A second conversion reads the file again, not the editor's text.
    Edits[0].Changed = false;
    form->ApplyEncodingE(0, vx::EncCp1251, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), QStringLiteral("aи\n"));

    // Away from UTF-8 the tab holds bytes: Save ANSI writes them.
    writeFile(path, QStringLiteral("čau").toUtf8());
    Edits[0].Changed = false;
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirFromUtf8);
    QVERIFY(form->Files()->HoldsBytes(0));
    form->MenuItem407Click();
    QCOMPARE(bytesOf(path), QByteArray("\xE8" "au"));
}

void FileCommandsTest::convertedTabIsSavedInItsEncodingByEverySave()
{
    // The ANSI code page is windows-1252, which has no Cyrillic letters.
    const QString a = dir->filePath(QStringLiteral("ru.d"));
    const QString b = dir->filePath(QStringLiteral("cz.d"));
    writeFile(a, QStringLiteral("привет\r\n").toUtf8());
    writeFile(b, QStringLiteral("čau\r\n").toUtf8());
    form->OpenFile(a, false);
    form->OpenFile(b, false);
    form->ApplyEncodingE(0, vx::EncCp1251, vx::EncDirFromUtf8);
    form->ApplyEncodingE(1, vx::EncCp1250, vx::EncDirFromUtf8);
    QCOMPARE(Edits[0].WriteCodePage, QByteArray("windows-1251"));
    QCOMPARE(textOf(0), QStringLiteral("привет\r\n"));  // shown in its own letters

    // Save: no question about lost characters, the bytes of the conversion.
    form->Tabs()->Activate(0);
    form->Button2Click();
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(a), QByteArray("\xEF\xF0\xE8\xE2\xE5\xF2\r\n"));
    QVERIFY(!Edits[0].Changed);

    // Save All likewise, for every tab in its own encoding; the record moves with its tab.
    form->ChangePages(0, 1);
    QCOMPARE(Edits[1].WriteCodePage, QByteArray("windows-1251"));
    Edits[0].Edit->append(QStringLiteral("ž"));
    Edits[1].Edit->append(QStringLiteral("я"));
    form->ToolButton6Click();
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(b), QByteArray("\xE8" "au\r\n\x9E"));
    QCOMPARE(bytesOf(a), QByteArray("\xEF\xF0\xE8\xE2\xE5\xF2\r\n\xFF"));

    // Reloading decodes the file again: the next save is in the ANSI code page.
    form->Tabs()->Activate(1);
    form->ReloadFile();
    QVERIFY(Edits[1].WriteCodePage.isEmpty());
}

void FileCommandsTest::conversionOverAllTabsSkipsAMissingFileAndReportsItOnce()
{
    QStringList paths;
    for (const char* name : {"a.d", "b.d", "c.d"}) {
        paths.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(paths.last(), "\xE8");
        form->OpenFile(paths.last(), false);
    }
    form->findChild<QAction*>(QStringLiteral("MenuItem238"))->trigger();  // all tabs
    QFile::remove(paths[0]);
    form->Tabs()->Activate(1);
    dialogs->asked.clear();
    form->ApplyEncodingE(1, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("error: L103")));
    QVERIFY(dialogs->asked.first().contains(paths[0]));
    QCOMPARE(textOf(0), QStringLiteral("è"));
    QCOMPARE(textOf(1), QStringLiteral("č"));
    QCOMPARE(textOf(2), QStringLiteral("č"));
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(form->ActiveTabIndex(), 1);
}

void FileCommandsTest::unsavedEditsAreAskedAboutBeforeConversion()
{
    const QString path = dir->filePath(QStringLiteral("m.d"));
    writeFile(path, "\xE8");
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("edited"));

    Settings.EncodingSaveFileIfChanged = false;
    dialogs->answers = {false};
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), QStringLiteral("edited"));
    QCOMPARE(dialogs->asked.size(), 1);
    dialogs->answers = {true};
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), QStringLiteral("č"));

    // With "Save File If Changed" the edits are saved first, then converted from disk.
    Settings.EncodingSaveFileIfChanged = true;
    Edits[0].Edit->setText(QStringLiteral("new \xE8"));  // è, saved as E8
    dialogs->asked.clear();
    form->ApplyEncodingE(0, vx::EncCp1250, vx::EncDirToUtf8);
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(path), QByteArray("new \xE8"));
    QCOMPARE(textOf(0), QStringLiteral("new č"));
}

void FileCommandsTest::conversionOfTextWithoutTab()
{
    const QString temp = ApplicationFolder + QStringLiteral("/__temp.txt");
    writeFile(temp, "stale");
    QString text = QStringLiteral("Привет");
    QVERIFY(form->ApplyEncoding(text, temp, vx::EncKoi8, vx::EncDirFromUtf8, true));
    QCOMPARE(vx::RawByteView::forCodePage("KOI8-R").toBytes(text).bytes, QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4"));
    QVERIFY(!QFile::exists(temp));
    text = QStringLiteral("kept");
    QVERIFY(!form->ApplyEncoding(text, temp, -1, vx::EncDirToUtf8, true));
    QCOMPARE(text, QStringLiteral("kept"));
    QVERIFY(!QFile::exists(temp));
}

void FileCommandsTest::tabsAndReopenEntriesSurviveARestart()
{
    QStringList paths;
    for (const char* name : {"a.d", "b.d", "gone.d", "c.d", "locked.d", "R&D.d"}) {
        paths.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(paths.last(), name);
        form->OpenFile(paths.last(), false);
    }
    form->CloseFile(5);  // R&D.d goes to the reopen list
    form->Tabs()->Activate(3);
    form->TabsSave();
    form->ReopenSaveAll();
    QFile::remove(paths[2]);  // vanished before the next start

    restartForm();
    dialogs->asked.clear();
    // locked.d is there but cannot be read.
    const vx::FileReadFault previous =
        vx::setFileReadFaultForTesting([&](const QString& p, vx::FileReadStep, qint64, qint64) {
            return p == paths[4] ? std::make_error_code(std::errc::permission_denied) : std::error_code();
        });
    form->TabsLoad();
    vx::setFileReadFaultForTesting(previous);
    form->ReopenLoadAll();
    QCOMPARE(Edits.size(), 3);
    QCOMPARE(Edits[0].FileName, QStringLiteral("a.d"));
    QCOMPARE(Edits[1].FileName, QStringLiteral("b.d"));
    QCOMPARE(Edits[2].FileName, QStringLiteral("c.d"));
    QCOMPARE(form->ActiveTabIndex(), 2);  // c.d was active
    // One message at the end names both files that did not open, and why.
    QCOMPARE(dialogs->asked.size(), 1);
    const QString said = dialogs->asked.first();
    QVERIFY2(said.startsWith(QStringLiteral("inform: These files of the last session could not be opened:\n") +
                             paths[2] + QStringLiteral(": L103\n") + paths[4] + QStringLiteral(": ")),
             qPrintable(said));
    QVERIFY(said.endsWith(QString::fromLocal8Bit(std::make_error_code(std::errc::permission_denied).message().c_str())));
    QVERIFY(!Form17->isVisible());
    // The notice counted the index line too and is gone again.
    QCOMPARE(Form17->Label1->text(), QStringLiteral("L316 (5/6)"));
    QCOMPARE(Form17->Label2->text(), QStringLiteral("L317: ") + paths[4]);
    QCOMPARE(Form17->Label4->text(), QStringLiteral("....."));
    QCOMPARE(Form17->ProgressBar1->value(), 5);
    QCOMPARE(Form17->ProgressBar1->maximum(), 6);
    QVERIFY(!Form17->isVisible());
    QCOMPARE(form->Files()->ReopenEntries(), QStringList{paths[5]});
    QAction* item1 = form->findChild<QAction*>(QStringLiteral("MenuItem20"));
    QVERIFY(item1->isVisible());
    QCOMPARE(item1->text(), QString(paths[5]).replace(QStringLiteral("&"), QStringLiteral("&&")));
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem104"))->isVisible());

    // With the setting off the lists are deleted.
    Settings.OpenLastTabsOnStart = false;
    form->TabsSave();
    QVERIFY(!QFile::exists(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs));
}

void FileCommandsTest::reopenEntriesFollowClosedTabs()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    const QString b = dir->filePath(QStringLiteral("b.d"));
    writeFile(a, "a");
    writeFile(b, "b");
    form->OpenFile(a, false);
    form->OpenFile(b, false);
    bool exitEnabled = false;
    bool panelShown = false;
    QWidget* panel6 = form->findChild<QWidget*>(QStringLiteral("Panel6"));
    QVERIFY(panel6);
    dialogs->modalHandler = [&](QDialog*) {
        exitEnabled = Form6->Button14->isEnabled();
        panelShown = panel6->isVisibleTo(form.get());
        return int(QDialog::Rejected);
    };
    form->CloseFile(0);
    form->CloseFile(0);  // the last tab: the New File window creates one (cancel, forced)
    QVERIFY(exitEnabled);
    QVERIFY(panelShown);  // "No file opened at the moment." while the window is open
    QVERIFY(!panel6->isVisibleTo(form.get()));
    QCOMPARE(form->Files()->ReopenEntries(), (QStringList{b, a}));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, QStringLiteral("L90.d"));
    QVERIFY(Edits[0].Changed);

    form->MenuItem219Click();  // Reopen Last Closed File
    QCOMPARE(Edits.last().FileName, QStringLiteral("b.d"));
    QCOMPARE(form->Files()->ReopenEntries(), QStringList{a});

    form->findChild<QAction*>(QStringLiteral("MenuItem113"))->trigger();  // Reopen Active off
    QVERIFY(!Settings.ReopenActive);
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem113"))->isChecked());
    QVERIFY(form->Files()->ReopenEntries().isEmpty());
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem20"))->isVisible());
}

// A reopen entry whose file was removed says so when chosen and leaves the list (with any
// other entry of that file); the entries around it stay in their order.
void FileCommandsTest::reopenEntryOfARemovedFileIsTakenOff()
{
    QStringList paths;
    for (const char* name : {"a.d", "b.d", "c.d"}) {
        paths.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(paths.last(), name);
    }
    for (const QString& p : {paths[0], paths[1], paths[2], paths[1]}) {
        form->OpenFile(p, false);
        form->CloseFile(form->ActiveTabIndex());
    }
    QCOMPARE(form->Files()->ReopenEntries(), (QStringList{paths[1], paths[2], paths[1], paths[0]}));
    const int tabs = int(Edits.size());
    QFile::remove(paths[1]);

    dialogs->asked.clear();
    form->Files()->ReopenLoadItem(2);
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: ") + paths[1] +
                                         QStringLiteral("\n\nL103 It was taken off the reopen list.")});
    QCOMPARE(int(Edits.size()), tabs);
    QCOMPARE(form->Files()->ReopenEntries(), (QStringList{paths[2], paths[0]}));
    QVERIFY(form->findChild<QAction*>(QStringLiteral("MenuItem104"))->isVisible());
    QVERIFY(!form->findChild<QAction*>(QStringLiteral("MenuItem105"))->isVisible());
    // It stays off the list the next run reads.
    form->ReopenSaveAll();
    restartForm();
    form->ReopenLoadAll();
    QCOMPARE(form->Files()->ReopenEntries(), (QStringList{paths[2], paths[0]}));

    // An entry whose file is there opens it, as before.
    dialogs->asked.clear();
    form->Files()->ReopenLoadItem(0);
    QVERIFY(dialogs->asked.isEmpty());
    QCOMPARE(Edits.last().FilePath + Edits.last().FileName, paths[2]);
}

void FileCommandsTest::newFileWindowCreatesTheTab_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("tab");  // empty: no tab
    QTest::newRow("create Test.d") << "Test.d" << true << false << "Test.d";
    QTest::newRow("create, empty box") << "" << true << false << "L90.d";
    QTest::newRow("cancel") << "x.d" << false << false << "";
    QTest::newRow("cancel, forced") << "x.d" << false << true << "L90.d";
    // A name that leads out of the program folder is refused; the window stays open.
    QTest::newRow("refused ../x.d") << "../x.d" << true << false << "";
    QTest::newRow("refused ../x.d, forced") << "../x.d" << true << true << "L90.d";
}

void FileCommandsTest::newFileWindowCreatesTheTab()
{
    QFETCH(QString, typed);
    QFETCH(bool, create);
    QFETCH(bool, forced);
    QFETCH(QString, tab);
    dialogs->modalHandler = [&](QDialog*) {
        Form6->LabeledEdit1->Edit->setText(typed);
        if (create)
            Form6->Button10Click();
        else
            Form6->Button11Click();
        return Form6->result();
    };
    form->NewFileFull(false, forced, false);
    const bool refused = typed.contains(QLatin1String(".."));
    QStringList shown{QStringLiteral("modal: Form6")};
    if (refused)
        shown.append(QStringLiteral("error: A file name must not contain \"/\", \"\\\" or \"..\"."));
    QCOMPARE(dialogs->asked, shown);
    QVERIFY(!QFile::exists(QFileInfo(ApplicationFolder + QStringLiteral("../x.d")).absoluteFilePath()));
    if (tab.isEmpty()) {
        QVERIFY(Edits.isEmpty());
        return;
    }
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, tab);
    QCOMPARE(Edits[0].FilePath, ApplicationFolder);
    QVERIFY(Edits[0].Changed);
    QVERIFY(!QFile::exists(ApplicationFolder + tab));
}

void FileCommandsTest::newTabAsksBeforeReplacingAFileOfItsName()
{
    const QString existing = ApplicationFolder + QStringLiteral("Test.d");
    writeFile(existing, "keep me");
    dialogs->modalHandler = [&](QDialog*) {
        Form6->LabeledEdit1->Edit->setText(QStringLiteral("Test.d"));
        Form6->Button10Click();
        return Form6->result();
    };
    QVERIFY(form->NewFileFull(false, false, false));
    Edits[0].Edit->setText(QStringLiteral("new text"));

    dialogs->asked.clear();
    dialogs->answers = {false};
    QVERIFY(!form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().contains(existing));
    QCOMPARE(bytesOf(existing), QByteArray("keep me"));
    QVERIFY(Edits[0].Changed);

    dialogs->answers = {existing, false};  // Save As keeping the given name asks as well
    form->Button4Click();
    QCOMPARE(dialogs->asked.size(), 3);
    QCOMPARE(bytesOf(existing), QByteArray("keep me"));

    dialogs->answers = {true};
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(existing), QByteArray("new text"));
    dialogs->asked.clear();
    Edits[0].Edit->setText(QStringLiteral("again"));
    QVERIFY(form->SaveMyFile(0, false));  // the tab's own file now: no question
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(existing), QByteArray("again"));

    // A new tab whose name is free is written without a question.
    QVERIFY(form->NewFileFull(false, false, false) && Edits.size() == 2);
    Edits[1].FileName = QStringLiteral("Free.d");
    dialogs->asked.clear();
    QVERIFY(form->SaveMyFile(1, false));
    QCOMPARE(dialogs->asked, QStringList{});

    // A tab a tool made under a name that a file has is asked about the same way.
    const QString generated = dir->filePath(QStringLiteral("NPC_901_Atmus.d"));
    writeFile(generated, "edited and saved");
    form->NewFileAuto(dir->path() + QLatin1Char('/'), QStringLiteral("NPC_901_Atmus.d"));
    Edits.last().Edit->setText(QStringLiteral("generated again"));
    dialogs->answers = {false};
    QVERIFY(!form->SaveMyFile(int(Edits.size()) - 1, false));
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: ") + generated +
                                         QStringLiteral("\n\nThe file already exists. Replace it?")});
    QCOMPARE(bytesOf(generated), QByteArray("edited and saved"));
}

void FileCommandsTest::newFileWindowOpensFilesInstead()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    writeFile(a, "a");
    dialogs->modalHandler = [&](QDialog*) {
        dialogs->answers = {QStringList{a}};
        Form6->Button15Click();  // Open File
        return Form6->result();
    };
    QVERIFY(form->NewFileFull(false, true, true));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, QStringLiteral("a.d"));
    QVERIFY(!Edits[0].Changed);

    // The change-log link opens the change log and nothing beside it.
    QDir(dir->path()).mkpath(QStringLiteral("saves"));
    writeFile(ApplicationFolder + vx::FolderSaves + vx::FileChangeLog, "news");
    dialogs->modalHandler = [&](QDialog*) {
        Form6->Label1Click();
        return Form6->result();
    };
    QVERIFY(form->NewFileFull(false, true, false));
    QCOMPARE(Edits.size(), 2);
    QCOMPARE(Edits[1].FileName, vx::FileChangeLog);
}

void FileCommandsTest::openedScriptBringsItsDialogueAndTreeNode()
{
    const QString path = dir->filePath(QStringLiteral("DIA_Foo.d"));
    writeFile(path, "instance DIA_Foo_Hello (C_INFO)\r\n{\r\n\tnpc = NPC_5_Foo;\r\n};\r\n"
                    "func void DIA_Foo_Hello_Info ()\r\n{\r\n"
                    "\tAI_Output (other, self, \"DIA_Foo_Hello_15_00\"); //Hello.\r\n"
                    "\tAI_Output (self, other, \"DIA_Foo_Hello_13_01\"); //Hi.\r\n};\r\n");
    form->OpenFile(path, false);
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].Dialog.NPC, QStringLiteral("NPC_5_Foo"));

    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    QVERIFY(tree);
    auto topTexts = [tree] {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts.append(tree->topLevelItem(i)->text(0));
        return texts.join(QLatin1Char('|'));
    };
    QVERIFY2(topTexts().contains(QStringLiteral("DIA_Foo.d")), qPrintable(topTexts()));

    // Save As renames the tab's node.
    dialogs->answers = {dir->filePath(QStringLiteral("DIA_Bar.d"))};
    form->Button4Click();
    QCOMPARE(Edits[0].FileName, QStringLiteral("DIA_Bar.d"));
    QVERIFY2(topTexts().contains(QStringLiteral("DIA_Bar.d")), qPrintable(topTexts()));
    QVERIFY2(!topTexts().contains(QStringLiteral("DIA_Foo.d")), qPrintable(topTexts()));
}

void FileCommandsTest::loadedSettingsKeepTheirCheckItems()
{
    QAction* reopenActive = form->findChild<QAction*>(QStringLiteral("MenuItem113"));
    QAction* saveIfChanged = form->findChild<QAction*>(QStringLiteral("MenuItem293"));
    for (bool on : {false, true, false}) {
        Settings.ReopenActive = on;
        Settings.EncodingSaveFileIfChanged = !on;
        NoSavePeriod = true;
        form->SettingsSet();
        NoSavePeriod = false;
        QCOMPARE(Settings.ReopenActive, on);
        QCOMPARE(reopenActive->isChecked(), on);
        QCOMPARE(Settings.EncodingSaveFileIfChanged, !on);
        QCOMPARE(saveIfChanged->isChecked(), !on);
    }
    // A click turns the mark and the setting together.
    reopenActive->trigger();
    QVERIFY(Settings.ReopenActive);
    QVERIFY(reopenActive->isChecked());
    saveIfChanged->trigger();
    QVERIFY(!Settings.EncodingSaveFileIfChanged);
    QVERIFY(!saveIfChanged->isChecked());
}

void FileCommandsTest::zeroBytesSurviveOpeningAndSaving_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ansi");
    QByteArray late(3000, 'a');
    late.append('\0');
    late.append("tail \xE4\r\nend");
    QTest::newRow("decoded, zero byte after the detection window") << late << false;
    // Inside the window a stray zero byte no longer turns the file into UTF-16.
    const QByteArray early = QByteArrayLiteral("// K\xE4se\0 und Wurst\r\ntail \xE4\r\nend");
    QTest::newRow("decoded, zero byte inside the detection window") << early << false;
    QTest::newRow("byte for byte") << late << true;
}

void FileCommandsTest::zeroBytesSurviveOpeningAndSaving()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ansi);
    const QString path = dir->filePath(QStringLiteral("zero.d"));
    writeFile(path, bytes);
    dialogs->answers = {0};  // zero bytes near the start: opened as text when asked
    form->OpenFile(path, ansi);
    QCOMPARE(dialogs->questions.size(), 1);
    dialogs->asked.clear();
    QCOMPARE(Edits.size(), 1);
    QVERIFY(textOf(0).endsWith(QStringLiteral("end")));
    QFile::remove(path);
    QVERIFY(form->SaveMyFile(0, ansi));
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(path), bytes);

    // Reloading and converting read the zero byte the same way.
    form->ReloadFile();
    QVERIFY(textOf(0).endsWith(QStringLiteral("end")));
    form->ApplyEncodingE(0, vx::EncCp1252, vx::EncDirToUtf8);
    QVERIFY(textOf(0).contains(QStringLiteral("tail \u00E4\r\nend")));
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), bytes);  // the conversion keeps the line ends as they were
}

void FileCommandsTest::realNullSignIsNoZeroByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("openAnsi");
    QTest::addColumn<bool>("typed");     // "\u2400" typed at the start of the text
    QTest::addColumn<bool>("saveAnsi");
    QTest::addColumn<QVariant>("answer");  // of the question about characters; invalid: none asked
    QTest::addColumn<QByteArray>("written");  // empty: the file stays as it was
    const QByteArray utf8 = QByteArrayLiteral("// \xE2\x90\x80 marks a gap\r\n");
    QTest::newRow("utf-8 file holding it, Save ANSI") << utf8 << false << false << true << QVariant() << utf8;
    QTest::newRow("utf-8 file holding it, Save asks for UTF-8")
        << utf8 << false << false << false << QVariant(0) << QByteArray("\xEF\xBB\xBF") + utf8;
    const QByteArray zeros = QByteArrayLiteral("K\xE4se\0\0Brot\r\n");
    QTest::newRow("typed into a windows-1252 file with zero bytes")
        << zeros << false << true << false << QVariant(1) << QByteArray();
    QTest::newRow("typed into a byte view with zero bytes")
        << zeros << true << true << true << QVariant(1) << QByteArray();
    QTest::newRow("typed, then written as UTF-8")
        << zeros << false << true << false << QVariant(0)
        << QByteArray("\xEF\xBB\xBF\xE2\x90\x80K\xC3\xA4se\0\0Brot\r\n", 19);
}

void FileCommandsTest::realNullSignIsNoZeroByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, openAnsi);
    QFETCH(bool, typed);
    QFETCH(bool, saveAnsi);
    QFETCH(QVariant, answer);
    QFETCH(QByteArray, written);
    const QString path = dir->filePath(QStringLiteral("sign.d"));
    writeFile(path, bytes);
    dialogs->answers = {0};  // zero bytes near the start: opened as text when asked
    form->OpenFile(path, openAnsi);
    QCOMPARE(Edits.size(), 1);
    if (typed)
        Edits[0].Edit->insertAt(QStringLiteral("\u2400"), 0, 0);
    dialogs->asked.clear();
    if (answer.isValid())
        dialogs->answers = {answer};
    QCOMPARE(form->SaveMyFile(0, saveAnsi), !written.isEmpty());
    QCOMPARE(dialogs->asked.size(), answer.isValid() ? 1 : 0);
    QCOMPARE(bytesOf(path), written.isEmpty() ? bytes : written);
}

void FileCommandsTest::programWriteReachesTheTabsOfTheFile_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QVariant>("answer");  // keep mine 0, take the file's 1; invalid: dismissed
    QTest::addColumn<bool>("takesFile");
    QTest::addColumn<bool>("saveAsks");    // the next save asks before it writes
    QTest::newRow("unmodified tab follows") << false << QVariant() << true << false;
    // Kept: the file still holds what the tab has not seen, so the save asks first.
    QTest::newRow("modified, keep mine") << true << QVariant(0) << false << true;
    QTest::newRow("modified, take the file's") << true << QVariant(1) << true << false;
    QTest::newRow("modified, dismissed") << true << QVariant() << false << true;
}

void FileCommandsTest::programWriteReachesTheTabsOfTheFile()
{
    QFETCH(bool, modified);
    QFETCH(QVariant, answer);
    QFETCH(bool, takesFile);
    QFETCH(bool, saveAsks);
    const QString path = dir->filePath(QStringLiteral("a.d"));
    // The caret stands between the two changes.
    const QString before = QStringLiteral("// tset\r\nfunc void A()\r\n{\r\n\tPrint(\"tset\");\r\n};\r\n");
    const QString after = QStringLiteral("// test\r\nfunc void A()\r\n{\r\n\tPrint(\"test\");\r\n};\r\n");
    writeFile(path, before.toUtf8());
    form->OpenFile(path, false);
    TCodeEditor* e = Edits[0].Edit;
    if (modified)
        e->insertAt(QStringLiteral("  B();\r\n"), 4, 0);
    const QString shown = e->text();
    e->setCursorPosition(2, 1);
    QCoreApplication::processEvents();
    dialogs->asked.clear();
    if (answer.isValid())
        dialogs->answers = {answer};

    writeFile(path, after.toUtf8());  // as Replace In Files writes
    QCOMPARE(e->text(), shown);       // nothing happens while the writer runs
    QCoreApplication::processEvents();
    QCOMPARE(dialogs->asked.size(), modified ? 1 : 0);
    if (modified)
        QCOMPARE(dialogs->asked.first(), QStringLiteral("choice: ") + path +
                                             QStringLiteral("\n\nThe file was changed on disk while this tab holds "
                                                            "unsaved changes."));
    QCOMPARE(e->text(), takesFile ? after : shown);
    QCOMPARE(Edits[0].Changed, modified && !takesFile);
    int line = 0, index = 0;
    e->getCursorPosition(&line, &index);
    QCOMPARE(line, 2);
    QCOMPARE(index, 1);

    dialogs->asked.clear();
    dialogs->answers = {2};  // Cancel, when asked
    QCOMPARE(form->SaveMyFile(0, false), !saveAsks);
    QCOMPARE(dialogs->asked.size(), saveAsks ? 1 : 0);
    QCOMPARE(QString::fromUtf8(bytesOf(path)), saveAsks ? after : e->text());
    if (takesFile) {
        // Taking the file's text is one step: undo shows the tab's text from before.
        e->undo();
        QCOMPARE(e->text(), shown);
    }
}

void FileCommandsTest::saveAfterAnOutsideChangeAsks_data()
{
    QTest::addColumn<QByteArray>("outside");  // written by another program
    QTest::addColumn<QVariant>("answer");     // overwrite 0, reload 1, cancel 2; invalid: dismissed
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("tabAfter");
    QTest::addColumn<bool>("saveAs");  // Save As onto the tab's own file instead of Save
    QTest::newRow("same bytes again: nothing to ask") << QByteArray("tset\r\n") << QVariant() << false << true << "mine\r\n" << false;
    // Of the same size: the bytes decide, not the size.
    QTest::newRow("overwrite") << QByteArray("test\r\n") << QVariant(0) << true << true << "mine\r\n" << false;
    QTest::newRow("reload") << QByteArray("test\r\n") << QVariant(1) << true << false << "test\r\n" << false;
    QTest::newRow("cancel") << QByteArray("test\r\n") << QVariant(2) << true << false << "mine\r\n" << false;
    QTest::newRow("dismissed") << QByteArray("test\r\n") << QVariant() << true << false << "mine\r\n" << false;
    QTest::newRow("another size") << QByteArray("tests\r\n") << QVariant(2) << true << false << "mine\r\n" << false;
    QTest::newRow("Save As, overwrite") << QByteArray("test\r\n") << QVariant(0) << true << true << "mine\r\n" << true;
    QTest::newRow("Save As, reload") << QByteArray("test\r\n") << QVariant(1) << true << false << "test\r\n" << true;
}

void FileCommandsTest::saveAfterAnOutsideChangeAsks()
{
    QFETCH(QByteArray, outside);
    QFETCH(QVariant, answer);
    QFETCH(bool, asks);
    QFETCH(bool, saved);
    QFETCH(QString, tabAfter);
    QFETCH(bool, saveAs);
    const QString path = dir->filePath(QStringLiteral("a.d"));
    writeFile(path, "tset\r\n");
    form->OpenFile(path, false);
    Edits[0].Edit->setText(QStringLiteral("mine\r\n"));
    {
        QFile f(path);  // not through the program's own save
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(outside);
    }
    QCoreApplication::processEvents();
    dialogs->asked.clear();
    if (answer.isValid())
        dialogs->answers = {answer};
    if (saveAs) {
        dialogs->answers.prepend(path);
        form->Button4Click();
        dialogs->asked.removeFirst();  // the file dialog
    } else {
        QCOMPARE(form->SaveMyFile(0, false), saved);
    }
    QCOMPARE(dialogs->asked.size(), asks ? 1 : 0);
    if (asks)
        QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("choice: ") + path + QStringLiteral("\n\nThe file has changed")));
    QCOMPARE(bytesOf(path), saved ? QByteArray("mine\r\n") : outside);
    QCOMPARE(textOf(0), tabAfter);
    QCOMPARE(Edits[0].Changed, !saved && tabAfter == QLatin1String("mine\r\n"));
    if (saved || tabAfter != QLatin1String("mine\r\n")) {
        // The tab holds what the file holds: the next save has nothing to ask.
        dialogs->asked.clear();
        QVERIFY(form->SaveMyFile(0, false));
        QCOMPARE(dialogs->asked, QStringList{});
    }
    if (tabAfter == QLatin1String("test\r\n")) {
        Edits[0].Edit->undo();  // the reload is one step: the edits come back
        QCOMPARE(textOf(0), QStringLiteral("mine\r\n"));
    }
}

void FileCommandsTest::renameKeepsAnOldFileThatChangedOnDisk()
{
    const QString a = dir->filePath(QStringLiteral("a.d"));
    writeFile(a, "first");
    form->OpenFile(a, false);
    {
        QFile f(a);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("written elsewhere");
    }
    dialogs->asked.clear();
    QVERIFY(form->Files()->RenameTab(0, QStringLiteral("b.d")));
    QCOMPARE(bytesOf(dir->filePath(QStringLiteral("b.d"))), QByteArray("first"));
    QCOMPARE(bytesOf(a), QByteArray("written elsewhere"));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("inform: ") + a));

    // Unchanged, the old file goes.
    dialogs->asked.clear();
    QVERIFY(form->Files()->RenameTab(0, QStringLiteral("c.d")));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("b.d"))));
    QCOMPARE(dialogs->asked, QStringList{});
}

void FileCommandsTest::undoOfAFollowedWriteKeepsCaretViewAndTheSavedState()
{
    form->resize(900, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // 200 lines; the program changes line 150 far to the right, out of view.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines.append(QStringLiteral("// line %1 ").arg(i) + QString(300, u'x') + QStringLiteral(" tset"));
    const QString before = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    lines[150].replace(QStringLiteral("tset"), QStringLiteral("test"));
    const QString after = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const QString path = dir->filePath(QStringLiteral("a.d"));
    writeFile(path, before.toUtf8());
    form->OpenFile(path, false);
    TCodeEditor* e = Edits[0].Edit;
    e->setFocus();
    e->setCursorPosition(3, 4);
    e->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, 2L);
    e->SendScintilla(QsciScintilla::SCI_SETXOFFSET, 0L);
    const auto where = [e] {
        int line = 0, index = 0;
        e->getCursorPosition(&line, &index);
        return QList<long>{line, index, long(e->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE)),
                           long(e->SendScintilla(QsciScintilla::SCI_GETXOFFSET))};
    };
    const QList<long> place = where();

    writeFile(path, after.toUtf8());  // as Replace In Files writes
    QTRY_COMPARE(e->text(), after);
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(where(), place);

    // The keys and the menu's commands alike.
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->text(), before);
    QCOMPARE(where(), place);
    QVERIFY(Edits[0].Changed);
    QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(e->text(), after);
    QCOMPARE(where(), place);
    QVERIFY(!Edits[0].Changed);  // back at the file's text
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("a.d"));
    e->undo();
    QCOMPARE(where(), place);
    QVERIFY(Edits[0].Changed);
    e->redo();
    QVERIFY(!Edits[0].Changed);

    // An undo of typing still shows where the text was typed.
    e->setCursorPosition(180, 0);
    e->insert(QStringLiteral("typed "));
    QVERIFY(Edits[0].Changed);
    e->setCursorPosition(3, 4);
    e->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, 2L);
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e->text(), after);
    QVERIFY(!Edits[0].Changed);
    int line = 0, index = 0;
    e->getCursorPosition(&line, &index);
    QCOMPARE(line, 180);
}

void FileCommandsTest::missingChangeLogIsReportedOnceAndStartUpGoesOn()
{
    // First start: no settings were read, so the change log is due, and it is missing.
    const vx::TVersion running = Version;
    Version = vx::TVersion{4, 1, 0};
    LastVersion = vx::TVersion{};
    Settings.OpenLastTabsOnStart = false;
    Settings.ContributeOnStart = false;
    bool finished = false;
    connect(form.get(), &TForm1::startupSequenceFinished, this, [&] { finished = true; });
    dialogs->modalHandler = [&](QDialog* d) {
        if (d == Form6)
            Form6->Button10Click();
        return d->result();
    };
    form->FormShow();
    Version = running;
    QVERIFY(finished);
    const QString changeLog = ApplicationFolder + vx::FolderSaves + vx::FileChangeLog;
    QCOMPARE(dialogs->asked.filter(changeLog).size(), 1);
    QCOMPARE(Edits.size(), 1);  // the New File window made the tab
    QCOMPARE(Edits[0].FileName, QStringLiteral("L90.d"));
}

// A Windows-1252 script read and saved untouched keeps every byte, whichever language the
// interface is switched to meanwhile, and after a restart in another language.
void FileCommandsTest::scriptKeepsItsBytesWhateverTheInterfaceLanguage()
{
    // The real language files, so that every switch loads one.
    for (int language = 0; language < vx::LanguageCount; ++language) {
        const QString name = vx::languageFileName(language);
        QVERIFY(QFile::copy(QStringLiteral(VX_RESOURCES_DIR "/data/") + name, ApplicationFolder + vx::FolderData + name));
    }
    const QByteArray script("// Fr\xFCher \xC4rger mit der R\xFCstung\r\n"
                            "func void B_Gruss () { AI_Output (self, other, \"DIA_1\"); //Gr\xFC\xDF dich!\n"
                            "};\r\n\xC4rger");
    const QString path = dir->filePath(QStringLiteral("SVM.d"));
    writeFile(path, script);
    const QString shown = vx::decodeWithCodePage(script, "windows-1252");
    Settings.OpenLastTabsOnStart = true;
    form->OpenFile(path, false);
    QCOMPARE(textOf(0), shown);

    form->ConnectLanguageControls();
    for (int language : {4, 1, 2, 3, 5, 6, 0, 4}) {
        QAction* item = form->findChild<QAction*>(QString::fromLatin1(vx::languageInfo(language).menuItem));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(Settings.Language, language);
        QCOMPARE(textOf(0), shown);
        QVERIFY(form->SaveMyFile(0, false));
        QCOMPARE(dialogs->asked, QStringList{});
        QCOMPARE(bytesOf(path), script);
        // Typed and taken back: the save writes the same bytes as well.
        Edits[0].Edit->insertAt(QStringLiteral("x"), 0, 0);
        Edits[0].Edit->undo();
        QVERIFY(form->SaveMyFile(0, false));
        QCOMPARE(bytesOf(path), script);
    }

    // The program ends in Russian and starts again with the tab restored.
    form->TabsSave();
    restartForm();
    form->LanguageChange(4, false);
    form->TabsLoad();
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(textOf(0), shown);
    form->ConnectLanguageControls();
    form->findChild<QAction*>(QString::fromLatin1(vx::languageInfo(0).menuItem))->trigger();
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked, QStringList{});
    QCOMPARE(bytesOf(path), script);
}

// Open ANSI shows a file's bytes; a letter typed there that has no byte of its own makes the
// save offer UTF-8 with a byte-order mark. It is made from the bytes: a UTF-8 file keeps the
// bytes of every letter the user did not touch, a Windows-1252 file has its letters converted.
void FileCommandsTest::letterTypedIntoAByteViewLeavesTheOtherBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("written");  // after "č" was typed at the start of the second line
    const QByteArray utf8("// ge\xC3\xA4ndert\r\nGr\xC3\xBC\xC3\x9F Gott\n");
    QTest::newRow("utf-8") << utf8 << QByteArray("\xEF\xBB\xBF// ge\xC3\xA4ndert\r\n\xC4\x8DGr\xC3\xBC\xC3\x9F Gott\n");
    QTest::newRow("utf-8 with its mark") << QByteArray("\xEF\xBB\xBF") + utf8
                                         << QByteArray("\xEF\xBB\xBF// ge\xC3\xA4ndert\r\n\xC4\x8DGr\xC3\xBC\xC3\x9F Gott\n");
    QTest::newRow("windows-1252") << QByteArray("// ge\xE4ndert\r\nGr\xFC\xDF Gott\n")
                                  << QByteArray("\xEF\xBB\xBF// ge\xC3\xA4ndert\r\n\xC4\x8DGr\xC3\xBC\xC3\x9F Gott\n");
}

void FileCommandsTest::letterTypedIntoAByteViewLeavesTheOtherBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, written);
    const QString path = dir->filePath(QStringLiteral("view.d"));
    writeFile(path, file);
    form->OpenFile(path, true);
    Edits[0].Edit->insertAt(QStringLiteral("č"), 1, 0);
    dialogs->answers = {0};  // UTF-8 + BOM
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().contains(QStringLiteral("č")));
    QCOMPARE(bytesOf(path), written);
    // Read back (decoded), it is the text the user saw and typed.
    form->OpenFile(path, false);
    QCOMPARE(textOf(0), QStringLiteral("// geändert\r\nčGrüß Gott\n"));
}

// A conversion is one step the user can undo and redo, the way the tab writes its text going
// with it; the file's line ends stay as they were.
void FileCommandsTest::conversionIsOneUndoStepAndKeepsLineEnds()
{
    const QString path = dir->filePath(QStringLiteral("conv.d"));
    const QString text = QStringLiteral("Grüße\r\nÄrger\nend");
    writeFile(path, text.toUtf8());
    form->OpenFile(path, false);
    TCodeEditor* e = Edits[0].Edit;
    QCOMPARE(textOf(0), text);

    // UTF-8 to UCS-2: the tab shows the UCS-2 bytes and writes them.
    form->ApplyEncodingE(0, vx::EncUcs2LE, vx::EncDirFromUtf8);
    QCOMPARE(dialogs->asked, QStringList{});
    const QByteArray ucs2(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QString converted = textOf(0);
    QCOMPARE(vx::RawByteView::forCodePage(Edits[0].WriteCodePage).toBytes(converted).bytes, ucs2);
    QVERIFY(Edits[0].Changed);

    e->undo();
    QCOMPARE(textOf(0), text);
    QVERIFY(!form->Files()->HoldsBytes(0));
    e->redo();
    QCOMPARE(textOf(0), converted);
    QVERIFY(form->Files()->HoldsBytes(0));
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), ucs2);

    // And back: the UCS-2 file read as UCS-2, line ends and all; undone, the bytes again.
    form->ApplyEncodingE(0, vx::EncUcs2LE, vx::EncDirToUtf8);
    QCOMPARE(textOf(0), text);
    QVERIFY(!form->Files()->HoldsBytes(0));
    e->undo();
    QCOMPARE(textOf(0), converted);
    QVERIFY(form->Files()->HoldsBytes(0));
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), ucs2);
    QCOMPARE(dialogs->asked, QStringList{});
}

// A conversion that cannot carry every character over says which, and changes nothing
// without a Yes.
void FileCommandsTest::conversionThatLosesAsksFirst_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("modified");  // typed into first; "Save File If Changed" saves it
    QTest::addColumn<QStringList>("named");  // what the question names
    // A modified Windows-1252 script, saved and then taken for UTF-8.
    QTest::newRow("windows-1252 as UTF-8 -> UTF8BOM")
        << QByteArray("// Gr\xFC\xDF dich\r\n\xC4rger\n") << int(vx::EncUtf8Bom) << vx::EncDirFromUtf8 << true
        << QStringList{"FC (ü)", "DF (ß)", "C4 (Ä)"};
    QTest::newRow("UTF-8 -> CP1252 without ť") << QStringLiteral("Žluť\r\nkůň").toUtf8() << int(vx::EncCp1252)
                                               << vx::EncDirFromUtf8 << false << QStringList{"ť", "ů", "ň"};
    QTest::newRow("windows-1252 read as UTF8BOM") << QByteArray("// Gr\xFC\xDF dich\r\n") << int(vx::EncUtf8Bom)
                                                  << vx::EncDirToUtf8 << false << QStringList{"FC (ü)", "DF (ß)"};
}

void FileCommandsTest::conversionThatLosesAsksFirst()
{
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    QFETCH(int, direction);
    QFETCH(bool, modified);
    QFETCH(QStringList, named);
    const QString path = dir->filePath(QStringLiteral("lossy.d"));
    writeFile(path, file);
    form->OpenFile(path, false);
    // Modified, with "Save File If Changed": saved first, then converted from the file.
    Settings.EncodingSaveFileIfChanged = true;
    if (modified)
        Edits[0].Edit->insertAt(QStringLiteral("x"), 0, 0);
    const QString edited = textOf(0);
    const QByteArray saved = modified ? "x" + file : file;

    for (const QVariant& answer : {QVariant(false), QVariant()}) {  // No, dismissed
        dialogs->asked.clear();
        dialogs->answers = {answer};
        form->ApplyEncodingE(0, code, direction);
        QCOMPARE(dialogs->asked.size(), 1);
        for (const QString& n : named)
            QVERIFY2(dialogs->asked.first().contains(n), qPrintable(dialogs->asked.first()));
        QCOMPARE(textOf(0), edited);
        QVERIFY(!form->Files()->HoldsBytes(0));
        QCOMPARE(bytesOf(path), saved);
    }

    // Yes: converted as one step, which undo takes back to the exact text.
    dialogs->answers = {true};
    form->ApplyEncodingE(0, code, direction);
    QVERIFY(textOf(0) != edited);
    Edits[0].Edit->undo();
    QCOMPARE(textOf(0), edited);
    QVERIFY(!form->Files()->HoldsBytes(0));
}

void FileCommandsTest::lossySaveSaysHowTheFileWasRead_data()
{
    QTest::addColumn<QByteArray>("file");  // empty: a new tab that read no file
    QTest::addColumn<int>("convertedFrom");  // an encoding it was converted from to UTF-8 first; -1: none
    QTest::addColumn<QString>("said");      // how the question speaks of the reading, and what it lists
    QTest::addColumn<QString>("warned");    // what it adds about letters read wrongly
    // Scripts that are not Unicode are read in windows-1251 here, as on a Russian system.
    QTest::newRow("a German script, read in windows-1251")
        << QByteArray("// Gr\xFC\xDF\r\n") << -1 << "L1251 windows-1251 ä" << "\n\nL1257";
    QTest::newRow("plain ASCII reads alike in the code page")
        << QByteArray("// Gruss\r\n") << -1 << "L1251 windows-1251 ä" << "\n\nL1257";
    QTest::newRow("read as UTF-8, written in windows-1251")
        << QStringLiteral("// Grüß\r\n").toUtf8() << -1 << "L1252 UTF-8 windows-1251 ü ß ä" << "";
    QTest::newRow("converted from windows-1252 to UTF-8")
        << QByteArray("// Gr\xFC\xDF\r\n") << int(vx::EncCp1252) << "L1252 windows-1252 windows-1251 ü ß ä" << "";
    QTest::newRow("a new tab") << QByteArray() << -1 << "L951 (windows-1251): ä" << "";
}

// A save that the code page cannot hold says how the file was read and what the other answer
// stores; Cancel leaves the file's bytes.
void FileCommandsTest::lossySaveSaysHowTheFileWasRead()
{
    QFETCH(QByteArray, file);
    QFETCH(int, convertedFrom);
    QFETCH(QString, said);
    QFETCH(QString, warned);
    const SystemLocaleForTest russian("ru_RU.UTF-8");
    restartForm();
    QStringList lines;
    for (int i = 0; i <= 1300; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    lines[1251] = QStringLiteral("L1251 %1");
    lines[1252] = QStringLiteral("L1252 %1 %2");
    form->Language().setLines(lines);

    const QString path = dir->filePath(QStringLiteral("Story.d"));
    if (file.isEmpty()) {
        form->NewFileAuto(dir->path() + u'/', QStringLiteral("Story.d"));
    } else {
        writeFile(path, file);
        form->OpenFile(path, false);
        if (convertedFrom >= 0) {
            form->ApplyEncodingE(0, convertedFrom, vx::EncDirToUtf8);
            QVERIFY(textOf(0).contains(QStringLiteral("Grüß")));
        }
    }
    Edits[0].Edit->append(QStringLiteral("// ä\r\n"));
    dialogs->asked.clear();
    dialogs->answers = {1};  // Cancel
    QVERIFY(!form->SaveMyFile(0, false));
    QCOMPARE(dialogs->asked.size(), 1);
    QCOMPARE(dialogs->asked.first(), QStringLiteral("choice: ") + path + QStringLiteral("\n\n") + said + warned +
                                         QStringLiteral("\n\nL1253 L952"));
    QCOMPARE(QFileInfo::exists(path) ? bytesOf(path) : QByteArray(), file);
}

void FileCommandsTest::modifiedMarkOfAConversionThatChangedNoText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("step");  // the conversion changes how the tab writes its text
    QTest::newRow("CP1252 -> UTF8: nothing changes") << int(vx::EncCp1252) << vx::EncDirToUtf8 << false;
    QTest::newRow("UTF8 -> CP1250: written in windows-1250 from now on")
        << int(vx::EncCp1250) << vx::EncDirFromUtf8 << true;
}

// A conversion that leaves the text as it is: the modified mark says whether the tab differs
// from its file as saved, through undo, redo, typing and a save.
void FileCommandsTest::modifiedMarkOfAConversionThatChangedNoText()
{
    QFETCH(int, code);
    QFETCH(int, direction);
    QFETCH(bool, step);
    const QString path = dir->filePath(QStringLiteral("plain.d"));
    writeFile(path, "hero = 1;\r\n");
    form->OpenFile(path, false);
    TCodeEditor* e = Edits[0].Edit;
    const QString text = textOf(0);
    const auto typeAndUndo = [&] {
        e->insertAt(QStringLiteral("x"), 0, 0);
        QVERIFY(Edits[0].Changed);
        e->undo();
        QCOMPARE(textOf(0), text);
    };

    form->ApplyEncodingE(0, code, direction);
    QCOMPARE(textOf(0), text);
    QCOMPARE(Edits[0].Changed, step);
    if (!step) {
        QVERIFY(!e->isUndoAvailable());
        typeAndUndo();
        QVERIFY(!Edits[0].Changed);
        return;
    }
    QCOMPARE(Edits[0].WriteCodePage, QByteArray("windows-1250"));
    e->undo();
    QVERIFY(!Edits[0].Changed);
    QVERIFY(Edits[0].WriteCodePage.isEmpty());
    e->redo();
    QVERIFY(Edits[0].Changed);
    QCOMPARE(Edits[0].WriteCodePage, QByteArray("windows-1250"));
    typeAndUndo();
    QVERIFY(Edits[0].Changed);
    e->undo();
    QVERIFY(!Edits[0].Changed);
    typeAndUndo();
    QVERIFY(!Edits[0].Changed);

    // Saved converted: undoing the conversion leaves the file as saved.
    e->redo();
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(!Edits[0].Changed);
    e->undo();
    QVERIFY(Edits[0].Changed);
    e->redo();
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(dialogs->asked, QStringList{});
}

namespace {

// A small VDFS volume: a header, a table of entries and the data of its files.
// Runs `act` once the notice of a large load or save shows (from the event loop that the load
// or save turns while it goes).
void whenNoticeShows(const std::function<void()>& act)
{
    QTimer::singleShot(1, [act] {
        if (Form17->isVisible())
            act();
        else
            whenNoticeShows(act);
    });
}

QByteArray volumeBytes()
{
    QByteArray wave("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data", 40);
    QRandomGenerator random(50);
    for (int i = 0; i < 3000; ++i)
        wave.append(char(random.bounded(256)));
    return vxtest::vdfsBytesOf({vxtest::VdfsNode::dir(
        "_WORK", {vxtest::VdfsNode::file("SVM_1_HELLO.WAV", wave),
                  vxtest::VdfsNode::file("STARTUP.D", "func void Startup_NewWorld () {};\r\n")})});
}

}  // namespace

void FileCommandsTest::zeroBytesAndBinariesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ansi");
    const QByteArray text = "func void B_K\xE4se ()\r\n{\r\n\tPrint(\"tail\");\r\n};\r\n";
    QByteArray spread;
    for (int i = 0; i < 40; ++i)
        spread += text + QByteArray(i % 3 + 1, '\0');
    const QList<QPair<const char*, QByteArray>> files{
        {"zero bytes at the start", QByteArray(300, '\0') + text},
        {"zero bytes spread", spread},
        {"zero bytes at the end", text + QByteArray(300, '\0')},
        {"only zero bytes", QByteArray(5000, '\0')},
        {"a VDFS volume", volumeBytes()},
    };
    for (const auto& [name, bytes] : files) {
        QTest::newRow(name) << bytes << false;
        QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", byte for byte"))) << bytes << true;
    }
}

void FileCommandsTest::zeroBytesAndBinariesKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ansi);
    const QString path = dir->filePath(QStringLiteral("bin.vdf"));
    writeFile(path, bytes);
    dialogs->answers = {0};  // open it as text
    form->OpenFile(path, ansi);
    QCOMPARE(dialogs->questions.size(), 1);
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(textOf(0).count(vx::nulStandIn()), bytes.count('\0'));
    QFile::remove(path);
    QVERIFY(form->SaveMyFile(0, ansi));
    QCOMPARE(dialogs->questions.size(), 1);
    QCOMPARE(bytesOf(path), bytes);

    // Read again and saved again: the same bytes.
    if (!ansi) {
        form->ReloadFile();
        QVERIFY(form->SaveMyFile(0, false));
        QCOMPARE(bytesOf(path), bytes);
    }
}

void FileCommandsTest::everyRouteAsksBeforeOpening_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("kind");  // binary, huge, long line, script
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<bool>("opened");
    const QVariant escape = ScriptedDialogs::press(ScriptedDialogs::Key::Escape);
    const QVariant enter = ScriptedDialogs::press(ScriptedDialogs::Key::Enter);
    // Every way a file reaches an editor: a binary, a very large file and one with a very long
    // line are asked about, and Escape shows nothing; a script opens without a question.
    const QStringList routes{"open",        "open ansi",         "drop",      "second start", "reopen",
                             "folder view", "split window",      "folder view split window",
                             "last tabs",   "reload",            "open ansi of an open tab"};
    for (const QString& route : routes) {
        for (const char* kind : {"binary", "huge", "long line"}) {
            QTest::newRow(qPrintable(route + QStringLiteral(", ") + QLatin1String(kind) + QStringLiteral(", Escape")))
                << route << QString::fromLatin1(kind) << escape << false;
        }
        QTest::newRow(qPrintable(route + QStringLiteral(", script"))) << route << "script" << QVariant() << true;
    }
    QTest::newRow("open, Enter") << "open" << "binary" << enter << false;
    QTest::newRow("second start, Enter") << "second start" << "long line" << enter << false;
    QTest::newRow("box closed") << "open" << "binary" << QVariant() << false;
    QTest::newRow("open, Open as text") << "open" << "binary" << QVariant(0) << true;
    QTest::newRow("open ansi, Open as text") << "open ansi" << "binary" << QVariant(0) << true;
    QTest::newRow("huge, Open as text") << "open" << "huge" << QVariant(0) << true;
    QTest::newRow("long line, Open as text") << "drop" << "long line" << QVariant(0) << true;
    QTest::newRow("last tabs, Open as text") << "last tabs" << "binary" << QVariant(0) << true;
    QTest::newRow("split window, Open as text") << "split window" << "binary" << QVariant(0) << true;
    QTest::newRow("reload, Open as text") << "reload" << "huge" << QVariant(0) << true;
}

void FileCommandsTest::everyRouteAsksBeforeOpening()
{
    QFETCH(QString, route);
    QFETCH(QString, kind);
    QFETCH(QVariant, answer);
    QFETCH(bool, opened);
    const bool huge = kind == QLatin1String("huge");
    const bool longLine = kind == QLatin1String("long line");
    const bool script = kind == QLatin1String("script");
    const bool split = route.contains(QLatin1String("split window"));
    const bool reload = route == QLatin1String("reload") || route == QLatin1String("open ansi of an open tab");
    // In the game's script folder, where the folder view shows it.
    const QString scripts = dir->filePath(QStringLiteral("Game/_work/Data/Scripts/"));
    QVERIFY(QDir().mkpath(scripts));
    Settings.PathGothic = dir->filePath(QStringLiteral("Game"));
    const QString path = scripts + QStringLiteral("File.d");
    QByteArray bytes;
    if (script) {
        bytes = QByteArray("func void B_Short () {};\r\n").repeated(1000);
    } else if (longLine) {
        // One line of more than the 4 MiB from which a line is asked about, between short ones.
        const QByteArray lines = QByteArray("func void B_Short () {};\r\n").repeated(100);
        bytes = lines + "const string TEXT = \"" + QByteArray(4 << 20, 'x') + "\";\r\n" + lines;
    } else if (huge) {
        // Text of short lines, and more than 64 MiB of it.
        const QByteArray block = QByteArray("instance PC_Hero (C_NPC) { name = \"Held\"; };\r\n").repeated(20000);
        while (bytes.size() <= (qint64(64) << 20))
            bytes += block;
    } else {
        bytes = volumeBytes();
    }
    const auto writeOutside = [&](const QByteArray& b) {
        // As another program writes it: no tab follows it by itself.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(b), b.size());
    };
    if (reload) {
        writeOutside("old");
        QVERIFY(form->Files()->OpenFile(path, false));
        QCOMPARE(textOf(0), QStringLiteral("old"));
    }
    writeOutside(bytes);
    const qint64 size = QFileInfo(path).size();

    if (route == QLatin1String("reopen")) {
        Settings.ReopenActive = true;
        form->Files()->ReopenAdd(path);
    } else if (route == QLatin1String("last tabs")) {
        Settings.OpenLastTabsOnStart = true;
        writeFile(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs, vx::encodeTabList({path}, 0));
    } else if (route.startsWith(QLatin1String("folder view"))) {
        form->FillFolderView(Settings.PathGothic);
        const int node = form->FolderView()->Model().findFirst(QStringLiteral("File.d"));
        QVERIFY(node >= 0);
        QTreeWidgetItem* item = form->FolderView()->ItemOfNode(node);
        form->FolderView()->TreeView2->setCurrentItem(item);
        item->setSelected(true);
    }
    const QList<QVariant> answers = answer.isValid() ? QList<QVariant>{answer} : QList<QVariant>{};
    dialogs->questions.clear();
    dialogs->asked.clear();
    if (route == QLatin1String("open") || route == QLatin1String("open ansi")) {
        dialogs->answers = QList<QVariant>{QStringList{path}} + answers;
        if (route == QLatin1String("open"))
            form->Files()->Button1Click();
        else
            form->Files()->MenuItem406Click();
    } else if (route == QLatin1String("split window")) {
        dialogs->answers = QList<QVariant>{path} + answers;
        form->SplitWindow()->BitBtn27Click();
    } else {
        dialogs->answers = answers;
        if (route == QLatin1String("drop"))
            form->FormDropFiles({path});
        else if (route == QLatin1String("second start"))
            form->UniqueInstance1OtherInstance({path});
        else if (route == QLatin1String("reopen"))
            form->Files()->ReopenLoadItem(0);
        else if (route == QLatin1String("folder view"))
            form->FolderView()->TreeView2DblClick();
        else if (route == QLatin1String("folder view split window"))
            form->FolderView()->MenuItem430Click();
        else if (route == QLatin1String("last tabs"))
            form->TabsLoad();
        else if (route == QLatin1String("reload"))
            form->Files()->MenuItem58Click();
        else
            form->Files()->OpenFile(path, true);
    }

    if (script) {
        QVERIFY2(dialogs->questions.isEmpty(), qPrintable(dialogs->questions.value(0).text));
    } else {
        // The question names the file, its size and what it costs; only a click opens it.
        QCOMPARE(dialogs->questions.size(), 1);
        const ScriptedDialogs::Asked& q = dialogs->questions.first();
        QVERIFY(q.text.contains(path));
        QVERIFY2(q.text.contains(QStringLiteral(" (") + vx::sizeText(size, QLocale(QLocale::English), QStringLiteral("%1 B")) +
                                 QStringLiteral(")\n")),
                 qPrintable(q.text));
        QVERIFY(q.text.contains(huge       ? QStringLiteral("very large")
                                : longLine ? QStringLiteral("has a very long line")
                                           : QStringLiteral("not look like text")));
        // The line, how long it is and what showing it costs.
        QCOMPARE(q.text.contains(QStringLiteral("lines is 4.2 MB long")), longLine);
        QCOMPARE(q.text.contains(QStringLiteral("can take minutes")), longLine);
        QVERIFY(q.text.contains(QStringLiteral("In a tab it takes about ")));
        const QString cancel = form->GetLangString(68);
        QCOMPARE(q.answers, (QStringList{QStringLiteral("Open as text"), cancel}));
        QCOMPARE(q.enterAnswer(), cancel);
        QCOMPARE(q.escapeAnswer(), cancel);
    }
    QVERIFY2(!dialogs->asked.join(u'\n').contains(QStringLiteral("error")), qPrintable(dialogs->asked.join(u'\n')));
    if (split) {
        TSplitWindow* w = form->SplitWindow();
        QCOMPARE(w->Label86->text(), opened ? QStringLiteral("File.d") : QString());
        QCOMPARE(w->SynEdit3->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) > 0, opened);
        QCOMPARE(Edits.size(), 0);
    } else if (reload) {
        QCOMPARE(Edits.size(), 1);
        QCOMPARE(textOf(0) == QStringLiteral("old"), !opened);
        QVERIFY(!Edits[0].Changed);
    } else {
        QCOMPARE(IndexOfTabPath(path) >= 0, opened);
        QCOMPARE(Edits.size(), opened ? 1 : 0);
    }
    if (route == QLatin1String("reopen"))
        QCOMPARE(form->Files()->ReopenEntries().contains(path), !opened);  // a cancelled open keeps its entry
    if (opened && huge) {
        const TCodeEditor* e = split ? form->SplitWindow()->SynEdit3 : Edits[0].Edit;
        QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), size);
        if (!split)
            QVERIFY(Edits[0].PassesLeftOut);
    }
    QVERIFY(!Form17->isVisible());
}

void FileCommandsTest::largeFileLoadsWithProgressAndCanBeStopped()
{
    // More than the 16 MB from which a load shows its progress and can be stopped.
    const QString path = dir->filePath(QStringLiteral("Large.d"));
    QByteArray block;
    while (block.size() < (1 << 20))
        block += "func void B_Gr\xFC\xDF" "e () { AI_Output (self, other, \"DIA_1\"); //Gr\xFC\xDF dich!\r\n};\r\n";
    QByteArray all;
    for (int i = 0; i < 18; ++i)
        all += block;
    writeFile(path, all);

    // Stopped by Cancel (or Escape) while it loads: no tab, and the window is gone again.
    for (const bool byEscape : {false, true}) {
        bool seen = false;
        whenNoticeShows([&] {
            seen = true;
            QVERIFY(Form17->Label2->text().contains(path));
            if (byEscape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(Form17, &key);
            } else {
                Form17->Button1->click();
            }
        });
        QVERIFY(!form->Files()->OpenFile(path, false));
        QVERIFY(seen);
        QCOMPARE(Edits.size(), 0);
        QVERIFY(!Form17->isVisible());
        QVERIFY(dialogs->asked.isEmpty());
    }

    // Let go: the text is the file's, decoded; the passes over the whole text are left out,
    // and the symbol tree says so. The progress reached its end before the notice went.
    QSignalSpy shown(Form17->ProgressBar1, &QProgressBar::valueChanged);
    QVERIFY(form->Files()->OpenFile(path, false));
    QVERIFY(!Form17->isVisible());
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().first().toInt(), 100);
    QVERIFY2(Form17->Label2->text().endsWith(QStringLiteral("100%")), qPrintable(Form17->Label2->text()));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(textOf(0), vx::decodeWithCodePage(all, "windows-1252"));
    QVERIFY(Edits[0].PassesLeftOut);
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(Edits[0].Edit->eolMode(), QsciScintilla::EolWindows);
    auto* tree = form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    QVERIFY(tree);
    QTreeWidgetItem* node = tree->topLevelItem(0);
    QVERIFY(node);
    QCOMPARE(node->childCount(), 1);
    QVERIFY(node->child(0)->text(0).contains(QStringLiteral("too large")));
    // Saved untouched: the same bytes.
    QFile::remove(path);
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), all);
}

void FileCommandsTest::largeSaveShowsProgressAndCanBeStopped()
{
    // More than the 16 MB from which a save shows its progress and can be stopped.
    const QString path = dir->filePath(QStringLiteral("Large.d"));
    const QByteArray all = QByteArray("func void B_Gr\xFC\xDF" "e () { AI_Output (self, other, \"DIA_1\"); };\r\n").repeated(300000);
    writeFile(path, all);
    QVERIFY(form->Files()->OpenFile(path, false));
    Edits[0].Edit->insertAt(QStringLiteral("// \u00C4nderung\r\n"), 0, 0);
    QVERIFY(Edits[0].Changed);

    // Stopped while it writes: the file is as it was, the tab still modified, no copy left.
    bool seen = false;
    whenNoticeShows([&] {
        seen = true;
        QCOMPARE(Form17->Label1->text(), QStringLiteral("File Saving: Large.d"));
        QVERIFY(Form17->Label2->text().contains(path));
        Form17->Button1->click();
    });
    QVERIFY(!form->SaveMyFile(0, false));
    QVERIFY(seen);
    QVERIFY(!Form17->isVisible());
    QCOMPARE(bytesOf(path), all);
    QVERIFY(Edits[0].Changed);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("Large.d")});
    QVERIFY(dialogs->asked.isEmpty());

    // Let go: the file holds the tab's text in the code page, the progress reached its end,
    // and the tab knows the file as written (the next save asks nothing).
    QSignalSpy shown(Form17->ProgressBar1, &QProgressBar::valueChanged);
    QVERIFY(form->SaveMyFile(0, false));
    QCOMPARE(bytesOf(path), QByteArray("// \xC4nderung\r\n") + all);
    QVERIFY(!Edits[0].Changed);
    QCOMPARE(shown.last().first().toInt(), 100);
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(dialogs->asked.isEmpty());
}

void FileCommandsTest::filesHandedOverDuringALargeLoadOpenAfterIt()
{
    const QString large = dir->filePath(QStringLiteral("Large.d"));
    writeFile(large, QByteArray("func void B_Short () {};\r\n").repeated(800000));
    QStringList small;
    for (const char* name : {"a.d", "b.d", "c.d"}) {
        small.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(small.last(), "instance x (C_NPC) {};\r\n");
    }
    // While the large file loads, a second start hands two files over and a third is dropped:
    // they wait, and open after it, in the order they came.
    bool handed = false;
    whenNoticeShows([&] {
        handed = true;
        form->UniqueInstance1OtherInstance({small.at(1), small.at(0)});
        form->FormDropFiles({small.at(2)});
        QCOMPARE(Edits.size(), 0);
    });
    QVERIFY(form->Files()->OpenFile(large, false));
    QVERIFY(handed);
    QTRY_COMPARE(Edits.size(), 4);
    QStringList order;
    for (int i = 0; i < Edits.size(); ++i)
        order.append(Edits[i].FilePath + Edits[i].FileName);
    QCOMPARE(order, (QStringList{large, small.at(1), small.at(0), small.at(2)}));
    QVERIFY(dialogs->asked.isEmpty());
}

// A large modified tab is saved. While it is written, a second start hands over the tab's own
// file and another one, and something tries to change the tab's text: the file holds the text
// the tab held as the save began, the tab is that text, saved, and the handed files open after
// the save (the tab's own is the file it holds: nothing to take).
void FileCommandsTest::aLargeSaveWritesTheTextItBeganWith()
{
    const QString path = dir->filePath(QStringLiteral("Large.d"));
    const QByteArray all = QByteArray("func void B_Gr\xFC\xDF" "e () { AI_Output (self, other, \"DIA_1\"); };\r\n").repeated(300000);
    writeFile(path, all);
    const QString other = dir->filePath(QStringLiteral("Other.d"));
    writeFile(other, "instance x (C_NPC) {};\r\n");
    QVERIFY(form->Files()->OpenFile(path, false));
    Edits[0].Edit->insertAt(QStringLiteral("// \u00C4nderung\r\n"), 0, 0);
    const QString began = textOf(0);

    bool meanwhile = false;
    whenNoticeShows([&] {
        meanwhile = true;
        QVERIFY(form->Files()->StepRunning());
        form->UniqueInstance1OtherInstance({path, other});
        Edits[0].Edit->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "// typed meanwhile\r\n");
        Edits[0].Edit->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 10UL, 2000L);
        QCOMPARE(Edits.size(), 1);
    });
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(meanwhile);
    QVERIFY(!form->Files()->StepRunning());
    QCOMPARE(bytesOf(path), QByteArray("// \xC4nderung\r\n") + all);
    QVERIFY(textOf(0) == began);
    QVERIFY(!Edits[0].Changed);
    QTRY_COMPARE(Edits.size(), 2);
    QCOMPARE(IndexOfTabPath(other), 1);
    QVERIFY(textOf(0) == began);
    QVERIFY(!Edits[0].Changed);
    QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
    // The tab takes edits again once the save is over.
    Edits[0].Edit->insertAt(QStringLiteral("x"), 0, 0);
    QVERIFY(Edits[0].Changed);
}

// A file loaded while a save shows its progress: once the load is over, the notice shows the
// save again, and its Cancel still stops it.
void FileCommandsTest::aLoadUnderASaveLeavesTheSaveItsCancel()
{
    Form17->SetTexts([](int n) { return QStringLiteral("L%1").arg(n); });
    Form17->LoadBegin(QStringLiteral("/mod/Saved.d"), 1000, TForm17::FileAction::Save);
    Form17->LoadRead(250);
    Form17->LoadBegin(QStringLiteral("/mod/Loaded.d"), 1000, TForm17::FileAction::Open);
    Form17->Button1->click();
    QVERIFY(Form17->LoadCancelled());  // the load is stopped
    Form17->LoadEnd();
    QVERIFY(Form17->isVisible());
    QVERIFY(Form17->Button1->isVisible());
    QVERIFY(!Form17->LoadCancelled());  // not the save
    // It names the save again, as far as it had come.
    QVERIFY2(Form17->Label2->text().endsWith(QStringLiteral("/mod/Saved.d \u2014 25%")),
             qPrintable(Form17->Label2->text()));
    QCOMPARE(Form17->ProgressBar1->value(), 25);
    Form17->LoadRead(500);
    QVERIFY2(Form17->Label2->text().contains(QStringLiteral("/mod/Saved.d")), qPrintable(Form17->Label2->text()));
    QCOMPARE(Form17->ProgressBar1->value(), 50);
    Form17->Button1->click();
    QVERIFY(Form17->LoadCancelled());
    Form17->LoadEnd();
    QVERIFY(!Form17->isVisible());
    QVERIFY(!Form17->Button1->isVisible());
}

// The text held for a save stays as it was, where it was, when the editor takes another
// document meanwhile, and the editor takes edits again once the hold goes.
void FileCommandsTest::heldTextOutlivesItsDocument()
{
    TCodeEditor editor;
    // A large file's text, in a document of its own that only the editor holds.
    const QByteArray held = QByteArray("func void B_Held () {};\r\n").repeated(200000);
    editor.LoadBegin(held.size());
    QVERIFY(editor.LoadAppend(-1, held));
    QVERIFY(editor.LoadEnd(TCodeEditor::EolWindows));
    QVERIFY(!editor.isReadOnly());
    {
        const std::unique_ptr<TCodeEditor::TextHold> hold = editor.HoldText();
        QVERIFY(hold->Utf8() == held);
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "refused");
        editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 100L);
        QVERIFY(hold->Utf8() == held);
        // Another document takes the held one's place in the editor.
        editor.LoadBegin(16);
        QVERIFY(editor.LoadAppend(-1, "another text"));
        QVERIFY(editor.LoadEnd(TCodeEditor::EolWindows));
        QCOMPARE(editor.text(), QStringLiteral("another text"));
        QVERIFY(hold->Utf8() == held);
    }
    editor.insertAt(QStringLiteral("// "), 0, 0);
    QCOMPARE(editor.text(), QStringLiteral("// another text"));
    {
        // Read-only while held, as it was before afterwards.
        const std::unique_ptr<TCodeEditor::TextHold> hold = editor.HoldText();
        QVERIFY(editor.isReadOnly());
    }
    QVERIFY(!editor.isReadOnly());
}

void FileCommandsTest::cancelStopsTheReadingBeforeItsNextBlock_data()
{
    QTest::addColumn<int>("pass");  // 0: the file read ahead for its longest line, 1: its load
    QTest::addColumn<int>("percent");
    for (const int pass : {0, 1}) {
        for (const int percent : {5, 50, 95})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 %").arg(pass ? "load" : "read ahead").arg(percent)))
                << pass << percent;
    }
}

void FileCommandsTest::cancelStopsTheReadingBeforeItsNextBlock()
{
    QFETCH(int, pass);
    QFETCH(int, percent);
    // Thirty blocks of short lines: no question, a read ahead and a load on a thread each.
    const QString path = dir->filePath(QStringLiteral("Large.d"));
    const QByteArray line = "func void B_Short () {};\r\n";
    writeFile(path, line.repeated(30 * vx::TabLoadBlockBytes / line.size()));
    const qint64 size = QFileInfo(path).size();

    // The reading is held before the block that holds the percent is read, until the window
    // has given Cancel; every block read after that one is counted.
    std::mutex m;
    int passSeen = 0;
    qint64 lastOffset = -1;
    bool held = false;
    std::atomic<bool> holding = false;
    std::atomic<bool> cancelGiven = false;
    std::atomic<int> readAfterCancel = 0;
    QSemaphore letGo;
    const vx::FileReadFault previous =
        vx::setFileReadFaultForTesting([&](const QString& p, vx::FileReadStep step, qint64 offset, qint64 length) {
            if (p != path || step != vx::FileReadStep::Read)
                return std::error_code();
            bool hold = false;
            {
                const std::lock_guard<std::mutex> lock(m);
                if (offset < lastOffset)
                    ++passSeen;  // back at the start: the load after the read ahead
                lastOffset = offset;
                if (cancelGiven)
                    ++readAfterCancel;
                else if (!held && passSeen == pass && offset + length > size * percent / 100)
                    hold = held = true;
            }
            if (hold) {
                holding = true;
                letGo.acquire();
            }
            return std::error_code();
        });
    const auto restore = qScopeGuard([&] { vx::setFileReadFaultForTesting(previous); });
    bool noticeNamesTheFile = false;
    std::function<void()> cancelWhenHeld = [&] {
        QTimer::singleShot(1, [&] {
            if (!holding || !Form17->isVisible()) {
                cancelWhenHeld();
                return;
            }
            noticeNamesTheFile = Form17->Label1->text().contains(QStringLiteral("Large.d"));
            Form17->Button1->click();
            cancelGiven = true;
            letGo.release();
        });
    };
    cancelWhenHeld();

    QVERIFY(!form->Files()->OpenFile(path, false));
    QVERIFY(held);
    QVERIFY(noticeNamesTheFile);
    // The block being read when Cancel came was the last.
    QCOMPARE(readAfterCancel.load(), 0);
    QCOMPARE(Edits.size(), 0);
    QVERIFY(!Form17->isVisible());
    QVERIFY(dialogs->asked.isEmpty());
    QVERIFY(!form->Files()->StepRunning());
}

void FileCommandsTest::noticeShowsBeforeTheEditorMakesRoom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aWhile");  // read on a thread of its own, behind the notice
    const QByteArray line = "func void B_Short () {};\r\n";
    QTest::newRow("a script") << line.repeated(4000) << false;
    QTest::newRow("a large script") << line.repeated(17 * (1 << 20) / line.size()) << true;
    // Opening it takes a while (the editor lays its line out): no question, but the notice.
    QTest::newRow("a line of 1.5 MB") << "const string TEXT = \"" + QByteArray(1'500'000, 'x') + "\";\r\n" << true;
}

void FileCommandsTest::noticeShowsBeforeTheEditorMakesRoom()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, aWhile);
    const QString path = dir->filePath(QStringLiteral("File.d"));
    writeFile(path, bytes);
    struct Room {
        bool noticeShown = false;
        bool offThread = false;
    };
    QList<Room> rooms;
    TCodeEditor::setLoadRoomObserverForTesting([&](qint64) {
        // (The notice is shown before the thread starts, if at all.)
        rooms.append({Form17->isVisible(), QThread::currentThread() != QCoreApplication::instance()->thread()});
    });
    // The window's thread reads the first block alone (what the question goes by); the rest,
    // read ahead for the longest line and read into the text, is read on a thread of its own.
    std::atomic<int> readsOnTheWindowsThread = 0;
    const vx::FileReadFault previous =
        vx::setFileReadFaultForTesting([&](const QString& p, vx::FileReadStep step, qint64 offset, qint64) {
            if (p == path && step == vx::FileReadStep::Read && offset >= vx::TabLoadBlockBytes &&
                QThread::currentThread() == QCoreApplication::instance()->thread())
                ++readsOnTheWindowsThread;
            return std::error_code();
        });
    const auto restore = qScopeGuard([&] {
        TCodeEditor::setLoadRoomObserverForTesting({});
        vx::setFileReadFaultForTesting(previous);
    });
    QSignalSpy progress(Form17->ProgressBar1, &QProgressBar::valueChanged);
    QVERIFY(form->Files()->OpenFile(path, false));
    QVERIFY(dialogs->questions.isEmpty());
    QCOMPARE(readsOnTheWindowsThread.load(), 0);
    QCOMPARE(rooms.size(), 1);
    QCOMPARE(rooms.first().noticeShown, aWhile);
    QCOMPARE(rooms.first().offThread, aWhile);
    QCOMPARE(!progress.isEmpty(), aWhile);
    QVERIFY(!Form17->isVisible());
    QCOMPARE(textOf(0).toUtf8(), bytes);
}

void FileCommandsTest::lastTabsAskAgainOnlyAboutAFileThatChanged()
{
    Settings.OpenLastTabsOnStart = true;
    const QString path = dir->filePath(QStringLiteral("Long.d"));
    const QString plain = dir->filePath(QStringLiteral("Plain.d"));
    const QByteArray lines = QByteArray("func void B_Short () {};\r\n").repeated(100);
    const QByteArray longLine = lines + "const string TEXT = \"" + QByteArray(4 << 20, 'x') + "\";\r\n";
    writeFile(path, longLine);
    writeFile(plain, lines);
    dialogs->answers = {0};  // Open as text
    QVERIFY(form->Files()->OpenFile(path, false));
    QVERIFY(form->Files()->OpenFile(plain, false));
    QCOMPARE(dialogs->questions.size(), 1);
    form->TabsSave();
    // The list still reads as before: a path on each line, the index last; the line that
    // keeps the answer is no path.
    const QStringList listed = vx::listFileLines(
        QString::fromUtf8(bytesOf(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs)));
    QCOMPARE(listed.size(), 4);
    QCOMPARE(listed.at(0), path);
    QVERIFY(!vx::isListablePath(listed.at(1)));
    QCOMPARE(listed.at(2), plain);
    QCOMPARE(listed.at(3), QStringLiteral("1"));

    // The next start opens it as it is without asking.
    restartForm();
    dialogs->questions.clear();
    form->TabsLoad();
    QVERIFY2(dialogs->questions.isEmpty(), qPrintable(dialogs->questions.value(0).text));
    QCOMPARE(Edits.size(), 2);
    QCOMPARE(textOf(0).size(), longLine.size());
    // Saved by the tab, it is still the file the answer was about.
    Edits[0].Edit->insertAt(QStringLiteral("// x\r\n"), 0, 0);
    QVERIFY(form->SaveMyFile(0, false));
    form->TabsSave();
    restartForm();
    form->TabsLoad();
    QVERIFY(dialogs->questions.isEmpty());
    QCOMPARE(Edits.size(), 2);

    // Changed by another program since (a letter of the same size): asked again, and not
    // opened on Cancel.
    form->TabsSave();
    restartForm();
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(f.size() - 10));
        QCOMPARE(f.write("y"), qint64(1));
    }
    dialogs->answers = {1};
    form->TabsLoad();
    QCOMPARE(dialogs->questions.size(), 1);
    QVERIFY(dialogs->questions.first().text.contains(path));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FileName, QStringLiteral("Plain.d"));
}

void FileCommandsTest::questionGivesItsFiguresInTheInterfaceLanguage_data()
{
    QTest::addColumn<int>("language");  // as Settings.Language
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("size");  // of the file, as the question writes it
    QTest::newRow("English, binary") << 0 << "binary" << "4.1 kB";
    QTest::newRow("English, long line") << 0 << "long line" << "4.2 MB";
    QTest::newRow("German, binary") << 1 << "binary" << "4,1 kB";
    QTest::newRow("German, long line") << 1 << "long line" << "4,2 MB";
    QTest::newRow("Russian, binary") << 4 << "binary" << QStringLiteral("4,1 \u043A\u0411");
    QTest::newRow("Russian, long line") << 4 << "long line" << QStringLiteral("4,2 \u041C\u0411");
}

void FileCommandsTest::questionGivesItsFiguresInTheInterfaceLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, kind);
    QFETCH(QString, size);
    Settings.Language = language;
    const bool longLine = kind == QLatin1String("long line");
    const QString path = dir->filePath(QStringLiteral("File.d"));
    const QByteArray bytes = longLine ? QByteArray("\"" + QByteArray((4 << 20) + 100, 'x') + "\"\r\n")
                                      : QByteArray("MZ" + QByteArray(94, '\0') + QByteArray("func void B () {};\r\n").repeated(200).left(4000));
    writeFile(path, bytes);
    dialogs->answers = {1};  // Cancel
    QVERIFY(!form->Files()->OpenFile(path, false));
    QCOMPARE(dialogs->questions.size(), 1);
    const QString text = dialogs->questions.first().text;
    // The figures as the program works them out, in the interface language's number form.
    vx::TabFileLoad load(path, "windows-1252");
    QVERIFY(load.open().isEmpty());
    QVERIFY(load.measureRest());
    const vx::OpenAdvice advice = vx::adviseOpening(load.shape(), Settings.SpellCheck.Activated);
    const QString memory = vx::sizeText(advice.memoryBytes, vx::interfaceLocale(language), QStringLiteral("%1 B"));
    QVERIFY2(text.contains(QStringLiteral(" (") + size + QStringLiteral(")\n")), qPrintable(text));
    if (longLine)
        QVERIFY2(text.contains(QStringLiteral("lines is ") + size + QStringLiteral(" long")), qPrintable(text));
    // Opening the line takes a while; the small binary opens at once, and the question says
    // so by leaving out the words about it.
    QCOMPARE(advice.takesAWhile, longLine);
    const QString memoryLine = longLine ? QStringLiteral("In a tab it takes about %1 of memory, and opening it takes a while.")
                                        : QStringLiteral("In a tab it takes about %1 of memory.");
    QVERIFY2(text.contains(QLatin1Char('\n') + memoryLine.arg(memory) + QStringLiteral("\n\n")), qPrintable(text));
    QVERIFY(memory.contains(language == 0 ? QLatin1Char('.') : QLatin1Char(',')));
}

void FileCommandsTest::handOversOpenInTheOrderTheyCame_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("handed over as a large load ends, while another waits") << QStringLiteral("load ends");
    QTest::newRow("dropped while the question before opening a file is open") << QStringLiteral("question");
    QTest::newRow("handed over while the first of the files chosen in Open loads") << QStringLiteral("chosen");
    QTest::newRow("handed over while the tabs of the last session reopen") << QStringLiteral("last tabs");
}

void FileCommandsTest::handOversOpenInTheOrderTheyCame()
{
    QFETCH(QString, moment);
    QStringList small;
    for (const char* name : {"a.d", "b.d"}) {
        small.append(dir->filePath(QString::fromLatin1(name)));
        writeFile(small.last(), "instance x (C_NPC) {};\r\n");
    }
    QString first;
    if (moment == QLatin1String("load ends")) {
        first = dir->filePath(QStringLiteral("Large.d"));
        writeFile(first, QByteArray("func void B_Short () {};\r\n").repeated(800000));
        // Handed over while the large file loads: it waits.
        whenNoticeShows([&] { form->UniqueInstance1OtherInstance({small.at(0)}); });
        QVERIFY(form->Files()->OpenFile(first, false));
        // The load is over and the first file has not opened yet when the next one comes.
        QCOMPARE(Edits.size(), 1);
        form->UniqueInstance1OtherInstance({small.at(1)});
    } else if (moment == QLatin1String("question")) {
        first = dir->filePath(QStringLiteral("Volume.vdf"));
        writeFile(first, volumeBytes());
        dialogs->answers = {0};  // Open as text
        dialogs->whileAsking = [&] { form->FormDropFiles({small.at(0), small.at(1)}); };
        QVERIFY(form->Files()->OpenFile(first, false));
        QCOMPARE(dialogs->questions.size(), 1);
    } else {
        first = dir->filePath(QStringLiteral("Large.d"));
        writeFile(first, QByteArray("func void B_Short () {};\r\n").repeated(800000));
        whenNoticeShows([&] { form->UniqueInstance1OtherInstance({small.at(1)}); });
        if (moment == QLatin1String("chosen")) {
            dialogs->answers = {QStringList{first, small.at(0)}};
            form->Files()->Button1Click();
        } else {
            Settings.OpenLastTabsOnStart = true;
            writeFile(ApplicationFolder + vx::FolderData + vx::FileNameLastTabs, vx::encodeTabList({first, small.at(0)}, 0));
            form->Files()->TabsLoad();
        }
        QCOMPARE(Edits.size(), 2);
    }
    QTRY_COMPARE(Edits.size(), 3);
    QStringList order;
    for (int i = 0; i < Edits.size(); ++i)
        order.append(Edits[i].FilePath + Edits[i].FileName);
    QCOMPARE(order, (QStringList{first, small.at(0), small.at(1)}));
}

// A large modified tab is saved; while its notice shows, a large file is read into another
// editor (as the split window's Open reads one) and the user cancels that read: it stops, and
// the save, whose writing is held until then, goes on and writes the whole text.
void FileCommandsTest::cancelOfALoadWithinASaveStopsTheLoadAlone()
{
    const QString path = dir->filePath(QStringLiteral("Large.d"));
    const QByteArray all = QByteArray("func void B_Gr\xFC\xDF" "e () { AI_Output (self, other, \"DIA_1\"); };\r\n").repeated(300000);
    writeFile(path, all);
    const QString other = dir->filePath(QStringLiteral("Other.d"));
    writeFile(other, QByteArray("func void B_Short () {};\r\n").repeated(800000));
    QVERIFY(form->Files()->OpenFile(path, false));
    Edits[0].Edit->insertAt(QStringLiteral("// \u00C4nderung\r\n"), 0, 0);

    QSemaphore letGo;
    std::atomic<bool> held = false;
    vx::setAtomicWriteFaultForTesting([&](vx::AtomicWriteStep step, qint64 written) {
        if (step == vx::AtomicWriteStep::Write && written > 0 && !held.exchange(true))
            letGo.acquire();
        return std::error_code();
    });
    bool released = false;
    const auto release = [&] {
        if (!std::exchange(released, true))
            letGo.release();
    };
    const auto restore = qScopeGuard([&] {
        release();
        vx::setAtomicWriteFaultForTesting({});
    });
    bool cancelled = false;
    std::function<void()> cancelTheLoad = [&] {
        QTimer::singleShot(1, [&] {
            if (!Form17->Label2->text().contains(QStringLiteral("Other.d"))) {
                cancelTheLoad();
                return;
            }
            Form17->Button1->click();
            cancelled = true;
            release();
        });
    };
    bool loadStopped = false;
    bool saveShownAgain = false;
    whenNoticeShows([&] {
        cancelTheLoad();
        TCodeEditor editor;
        vx::TabFileLoad load(other, "windows-1252");
        QVERIFY(load.open().isEmpty());
        QString error;
        loadStopped = !form->Files()->LoadIntoEditor(editor, load, other, error) && error.isEmpty();
        saveShownAgain = Form17->isVisible() && Form17->Label2->text().contains(QStringLiteral("Large.d"));
        release();
    });
    QVERIFY(form->SaveMyFile(0, false));
    QVERIFY(cancelled);
    QVERIFY(loadStopped);
    QVERIFY(saveShownAgain);
    QCOMPARE(bytesOf(path), QByteArray("// \xC4nderung\r\n") + all);
    QVERIFY(!Edits[0].Changed);
    QVERIFY(!Form17->isVisible());
}

void FileCommandsTest::heldTabRefusesEveryChange_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change : {"insert", "insertAt", "append", "setText", "clear", "setTextSilently", "replaceSelectedText",
                               "removeSelectedText", "ReplaceAllText", "typed letter", "paste"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// The text held for a save refuses every change, also those through which the editor
// component lifts its read-only state for itself; once the hold goes, each change is made.
void FileCommandsTest::heldTabRefusesEveryChange()
{
    QFETCH(QString, change);
    TCodeEditor editor;
    editor.setText(QStringLiteral("func void B_Held () {};\r\n"));
    const QString before = editor.text();
    const auto make = [&] {
        editor.setSelection(0, 0, 0, 4);
        if (change == QLatin1String("insert"))
            editor.insert(QStringLiteral("x"));
        else if (change == QLatin1String("insertAt"))
            editor.insertAt(QStringLiteral("x"), 0, 2);
        else if (change == QLatin1String("append"))
            editor.append(QStringLiteral("x"));
        else if (change == QLatin1String("setText"))
            editor.setText(QStringLiteral("x"));
        else if (change == QLatin1String("clear"))
            editor.clear();
        else if (change == QLatin1String("setTextSilently"))
            editor.setTextSilently(QStringLiteral("x"));
        else if (change == QLatin1String("replaceSelectedText"))
            editor.replaceSelectedText(QStringLiteral("x"));
        else if (change == QLatin1String("removeSelectedText"))
            editor.removeSelectedText();
        else if (change == QLatin1String("ReplaceAllText"))
            editor.ReplaceAllText(QStringLiteral("x"));
        else if (change == QLatin1String("typed letter"))
            QTest::keyClick(&editor, Qt::Key_X);
        else if (change == QLatin1String("paste")) {
            QApplication::clipboard()->setText(QStringLiteral("x"));
            editor.paste();
        }
    };
    {
        const std::unique_ptr<TCodeEditor::TextHold> hold = editor.HoldText();
        make();
        QCOMPARE(editor.text(), before);
        QVERIFY(editor.isReadOnly());
        QVERIFY(hold->Utf8() == before.toUtf8());
    }
    QVERIFY(!editor.isReadOnly());
    make();
    QVERIFY(editor.text() != before);
}

void FileCommandsTest::toolWritesWaitForTheStepGoingOn_data()
{
    QTest::addColumn<QString>("tool");
    for (const char* tool : {"main window", "INI Creator", "text list", "OU Im-/Exporter", "OU Updater"})
        QTest::newRow(tool) << QString::fromLatin1(tool);
}

// A tool that writes a file a tab may hold writes it once the load or save going on is over.
void FileCommandsTest::toolWritesWaitForTheStepGoingOn()
{
    QFETCH(QString, tool);
    QString path = dir->filePath(QStringLiteral("Written.txt"));
    std::unique_ptr<QWidget> window;
    std::function<void()> write;
    if (tool == QLatin1String("main window")) {
        write = [&] { form->SaveAFile(path, QStringLiteral("func void B_Saved () {};\r\n")); };
    } else if (tool == QLatin1String("INI Creator")) {
        auto* w = new TForm23();
        window.reset(w);
        dialogs->answers = {path};
        write = [w] { w->BitBtn10Click(); };
    } else if (tool == QLatin1String("text list")) {
        dialogs->answers = {path};
        write = [&] { saveTextListAs(form.get(), QStringLiteral("Save"), QStringLiteral("*"), QStringLiteral("line\r\n")); };
    } else if (tool == QLatin1String("OU Im-/Exporter")) {
        auto* w = new TForm20();
        window.reset(w);
        w->SynEdit1->setText(QStringLiteral("Hello."));
        w->SynEdit2->setText(QStringLiteral("DIA_Hello_15_00"));
        dialogs->answers = {path};
        write = [w] { w->BitBtn2Click(); };
    } else {
        Settings.PathGothic = dir->filePath(QStringLiteral("Game"));
        QVERIFY(QDir().mkpath(Settings.PathGothic + QStringLiteral("/_work/Data/Scripts/Content/Cutscene")));
        writeFile(Settings.PathGothic + QStringLiteral("/_work/Data/Scripts/Content/DIA_Hello.d"),
                  "func void DIA_Hello_Info ()\r\n{\r\n\tAI_Output (other, self, \"DIA_Hello_15_00\"); //Hello.\r\n};\r\n");
        path = Settings.PathGothic + QStringLiteral("/_work/Data/Scripts/Content/Cutscene/OU.CSL");
        auto* w = new TForm18();
        window.reset(w);
        write = [w] { w->Button13Click(); };
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, "old");
    {
        const TFileCommands::Step saving(form->Files());
        write();
        QCoreApplication::processEvents();
        QCOMPARE(bytesOf(path), QByteArray("old"));
    }
    QTRY_VERIFY(bytesOf(path) != "old");
    QVERIFY(!bytesOf(path).isEmpty());
    for (const QString& box : std::as_const(dialogs->asked))
        QVERIFY2(!box.startsWith(QLatin1String("error")), qPrintable(box));
}

void FileCommandsTest::reloadAsksAgainOnlyAboutWhatTheFileBecame_data()
{
    QTest::addColumn<QString>("before");  // the file as the tab read it
    QTest::addColumn<QString>("after");   // the file as the reload finds it
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("questions");
    QTest::newRow("long line, changed, modified tab") << "long line" << "long line" << true << 1;
    QTest::newRow("long line, changed") << "long line" << "long line" << false << 0;
    QTest::newRow("binary, changed, modified tab") << "binary" << "binary" << true << 1;
    QTest::newRow("text that became binary, modified tab") << "text" << "binary" << true << 2;
    QTest::newRow("text that became binary") << "text" << "binary" << false << 1;
    QTest::newRow("text that got a long line, modified tab") << "text" << "long line" << true << 2;
    QTest::newRow("long line that became binary, modified tab") << "long line" << "binary long line" << true << 2;
}

// Reloading a tab asks whether to drop its changes, and asks about opening the file as text
// only for what the file did not show when the tab read it.
void FileCommandsTest::reloadAsksAgainOnlyAboutWhatTheFileBecame()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, modified);
    QFETCH(int, questions);
    const QString path = dir->filePath(QStringLiteral("File.d"));
    const auto bytesOfShape = [](const QString& shape, const QByteArray& mark) -> QByteArray {
        const QByteArray lines = QByteArray("func void B_Short () {};\r\n").repeated(100);
        const QByteArray longLine = "const string TEXT = \"" + QByteArray(4 << 20, 'x') + "\";\r\n";
        if (shape == QLatin1String("text"))
            return mark + lines;
        if (shape == QLatin1String("long line"))
            return mark + lines + longLine + lines;
        if (shape == QLatin1String("binary"))
            return volumeBytes() + mark;
        return QByteArray("MZ") + QByteArray(94, '\0') + mark + longLine;
    };
    const auto writeOutside = [&](const QByteArray& b) {
        // As another program writes it: no tab follows it by itself.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(b), b.size());
    };
    writeOutside(bytesOfShape(before, "// read\r\n"));
    dialogs->answers = {0};  // Open as text, when asked
    QVERIFY(form->Files()->OpenFile(path, false));
    if (modified)
        Edits[0].Edit->insertAt(QStringLiteral("// mine\r\n"), 0, 0);
    QCOMPARE(Edits[0].Changed, modified);
    writeOutside(bytesOfShape(after, "// changed\r\n"));

    dialogs->questions.clear();
    dialogs->answers = modified ? QList<QVariant>{true, 0} : QList<QVariant>{0};  // Reload, Open as text
    form->Files()->ReloadFile();
    QCOMPARE(dialogs->questions.size(), questions);
    // The tab holds the file as it is now.
    QVERIFY(vx::diskStateOf(Edits[0].Disk, path) == vx::DiskState::Same);
    QVERIFY(!Edits[0].Changed);
    QVERIFY(textOf(0).contains(QStringLiteral("// changed")));
}

QTEST_MAIN(FileCommandsTest)
#include "tst_file_commands.moc"
