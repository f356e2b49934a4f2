/*
 * Builds the labels that the info windows share. Every helper goes through InfoLabel, which gives
 * the label its object name so it can be found by name later. Each helper then adds a colour, a
 * link behaviour or a larger bold font. InfoTitleRow returns a layout rather than a widget. It
 * hands its two empty right-hand labels back through reference parameters for the caller to fill.
 */
#include "app/ui/info_parts.h"

#include "app/app_paths.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/label_events.h"
#include "app/ui/main_window.h"
#include "platform/shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel* InfoLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLabel* InfoHeading(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = InfoLabel(parent, name, text);
    l->setStyleSheet(QStringLiteral("color: #e0b050; font-weight: bold;"));
    return l;
}

QLabel* InfoPageLink(QWidget* parent, const char* name, const QString& text, vx::Page page)
{
    QLabel* l = InfoLabel(parent, name, text);
    // The URL is computed at click time, not when the label is built, so the site the main window
    // reports then is used; while Form1 is null the default Website is the base. The label's own
    // top-level window is passed to OpenOrTell.
    MakeLinkLabel(l, [l, page] { OpenOrTell(l->window(), vx::pageUrl(page, Form1 ? Form1->Site() : vx::Website)); });
    return l;
}

QLabel* InfoBigLink(QWidget* parent, const char* name, const QString& text, std::function<void()> click)
{
    QLabel* l = InfoLabel(parent, name, text);
    QFont f = l->font();
    // Sizes are relative to the inherited point size: with 9 points this link gets 13 and the
    // title below 23.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    l->setFont(f);
    MakeLinkLabel(l, std::move(click));
    return l;
}

QHBoxLayout* InfoTitleRow(QWidget* parent, const char* titleName, QLabel*& versionLine, const char* versionName,
                          QLabel*& codeLine, const char* codeName)
{
    auto* row = new QHBoxLayout;
    QLabel* title = InfoLabel(parent, titleName, QStringLiteral("Vyxtrelda"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 14);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: #d8b05a;"));
    row->addWidget(title);
    row->addStretch();
    auto* lines = new QVBoxLayout;
    // Both labels start with empty text; the caller fills them, so the row can be built before any
    // version is known.
    versionLine = InfoLabel(parent, versionName);
    codeLine = InfoLabel(parent, codeName);
    versionLine->setAlignment(Qt::AlignRight);
    codeLine->setAlignment(Qt::AlignRight);
    lines->addWidget(versionLine);
    lines->addWidget(codeLine);
    row->addLayout(lines);
    return row;
}

QString InfoVersionText()
{
    return QString::number(BitApplication) + QStringLiteral("bit, v") + vx::VersionNumbers(Version);
}
