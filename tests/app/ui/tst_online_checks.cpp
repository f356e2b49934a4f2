/*
 * Runs the online version checks, the packs window, the missing-feature window and archive
 * unpacking against an HTTP server on this machine. Each test makes a fresh program fixture, which
 * gives a temporary folder, scripted dialogs and a record of the addresses handed to the desktop.
 * SetSite then points the main window at the server, with the wait per try in milliseconds. A
 * version file has six number lines: the release's major, minor and patch, then the candidate's
 * three. The installed version is 4.9.0. Answers arrive asynchronously, so tests wait with QTRY
 * macros and requestsGoing() before they check state.
 */
#include "app/online_versions.h"
#include "app/shell_service.h"
#include "app/ui/about_window.h"
#include "app/ui/application.h"
#include "app/ui/controls.h"
#include "app/ui/feature_not_available_window.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/plugins_window.h"
#include "editor/ui/edit_tab.h"
#include "platform/shell.h"
#include "platform/text_fetcher.h"
#include "support/settle.h"
#include "support/loopback_http.h"
#include "support/program_files.h"
#include "support/program_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/seven_zip.h"
#include "support/sparse_tar.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

namespace {

// The server path under which every version file and package is asked for; url() turns it into a
// full address.
const QString Folder = QStringLiteral("/pages/downloads/projects/vyxtrelda/");

QLabel* mainLabel(const char* name)
{
    // Looks the label up by object name; callers use the result directly, so the label must exist.
    return Form1->findChild<QLabel*>(QLatin1String(name));
}

// The requests the main window has sent and not yet heard the end of. A request's end is handed
// to whoever asked in the same turn of the event loop in which it leaves this count: at 0, every
// answer has been acted on.
int requestsGoing()
{
    // -1 when the window has no fetcher, so a QTRY against 0 times out instead of passing.
    const auto* fetcher = Form1->findChild<vx::TextFetcher*>();
    return fetcher ? fetcher->pending() : -1;
}

}  // namespace

// The online checks against a server on this machine, the packs and their windows.
class OnlineChecksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newerReleaseIsOffered_data();
    void newerReleaseIsOffered();
    void releaseCandidateAlone();
    void nothingOffered_data();
    void nothingOffered();
    void updateSearchOffSendsNothing();
    void silentServerDoesNotHoldUpStartUp();
    void newerLibraryIsNoted();
    void badgesCycleAndLightUp();
    void searchForUpdatesMenu();
    void pluginsWindowRows();
    void damagedVersionFileReadsAsMissing();
    void featureNotAvailable();
    void archiveMenus();
    void shellServiceOfThePacks();
    void unpackingRunsBesideTheWindowsAndCanBeCancelled();
    void archiveThatDoesNotFitIsRefused();

private:
    // Drops the path's leading '/' so it joins base(), which ends in '/', without a doubled slash.
    QString url(const QString& path) const { return server->base() + path.mid(1); }

    std::unique_ptr<ProgramFixture> program;
    QTemporaryDir* dir = nullptr;
    std::unique_ptr<LoopbackHttpServer> server;
    ScriptedDialogs* dialogs = nullptr;
};

void OnlineChecksTest::init()
{
    program = std::make_unique<ProgramFixture>();
    // Both are borrowed from the fixture and are valid only until program.reset() in cleanup.
    dir = &program->dir;
    dialogs = program->dialogs;
    server = std::make_unique<LoopbackHttpServer>();
    Form1->SetSite(server->base(), 500);
}

void OnlineChecksTest::cleanup()
{
    program.reset();
    server.reset();
}

void OnlineChecksTest::newerReleaseIsOffered_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("download now") << true;
    QTest::newRow("not now") << false;
}

