/*
 * Builds the fixed-size Help tool window. It has a title row with version and code-name labels,
 * then three headed blocks of indented link labels for discussion, announcements and bug reports.
 * A bottom row holds the site and forum links and a large Close link. The constructor lays out
 * every label once through the shared info_parts helpers. The two version labels stay empty until
 * the window is shown, when FormShow fills them with the values current at that moment.
 */
#include "app/ui/help_window.h"

#include "app/app_paths.h"
#include "app/online_versions.h"
#include "app/ui/globals.h"
#include "app/ui/info_parts.h"
#include "app/ui/main_window.h"
#include "platform/shell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>


TForm13::TForm13(QWidget* parent) : TToolWindow(QStringLiteral("Form13"), QStringLiteral("Help"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(749, 558);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 20, 28, 18);
    outer->setSpacing(6);

    // InfoTitleRow assigns Label4 and Label18 through its reference parameters, so both pointers
    // are valid only after this line; FormShow depends on that.
    outer->addLayout(InfoTitleRow(this, "Label1", Label4, "Label4", Label18, "Label18"));
    outer->addSpacing(16);

    // Each block puts its heading at full width, its links in a column indented 18 pixels with 3
    // pixels between them, then 12 pixels of space before the next block.
    const auto block = [&](QLabel* title, std::initializer_list<QLabel*> links) {
        outer->addWidget(title);
        auto* rows = new QVBoxLayout;
        rows->setContentsMargins(18, 0, 0, 0);
        rows->setSpacing(3);
        for (QLabel* l : links)
            rows->addWidget(l);
        outer->addLayout(rows);
        outer->addSpacing(12);
    };
    block(InfoHeading(this, "Label6", QStringLiteral("Discussions about Vyxtrelda can be found here:")),
          {InfoPageLink(this, "Label11", QStringLiteral("Vyxtrelda discussion on the maker's forum"), vx::Page::Discussion),
           InfoPageLink(this, "Label12", QStringLiteral("German community forum"), vx::Page::CommunityGerman),
           InfoPageLink(this, "Label17", QStringLiteral("Russian community forum"), vx::Page::CommunityRussian),
           InfoPageLink(this, "Label16", QStringLiteral("International community forum"), vx::Page::CommunityThird)});
    block(InfoHeading(this, "Label7", QStringLiteral("New versions are announced here:")),
          {InfoPageLink(this, "Label13", QStringLiteral("New version announcer"), vx::Page::Announcer)});
    block(InfoHeading(this, "Label8", QStringLiteral("You may want to write about bugs here:")),
          {InfoPageLink(this, "Label14", QStringLiteral("Bug tracker"), vx::Page::BugTracker)});
    // The stretch takes all spare height of the fixed 558-pixel window, keeping the blocks at the
    // top and the link row pinned to the bottom.
    outer->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(InfoPageLink(this, "Label9", vx::Website, vx::Page::Website));
    bottom->addSpacing(24);
    bottom->addWidget(InfoPageLink(this, "Label10", QStringLiteral("Forum"), vx::Page::Forum));
    bottom->addStretch();
    QLabel* close = InfoBigLink(this, "Label5", QStringLiteral("Close"), [this] { Label5Click(); });
    bottom->addWidget(close);
    outer->addLayout(bottom);
}

void TForm13::showEvent(QShowEvent* event)
{
    // The base class sees the event first; FormShow then refreshes the version texts on every
    // showing, not only the first.
    TToolWindow::showEvent(event);
    FormShow();
}

void TForm13::FormShow()
{
    Label4->setText(InfoVersionText());
    Label18->setText(VersionName);
}

void TForm13::Label5Click()
{
    close();
}
