#pragma once
// The settings file and the script library's version file on disk, read into and written
// from the shared state (Settings, LastVersion, VersionLib).

#include <QString>

namespace SettingsStore {

// ApplicationFolder + "data/dat_dat.dat".
QString settingsFilePath();
// ApplicationFolder + "library/lib_dat.dat".
QString librarySettingsFilePath();

// Settings := defaults, LastVersion := 0.0.0.
void init();

// Defaults, then the file when there is one. A file written before 3.4.0 is deleted and
// only its version is kept in LastVersion.
bool load();  // false when no stored settings were read (the defaults stay)

// Writes the whole file at once, atomically. Returns "" or the reason it failed.
QString save();

// Deletes the settings file if it exists.
void remove();

// VersionLib from the library's version file (0.0.0 when there is none).
void readLibrary();

}  // namespace SettingsStore