void OnlineChecksTest::newerReleaseIsOffered()
{
    QFETCH(bool, yes);
    // Release 4.10.0 and candidate 4.9.0. CRLF line ends are read like LF.
    server->answer(Folder + QStringLiteral("Vyxtrelda.txt"), "4\r\n10\r\n0\r\n4\r\n9\r\n0\r\n");
    dialogs->answers = {yes};
    Form1->CheckForNewVersions();
    // The entry appears only once the answer has been acted on, so this wait orders everything
    // below after it.
    QTRY_VERIFY_WITH_TIMEOUT(Form1->UpdateMenuItem != nullptr, 5000);

    const QString site = server->base();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: L1 64bit v4.9.0. L2 (v4.10.0) L3")});
    const QString package = url(Folder) + QStringLiteral("Vyxtrelda_4_10.7z");
    // With yes, the .7z package opens at once. Its name holds only major and minor (4_10), not the
    // patch.
    QCOMPARE(program->opened, yes ? QStringList{package} : QStringList{});
    // Either answer leaves the menu-bar entry, the banners and the UP badge.
    QCOMPARE(Form1->UpdateMenuItem->text(), QStringLiteral("Update v4.10.0."));
    QCOMPARE(Form1->menuBar()->actions().last(), Form1->UpdateMenuItem);
    QVERIFY(!Form1->Frame()->Panel8->isHidden());
    QVERIFY(!Form1->Frame()->Panel16->isHidden());
    QCOMPARE(Form1->Frame()->Label9->text(), QStringLiteral("L157 (4.9.0 --> 4.10.0)"));
    QCOMPARE(mainLabel("Label22")->text(), QStringLiteral("  L314 (4.9.0 --> 4.10.0)  "));
    QVERIFY(!mainLabel("Label71")->isHidden());
    QVERIFY(mainLabel("Label67")->isHidden());  // the candidate 4.9.0 is no newer
    QVERIFY(Form1->UpdateRCMenuItem == nullptr);
    QVERIFY(Form1->Timer2->isActive());
    QCOMPARE(NewVersion, (vx::TVersion{4, 10, 0}));

    // A language switch gives the banner its pair once, not twice.
    Form1->LanguageChange(0, false);
    // Switching language rebuilds the banner texts; the pair must appear once, as before the
    // switch.
    QCOMPARE(Form1->Frame()->Label9->text(), QStringLiteral("L157 (4.9.0 --> 4.10.0)"));
    QCOMPARE(mainLabel("Label22")->text(), QStringLiteral("  L314 (4.9.0 --> 4.10.0)  "));

    // The entries lead to the packages, built from the site and the numbers only.
    program->opened.clear();
    // The menu entry and Label9 open the .zip and Label71 opens the .7z. The recorded order
    // follows the trigger order.
    Form1->UpdateMenuItem->trigger();
    Form1->Label9Click();
    Form1->Label71Click();
    const QString zip = url(Folder) + QStringLiteral("Vyxtrelda_4_10.zip");
    QCOMPARE(program->opened, (QStringList{zip, zip, package}));
    // The address starts with the configured site, so it is built from it and not fixed.
    QVERIFY(program->opened.first().startsWith(site));
}

void OnlineChecksTest::releaseCandidateAlone()
{
    // The release equals the installed 4.9.0 and only the candidate 5.0.0 is newer. That gives the
    // RC entry and badge, with no question and no release entry.
    server->answer(Folder + QStringLiteral("Vyxtrelda.txt"), "4\n9\n0\n5\n0\n0\n");
    Form1->CheckForNewVersions();
    QTRY_VERIFY_WITH_TIMEOUT(Form1->UpdateRCMenuItem != nullptr, 5000);
    QVERIFY(dialogs->asked.isEmpty());
    QVERIFY(Form1->UpdateMenuItem == nullptr);
    QCOMPARE(Form1->UpdateRCMenuItem->text(), QStringLiteral("Update 5.0.0. RC"));
    QVERIFY(!mainLabel("Label67")->isHidden());
    QVERIFY(mainLabel("Label71")->isHidden());
    QVERIFY(Form1->Frame()->Panel8->isHidden());
    QVERIFY(!Form11->Label20->isHidden());
    QCOMPARE(Form11->Label20->text(), QStringLiteral("Available Vyxtrelda Update 5.0.0. RC"));
    // A candidate leads to a forum page under the site, not to the download folder.
    const QString page = server->base() + QStringLiteral("forum/viewforum.php?f=264");
    QCOMPARE(DownloadUpdateURLRC, page);
    Form1->UpdateRCMenuItem->trigger();
    Form1->Label67Click();
    QCOMPARE(program->opened, (QStringList{page, page}));
}

