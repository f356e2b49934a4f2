#include "generators/npc/ui/page_parts.h"

#include "app/ui/link_label.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout* ScrollingContent(QWidget* Page, const QString& ContentName, int Spacing)
{
    auto* outer = new QVBoxLayout(Page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(Page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(ContentName);
    scroll->setWidget(content);
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(Spacing);
    return v;
}

QCheckBox* PageCheckBox(QWidget* Parent, const QString& Name, bool Checked)
{
    auto* b = new QCheckBox(Parent);
    b->setObjectName(Name);
    b->setChecked(Checked);
    return b;
}

TLinkLabel* ToggleLabel(QWidget* Parent, const QString& Name, const QString& Text)
{
    auto* l = new TLinkLabel(Text, Parent);
    l->setObjectName(Name);
    return l;
}
