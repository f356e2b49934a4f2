/*
 * Builds the Contribute window as a fixed-size tool window that stays on top: a heading with the
 * version, short texts, grids of page links, language flag buttons, a Show on start box and a
 * Continue link. Every showing refills the version and code name through FormShow. The box writes
 * Settings.ContributeOnStart and saves through Form1 when Settings.SettingsSaved is set. A flag
 * button's 1-based index is looked up in kFlagLanguage and the result goes to
 * Form1->LanguageChange. Continue closes the window.
 */
#include "app/ui/contribute_window.h"

#include "app/app_paths.h"
#include "app/online_versions.h"
#include "app/ui/frame_icons.h"
#include "app/ui/globals.h"
#include "app/ui/info_parts.h"
#include "app/ui/label_events.h"
#include "app/ui/main_window.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Language passed by SpeedButton1 .. SpeedButton7: Czech, English, German, Slovak, French,
// Russian, Polish.
constexpr int kFlagLanguage[7] = {2, 0, 1, 3, 6, 4, 5};

}  // namespace

TForm12::TForm12(QWidget* parent) : TToolWindow(QStringLiteral("Form12"), QStringLiteral("Contribute"), parent)
{
    // setWindowFlags replaces every flag the base class set, so all the flags this window needs
    // are listed here again.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The size is fixed, so the texts, links and flag row must all fit in 816 by 566.
    setFixedSize(816, 566);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 20, 28, 18);
    outer->setSpacing(6);

    // Heading: the program, its version and code name.
    outer->addLayout(InfoTitleRow(this, "Label2", Label3, "Label3", Label11, "Label11"));
    outer->addSpacing(10);

    // The two lead lines use the window's own font, made bold and three points larger.
    QFont strong = font();
    strong.setPointSize(strong.pointSize() + 3);
    strong.setBold(true);
    QLabel* l1 = InfoLabel(this, "Label1", QStringLiteral("You don't have to pay for this program."));
    QLabel* l5 = InfoLabel(this, "Label5", QStringLiteral("But you can contribute."));
    l1->setFont(strong);
    l5->setFont(strong);
    outer->addWidget(l1);
    outer->addWidget(l5);
    outer->addSpacing(6);
    outer->addWidget(InfoLabel(this, "Label37", QStringLiteral("Using Vyxtrelda you are obliged to add info about it and")));
    outer->addWidget(InfoLabel(this, "Label38", QStringLiteral("a link to its web site into the credits of your mod.")));
    outer->addSpacing(12);

    // Where to write about the program.
    outer->addWidget(InfoHeading(this, "Label6", QStringLiteral("Write your comments about Vyxtrelda:")));
    auto* comments = new QGridLayout;
    comments->setContentsMargins(18, 0, 0, 0);
    comments->setHorizontalSpacing(8);
    comments->addWidget(InfoLabel(this, "Label8", QStringLiteral("At")), 0, 0);
    comments->addWidget(InfoPageLink(this, "Label9", QStringLiteral("Vyxtrelda discussion"), vx::Page::Discussion), 0, 1);
    comments->addWidget(InfoLabel(this, "Label10", QStringLiteral("(in any language)")), 0, 2);
    comments->addWidget(InfoPageLink(this, "Label12", QStringLiteral("German community forum"), vx::Page::CommunityGerman), 1, 1);
    comments->addWidget(InfoLabel(this, "Label13", QStringLiteral("(in German language)")), 1, 2);
    comments->addWidget(InfoPageLink(this, "Label36", QStringLiteral("Russian community forum"), vx::Page::CommunityRussian), 2, 1);
    comments->setColumnStretch(3, 1);
    outer->addLayout(comments);
    outer->addSpacing(10);

    // The maker's projects.
    outer->addWidget(InfoHeading(this, "Label7", QStringLiteral("I'm still looking for members for my modding team:")));
    auto* projects = new QGridLayout;
    projects->setContentsMargins(18, 0, 0, 0);
    projects->setHorizontalSpacing(8);
    projects->addWidget(InfoLabel(this, "Label14", QStringLiteral("For project")), 0, 0);
    projects->addWidget(InfoPageLink(this, "Label31", QStringLiteral("Orsgavel"), vx::Page::Orsgavel), 0, 1);
    projects->addWidget(InfoLabel(this, "Label15", QStringLiteral("For project")), 1, 0);
    projects->addWidget(InfoPageLink(this, "Label32", QStringLiteral("Tavrunel"), vx::Page::Tavrunel), 1, 1);
    // Each project's pages in its languages, named in their own language.
    const struct {
        const char* Name;
        const char* Caption;
        vx::Page Page;
    } languagePages[2][6] = {
        {{"Label16", "English", vx::Page::OrsgavelEng},
         {"Label17", "Deutsch", vx::Page::OrsgavelDeu},
         {"Label18", "\u010Ce\u0161tina", vx::Page::OrsgavelCze},
         {"Label19", "Polski", vx::Page::OrsgavelPol},
         {"Label20", "\u0420\u0443\u0441\u0441\u043A\u0438\u0439", vx::Page::OrsgavelRus},
         {"Label21", "Fran\u00E7ais", vx::Page::OrsgavelFra}},
        {{"Label22", "English", vx::Page::TavrunelEng},
         {"Label23", "Deutsch", vx::Page::TavrunelDeu},
         {"Label24", "Polski", vx::Page::TavrunelPol},
         {"Label25", "Fran\u00E7ais", vx::Page::TavrunelFra},
         {"Label26", "\u0420\u0443\u0441\u0441\u043A\u0438\u0439", vx::Page::TavrunelRus},
         {"Label27", "\u010Ce\u0161tina", vx::Page::TavrunelCze}},
    };
    // Each row's six language links go into one horizontal layout in column 2 of the projects
    // grid. Row 0 sits beside Orsgavel and row 1 beside Tavrunel, so the order of the array rows
    // must match the order of the grid rows.
    for (int row = 0; row < 2; ++row) {
        auto* pages = new QHBoxLayout;
        pages->setSpacing(14);
        pages->addSpacing(10);
        for (const auto& p : languagePages[row])
            pages->addWidget(InfoPageLink(this, p.Name, QString::fromUtf8(p.Caption), p.Page));
        projects->addLayout(pages, row, 2);
    }
    // The empty stretching column 3 takes the spare width, which keeps columns 0 to 2 packed to
    // the left.
    projects->setColumnStretch(3, 1);
    outer->addLayout(projects);
    outer->addSpacing(10);

    auto* sites = new QHBoxLayout;
    sites->addWidget(InfoPageLink(this, "Label28", vx::Website, vx::Page::Website));
    sites->addSpacing(24);
    sites->addWidget(InfoPageLink(this, "Label35", QStringLiteral("Forum"), vx::Page::Forum));
    sites->addStretch();
    outer->addLayout(sites);
    // This stretch takes the spare height, so the flag row stays at the bottom edge of the window.
    outer->addStretch();

    // Flags, Show on start, Continue.
    auto* bottom = new QHBoxLayout;
    // The tooltips are indexed like kFlagLanguage and the buttons (SpeedButton1 at index 0), not
    // in the order the buttons appear on screen.
    const char* hints[7] = {"\u010Ce\u0161tina", "English", "Deutsch", "Sloven\u010Dina", "Fran\u00E7ais",
                            "P\u0443\u0441\u0441\u043A\u0438\u0439", "Polski"};
    for (int i = 0; i < 7; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setIcon(FlagIcon(kFlagLanguage[i]));
        b->setIconSize(QSize(26, 18));
        b->setToolTip(QString::fromUtf8(hints[i]));
        b->setAutoRaise(true);
        // The click passes i + 1 and SpeedButtonClick subtracts 1 again. For example, i = 0 gives
        // SpeedButtonClick(1), which passes kFlagLanguage[0] = 2.
        connect(b, &QToolButton::clicked, this, [this, i] { SpeedButtonClick(i + 1); });
        SpeedButtons[i] = b;
    }
    // Order on screen: English, German, Czech, Slovak, Polish, Russian (French hidden).
    for (int i : {1, 2, 0, 3, 6, 5, 4})
        bottom->addWidget(SpeedButtons[i]);
    SpeedButtons[4]->setVisible(false);
    bottom->addSpacing(24);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The box starts checked before toggled is connected at the end of the constructor, so this
    // first setting does not write Settings or save anything.
    CheckBox1->setChecked(true);
    Label30 = InfoLabel(this, "Label30", QStringLiteral("Show on start"));
    // A click on the caption toggles the box, and toggled then runs CheckBox1Change as if the box
    // itself had been clicked.
    TLabelEvents::Attach(Label30, [this] { Label30Click(); });
    bottom->addWidget(CheckBox1);
    bottom->addWidget(Label30);
    bottom->addStretch();
    Label29 = InfoBigLink(this, "Label29", QStringLiteral("Continue"), [this] { Label29Click(); });
    bottom->addWidget(Label29);
    outer->addLayout(bottom);

    // The connection is made last so that no earlier setup of CheckBox1 reaches the settings.
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm12::CheckBox1Change);
}

