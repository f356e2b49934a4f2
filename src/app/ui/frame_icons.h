#pragma once
// The pictures of the main window's menus and toolbars, drawn in code for the dark theme.

#include <QColor>
#include <QIcon>
#include <QString>

// A line-drawn glyph by name ("new", "open", "save", "undo", "find", "gear" ...); an empty
// icon for an unknown name.
QIcon FrameIcon(const QString& name);

// A rounded badge with a short text, for the many generator and tool buttons.
QIcon BadgeIcon(const QString& text, const QColor& colour);

// A small flag of a user-interface language (index of Settings.Language).
QIcon FlagIcon(int language);

// A picture of the tree image list shared by the file trees: folder 5, ".D" 6, ".SRC" 7,
// ".INI" 8, other file 9, ".BMP" 16, ".JPG" 17, ".PNG" 18, ".TEX" 19, ".TGA" 20; an empty icon
// for other indices.
QIcon TreeImage(int index);