void OnlineChecksTest::nothingOffered_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    // Fewer than six lines, a non-numeric line and an older release all offer nothing.
    QTest::newRow("same version") << QByteArray("200 OK") << QByteArray("4\n9\n0\n4\n9\n0\n");
    QTest::newRow("three lines only") << QByteArray("200 OK") << QByteArray("4\n10\n0\n");
    QTest::newRow("five lines") << QByteArray("200 OK") << QByteArray("4\n10\n0\n5\n0\n");
    QTest::newRow("non-numeric line") << QByteArray("200 OK") << QByteArray("4\nten\n0\n5\n0\n0\n");
    // 3.19.10 is older than 4.9.0 because the major part decides first, even though its later
    // parts are larger.
    QTest::newRow("older by order, newer by the old sum") << QByteArray("200 OK") << QByteArray("3\n19\n10\n0\n0\n0\n");
    // The 404 and 500 rows carry bodies that would offer 5.0.0 and 6.0.0, so only the status can
    // keep them from being offered.
    QTest::newRow("not found") << QByteArray("404 Not Found") << QByteArray("5\n0\n0\n6\n0\n0\n");
    QTest::newRow("server error") << QByteArray("500 Internal Server Error") << QByteArray("5\n0\n0\n6\n0\n0\n");
}

void OnlineChecksTest::nothingOffered()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    const QString path = Folder + QStringLiteral("Vyxtrelda.txt");
    server->answer(path, body, status);
    Form1->CheckForNewVersions();
    // First wait until the file was asked for, then until every request has ended, so the checks
    // see the state after the answer was handled.
    QTRY_VERIFY_WITH_TIMEOUT(server->requested.contains(path), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(requestsGoing(), 0, 10000);
    QVERIFY(dialogs->asked.isEmpty());
    QVERIFY(Form1->UpdateMenuItem == nullptr);
    QVERIFY(Form1->UpdateRCMenuItem == nullptr);
    QVERIFY(Form1->Frame()->Panel8->isHidden());
    QVERIFY(mainLabel("Label71")->isHidden());
    QVERIFY(mainLabel("Label67")->isHidden());
    QVERIFY(NewVersionAvailable.isEmpty());
    // One request: a failed or unusable answer is not asked for again.
    QCOMPARE(server->requested.count(path), 1);  // an answer is never asked again
}

void OnlineChecksTest::updateSearchOffSendsNothing()
{
    // Settings is global; it is turned off before FormShow so the start-up sends no check.
    Settings.SearchForUpdates = false;
    server->answer(Folder + QStringLiteral("Vyxtrelda.txt"), "5\n0\n0\n6\n0\n0\n");
    Form1->FormShow();
    QVERIFY(Form1->StartupSequenceFinished());
    // The caption is set all the same.
    QCOMPARE(Form1->windowTitle(),
             QStringLiteral("Vyxtrelda 64bit v4.9.0 Brimhollowed by Quolvinder - ") + server->base());
    QVector<vx::TVersion> online;
    // Even with searching off, each of packs 0 to 4 gets its callback, with an empty version and
    // no request.
    for (int i = 0; i < 5; ++i)
        Form1->GetPluginActualVersion(i, [&](vx::TVersion v) { online.append(v); });
    QTRY_COMPARE(online.size(), 5);
    for (const vx::TVersion& v : online)
        QCOMPARE(v, vx::TVersion{});
    QTRY_COMPARE_WITH_TIMEOUT(requestsGoing(), 0, 10000);
    QVERIFY(server->requested.isEmpty());
    QVERIFY(Form1->UpdateMenuItem == nullptr);
}

void OnlineChecksTest::silentServerDoesNotHoldUpStartUp()
{
    // Each try would wait three seconds: the start-up must not.
    server->mode = LoopbackHttpServer::Mode::Silent;
    // A try may wait 3000 ms, but start-up must end within 2500 ms, so no check can run inside the
    // start-up path.
    Form1->SetSite(server->base(), 3000);
    Settings.ContributeOnStart = false;
    QElapsedTimer clock;
    clock.start();
    Form1->FormShow();
    QVERIFY(Form1->StartupSequenceFinished());
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    // The checks are under way, in the background.
    QTRY_VERIFY_WITH_TIMEOUT(server->requested.contains(Folder + QStringLiteral("Vyxtrelda.txt")), 5000);
    // Both the program's and the library's version files are asked for.
    QVERIFY(server->requested.contains(Folder + QStringLiteral("Vyx_lib.txt")));
    QVERIFY(Form1->UpdateMenuItem == nullptr);
    QVERIFY(Form1->Frame()->Panel8->isHidden());
}

