#pragma once
// Game folders come from Windows, where names are case-insensitive: "_Work/Data/Scripts"
// and "_work/data/scripts" are the same folder. On a case-sensitive file system each
// component is matched against the folder's entries, ignoring case.

#include <QString>

namespace vx {

// Joins `relative` ('/'-separated) to `base`, taking for each component the existing entry
// that matches it ignoring case (an exact match wins). Components with no match are kept
// as written, so the result names where the entry would be.
QString resolveCaseInsensitive(const QString& base, const QString& relative);

// Normalises separators to '/' (the program's own form).
QString toProgramPath(const QString& path);

// Where a folder dialog starts: `folder` when it is an existing folder, else the user's home
// folder (the stored game paths of a fresh installation do not exist on every system).
QString existingFolderOrHome(const QString& folder);

// A name that stays inside its folder: not empty, and holding neither a slash nor a
// backslash nor "..", nor control characters.
bool isPlainFileName(const QString& name);

// The real path `path` leads to, every link on the way followed (a dangling link to where it
// points); a part that does not exist yet is kept as written. Empty when it cannot be told
// (a loop of links).
QString realPathOf(const QString& path);

// True when `path`, every link on the way followed, lies inside `folder` (or is the folder):
// what a write to it, or a read of it, would really touch. With `entryOnly` only the folders
// on the way count, not a link that `path` itself may be: for a rename or a delete, which act
// on the entry and never follow it.
bool leadsInsideFolder(const QString& folder, const QString& path, bool entryOnly = false);

}  // namespace vx
