/*
 * Shows a modal notice that a feature needs the script library or a plugin pack. It offers three
 * ways out: download that pack, download all plugins, or do nothing. ShowMissingLibrary and
 * ShowMissingPlugin both go through ShowMissing. ShowMissing fills the text, resets the offered
 * version and asks Form1 for the pack's online version through a callback before showing the
 * window. The reply rewrites Button1's caption through SetButton1Text, and the counter request_
 * lets only the reply to the newest ShowMissing take effect. Each button handler closes the window
 * after acting.
 */
#include "app/ui/feature_not_available_window.h"

#include "app/online_versions.h"
#include "app/plugins.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "platform/shell.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TForm35::TForm35(QWidget* parent) : TToolWindow(QStringLiteral("Form35"), QStringLiteral("Vyxtrelda"), parent)
{
    // Clears only the minimise and maximise buttons; every other flag the base class set stays.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    Label1 = new QLabel(QStringLiteral("Feature Not Available!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setStyleSheet(QStringLiteral("color: #e0b050;"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Download All Plugins"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Do Nothing"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addSpacing(6);
    layout->addWidget(Button1);
    layout->addWidget(Button2);
    layout->addWidget(Button3);
    connect(Button1, &QPushButton::clicked, this, &TForm35::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm35::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm35::Button3Click);
    setMinimumWidth(420);
}

void TForm35::ShowMissingLibrary(int Version, int SubVersion, int SubSubVersion)
{
    // SubType 0 here, so PluginDownload becomes 0 for the library case.
    ShowMissing(0, 0, Version, SubVersion, SubSubVersion);
}

void TForm35::ShowMissingPlugin(int SubType, int Version, int SubVersion, int SubSubVersion)
{
    ShowMissing(1, SubType, Version, SubVersion, SubSubVersion);
}

void TForm35::ShowMissing(int Kind, int SubType, int Version, int SubVersion, int SubSubVersion)
{
    const auto lang = [](int n) { return Form1 ? Form1->GetLangString(n) : QString(); };
    Label2->setText(vx::missingFeatureLine(lang(939), SubType, vx::TVersion{Version, SubVersion, SubSubVersion}));
    PluginDownload = SubType;
    // Reset before the lookup so a version from an earlier call never shows; until a reply it
    // stays 0.0.0 and the caption carries no version.
    VersionToBeDown = vx::TVersion{};
    SetButton1Text();
    // Any other Kind leaves Button2 enabled or disabled as the previous call left it.
    if (Kind == 0)
        Button2->setEnabled(false);
    else if (Kind == 1)
        Button2->setEnabled(true);
    // Tags this call: two quick calls take 1 and 2, and when the reply tagged 1 arrives late,
    // request_ is already 2, so that reply is dropped.
    const int request = ++request_;
    if (Form1) {
        // The QPointer turns null if the window is destroyed before the reply comes, and the
        // callback then returns without touching it.
        QPointer<TForm35> self(this);
        Form1->GetPluginActualVersion(SubType, [self, request](vx::TVersion v) {
            if (!self || self->request_ != request)
                return;
            self->VersionToBeDown = v;
            self->SetButton1Text();
        });
    }
    adjustSize();
    ShowModal();
}

void TForm35::SetButton1Text()
{
    QString text = (Form1 ? Form1->GetLangString(940) : QString()) + QStringLiteral(": ") +
                   vx::pluginName(PluginDownload);
    // The version only once it is known; until then the button leads to the download folder.
    if (VersionToBeDown.Version > 0)
        text += QStringLiteral(" v") + vx::VersionToStr(VersionToBeDown);
    Button1->setText(text);
}

void TForm35::Button1Click()
{
    // VersionToBeDown is passed as it stands, still 0.0.0 if no reply has arrived yet.
    if (Form1)
        OpenOrTell(this, Form1->GetPluginDownloadLink(PluginDownload, VersionToBeDown));
    close();
}

void TForm35::Button2Click()
{
    if (Form1)
        OpenOrTell(this, Form1->GetPluginAllDownloadLink());
    close();
}

void TForm35::Button3Click()
{
    close();
}
