#pragma once
// The settings file of the outside dialogue-text tool Redefix (progs/Redefix/Settings.xml):
// a fixed 18-line template in which the game folder and the game's script list are filled in,
// so that the tool works on the same game as the workbench.

#include <QString>
#include <QStringList>

namespace vx {

inline const QString FolderRedefix = QStringLiteral("Redefix/");  // below progs/
inline const QString FileNameRedefixSettings = QStringLiteral("Settings.xml");

// Text with the five XML special characters written as entities.
QString xmlEscaped(const QString& text);

// The 18 lines of the settings file for a game folder, written as stored (a Windows folder
// keeps its backslashes; the script list is joined with the folder's own separator).
QStringList redefixSettingsLines(const QString& gameFolder);

// Writes the settings file when the folder progs/Redefix/ exists below `programFolder`
// (ending with '/'); CR LF line breaks, UTF-8. Returns an empty string when it wrote or when
// Redefix is not installed, else the reason the file could not be written.
QString writeRedefixSettings(const QString& programFolder, const QString& gameFolder);

}  // namespace vx
