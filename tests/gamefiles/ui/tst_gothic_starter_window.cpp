/*
 * Checks TForm31, the starter window, against two game folders, G2 and G1, that init fills with
 * INI files; GOTHIC.INI and defaultmod.ini are among them but must not be listed as mods. init
 * also builds a widget holding six checkable actions and a TGameStartOptions over them before the
 * window is created and shown, so the window's option boxes can be seen to mirror those actions.
 * Tests drive the window through key events sent to its editor, its buttons and its click
 * handlers. They then read the listed lines, the selected line, labels and images, and the fakes'
 * records of saves, questions, dialogs and opened paths.
 */
#include "app/ui/link_label.h"
#include "editor/ui/code_editor.h"
#include "gamefiles/ui/game_launcher.h"
#include "gamefiles/ui/game_start_options.h"
#include "gamefiles/ui/gothic_starter_window.h"
#include "platform/shell.h"
#include "support/fake_services.h"
#include "support/language_rows.h"
#include "support/pe_writer.h"
#include "support/program_files.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

// The Gothic Starter over two game folders of its own: the list, the keys, the details of a
// mod, the option boxes mirrored with the game-start menu, and Play.
class GothicStarterWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listShowsBothGamesAndSelectsTheFirstMod();
    void keysStepWithWrapRound();
    void withoutGamesNothingIsSelected();
    void detailsOfAMod();
    void iconFallsBackToTheGamesProgram();
    void linkedDescriptionAndPlainText();
    void optionBoxesAndMenuShowOneSetting();
    void boxesSetWhileSettingsApplyChangeNothing();
    void playStartsTheEntrysGame();
    void picturesEnlarge();
    void languageRowsFindTheirControls();

private:
    void put(const QString& relative, const QByteArray& bytes);
    QStringList lines() const;
    void key(int k);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<QWidget> mainWindow;  // holds the game-start menu's items
    TGameStartOptions* options = nullptr;
    std::unique_ptr<TGameLauncher> launcher;
    std::unique_ptr<TForm31> form;
    QStringList opened;
};

namespace {

// Builds a minimal program file whose one icon is a 32x32 image of a single colour, so a test can
// tell which program's icon was picked by sampling one pixel.
QByteArray programWithIcon(QColor colour)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    return vxtest::makeProgram({vxtest::iconOf(image)});
}

}  // namespace

void GothicStarterWindowTest::put(const QString& relative, const QByteArray& bytes)
{
    QVERIFY(writeTestFile(dir->filePath(relative), bytes));
}

// The starter's lines in list order, headings and blank lines included, so indices match
// SelectedLine.
QStringList GothicStarterWindowTest::lines() const
{
    QStringList l;
    for (const vx::StarterItem& i : form->StarterItems())
        l << i.line;
    return l;
}

// sendEvent delivers the key to SynEdit1 synchronously, so the window's key handling runs before
// the next check without the editor holding focus.
void GothicStarterWindowTest::key(int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(form->SynEdit1, &e);
}

void GothicStarterWindowTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
    // The trailing slash lets paths under the program folder be built by plain concatenation.
    shell->ProgramFolder = dir->filePath(QStringLiteral("program/"));
    shell->Settings.PathGothic2 = dir->filePath(QStringLiteral("G2"));
    shell->Settings.PathGothic1 = dir->filePath(QStringLiteral("G1"));
    shell->Settings.PathGothic = shell->Settings.PathGothic2;
    shell->Settings.UseGothic2 = true;
    // Second.ini has a Version and alpha.ini has none; Old.ini holds only a Title line without a
    // section, and its two leading spaces survive into the list.
    put(QStringLiteral("G2/System/Second.ini"), "[INFO]\r\nTitle=Second Mod\r\nVersion=1.2\r\nAuthors=Someone\r\n");
    put(QStringLiteral("G2/System/alpha.ini"), "[INFO]\r\nTitle=Alpha\r\n");
    put(QStringLiteral("G2/System/GOTHIC.INI"), "[GAME]");
    put(QStringLiteral("G2/System/defaultmod.ini"), "[INFO]\r\nTitle=Default\r\n");
    put(QStringLiteral("G1/system/Old.ini"), "Title=  Old one\r\n");
    opened.clear();
    vx::setDefaultHandlerOverride([this](const QString& url) {
        opened.append(url);
        return true;
    });

    mainWindow = std::make_unique<QWidget>();
    // optionBoxesAndMenuShowOneSetting looks up MenuItem194, MenuItem195 and MenuItem424 among
    // these; they are checkable so their checked state can mirror the window's boxes.
    for (const char* name : {"MenuItem194", "MenuItem195", "MenuItem196", "MenuItem197", "MenuItem199", "MenuItem424"}) {
        auto* a = new QAction(QLatin1String(name), mainWindow.get());
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
    }
    options = new TGameStartOptions(mainWindow.get(), {});
    launcher = std::make_unique<TGameLauncher>();
    form = std::make_unique<TForm31>();
    // The list is already filled when listShowsBothGamesAndSelectsTheFirstMod reads it, with no
    // Reload click.
    form->show();
}

