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
#include "support/file_commands_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/shown_path.h"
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

// Opening files into tabs: the menu items and pickers, the bytes a tab reads and saves back
// unchanged, files dropped or handed over, and large files read behind a notice with Cancel.
class FileLoadingTest : public QObject, private FileCommandsFixture {
    Q_OBJECT
private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void menuItemsAreWiredOnce();
    void openPickerStartsInTheScriptFolder_data();
    void openPickerStartsInTheScriptFolder();
    void roundTrips_data();
    void roundTrips();
    void unreadableFileLeavesNoTabAndWritesNothing_data();
    void unreadableFileLeavesNoTabAndWritesNothing();
    void fileDroppedOnAnEditorIsOpened();
    void openedScriptBringsItsDialogueAndTreeNode();
    void loadedSettingsKeepTheirCheckItems();
    void zeroBytesSurviveOpeningAndSaving_data();
    void zeroBytesSurviveOpeningAndSaving();
    void scriptKeepsItsBytesWhateverTheInterfaceLanguage();
    void zeroBytesAndBinariesKeepTheirBytes_data();
    void zeroBytesAndBinariesKeepTheirBytes();
    void largeFileLoadsWithProgressAndCanBeStopped();
    void cancelStopsTheReadingBeforeItsNextBlock_data();
    void cancelStopsTheReadingBeforeItsNextBlock();
    void noticeShowsBeforeTheEditorMakesRoom_data();
    void noticeShowsBeforeTheEditorMakesRoom();
};

void FileLoadingTest::menuItemsAreWiredOnce()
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

void FileLoadingTest::openPickerStartsInTheScriptFolder_data()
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

void FileLoadingTest::openPickerStartsInTheScriptFolder()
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

void FileLoadingTest::roundTrips_data()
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

void FileLoadingTest::roundTrips()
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

void FileLoadingTest::unreadableFileLeavesNoTabAndWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("dangling link") << "link";
}

void FileLoadingTest::unreadableFileLeavesNoTabAndWritesNothing()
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

void FileLoadingTest::fileDroppedOnAnEditorIsOpened()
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

void FileLoadingTest::openedScriptBringsItsDialogueAndTreeNode()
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

void FileLoadingTest::loadedSettingsKeepTheirCheckItems()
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

void FileLoadingTest::zeroBytesSurviveOpeningAndSaving_data()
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

void FileLoadingTest::zeroBytesSurviveOpeningAndSaving()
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

// A Windows-1252 script read and saved untouched keeps every byte, whichever language the
// interface is switched to meanwhile, and after a restart in another language.
void FileLoadingTest::scriptKeepsItsBytesWhateverTheInterfaceLanguage()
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

void FileLoadingTest::zeroBytesAndBinariesKeepTheirBytes_data()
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

void FileLoadingTest::zeroBytesAndBinariesKeepTheirBytes()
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

void FileLoadingTest::largeFileLoadsWithProgressAndCanBeStopped()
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
        QString shown;
        whenNoticeShows([&] {
            seen = true;
            shown = Form17->Label2->text();
            if (byEscape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(Form17, &key);
            } else {
                Form17->Button1->click();
            }
        });
        QVERIFY(!form->Files()->OpenFile(path, false));
        QVERIFY(seen);
        QVERIFY2(showsPath(shown, path), qPrintable(shown));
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

void FileLoadingTest::cancelStopsTheReadingBeforeItsNextBlock_data()
{
    QTest::addColumn<int>("pass");  // 0: the file read ahead for its longest line, 1: its load
    QTest::addColumn<int>("percent");
    for (const int pass : {0, 1}) {
        for (const int percent : {5, 50, 95})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 %").arg(pass ? "load" : "read ahead").arg(percent)))
                << pass << percent;
    }
}

void FileLoadingTest::cancelStopsTheReadingBeforeItsNextBlock()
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

void FileLoadingTest::noticeShowsBeforeTheEditorMakesRoom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aWhile");  // read on a thread of its own, behind the notice
    const QByteArray line = "func void B_Short () {};\r\n";
    QTest::newRow("a script") << line.repeated(4000) << false;
    QTest::newRow("a large script") << line.repeated(17 * (1 << 20) / line.size()) << true;
    // Opening it takes a while (the editor lays its line out): no question, but the notice.
    QTest::newRow("a line of 1.5 MB") << "const string TEXT = \"" + QByteArray(1'500'000, 'x') + "\";\r\n" << true;
}

void FileLoadingTest::noticeShowsBeforeTheEditorMakesRoom()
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

QTEST_MAIN(FileLoadingTest)
#include "tst_file_loading.moc"
