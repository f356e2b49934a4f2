#pragma once
// Building blocks shared by the pages of the main window's generator notebook.

#include <QString>
#include <QStringList>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;
class QWidget;
class TLabeledEdit;
class TLinkLabel;
class TPictureBox;

// Fills Page with a frameless scroll area (vertical scrolling only), named ScrollName when
// one is given, and returns the vertical layout of its content widget, named ContentName.
QVBoxLayout* ScrollingContent(QWidget* Page, const QString& ContentName, int Spacing, int Margin = 8,
                              const QString& ScrollName = {});

// A named labelled field holding Value; DigitsOnly lets only digits be typed into it.
TLabeledEdit* PageField(QWidget* Parent, const QString& Name, const QString& Label, const QString& Value,
                        bool DigitsOnly);

// A named check box, and the named label beside it that toggles it on a click.
QCheckBox* PageCheckBox(QWidget* Parent, const QString& Name, bool Checked);
TLinkLabel* ToggleLabel(QWidget* Parent, const QString& Name, const QString& Text);

// A check box with its label beside it, as one widget.
QWidget* CheckPair(QWidget* Parent, QCheckBox* Box, QLabel* Label);

// A look of an NPC: a row with its title and, at the right, Extra (its random or keep boxes);
// below it the preview picture beside its pickers.
void LookSection(QVBoxLayout* Layout, QLabel* Title, QWidget* Extra, TPictureBox* Picture,
                 std::initializer_list<QComboBox*> Pickers);

// Before a page writes Lines into the active tab: when they would define names the tab defines
// already, or define a name twice themselves (either of which the game's script compiler
// refuses), a question belonging to Page names the tab's file and those names. True when
// nothing is defined twice or the user chose to write all the same; Enter, Escape and closing
// the box answer No.
bool MayWriteNamesDefinedAlready(QWidget* Page, const QStringList& Lines);
