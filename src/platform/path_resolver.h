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

}  // namespace vx