void OnlineChecksTest::newerLibraryIsNoted()
{
    // Installed library 1.0.0, written with CRLF line ends.
    QVERIFY(writeTestFile(dir->filePath(QStringLiteral("library/lib_dat.dat")), "1\r\n0\r\n0\r\n"));
    Form1->ReadLibrarySettings();
    QCOMPARE(VersionLib, (vx::TVersion{1, 0, 0}));
    server->answer(Folder + QStringLiteral("Vyx_lib.txt"), "1\n1\n0\n0\n0\n0\n");
    Form1->CheckForNewVersions();
    const QString package = url(Folder) + QStringLiteral("VyxtreldaLib_1_1.7z");
    // The library's package address being set is the sign that its answer was handled.
    QTRY_COMPARE_WITH_TIMEOUT(DownloadUpdateURLLib, package, 5000);
    QCOMPARE(VersionLibNewer, (vx::TVersion{1, 1, 0}));
    // Nothing is asked: the About window offers it.
    QVERIFY(dialogs->asked.isEmpty());
    Form11->ShowNonModal();
    QCOMPARE(Form11->Label21->text(), QStringLiteral("Vyxtrelda Library L6371.0.0. (L641 L6371.1.0.)"));
    Form11->Label21Click();
    QCOMPARE(program->opened, QStringList{package});
    Form11->hide();
}

void OnlineChecksTest::badgesCycleAndLightUp()
{
    QLabel* rc = mainLabel("Label67");
    // From state 0 one tick turns the badge red, sets a 20 ms interval and moves to state 1. From
    // 511 the next tick wraps to 0, waits 5000 ms and shows white text.
    UpdateState = 0;
    Form1->Timer2Timer();
    QVERIFY2(rc->styleSheet().contains(QStringLiteral("#ff0000")), qPrintable(rc->styleSheet()));
    QCOMPARE(Form1->Timer2->interval(), 20);
    QCOMPARE(UpdateState, 1);
    UpdateState = 511;
    Form1->Timer2Timer();
    QCOMPARE(Form1->Timer2->interval(), 5000);
    QCOMPARE(UpdateState, 0);
    QVERIFY(rc->styleSheet().contains(QStringLiteral("color: #ffffff")));
    // Under the mouse: yellow with black text; leaving: red with white text.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(rc, &enter);
    QVERIFY(rc->styleSheet().contains(QStringLiteral("#ffff00")));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(rc, &leave);
    QVERIFY(rc->styleSheet().contains(QStringLiteral("#ff0000")));
}

void OnlineChecksTest::searchForUpdatesMenu()
{
    // MenuItem233 toggles Settings.SearchForUpdates and writes the settings file data/dat_dat.dat.
    QAction* item = Form1->Frame()->Action(QStringLiteral("MenuItem233"));
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(!Settings.SearchForUpdates);
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("data/dat_dat.dat"))));
    item->trigger();
    QVERIFY(item->isChecked());
    QVERIFY(Settings.SearchForUpdates);
}