void GothicStarterWindowTest::cleanup()
{
    // Torn down in reverse order of creation: the window first, then the launcher, then the widget
    // holding the actions.
    form.reset();
    launcher.reset();
    mainWindow.reset();
    options = nullptr;
    editor.reset();
    shell.reset();
    vx::setDefaultHandlerOverride({});
    DialogService::install(nullptr);
}

void GothicStarterWindowTest::listShowsBothGamesAndSelectsTheFirstMod()
{
    // Each game section is a blank line, a heading and its mods, and one blank line ends the list:
    // eight lines, two of them mods.
    QCOMPARE(lines(), (QStringList{"", "<=> Gothic 2 <=>", "Alpha", "Second Mod", "", "<=> Gothic 1 <=>",
                                   "  Old one", ""}));
    QCOMPARE(form->SynEdit1->lines(), 8);
    QCOMPARE(form->SelectedLine, 2);
    QCOMPARE(form->Label8->text(), QStringLiteral("Alpha"));
    QVERIFY(form->Label12->text().isEmpty());  // no Version key

    // With CheckBox9 set and the list reloaded, mods are shown by file name without extension
    // instead of by title: Second and Old.
    form->CheckBox9->setChecked(true);
    form->BitBtn1->click();  // Reload
    QCOMPARE(lines().at(3), QStringLiteral("Second"));
    QCOMPARE(lines().at(6), QStringLiteral("Old"));
}

void GothicStarterWindowTest::keysStepWithWrapRound()
{
    key(Qt::Key_Down);
    QCOMPARE(form->SelectedLine, 3);
    QCOMPARE(form->Label8->text(), QStringLiteral("Second Mod"));
    QCOMPARE(form->Label12->text(), QStringLiteral("1.2"));
    key(Qt::Key_Down);
    QCOMPARE(form->SelectedLine, 6);  // past the Gothic 1 heading
    key(Qt::Key_Down);
    QCOMPARE(form->SelectedLine, 2);  // wrapped to the first mod
    key(Qt::Key_Up);
    QCOMPARE(form->SelectedLine, 6);
    // The text is kept first, so any change made by the letter or Delete key would show in the
    // comparison.
    const QString text = form->SynEdit1->text();
    key(Qt::Key_A);  // typed characters change nothing
    key(Qt::Key_Delete);
    QCOMPARE(form->SelectedLine, 6);
    QCOMPARE(form->SynEdit1->text(), text);
    form->SynEdit1Click(1);  // a heading cannot be selected
    QCOMPARE(form->SelectedLine, 6);
    // Clicking a mod line selects it directly.
    form->SynEdit1Click(3);
    QCOMPARE(form->SelectedLine, 3);
    key(Qt::Key_Return);     // Enter plays
    QCOMPARE(shell->SureAsked, QList<int>{1072});  // the launch's question
}

void GothicStarterWindowTest::withoutGamesNothingIsSelected()
{
    // With both game boxes cleared only blanks and headings remain, and SelectedLine takes -10 as
    // its no-selection value, which key moves leave unchanged.
    form->CheckBox1->setChecked(false);
    form->CheckBox2->setChecked(false);
    form->BitBtn1->click();
    QCOMPARE(lines(), (QStringList{"", "<=> Gothic 2 <=>", "", "<=> Gothic 1 <=>", ""}));
    QCOMPARE(form->SelectedLine, -10);
    key(Qt::Key_Down);
    QCOMPARE(form->SelectedLine, -10);
    // Play starts nothing, and says so.
    dialogs->asked.clear();
    // Play with nothing selected asks no launch question and only informs with L1152.
    form->BitBtn2->click();
    QVERIFY(shell->SureAsked.isEmpty());
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L1152")});

    // Game folders without mods: the message names the folders searched.
    form->CheckBox1->setChecked(true);
    form->CheckBox2->setChecked(true);
    // G2 now points nowhere and G1 loses its only mod, so both sections are empty; the message
    // then lists each folder searched. The missing folder is written with System and marked L1154,
    // while G1's is written as it exists on disk, system.
    shell->Settings.PathGothic2 = dir->filePath(QStringLiteral("nowhere"));
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("G1/system/Old.ini"))));
    form->BitBtn1->click();
    dialogs->asked.clear();
    // Enter on the editor acts like Play.
    form->SynEdit1->setFocus();
    key(Qt::Key_Return);
    QVERIFY(shell->SureAsked.isEmpty());
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L1152\n\nL1153\nL613: ") +
                                         dir->filePath(QStringLiteral("nowhere/System")) + QStringLiteral(" (L1154)\nL612: ") +
                                         dir->filePath(QStringLiteral("G1/system"))});
}

