#include "app/ui/help_window.h"

#include "app/app_paths.h"
#include "app/online_versions.h"
#include "app/ui/globals.h"
#include "app/ui/label_events.h"
#include "app/ui/main_window.h"
#include "platform/shell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLabel* link(QWidget* parent, const char* name, const QString& text, vx::Page page)
{
    QLabel* l = label(parent, name, text);
    MakeLinkLabel(l, [page] { vx::openWithDefaultHandler(vx::pageUrl(page, Form1 ? Form1->Site() : vx::Website)); });
    return l;
}

QLabel* heading(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = label(parent, name, text);
    l->setStyleSheet(QStringLiteral("color: #e0b050; font-weight: bold;"));
    return l;
}

}  // namespace

TForm13::TForm13(QWidget* parent) : TToolWindow(QStringLiteral("Form13"), QStringLiteral("Help"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(749, 558);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(28, 20, 28, 18);
    outer->setSpacing(6);

    auto* head = new QHBoxLayout;
    QLabel* name = label(this, "Label1", QStringLiteral("Vyxtrelda"));
    QFont big = name->font();
    big.setPointSize(big.pointSize() + 14);
    big.setBold(true);
    name->setFont(big);
    name->setStyleSheet(QStringLiteral("color: #d8b05a;"));
    head->addWidget(name);
    head->addStretch();
    auto* version = new QVBoxLayout;
    Label4 = label(this, "Label4");
    Label18 = label(this, "Label18");
    Label4->setAlignment(Qt::AlignRight);
    Label18->setAlignment(Qt::AlignRight);
    version->addWidget(Label4);
    version->addWidget(Label18);
    head->addLayout(version);
    outer->addLayout(head);
    outer->addSpacing(16);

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
    block(heading(this, "Label6", QStringLiteral("Discussions about Vyxtrelda can be found here:")),
          {link(this, "Label11", QStringLiteral("Vyxtrelda discussion on the maker's forum"), vx::Page::Discussion),
           link(this, "Label12", QStringLiteral("German community forum"), vx::Page::CommunityGerman),
           link(this, "Label17", QStringLiteral("Russian community forum"), vx::Page::CommunityRussian),
           link(this, "Label16", QStringLiteral("International community forum"), vx::Page::CommunityThird)});
    block(heading(this, "Label7", QStringLiteral("New versions are announced here:")),
          {link(this, "Label13", QStringLiteral("New version announcer"), vx::Page::Announcer)});
    block(heading(this, "Label8", QStringLiteral("You may want to write about bugs here:")),
          {link(this, "Label14", QStringLiteral("Bug tracker"), vx::Page::BugTracker)});
    outer->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(link(this, "Label9", vx::Website, vx::Page::Website));
    bottom->addSpacing(24);
    bottom->addWidget(link(this, "Label10", QStringLiteral("Forum"), vx::Page::Forum));
    bottom->addStretch();
    QLabel* close = label(this, "Label5", QStringLiteral("Close"));
    QFont f = close->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    close->setFont(f);
    MakeLinkLabel(close, [this] { Label5Click(); });
    bottom->addWidget(close);
    outer->addLayout(bottom);
}

void TForm13::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    FormShow();
}

void TForm13::FormShow()
{
    Label4->setText(QString::number(BitApplication) + QStringLiteral("bit, v") + vx::VersionNumbers(Version));
    Label18->setText(VersionName);
}

void TForm13::Label5Click()
{
    close();
}