void OnlineChecksTest::pluginsWindowRows()
{
    // Only the library and G1 Armors (rows 0 and 1) are installed, both at 1.0.0.
    QVERIFY(writeTestFile(dir->filePath(QStringLiteral("library/lib_dat.dat")), "1\n0\n0\n"));
    QVERIFY(writeTestFile(dir->filePath(QStringLiteral("plugins/ascsg1armors.dat")), "1\n0\n0\n"));
    server->answer(Folder + QStringLiteral("Vyx_lib.txt"), "1\n1\n0\n");
    server->answer(Folder + QStringLiteral("Vyx_plgG1A.txt"), "1\n0\n0\n");
    server->answer(Folder + QStringLiteral("Vyx_plgG2A.txt"), "2\n0\n0\n");
    // G1B and G2B: not found.
    Form34->ShowNonModal();
    // Where the rows lie while the answers are awaited: they stay there when the answers come.
    const QSize size = Form34->size();
    // Cell places are taken while the answers are still awaited and compared once they are in, so
    // the rows must not move.
    QList<QRect> cells;
    for (int i = 0; i < 5; ++i)
        cells << Form34->OnlineLabels[i]->geometry() << Form34->DownloadButtons[i]->geometry();
    // Rows without a version file read -.-.-.; row 2 checks that such a row is drawn in red.
    const QStringList installed{QStringLiteral("1.0.0."), QStringLiteral("1.0.0."), QStringLiteral("-.-.-."),
                                QStringLiteral("-.-.-."), QStringLiteral("-.-.-.")};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(Form34->InstalledLabels[i]->text(), installed.at(i));
    QCOMPARE(Form34->InstalledLabels[2]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Waiting counts the answers still out; at 0 every row is filled.
    QTRY_COMPARE_WITH_TIMEOUT(Form34->Waiting, 0, 5000);
    // A version that could not be read says so, and offers no download.
    const QStringList online{QStringLiteral("1.1.0."), QStringLiteral("1.0.0."), QStringLiteral("L1071"),
                             QStringLiteral("2.0.0."), QStringLiteral("L1071")};
    const QList<bool> download{true, false, false, true, false};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(Form34->OnlineLabels[i]->text(), online.at(i));
        QCOMPARE(!Form34->DownloadButtons[i]->isHidden(), download.at(i));
    }
    vxtest::settleLayouts();
    QCOMPARE(Form34->size(), size);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(Form34->OnlineLabels[i]->geometry(), cells.at(2 * i));
        QCOMPARE(Form34->DownloadButtons[i]->geometry(), cells.at(2 * i + 1));
    }
    Form34->DownloadButtons[0]->click();
    Form34->DownloadButtons[3]->click();
    Form34->Button6->click();
    // Package names join the pack name and the version digits, so 2.0.0 gives ascsg2armors200.
    // Button6 opens the archive with all plugins.
    QCOMPARE(program->opened, (QStringList{url(Folder) + QStringLiteral("VyxtreldaLib_1_1.7z"),
                                  url(Folder) + QStringLiteral("ascsg2armors200.7z"),
                                  url(Folder) + QStringLiteral("VyxAllPlugins.7z")}));

    // Rescan reads everything again.
    server->answer(Folder + QStringLiteral("Vyx_plgG1A.txt"), "1\n2\n0\n");
    // BitBtn2 asks again. Row 1 now reads 1.2.0, newer than its installed 1.0.0, so its button
    // appears.
    Form34->BitBtn2->click();
    QTRY_COMPARE_WITH_TIMEOUT(Form34->Waiting, 0, 5000);
    QCOMPARE(Form34->OnlineLabels[1]->text(), QStringLiteral("1.2.0."));
    QVERIFY(!Form34->DownloadButtons[1]->isHidden());
    Form34->BitBtn1->click();
    QVERIFY(!Form34->isVisible());
}

void OnlineChecksTest::damagedVersionFileReadsAsMissing()
{
    // A non-numeric line and a file with only two lines both read as an empty version.
    QVERIFY(writeTestFile(dir->filePath(QStringLiteral("plugins/ascsg2beasts.dat")), "1\nx\n0\n"));
    QVERIFY(writeTestFile(dir->filePath(QStringLiteral("library/lib_dat.dat")), "1\n0\n"));
    QCOMPARE(Form1->GetPluginInstalledVersion(4), vx::TVersion{});
    QCOMPARE(Form1->GetPluginInstalledVersion(0), vx::TVersion{});
    // Index 7 is no pack and also gives an empty version.
    QCOMPARE(Form1->GetPluginInstalledVersion(7), vx::TVersion{});
    // An empty version fails a 1.0.0 requirement but meets 0.0.0.
    QVERIFY(!Form1->IsPluginOfVersionAvailable(4, 1, 0, 0));
    QVERIFY(Form1->IsPluginOfVersionAvailable(4, 0, 0, 0));
    Form34->ShowNonModal();
    QCOMPARE(Form34->InstalledLabels[4]->text(), QStringLiteral("-.-.-."));
    Form34->hide();
}

