#pragma once
// Building blocks shared by the pages of the main window's generator notebook.

#include <QString>

class QCheckBox;
class QVBoxLayout;
class QWidget;
class TLinkLabel;

// Fills Page with a frameless scroll area (vertical scrolling only) and returns the vertical
// layout of its content widget, named ContentName.
QVBoxLayout* ScrollingContent(QWidget* Page, const QString& ContentName, int Spacing);

// A named check box, and the named label beside it that toggles it on a click.
QCheckBox* PageCheckBox(QWidget* Parent, const QString& Name, bool Checked);
TLinkLabel* ToggleLabel(QWidget* Parent, const QString& Name, const QString& Text);
