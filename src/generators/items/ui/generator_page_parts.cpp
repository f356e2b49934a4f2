/*
 * Factories that give the generator pages' widgets their object name, parent and shared sizing,
 * plus helpers that stack a caption over a control or set widgets side by side. Every widget is
 * created as a child of the widget passed in. The row layout comes back without a parent and
 * belongs to whatever it is later added to.
 */
#include "generators/items/ui/generator_page_parts.h"

#include "app/ui/controls.h"
#include "app/ui/link_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

void digitsOnly(QLineEdit* Edit)
{
    // The validator is a child of the edit, so it is deleted with it. The star also accepts an
    // empty text, so an edit may be left blank.
    Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit));
}

TLabeledEdit* pageEdit(QWidget* Parent, const QString& Name, const QString& Label, const QString& Text, bool Digits)
{
    auto* e = new TLabeledEdit(Name, Parent);
    e->EditLabel->setText(Label);
    // A long caption wraps rather than widen the narrow generator panel.
    e->EditLabel->setWordWrap(true);
    e->Edit->setText(Text);
    e->Edit->setMinimumWidth(30);
    if (Digits)
        digitsOnly(e->Edit);
    return e;
}

QComboBox* pageCombo(QWidget* Parent, const QString& Name, const QStringList& Items)
{
    auto* c = new QComboBox(Parent);
    c->setObjectName(Name);
    c->addItems(Items);
    // The box is sized by four characters rather than by its longest item, so a long item list
    // does not widen the panel.
    c->setMinimumContentsLength(4);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QCheckBox* pageCheck(QWidget* Parent, const QString& Name, const QString& Text)
{
    auto* b = new QCheckBox(Text, Parent);
    b->setObjectName(Name);
    return b;
}

QPushButton* pageButton(QWidget* Parent, const QString& Name, const QString& Text)
{
    auto* b = new QPushButton(Text, Parent);
    b->setObjectName(Name);
    // Tight, but never narrower than its caption, in any language.
    b->setProperty("pageButton", true);
    b->setSizePolicy(QSizePolicy::Minimum, b->sizePolicy().verticalPolicy());
    return b;
}

QLabel* toggleLabel(QWidget* Parent, const QString& Name, const QString& Text, QCheckBox* Box)
{
    auto* l = new TLinkLabel(Text, Parent);
    l->setObjectName(Name);
    // The connection uses the box as its context, so it ends when the box is deleted. A disabled
    // box is left as it is, and toggle() emits toggled just as a click would.
    QObject::connect(l, &TLinkLabel::clicked, Box, [Box] {
        if (Box->isEnabled())
            Box->toggle();
    });
    return l;
}

QWidget* captioned(QWidget* Parent, QLabel* Label, QWidget* Control)
{
    auto* w = new QWidget(Parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    // Both widgets move into the new widget, whatever parent they were made with.
    Label->setParent(w);
    Control->setParent(w);
    v->addWidget(Label);
    v->addWidget(Control);
    return w;
}

QWidget* captioned(QWidget* Parent, const QString& LabelName, const QString& Text, QWidget* Control)
{
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(LabelName);
    return captioned(Parent, l, Control);
}

QFrame* separatorLine(QWidget* Parent)
{
    auto* f = new QFrame(Parent);
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: #3a3d42;"));
    return f;
}

QHBoxLayout* row(const QList<QWidget*>& Widgets, int Stretch)
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    for (int i = 0; i < Widgets.size(); ++i)
        h->addWidget(Widgets.at(i), i == Stretch || Stretch < -1 ? 1 : 0);
    if (Stretch == -1)
        h->addStretch(1);
    return h;
}

void paintMarker(QLabel* Marker, const QColor& Color)
{
    // The property keeps the colour readable from code, since the style sheet only paints it.
    Marker->setProperty("Color", Color);
    Marker->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 2px;").arg(Color.name()));
}