void OnlineChecksTest::featureNotAvailable()
{
    QVERIFY(writeTestFile(dir->filePath(QStringLiteral("library/lib_dat.dat")), "1\n0\n0\n"));
    server->answer(Folder + QStringLiteral("Vyx_lib.txt"), "1\n1\n0\n");
    QVERIFY(Form1->IsPluginOfVersionAvailable(0, 1, 0, 0));
    QVERIFY(!Form1->IsPluginOfVersionAvailable(0, 1, 1, 0));

    // The Basic Script Creator needs 1.1.0: the window names it, without the all-plugins offer.
    QString line, button;
    bool allPlugins = true;
    // The handler runs in place of the modal loop while a window is up. Its return value becomes
    // the dialog's result.
    dialogs->modalHandler = [&](QDialog* d) {
        if (d != Form35)
            return int(QDialog::Rejected);
        line = Form35->Label2->text();
        allPlugins = Form35->Button2->isEnabled();
        // Waits for the online version before reading the button, because the button's text names
        // it once it arrives.
        const bool arrived = QTest::qWaitFor([] { return Form35->VersionToBeDown.Version > 0; }, 5000);
        Q_UNUSED(arrived);
        button = Form35->Button1->text();
        Form35->Button1->click();
        return int(QDialog::Accepted);
    };
    // The installed library is 1.0.0 and this feature needs 1.1.0, so Form35 opens.
    Form1->MenuItem323Click();
    QCOMPARE(line, QStringLiteral("L939: Vyxtrelda Library v1.1.0.+."));
    QVERIFY(!allPlugins);
    QCOMPARE(button, QStringLiteral("L940: Vyxtrelda Library v1.1.0."));
    QCOMPARE(program->opened, QStringList{url(Folder) + QStringLiteral("VyxtreldaLib_1_1.7z")});

    // A plugin whose online version cannot be read: the button leads to the download folder.
    program->opened.clear();
    dialogs->modalHandler = [&](QDialog*) {
        line = Form35->Label2->text();
        allPlugins = Form35->Button2->isEnabled();
        // Once the version has been asked for and the answer acted on.
        QTest::qWaitFor([] { return requestsGoing() == 0; }, 10000);
        button = Form35->Button1->text();
        Form35->Button1->click();
        return int(QDialog::Accepted);
    };
    // Pack 2, G1 Beasts, has no version file on the server, so the button offers the download
    // folder.
    Form35->ShowMissingPlugin(2, 1, 0, 0);
    QCOMPARE(line, QStringLiteral("L939: G1 Beasts ASCs v1.0.0.+."));
    QVERIFY(allPlugins);
    QCOMPARE(button, QStringLiteral("L940: G1 Beasts ASCs"));
    QCOMPARE(program->opened, QStringList{url(Folder)});

    // No web browser to take the address: the window says so and shows the address.
    program->desktopOpens = false;
    const int asked = int(dialogs->asked.size());
    dialogs->modalHandler = [&](QDialog*) {
        QTest::qWaitFor([] { return requestsGoing() == 0; }, 10000);
        Form35->Button1->click();
        return int(QDialog::Accepted);
    };
    Form35->ShowMissingPlugin(2, 1, 0, 0);
    QCOMPARE(dialogs->asked.mid(asked).first(), QStringLiteral("modal: Form35"));
    QCOMPARE(dialogs->asked.size(), asked + 2);
    QVERIFY2(dialogs->lastAsked().startsWith(QStringLiteral("error: L1209")), qPrintable(dialogs->lastAsked()));
    QVERIFY(dialogs->lastAsked().endsWith(url(Folder)));
    QCOMPARE(dialogs->boxParents.last(), Form35);
}

