#include "app/ui/main_window.h"
#include "app/ui/tool_window.h"
#include "app/ui/user_panel_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/project_window.h"
#include "gamefiles/ui/game_launcher.h"
#include "gamefiles/ui/gothic_starter_window.h"
#include "gamefiles/ui/zen_updater_window.h"
#include "generators/npc/ui/basic_script_creator_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/speakers_export_window.h"
#include "support/main_window_fixture.h"

#include <QDir>
#include <QTest>
#include <QWindow>

#include <memory>

// Tool windows stay in front of the main window: the window system knows the main window
// as their owner, and every box a tool window asks belongs to that tool window, so that
// closing the box hands the focus back to it and not to the main window.
class WindowStackingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { fx.setUp(1300); }
    void cleanup() { fx.tearDown(); }
    void toolWindowsAreOwnedByTheMainWindow();
    void boxesBelongToTheAskingWindow();
    void escapeClosesAToolWindowFromItsTextArea();

private:
    MainWindowFixture fx;
};

namespace {
// The owner the window system is told of: a transient parent, on a window of a type that the
// window systems keep above it (on X11 a plain window's transient parent is not passed on).
QWindow* ownerOf(QWidget* w)
{
    const QWindow* handle = w->windowHandle();
    if (!handle || (handle->type() != Qt::Dialog && handle->type() != Qt::Tool))
        return nullptr;
    return handle->transientParent();
}
}  // namespace

void WindowStackingTest::toolWindowsAreOwnedByTheMainWindow()
{
    TForm1* main = fx.form.get();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));

    TForm25 zen;
    TForm31 starter;
    TForm30 userPanel;
    zen.ShowNonModal();
    userPanel.ShowNonModal();
    QCOMPARE(ownerOf(&userPanel), main->windowHandle());
    QVERIFY(main->windowHandle());
    QCOMPARE(ownerOf(&zen), main->windowHandle());

    // A window shown without the launcher's help, hidden and shown again, or switched to
    // stay on top and back, keeps its owner.
    starter.show();
    QCOMPARE(ownerOf(&starter), main->windowHandle());
    starter.hide();
    starter.show();
    QCOMPARE(ownerOf(&starter), main->windowHandle());
    starter.SetStayOnTop(true);
    starter.SetStayOnTop(false);
    QCOMPARE(ownerOf(&starter), main->windowHandle());

    // A modal box of the window keeps it owned after it closed.
    fx.dialogs->answers = {false};
    zen.BitBtn3Click();
    QCOMPARE(ownerOf(&zen), main->windowHandle());
}

void WindowStackingTest::boxesBelongToTheAskingWindow()
{
    TForm1* main = fx.form.get();
    main->show();

    // ZEN Files Updater: Update asks first.
    TForm25 zen;
    zen.ShowNonModal();
    fx.dialogs->answers = {false};
    zen.BitBtn3Click();
    QCOMPARE(fx.dialogs->boxParents.size(), 1);
    QCOMPARE(fx.dialogs->boxParents.last(), &zen);

    // Basic Script Creator: after the folder, its question.
    TForm24 creator;
    creator.ShowNonModal();
    fx.dialogs->answers = {fx.dir->path(), false};
    creator.BitBtn2Click();
    QCOMPARE(fx.dialogs->boxParents.size(), 2);
    QCOMPARE(fx.dialogs->boxParents.last(), &creator);

    // Create NPCs: Save Fields asks first.
    TForm15 npcs;
    npcs.ShowNonModal();
    fx.dialogs->answers = {false};
    npcs.Label17Click();
    QCOMPARE(fx.dialogs->boxParents.size(), 3);
    QCOMPARE(fx.dialogs->boxParents.last(), &npcs);

    // A game started from the Gothic Starter: its question and its error belong to the
    // starter; one started from the main window's menu to the main window.
    TGameLauncher* launcher = TGameLauncher::Current();
    QVERIFY(launcher);
    TForm31 starter;
    starter.ShowNonModal();
    const QString game = fx.at(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(game + QStringLiteral("/System")));
    fx.dialogs->answers = {true};
    QVERIFY(!launcher->MenuItemIni(game, true, QStringLiteral("Missing.ini"), &starter));
    QCOMPARE(fx.dialogs->boxParents.size(), 5);
    QVERIFY2(fx.dialogs->lastAsked().startsWith(QStringLiteral("error: ")), qPrintable(fx.dialogs->lastAsked()));
    QCOMPARE(fx.dialogs->boxParents.at(3), &starter);
    QCOMPARE(fx.dialogs->boxParents.at(4), &starter);
    fx.dialogs->answers = {false};
    QVERIFY(!launcher->MenuItemIni(game, true, QStringLiteral("Missing.ini")));
    QCOMPARE(fx.dialogs->boxParents.last(), main);
}

// Escape closes a tool window also while the focus is in its text area, as it does from its
// other controls.
void WindowStackingTest::escapeClosesAToolWindowFromItsTextArea()
{
    fx.form->show();
    TForm20 ouImExporter;
    TForm22 speakers;
    TForm9 projects;
    const QList<QPair<TToolWindow*, TCodeEditor*>> windows{
        {&ouImExporter, ouImExporter.SynEdit1}, {&speakers, speakers.Memo1}, {&projects, projects.SynEdit1}};
    for (const auto& [window, text] : windows) {
        window->ShowNonModal();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
}

QTEST_MAIN(WindowStackingTest)
#include "tst_window_stacking.moc"
