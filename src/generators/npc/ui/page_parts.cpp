#include "generators/npc/ui/page_parts.h"

#include "app/ui/controls.h"
#include "app/ui/link_label.h"
#include "generators/npc/ui/digit_filter.h"
#include "generators/npc/ui/preview_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout* ScrollingContent(QWidget* Page, const QString& ContentName, int Spacing, int Margin,
                              const QString& ScrollName)
{
    auto* outer = new QVBoxLayout(Page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(Page);
    scroll->setObjectName(ScrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(ContentName);
    scroll->setWidget(content);
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(Margin, Margin, Margin, Margin);
    v->setSpacing(Spacing);
    return v;
}

TLabeledEdit* PageField(QWidget* Parent, const QString& Name, const QString& Label, const QString& Value,
                        bool DigitsOnly)
{
    auto* e = new TLabeledEdit(Name, Parent);
    e->EditLabel->setText(Label);
    // A long caption wraps rather than widen the narrow generator panel.
    e->EditLabel->setWordWrap(true);
    e->Edit->setText(Value);
    if (DigitsOnly)
        TDigitFilter::Install(e->Edit);
    return e;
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

QWidget* CheckPair(QWidget* Parent, QCheckBox* Box, QLabel* Label)
{
    auto* w = new QWidget(Parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(Box);
    h->addWidget(Label);
    h->addStretch();
    return w;
}

void LookSection(QVBoxLayout* Layout, QLabel* Title, QWidget* Extra, TPictureBox* Picture,
                 std::initializer_list<QComboBox*> Pickers)
{
    auto* head = new QHBoxLayout;
    head->addWidget(Title);
    head->addStretch();
    head->addWidget(Extra);
    Layout->addLayout(head);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    Picture->setFixedSize(84, 84);
    row->addWidget(Picture, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    for (QComboBox* c : Pickers)
        col->addWidget(c);
    col->addStretch();
    row->addLayout(col, 1);
    Layout->addLayout(row);
}
