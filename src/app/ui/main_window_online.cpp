// The main window's versions and online update checks, the plugin packs with their archive
// menus, the help links and the user-panel switches of the menus.

#include "app/app_paths.h"
#include "app/online_versions.h"
#include "app/plugins.h"
#include "app/ui/about_window.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/feature_not_available_window.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/label_events.h"
#include "app/ui/link_label.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/plugins_window.h"
#include "app/ui/settings_applier.h"
#include "app/ui/settings_store.h"
#include "app/ui/user_panel_window.h"
#include "platform/path_resolver.h"
#include "platform/program_runner.h"
#include "platform/shell.h"
#include "platform/text_fetcher.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// Resting background of both update badges.
const QColor kBadgeRed(255, 0, 0);

// Replaces the label's whole style sheet; a null label is skipped, since Timer2Timer passes
// lookups that may fail.
void setBadgeColours(QLabel* label, const QColor& background, const QColor& text)
{
    if (label)
        label->setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: bold; padding: 2px 0;")
                                 .arg(background.name(), text.name()));
}

// Flips a menu switch and returns its new state.
bool flipItem(QAction* item, bool value)
{
    // Without a menu item the stored value is still inverted, so the setting flips: true in gives
    // false out.
    if (!item)
        return !value;
    item->setChecked(!item->isChecked());
    return item->isChecked();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Entries of the frame that belong to the online checks, the packs and the help links

void TForm1::BuildOnlineEntries()
{
    // The site stays vx::Website until SetSite changes it. Timer2 begins with a 1000 ms interval
    // but is started only by CheckVersion and OfferReleaseCandidate.
    site_ = vx::Website;
    fetcher_ = new vx::TextFetcher(this);
    Timer2 = new TTimer(QStringLiteral("Timer2"), 1000, this);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

    // Banners and badges.
    if (auto* banner = qobject_cast<TLinkLabel*>(frame_->Label9))
        connect(banner, &TLinkLabel::clicked, this, &TForm1::Label9Click);
    // Attaches no click action, only the two other callbacks, which set the text to yellow and
    // back to white.
    const auto hoverBanner = [](QLabel* l) {
        TLabelEvents::Attach(
            l, nullptr, [l] { l->setStyleSheet(QStringLiteral("color: #ffff80;")); },
            [l] { l->setStyleSheet(QStringLiteral("color: white;")); });
    };
    if (frame_->Label9)
        hoverBanner(frame_->Label9);
    // Label22 leads to the same download as the Label9 banner.
    if (auto* label22 = findChild<QLabel*>(QStringLiteral("Label22"))) {
        TLabelEvents::Attach(
            label22, [this] { Label9Click(); }, [label22] { label22->setStyleSheet(QStringLiteral("color: #ffff80;")); },
            [label22] { label22->setStyleSheet(QStringLiteral("color: white;")); });
    }
    // Both badges start red on white. rc is true only for Label67, which opens the release
    // candidate page; Label71 opens the release package.
    for (const char* name : {"Label67", "Label71"}) {
        auto* l = findChild<QLabel*>(QLatin1String(name));
        if (!l)
            continue;
        setBadgeColours(l, kBadgeRed, Qt::white);
        const bool rc = QLatin1String(name) == QLatin1String("Label67");
        TLabelEvents::Attach(
            l, [this, rc] { rc ? Label67Click() : Label71Click(); },
            [l] { setBadgeColours(l, QColor(255, 255, 0), Qt::black); },
            [l] { setBadgeColours(l, kBadgeRed, Qt::white); });
    }

    // Settings > Search For Updates.
    if (QAction* a = frame_->Action(QStringLiteral("MenuItem233")))
        BindCheckHandler(a, this, [this] { MenuItem233Click(); });

    // Help links.
    const struct {
        const char* name;
        void (TForm1::*handler)();
    } links[] = {{"MenuItem225", &TForm1::MenuItem225Click}, {"MenuItem228", &TForm1::MenuItem228Click},
                 {"MenuItem229", &TForm1::MenuItem229Click}, {"MenuItem230", &TForm1::MenuItem230Click},
                 {"MenuItem231", &TForm1::MenuItem231Click}, {"MenuItem360", &TForm1::MenuItem360Click},
                 {"MenuItem325", &TForm1::MenuItem325Click}, {"MenuItem354", &TForm1::MenuItem354Click}};
    // Actions not found in the frame are skipped.
    for (const auto& l : links) {
        if (QAction* a = frame_->Action(QLatin1String(l.name)))
            connect(a, &QAction::triggered, this, l.handler);
    }
    // User menu switches of the user panel.
    if (QAction* a = frame_->Action(QStringLiteral("MenuItem355")))
        BindCheckHandler(a, this, [this] { MenuItem355Click(); });
    if (QAction* a = frame_->Action(QStringLiteral("MenuItem356")))
        BindCheckHandler(a, this, [this] { MenuItem356Click(); });

    // The archive menus are built last.
    AddArchiveMenus();
}

// The timeout applies to every later FetchVersionText request.
void TForm1::SetSite(const QString& Site, int TimeoutMs)
{
    site_ = Site;
    fetchTimeoutMs_ = TimeoutMs;
}

// ---------------------------------------------------------------------------------------
// Versions

void TForm1::SetVersion(int Vers, int SubVers, int SubSubVers, const QString& Name)
{
    Version = vx::TVersion{Vers, SubVers, SubSubVers};
    VersionName = Name;
}

// Reads a version text and passes the release and the candidate to Done. With update search off,
// no request is made and Done is queued with two default TVersion values, so callers always get
// the answer after this call returns.
void TForm1::FetchVersionText(const QString& Url, int Lines,
                              std::function<void(const vx::TVersion&, const vx::TVersion&)> Done)
{
    if (!Settings.SearchForUpdates) {
        // No request at all; the answer comes as from a failed read, after this call.
        QTimer::singleShot(0, this, [Done] { Done(vx::TVersion{}, vx::TVersion{}); });
        return;
    }
    vx::FetchOptions options;
    options.timeoutMs = fetchTimeoutMs_;
    fetcher_->get(QUrl(Url), [Done, Lines](const vx::FetchResult& r) {
        // A failed request yields default versions instead of parsing. Lines tells the parser how
        // many lines to read: 6 for the program and library texts, 3 for plugins.
        const vx::VersionTextRead read = r.ok ? vx::parseVersionText(r.body, Lines) : vx::VersionTextRead{};
        Done(read.release, read.candidate);
    }, options);
}

// Starts two independent requests, one for the program and one for the library; their answers may
// arrive in either order.
void TForm1::CheckForNewVersions()
{
    if (!Settings.SearchForUpdates)
        return;
    const QString folder = vx::downloadFolder(site_);
    FetchVersionText(folder + vx::VersionTextProgram, 6, [this](const vx::TVersion& release, const vx::TVersion& rc) {
        // RCVersion is stored before CheckVersion runs. The candidate is offered only if it is
        // newer than the running Version, and the two panels appear only if CheckVersion recorded
        // a new release.
        RCVersion = rc;
        CheckVersion(release, vx::releaseDownloadBase(site_));
        if (vx::IsGreaterVersion(RCVersion, Version))
            OfferReleaseCandidate();
        if (!NewVersionAvailable.isEmpty()) {
            frame_->Panel8->setVisible(true);
            frame_->Panel16->setVisible(true);
        }
    });
    FetchVersionText(folder + vx::VersionTextLibrary, 6,
                     [this](const vx::TVersion& library, const vx::TVersion&) { NoteNewerLibrary(library); });
}

void TForm1::CheckVersion(const vx::TVersion& NewVer, const QString& URL)
{
    NewVersion = vx::TVersion{};
    if (NewVer.Version == 0 || !vx::IsGreaterVersion(NewVer, Version))
        return;
    DownloadUpdateURLBig = vx::releasePackage7z(URL, NewVer);
    const QString question = vx::updateQuestion(GetLangString(1), GetLangString(2), GetLangString(3),
                                                BitApplication, Version, NewVer);
    if (DialogService::instance().askYesNo(this, question, DialogService::Keeps))
        OpenOrTell(this, DownloadUpdateURLBig);
    // Whatever the answer, the release is recorded as available, and the menu entry, the badge,
    // Panel50 and the blinking timer are all set up. NewVersionAvailable keeps the base URL;
    // Label9Click builds the package name from it.
    NewVersionAvailable = URL;
    NewVersion = NewVer;
    SetNewVersionLabel();
    // The menu action is made once and reused; later calls only change its text.
    if (!UpdateMenuItem) {
        UpdateMenuItem = new QAction(this);
        UpdateMenuItem->setObjectName(QStringLiteral("MenuItemUpdate"));
        connect(UpdateMenuItem, &QAction::triggered, this, &TForm1::MenuItemUpdate);
        menuBar()->addAction(UpdateMenuItem);
    }
    UpdateMenuItem->setText(vx::updateMenuCaption(NewVer));
    if (auto* up = findChild<QLabel*>(QStringLiteral("Label71")))
        up->setVisible(true);
    frame_->Panel50->setVisible(true);
    Timer2->start();
}

// Shows the candidate in Form11, adds or renames its menu action (made only once), sets the page
// URL, and reveals the Label67 badge and Panel50, then starts the blinking.
void TForm1::OfferReleaseCandidate()
{
    if (Form11)
        Form11->ShowReleaseCandidate(RCVersion);
    if (!UpdateRCMenuItem) {
        UpdateRCMenuItem = new QAction(this);
        UpdateRCMenuItem->setObjectName(QStringLiteral("MenuItemUpdateRC"));
        connect(UpdateRCMenuItem, &QAction::triggered, this, &TForm1::MenuItemUpdateRC);
        menuBar()->addAction(UpdateRCMenuItem);
    }
    UpdateRCMenuItem->setText(vx::candidateMenuCaption(RCVersion));
    DownloadUpdateURLRC = vx::pageUrl(vx::Page::ReleaseCandidate, site_);
    if (auto* rc = findChild<QLabel*>(QStringLiteral("Label67")))
        rc->setVisible(true);
    frame_->Panel50->setVisible(true);
    Timer2->start();
}

// VersionLibNewer is always stored, but the download URL changes only when the read version is
// newer than the installed VersionLib. Otherwise the previous URL stays.
void TForm1::NoteNewerLibrary(const vx::TVersion& Newer)
{
    VersionLibNewer = Newer;
    if (Newer.Version > 0 && vx::IsGreaterVersion(Newer, VersionLib))
        DownloadUpdateURLLib = vx::libraryPackageUrl(site_, Newer);
    if (Form11 && Form11->isVisible())
        Form11->WriteLibraryLine();
}

// Appends the old/new version pair to the labels' current text instead of replacing it. Label22 is
// also padded with two spaces on each side.
void TForm1::SetNewVersionLabel()
{
    if (NewVersionAvailable.isEmpty())
        return;
    const QString pair = vx::newVersionPair(Version, NewVersion);
    if (frame_->Label9)
        frame_->Label9->setText(frame_->Label9->text() + pair);
    if (auto* label22 = findChild<QLabel*>(QStringLiteral("Label22")))
        label22->setText(QStringLiteral("  ") + label22->text() + pair + QStringLiteral("  "));
}

void TForm1::SetFormCaption()
{
    setWindowTitle(vx::formCaption(BitApplication, Version, VersionName, site_));
}

void TForm1::ReadLibrarySettings()
{
    SettingsStore::readLibrary();
}

// Each tick asks badgeColourStep for the colours of the current UpdateState, paints both badges
// alike, then moves to the next state and its own interval.
void TForm1::Timer2Timer()
{
    const vx::BadgeColourStep step = vx::badgeColourStep(UpdateState);
    for (const char* name : {"Label67", "Label71"})
        setBadgeColours(findChild<QLabel*>(QLatin1String(name)), step.background, step.text);
    UpdateState = step.nextState;
    Timer2->setInterval(step.nextIntervalMs);
}

// Opens the zip package of NewVersion under the release base of the current site.
void TForm1::MenuItemUpdate()
{
    OpenOrTell(this, vx::releasePackageZip(vx::releaseDownloadBase(site_), NewVersion, BitApplication));
}

void TForm1::MenuItemUpdateRC()
{
    OpenOrTell(this, vx::pageUrl(vx::Page::ReleaseCandidate, site_));
}

// Does nothing until CheckVersion has recorded a new release.
void TForm1::Label9Click()
{
    if (!NewVersionAvailable.isEmpty())
        OpenOrTell(this, vx::releasePackageZip(NewVersionAvailable, NewVersion, BitApplication));
}

// Each link label stays inert while its URL is empty.
void TForm1::Label67Click()
{
    if (!DownloadUpdateURLRC.isEmpty())
        OpenOrTell(this, DownloadUpdateURLRC);
}

void TForm1::Label71Click()
{
    if (!DownloadUpdateURLBig.isEmpty())
        OpenOrTell(this, DownloadUpdateURLBig);
}

void TForm1::Label4Click()
{
    if (!URLQuintrel.isEmpty())
        OpenOrTell(this, URLQuintrel);
}

void TForm1::MenuItem233Click()
{
    // The new state comes from the menu item, or is the inverted setting if the item is missing;
    // it is saved under the save rule.
    Settings.SearchForUpdates = flipItem(frame_->Action(QStringLiteral("MenuItem233")), Settings.SearchForUpdates);
    SettingsSaveByRule();
}

// ---------------------------------------------------------------------------------------
// Plugins

vx::TVersion TForm1::GetPluginInstalledVersion(int Plugin) const
{
    return vx::installedPluginVersion(ApplicationFolder, Plugin);
}

bool TForm1::IsPluginOfVersionAvailable(int Plugin, int Vers, int SubVers, int SubSubVers) const
{
    return !vx::IsGreaterVersion(vx::TVersion{Vers, SubVers, SubSubVers}, GetPluginInstalledVersion(Plugin));
}

// A plugin with no version text is answered, queued, with a default version. Otherwise three lines
// are read and only the release is passed on.
void TForm1::GetPluginActualVersion(int Plugin, std::function<void(vx::TVersion)> Done)
{
    const QString text = vx::pluginVersionText(Plugin);
    if (text.isEmpty()) {
        QTimer::singleShot(0, this, [Done] { Done(vx::TVersion{}); });
        return;
    }
    FetchVersionText(vx::downloadFolder(site_) + text, 3,
                     [Done](const vx::TVersion& v, const vx::TVersion&) { Done(v); });
}

QString TForm1::GetPluginDownloadLink(int Plugin, const vx::TVersion& Ver) const
{
    // The package name depends on both the plugin and the version read online.
    const QString package = vx::pluginPackageName(Plugin, Ver);
    // Without a version read online there is no package to name: the download folder.
    if (package.isEmpty() || Ver.Version <= 0)
        return vx::downloadFolder(site_);
    return vx::downloadFolder(site_) + package;
}

QString TForm1::GetPluginAllDownloadLink() const
{
    return vx::downloadFolder(site_) + vx::AllPluginsPackage;
}

// Adds one disabled blank entry, and only to a menu that is still empty, so the menu keeps an item
// and still shows as a submenu.
void TForm1::FinishMenuItem(QMenu* Item)
{
    if (!Item || !Item->actions().isEmpty())
        return;
    auto* empty = new QAction(QString(), Item);
    empty->setEnabled(false);
    Item->addAction(empty);
}

// Deletes the old actions before clearing, then adds one action per archive in Folder, carrying
// PluginType in its data. A folder with no archives ends with the placeholder.
void TForm1::CreateMenuItemsAsCs(int PluginType, const QString& Folder, QMenu* AMenuItemRoot)
{
    if (!AMenuItemRoot)
        return;
    qDeleteAll(AMenuItemRoot->actions());
    AMenuItemRoot->clear();
    for (const QString& name : vx::archivesInFolder(Folder)) {
        auto* a = new QAction(BadgeIcon(QStringLiteral("7z"), QColor(78, 92, 112)), name, AMenuItemRoot);
        a->setData(PluginType);
        connect(a, &QAction::triggered, this, [this, a] { MenuItemAsCs(a); });
        AMenuItemRoot->addAction(a);
    }
    FinishMenuItem(AMenuItemRoot);
}

// Asks for a target folder, proposing the game's _work/Data/Anims folder resolved without regard
// to case. A cancelled dialog gives an empty name and stops here. The archive path is the plugin
// path plus the entry's file name, and a failed unpack shows that path with the reason.
void TForm1::MenuItemAsCs(QAction* Item)
{
    if (!Item || Item->text().isEmpty())
        return;
    const QString animations = vx::resolveCaseInsensitive(vx::toProgramPath(Settings.PathGothic),
                                                          QStringLiteral("_work/Data/Anims"));
    const QString folder = DialogService::instance().folderName(this, Item->text(), animations);
    if (folder.isEmpty())
        return;
    const QString archive = TForm34::GetPluginPath(Item->data().toInt()) + Item->text();
    QString reason;
    if (!TForm34::Un7zip(archive, folder, &reason))
        DialogService::instance().showError(this, archive + QLatin1Char('\n') + reason);
}

// Opening one of the four archive menus lists its plugin's archives, or says the plugin
// is missing.
static void archiveMenuOpened(TForm1* form, QMenu* menu, int plugin)
{
    // The list is rebuilt on each opening, so archives added since the last opening appear.
    qDeleteAll(menu->actions());
    menu->clear();
    if (!form->IsPluginOfVersionAvailable(plugin, 1, 0, 0)) {
        form->FinishMenuItem(menu);
        // The window comes once the menus have closed.
        QTimer::singleShot(0, form, [plugin] {
            // Closes every open popup, one at a time, until none is active.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (Form35)
                Form35->ShowMissingPlugin(plugin, 1, 0, 0);
        });
        return;
    }
    form->CreateMenuItemsAsCs(plugin, TForm34::GetPluginPath(plugin), menu);
}

// Plugins 1 to 4 map to the four archive menus. Each menu is found by the object name that
// AddArchiveMenus gives it.
void TForm1::MenuItem415Click() { archiveMenuOpened(this, findChild<QMenu*>(QStringLiteral("MenuItem415Menu")), 1); }
void TForm1::MenuItem416Click() { archiveMenuOpened(this, findChild<QMenu*>(QStringLiteral("MenuItem416Menu")), 2); }
void TForm1::MenuItem417Click() { archiveMenuOpened(this, findChild<QMenu*>(QStringLiteral("MenuItem417Menu")), 3); }
void TForm1::MenuItem418Click() { archiveMenuOpened(this, findChild<QMenu*>(QStringLiteral("MenuItem418Menu")), 4); }

// sub names each menu "<name>Menu" and its action "<name>", which the findChild lookups of
// MenuItem415Click to MenuItem418Click rely on. The root menu has no parent menu and belongs to
// the form.
void TForm1::AddArchiveMenus()
{
    auto sub = [this](QMenu* parent, const char* name, const QString& text) {
        QMenu* m = parent ? parent->addMenu(text) : new QMenu(text, this);
        m->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    MenuItem412 = sub(nullptr, "MenuItem412", QStringLiteral("ASCs"));
    QMenu* g1 = sub(MenuItem412, "MenuItem413", QStringLiteral("Gothic 1"));
    QMenu* g2 = sub(MenuItem412, "MenuItem414", QStringLiteral("Gothic 2"));
    const struct {
        QMenu* parent;
        const char* name;
        const char* text;
        void (TForm1::*handler)();
    } rows[] = {{g1, "MenuItem415", "Armors", &TForm1::MenuItem415Click},
                {g1, "MenuItem416", "Beasts", &TForm1::MenuItem416Click},
                {g2, "MenuItem417", "Armors", &TForm1::MenuItem417Click},
                {g2, "MenuItem418", "Beasts", &TForm1::MenuItem418Click}};
    for (const auto& r : rows) {
        QMenu* m = sub(r.parent, r.name, QLatin1String(r.text));
        FinishMenuItem(m);  // stays a submenu until it is opened
        // Each submenu fills itself just before it opens.
        connect(m, &QMenu::aboutToShow, this, r.handler);
    }
    // In the Edit menu and in the editor's popup.
    if (QAction* edit = frame_->Action(QStringLiteral("MenuItem10")); edit && edit->menu()) {
        // The same root menu is inserted both here and in the editor popup, so both show one set
        // of submenus.
        edit->menu()->addSeparator();
        edit->menu()->addMenu(MenuItem412);
    }
    if (frame_->PopupMenu1) {
        frame_->PopupMenu1->addSeparator();
        frame_->PopupMenu1->addMenu(MenuItem412);
    }
}

// ---------------------------------------------------------------------------------------
// Info windows, help links and the user panel's menu switches

void TForm1::ShowStartNotice()
{
    if (Form11)
        Form11->ShowStartNotice();
}

// Each help link opens a page of the current site.
void TForm1::MenuItem225Click() { OpenOrTell(this, vx::pageUrl(vx::Page::FeatureList, site_)); }
void TForm1::MenuItem228Click() { OpenOrTell(this, vx::pageUrl(vx::Page::Discussion, site_)); }
void TForm1::MenuItem229Click() { OpenOrTell(this, vx::pageUrl(vx::Page::Suggestion, site_)); }
void TForm1::MenuItem230Click() { OpenOrTell(this, vx::pageUrl(vx::Page::BugTracker, site_)); }
void TForm1::MenuItem231Click() { OpenOrTell(this, vx::pageUrl(vx::Page::Announcer, site_)); }
void TForm1::MenuItem360Click() { OpenOrTell(this, vx::pageUrl(vx::Page::Faq, site_)); }

void TForm1::MenuItem325Click()
{
    // The homepage is chosen by the interface language.
    OpenOrTell(this, vx::pageUrl(vx::homepageFor(Settings.Language), site_));
}

void TForm1::MenuItem354Click()
{
    // Also reached from the user panel's tile, which stays clickable: say why nothing starts.
    const QString player = ApplicationFolder + QStringLiteral("VyxtreldaMusicPlayer.exe");
    // Checks first whether the player can run at all. If it can, a failed start fills error.
    // Either failure is reported with language string 1067.
    QString error = vx::programRunner().whyNotRunnable(player);
    if (error.isEmpty() && vx::programRunner().startDetached(vx::ProgramCall{player, {}, ApplicationFolder}, &error))
        return;
    DialogService::instance().showError(this, GetLangString(1067) + QLatin1Char('\n') + error);
}

void TForm1::MenuItem355Click()
{
    // The new state is mirrored to the user panel and saved under the save rule; MenuItem356Click
    // does the same for showing the panel on start.
    Settings.YouAreUserOnly = flipItem(frame_->Action(QStringLiteral("MenuItem355")), Settings.YouAreUserOnly);
    if (Form30)
        Form30->ShowSwitch(TPanelSwitch::UserOnly, Settings.YouAreUserOnly);
    SettingsSaveByRule();
}

void TForm1::MenuItem356Click()
{
    Settings.ShowUserPanel = flipItem(frame_->Action(QStringLiteral("MenuItem356")), Settings.ShowUserPanel);
    if (Form30)
        Form30->ShowSwitch(TPanelSwitch::ShowOnStart, Settings.ShowUserPanel);
    SettingsSaveByRule();
}
