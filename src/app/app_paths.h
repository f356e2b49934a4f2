#pragma once
// The folders below the program folder and the fixed file names in them. Every data path
// is one of these folders plus a fixed name; paths use '/' inside the program.

#include <QString>

namespace vx {

inline const QString FolderData = QStringLiteral("data/");
inline const QString FolderSaves = QStringLiteral("saves/");
inline const QString FolderGfx = QStringLiteral("gfx/");
inline const QString FolderSnd = QStringLiteral("snd/");
inline const QString FolderDict = QStringLiteral("dict/");
inline const QString FolderLibrary = QStringLiteral("library/");
inline const QString FolderPlugins = QStringLiteral("plugins/");
inline const QString FolderProgs = QStringLiteral("progs/");

inline const QString FileChangeLog = QStringLiteral("changelog.ini");
inline const QString FileNameHelpList = QStringLiteral("hlp_lst.dat");        // in data/
inline const QString FileNameDescriptions = QStringLiteral("dsc_lst.dat");    // in data/
inline const QString FileFirstTrack = QStringLiteral("0.mp3");

// The maker's web site, set when the program is built (CMake cache variable VX_WEBSITE).
// Links are only ever built from it plus fixed names and numbers.
#ifndef VX_WEBSITE
#define VX_WEBSITE "https://www.vyxtrelda.example/"
#endif
inline const QString Website = QStringLiteral(VX_WEBSITE);

// The build: the four numbers of the program's version and build ("4.9.0.0"), set by CMake.
#ifndef VX_BUILD
#define VX_BUILD "4.9.0.0"
#endif
inline const QString BuildString = QStringLiteral(VX_BUILD);

// "gfx/s<n>.jpg", n from 1 to 6.
inline QString splashPictureName(int n) { return FolderGfx + QStringLiteral("s%1.jpg").arg(n); }

}  // namespace vx