void OnlineChecksTest::archiveMenus()
{
    // Plugin 1 is missing: its menu says so and keeps one inert entry.
    auto* armors = Form1->findChild<QMenu*>(QStringLiteral("MenuItem415Menu"));
    QVERIFY(armors);
    // Pack 1 is missing, so the click also opens Form35.
    Form1->MenuItem415Click();
    QCOMPARE(armors->actions().size(), 1);
    QVERIFY(armors->actions().first()->text().isEmpty());
    QVERIFY(!armors->actions().first()->isEnabled());
    QTRY_VERIFY(dialogs->asked.contains(QStringLiteral("modal: Form35")));
    QCOMPARE(Form35->Label2->text(), QStringLiteral("L939: G1 Armors ASCs v1.0.0.+."));

    // Plugin 2 is installed: its archives, and choosing one unpacks it where the user says.
    QVERIFY(writeTestFile(dir->filePath(QStringLiteral("plugins/ascsg1beasts.dat")), "1\n0\n0\n"));
    const QString folder = dir->filePath(QStringLiteral("plugins/ascsg1beasts/"));
    // Archives are listed by a .7z extension in either case, so c.zip must not appear.
    QVERIFY(writeTestFile(folder + QStringLiteral("a.7z"),
                          makeSevenZip({{QStringLiteral("Wolf.asc"), "wolf"}, {QStringLiteral("Orc/Scout.asc"), "scout"}})));
    QVERIFY(writeTestFile(folder + QStringLiteral("B.7Z"),
                          makeSevenZip({{QStringLiteral("ok.asc"), "ok"}, {QStringLiteral("../evil.asc"), "evil"}})));
    QVERIFY(writeTestFile(folder + QStringLiteral("c.zip"), "zip"));
    auto* beasts = Form1->findChild<QMenu*>(QStringLiteral("MenuItem416Menu"));
    Form1->MenuItem416Click();
    QStringList names;
    for (QAction* a : beasts->actions())
        names.append(a->text());
    QCOMPARE(names, (QStringList{QStringLiteral("a.7z"), QStringLiteral("B.7Z")}));

    dialogs->asked.clear();
    const QString target = dir->filePath(QStringLiteral("game/_work/Data/Anims"));
    // The scripted answer is the folder the picker returns.
    dialogs->answers = {target};
    beasts->actions().at(0)->trigger();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("folder: a.7z")});
    // The nested entry Orc/Scout.asc lands with its folder made under the target.
    QFile scout(target + QStringLiteral("/Orc/Scout.asc"));
    QVERIFY(scout.open(QIODevice::ReadOnly));
    QCOMPARE(scout.readAll(), QByteArray("scout"));

    // An archive with an entry that climbs out: the rest lands, the user is told.
    dialogs->asked.clear();
    dialogs->answers = {target};
    beasts->actions().at(1)->trigger();
    QVERIFY(QFile::exists(target + QStringLiteral("/ok.asc")));
    QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("game/_work/Data/evil.asc"))));
    QCOMPARE(dialogs->asked.size(), 2);
    QVERIFY2(dialogs->asked.at(1).startsWith(QStringLiteral("error: ")), qPrintable(dialogs->asked.join(u'\n')));
    QVERIFY(dialogs->asked.at(1).contains(QStringLiteral("L1060\n../evil.asc - L1061")));

    // Cancelling the folder does nothing.
    dialogs->asked.clear();
    // No answer is left, so the picker is cancelled and nothing else is asked.
    beasts->actions().at(0)->trigger();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("folder: a.7z")});

    // The same menu is in the editor's popup.
    QVERIFY(Form1->Frame()->PopupMenu1->actions().contains(Form1->MenuItem412->menuAction()));
}