void GothicStarterWindowTest::detailsOfAMod()
{
    // The Icon value names a program relative to the system folder, and its green icon must be
    // shown; a Description starting with {\rtf1 is taken as RTF.
    put(QStringLiteral("G2/System/tools/app.exe"), programWithIcon(Qt::green));
    put(QStringLiteral("G2/System/alpha.ini"),
        "Title=Alpha\r\nAuthors=A and B\r\nWebpage=www.alpha.example, https://b.example file:///etc/passwd D\r\n"
        "Description={\\rtf1\\ansi\\qc\\par Hello}\r\nIcon=tools\\app.exe,1\r\n");
    // The only picture saved here is alpha1.jpg; after the reload Image4 has a pixmap and Image5
    // has none.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(dir->filePath(QStringLiteral("G2/System/alpha1.jpg"))));
    form->BitBtn1->click();

    QCOMPARE(form->Label9->text(), QStringLiteral("A and B"));
    QCOMPARE(form->IconSource(), QStringLiteral("<.exe>"));
    QCOMPARE(form->Image1->pixmap().toImage().pixelColor(20, 20), QColor(Qt::green));
    // Separated by a comma or a space, the first three addresses land in Label13, Label14 and
    // Label16.
    QCOMPARE(form->Label13->text(), QStringLiteral("www.alpha.example"));
    QCOMPARE(form->Label14->text(), QStringLiteral("https://b.example"));
    QCOMPARE(form->Label16->text(), QStringLiteral("file:///etc/passwd"));
    form->Label13Click(form->Label13);
    form->Label13Click(form->Label16);  // not a web address: opens nothing
    QCOMPARE(opened, QStringList{"http://www.alpha.example"});

    // The description is rendered, not shown as source: \par becomes a line break and \qc centres
    // the last paragraph.
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("\n Hello"));
    QCOMPARE(form->Memo1->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(!form->Image4->pixmap().isNull());
    QVERIFY(form->Image5->pixmap().isNull());
}

void GothicStarterWindowTest::iconFallsBackToTheGamesProgram()
{
    // An Icon naming no existing file falls back to the window's own sign, reported as <>; once
    // gothic2.EXE exists in the system folder its blue icon is used, whatever the case of the
    // extension.
    put(QStringLiteral("G2/System/alpha.ini"), "Title=Alpha\r\nIcon=missing.ico\r\n");
    form->BitBtn1->click();
    QCOMPARE(form->IconSource(), QStringLiteral("<>"));
    QVERIFY(!form->Image1->pixmap().isNull());  // our own sign
    put(QStringLiteral("G2/System/gothic2.EXE"), programWithIcon(Qt::blue));
    form->BitBtn1->click();
    QCOMPARE(form->IconSource(), QStringLiteral("d<.exe>"));
    QCOMPARE(form->Image1->pixmap().toImage().pixelColor(20, 20), QColor(Qt::blue));
}

void GothicStarterWindowTest::linkedDescriptionAndPlainText()
{
    // A Description starting with !<SYMLINK> names a text file in the system folder whose text is
    // shown; about.TXT matches About.txt in any letter case.
    put(QStringLiteral("G2/System/alpha.ini"), "Title=Alpha\r\nDescription=!<SYMLINK>About.txt\r\n");
    put(QStringLiteral("G2/System/about.TXT"), "Linked text\r\nline two");
    put(QStringLiteral("G2/System/Second.ini"), "Title=S\r\nDescription=!<SYMLINK>..\\..\\outside.txt\r\n");
    put(QStringLiteral("outside.txt"), "secret");
    form->BitBtn1->click();
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("Linked text\nline two"));
    key(Qt::Key_Down);
    // A link that climbs out of the system folder is not followed: the raw value is shown instead.
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("!<SYMLINK>..\\..\\outside.txt"));
}

