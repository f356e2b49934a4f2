/*
 * Builds the common pieces of a generator page and guards writes into the active tab.
 * ScrollingContent wraps a page in a vertical-only scroll area and returns the layout of its
 * content. PageField, PageCheckBox, ToggleLabel and CheckPair make named fields and check boxes
 * with their labels, and LookSection lays a title row over a fixed preview picture with its
 * pickers stacked beside it. MayWriteNamesDefinedAlready checks the lines about to be written
 * against the active tab's text and, when names clash, asks the user before anything is written.
 */
#include "generators/npc/ui/page_parts.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/link_label.h"
#include "editor/editor_service.h"
#include "generators/npc/defined_names.h"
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
    // The outer layout has no margins, so the scroll area fills the page to its edges; the given
    // Margin applies only inside the content.
    auto* outer = new QVBoxLayout(Page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(Page);
    scroll->setObjectName(ScrollName);
    // With widgetResizable the content widget follows the viewport's size, and with the horizontal
    // bar switched off the page only ever scrolls vertically.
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
    // The picture is fixed at 84 by 84, the size TPictureBox hints, so the picker column beside it
    // takes the remaining width through its stretch of 1.
    Picture->setFixedSize(84, 84);
    row->addWidget(Picture, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(4);
    for (QComboBox* c : Pickers)
        col->addWidget(c);
    // The stretch keeps the pickers packed at the top when the picture is taller than they are.
    col->addStretch();
    row->addLayout(col, 1);
    Layout->addLayout(row);
}

namespace {

// Language lines of the question about names the tab defines already.
enum : int {
    LineNamesDefinedAlready = 1298,
    LineWriteNamesAgain = 1299,
    LineAndMore = 1292,
    LineNamesDefinedTwice = 1324,
};
// The names listed one a line; the rest are counted.
constexpr qsizetype NamesShown = 12;

// The heading (one form for a name, one for several) and the names under it.
QString namesPart(int Line, const char* English, const QStringList& Names)
{
    // Worked example: 15 names keep the first 12 and get one more line with more = 3; exactly 12
    // names get no extra line.
    QStringList listed = Names.mid(0, NamesShown);
    if (Names.size() > NamesShown) {
        const qsizetype more = Names.size() - NamesShown;
        listed.append(vx::countedLangOr(LineAndMore, more, "... and %1 more").arg(more));
    }
    // The heading is given the full count, so its single or plural form follows Names.size(), not
    // how many are listed; the English fallbacks below hold both forms separated by '|'.
    return vx::countedLangOr(Line, Names.size(), English) + u'\n' + listed.join(u'\n');
}

}  // namespace

bool MayWriteNamesDefinedAlready(QWidget* Page, const QStringList& Lines)
{
    // Without an editor service or an active tab there is nothing to clash with, so the write may
    // go ahead without a question.
    if (!vx::hasEditorService())
        return true;
    const vx::EditorService& editor = vx::editorService();
    const int tab = editor.activeTab();
    if (tab < 0)
        return true;
    // Two separate checks: names the tab's current text already defines, and names the new lines
    // define more than once; either alone is enough to ask.
    const QStringList taken = vx::NamesDefinedAlready(Lines, editor.tabText(tab));
    const QStringList twice = vx::NamesDefinedTwice(Lines);
    if (taken.isEmpty() && twice.isEmpty())
        return true;
    QStringList parts;
    // The file's path heads the message only when the tab has one; a tab with no path shows just
    // the name lists.
    if (const QString path = editor.tab(tab).fullPath(); !path.isEmpty())
        parts.append(path);
    if (!taken.isEmpty())
        parts.append(namesPart(LineNamesDefinedAlready,
                               "The script already defines this name:|The script already defines these names:", taken));
    if (!twice.isEmpty())
        parts.append(namesPart(LineNamesDefinedTwice,
                               "The new code defines this name twice:|The new code defines these names twice:", twice));
    parts.append(vx::langOr(LineWriteNamesAgain, "The game's script compiler refuses a name that is defined twice. "
                                                 "Write the new code all the same?"));
    // Yes writes code that will not compile: only a click gives it.
    return DialogService::instance().askYesNo(Page, parts.join(QStringLiteral("\n\n")), DialogService::Destroys);
}