void TForm12::showEvent(QShowEvent* event)
{
    // The base class handles the show first; only then are the labels filled.
    TToolWindow::showEvent(event);
    FormShow();
}

void TForm12::FormShow()
{
    // The labels are set on each show rather than once in the constructor, so they always carry
    // the current version text and VersionName.
    Label3->setText(InfoVersionText());
    Label11->setText(VersionName);
}

void TForm12::CheckBox1Change()
{
    Settings.ContributeOnStart = CheckBox1->isChecked();
    // The setting changes in memory at once. It is written out only when Settings.SettingsSaved is
    // set and Form1 exists.
    if (Settings.SettingsSaved && Form1)
        Form1->SettingsSave();
}

void TForm12::Label30Click()
{
    // toggle() emits toggled, so the setting follows the same path as a click on the box.
    CheckBox1->toggle();
}

void TForm12::Label29Click()
{
    // close() only closes the window; nothing else about the state changes here.
    close();
}

void TForm12::SpeedButtonClick(int Index)
{
    // Indexes outside 1..7, or a missing Form1, do nothing. A valid index is mapped through
    // kFlagLanguage, so button 3 passes language 1.
    if (Index >= 1 && Index <= 7 && Form1)
        Form1->LanguageChange(kFlagLanguage[Index - 1], true);
}
