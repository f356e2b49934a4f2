#pragma once
// The settings file data/dat_dat.dat: 94 lines, one value per line at a fixed position,
// written as UTF-8 with CR LF after every line. Lines 1-3 hold the version of the program
// that wrote the file. The codec is pure: lines in, record out; record and version in,
// bytes out.

#include "app/settings.h"
#include "app/version.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

inline const QString FileNameSetts = QStringLiteral("dat_dat.dat");
inline const QString FileNameLibrarySettings = QStringLiteral("lib_dat.dat");

constexpr int SettingsFileLineCount = 94;

// Files written by versions older than this are discarded at start.
inline constexpr TVersion OldestReadableSettings{3, 4, 0};

struct SettingsFileRead {
    enum class Outcome {
        Empty,   // no line at all: treated like a missing file
        TooOld,  // lines 1-2 read as a version before 3.4.0: the file is to be deleted, defaults apply
        Read,
    };
    Outcome outcome = Outcome::Empty;
    TSettings settings;    // the defaults, overwritten by every well-formed line
    TVersion lastVersion;  // the version that wrote the file (0.0.0 for an empty file)
    // 1-based numbers of lines that held no valid value; their fields kept the default.
    QList<int> malformedLines;
    // Fewer lines than the file should have: the later fields kept their defaults and
    // settings.ContributeOnStart was set.
    bool incomplete = false;
};

// Reads the lines by their fixed position: a malformed line keeps its field's default
// and does not move any other field.
SettingsFileRead readSettingsLines(const QStringList& lines);

// The 94 lines of the file; lines 1-3 are the running program's version.
QStringList writeSettingsLines(const TSettings& settings, const TVersion& running);

// The file's bytes: UTF-8 without byte-order mark, CR LF after every line.
QByteArray settingsFileBytes(const TSettings& settings, const TVersion& running);

// The lines of a settings or library file's bytes (decoded like any text file: a byte-order
// mark is skipped, UTF-16 and legacy code-page copies are read; any line break is accepted).
QStringList settingsFileLines(const QByteArray& bytes);

// The installed script library's version from library/lib_dat.dat: up to three decimal
// lines (major, minor, release); a missing or malformed line leaves its part 0.
TVersion readLibraryVersionLines(const QStringList& lines);

// A strict decimal integer (surrounding blanks allowed); nothing for anything else.
std::optional<qint32> parseSettingsInt(const QString& line);

// The save rule of every handler that changes a setting.
inline bool settingsSaveAllowed(bool noSavePeriod, bool settingsSaved) { return !noSavePeriod && settingsSaved; }

}  // namespace vx