void OnlineChecksTest::shellServiceOfThePacks()
{
    vx::ShellService& shell = vx::shellService();
    // Pack 0 is the library folder and pack 3 is ascsg2armors; pack 9 has no path.
    QCOMPARE(shell.GetPluginPath(0), ApplicationFolder + QStringLiteral("library/"));
    QCOMPARE(shell.GetPluginPath(3), ApplicationFolder + QStringLiteral("plugins/ascsg2armors/"));
    QVERIFY(shell.GetPluginPath(9).isEmpty());
    QVERIFY(writeTestFile(dir->filePath(QStringLiteral("library/lib_dat.dat")), "1\n1\n0\n"));
    QCOMPARE(shell.GetPluginInstalledVersion(0), (vx::TVersion{1, 1, 0}));
    QVERIFY(shell.IsPluginOfVersionAvailable(0, 1, 1, 0));
    QVERIFY(!shell.IsPluginOfVersionAvailable(0, 1, 2, 0));

    const QString archive = dir->filePath(QStringLiteral("scripts.7z"));
    QVERIFY(writeTestFile(archive, makeSevenZip({{QStringLiteral("B_Story.d"), "func void B_Story() {};"}})));
    // Set beforehand so that success is seen to clear it.
    QString reason = QStringLiteral("unchanged");
    QVERIFY(shell.Un7zip(archive, dir->filePath(QStringLiteral("out")), &reason));
    QVERIFY(reason.isEmpty());
    QVERIFY(QFile::exists(dir->filePath(QStringLiteral("out/B_Story.d"))));
    QVERIFY(writeTestFile(archive, "no archive"));
    QVERIFY(!shell.Un7zip(archive, dir->filePath(QStringLiteral("out")), &reason));
    QVERIFY(reason.startsWith(QStringLiteral("L1066 ")));

    dialogs->asked.clear();
    shell.ShowMissingLibrary(1, 1, 0);
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("modal: Form35")});

    QVERIFY(!shell.GameRunning());
    // GameRunning follows MusicBeforeGame and MusicAfterGame.
    shell.MusicBeforeGame();
    QVERIFY(shell.GameRunning());
    shell.MusicAfterGame();
    QVERIFY(!shell.GameRunning());
}

// The unpacking runs on a thread of its own: the window's thread goes on, shows the progress,
// and Cancel stops it with the folder as it was and the reason told.
void OnlineChecksTest::unpackingRunsBesideTheWindowsAndCanBeCancelled()
{
    const QString tar = dir->filePath(QStringLiteral("big.tar"));
    // A sparse tar: a small entry, then a 1 GiB entry (1 << 30) that takes little room in the file
    // itself.
    QVERIFY(writeSparseTar(tar, {{QStringLiteral("first.asc"), "first"}, {QStringLiteral("big.asc"), {}, 1LL << 30}}));
    const QString out = dir->filePath(QStringLiteral("out"));
    // Taken before and compared after the cancel: no file may stay, not even the finished
    // first.asc.
    const QStringList before = QDir(out).entryList(QDir::Files | QDir::Hidden);
    int ticks = 0;
    int seenProgress = 0;
    bool modalAtOnce = false;
    QTimer watcher;
    watcher.setInterval(10);
    // This only ticks if the event loop keeps turning while Un7zip runs.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // No click reaches another window from the first moment on.
        if (++ticks == 1)
            modalAtOnce = QApplication::activeModalWidget() &&
                          QApplication::activeModalWidget()->objectName() == QLatin1String("UnpackProgress");
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(w);
            if (!progress || progress->objectName() != QLatin1String("UnpackProgress"))
                continue;
            seenProgress = qMax(seenProgress, progress->value());
            // Once the big entry is being written.
            if (progress->value() > 100 && progress->labelText().contains(QLatin1String("big.asc")))
                progress->findChild<QPushButton*>()->click();
        }
    });
    watcher.start();
    QString reason;
    // Returns only when the unpacking ends or is cancelled; the watcher runs inside this call.
    const bool unpacked = TForm34::Un7zip(tar, out, &reason);
    watcher.stop();
    QVERIFY(!unpacked);
    // The window's thread went on: the click that stopped it came from its timer (on a busy
    // machine the very first tick may already see the big entry).
    QVERIFY(ticks >= 1);
    QVERIFY(modalAtOnce);
    QVERIFY(seenProgress > 100);
    QVERIFY2(reason.startsWith(QStringLiteral("L1088")), qPrintable(reason));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), before);
}

void OnlineChecksTest::archiveThatDoesNotFitIsRefused()
{
    // More than any test machine's disk has free, in a few kilobytes.
    const QString tar = dir->filePath(QStringLiteral("huge.tar"));
    // 2 << 40 bytes, 2 TiB, declared in a sparse entry.
    QVERIFY(writeSparseTar(tar, {{QStringLiteral("huge.asc"), {}, 2LL << 40}}));
    const QString out = dir->filePath(QStringLiteral("out"));
    QString reason;
    QVERIFY(!TForm34::Un7zip(tar, out, &reason));
    QVERIFY2(reason.startsWith(QStringLiteral("L1087")), qPrintable(reason));
    QVERIFY(QDir(out).isEmpty());
}

QTEST_MAIN(OnlineChecksTest)
#include "tst_online_checks.moc"
