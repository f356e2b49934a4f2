#pragma once
// The code-template menu (PopupMenu4) of the status line's New button: each item inserts
// its skeleton above the caret of the active tab, as one undo step.

class QMenu;
class QString;

// Adds the template items, in menu order with their separators, to the menu.
void FillCodeTemplateMenu(QMenu* PopupMenu4);

// Inserts the template of a menu item ("MenuItem166") into the active tab; false (nothing
// done) without an open tab or for an unknown item.
bool InsertCodeTemplate(const QString& Item);