void GothicStarterWindowTest::optionBoxesAndMenuShowOneSetting()
{
    // Each option has one stored value: box and menu action both show it, each change saves once,
    // and setting one side does not toggle the other back.
    QAction* noSound = mainWindow->findChild<QAction*>(QStringLiteral("MenuItem194"));
    QAction* noMusic = mainWindow->findChild<QAction*>(QStringLiteral("MenuItem195"));
    form->CheckBox5->setChecked(true);  // No Sound in the starter
    QVERIFY(shell->Settings.Gothic.NoSound);
    QVERIFY(noSound->isChecked());
    QCOMPARE(shell->Saves, 1);
    QVERIFY(form->CheckBox5->isChecked());  // no second toggle

    noMusic->trigger();  // No Music in the menu
    QVERIFY(shell->Settings.Gothic.NoMusic);
    QVERIFY(noMusic->isChecked());
    QVERIFY(form->CheckBox4->isChecked());
    QCOMPARE(shell->Saves, 2);
    noMusic->trigger();
    QVERIFY(!shell->Settings.Gothic.NoMusic);
    QVERIFY(!form->CheckBox4->isChecked());

    // The label beside a box toggles it.
    auto* label19 = form->findChild<QLabel*>(QStringLiteral("Label19"));
    QTest::mouseClick(label19, Qt::LeftButton);
    QVERIFY(shell->Settings.Gothic.FPSLimit);
    QVERIFY(mainWindow->findChild<QAction*>(QStringLiteral("MenuItem424"))->isChecked());
}

void GothicStarterWindowTest::boxesSetWhileSettingsApplyChangeNothing()
{
    // While shell->Applying is true a box change neither writes the setting nor saves.
    shell->Applying = true;
    form->CheckBox3->setChecked(true);  // as the settings applier sets it from the stored value
    shell->Applying = false;
    QVERIFY(!shell->Settings.Gothic.Spacer);
    QCOMPARE(shell->Saves, 0);
    // Shown again, the boxes show the settings.
    form->hide();
    form->show();
    QVERIFY(!form->CheckBox3->isChecked());
}

void GothicStarterWindowTest::playStartsTheEntrysGame()
{
    key(Qt::Key_Up);  // the Gothic 1 mod
    QCOMPARE(form->SelectedLine, 6);
    // The question is answered yes, so the launch goes on to look for the game program in G1 and
    // fails with L1263.
    shell->SureAnswers = {true};
    form->BitBtn2->click();
    QCOMPARE(shell->SureAsked, QList<int>{1072});  // the launch's question
    // No game program in that folder: the message names the Gothic I program of the Gothic I folder.
    QVERIFY(dialogs->lastAsked().startsWith(QStringLiteral("error: L1263")));
    QVERIFY(dialogs->lastAsked().contains(dir->filePath(QStringLiteral("G1/system/GothicMod.exe"))));
    // The current game stays what it was.
    QCOMPARE(shell->Settings.PathGothic, dir->filePath(QStringLiteral("G2")));
    QVERIFY(shell->Settings.UseGothic2);
    QCOMPARE(shell->Saves, 0);
    QVERIFY(form->isVisible());
}

void GothicStarterWindowTest::picturesEnlarge()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    // With only alphaB.jpg saved, Image3 holds a picture and Image4 none.
    QVERIFY(picture.save(dir->filePath(QStringLiteral("G2/System/alphaB.jpg"))));
    form->BitBtn1->click();
    form->Image1Click(form->Image4);  // no picture: nothing
    QVERIFY(!form->Panel7->isVisible());
    // A click on Image3 shows the enlarged picture in Image2 on Panel7; a click on Label18 hides
    // the panel again.
    QTest::mouseClick(form->Image3, Qt::LeftButton);
    QVERIFY(form->Panel7->isVisible());
    QVERIFY(!form->Image2->pixmap().isNull());
    QTest::mouseClick(form->Label18, Qt::LeftButton);
    QVERIFY(!form->Panel7->isVisible());
}

void GothicStarterWindowTest::languageRowsFindTheirControls()
{
    // languageRowsOf counts this window's language rows and how many of them find their control;
    // all 19 must resolve.
    const LanguageRowCount c = languageRowsOf(form.get());
    QCOMPARE(c.rows, 19);  // the title among them
    QCOMPARE(c.resolved, c.rows);
}

QTEST_MAIN(GothicStarterWindowTest)
#include "tst_gothic_starter_window.moc"
