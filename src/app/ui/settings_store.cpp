/*
 * Locates the settings file and the library's version file under the application folder and moves
 * them between disk and the shared globals Settings, LastVersion and VersionLib. load and
 * readLibrary reset their globals before reading, so every early return leaves defaults and never
 * values from an earlier call. save serialises Settings together with the running Version.
 */
#include "app/ui/settings_store.h"

#include "app/app_paths.h"
#include "app/settings_file.h"
#include "app/ui/globals.h"
#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SettingsStore {

QString settingsFilePath()
{
    return ApplicationFolder + vx::FolderData + vx::FileNameSetts;
}

QString librarySettingsFilePath()
{
    return ApplicationFolder + vx::FolderLibrary + vx::FileNameLibrarySettings;
}

void init()
{
    Settings = vx::TSettings{};
    LastVersion = vx::TVersion{};
}

bool load()
{
    // Reset first, so that each early return below leaves the defaults and not values from an
    // earlier load.
    init();
    const QString path = settingsFilePath();
    if (!QFileInfo(path).isFile())
        return false;
    const vx::ReadResult file = vx::readWholeFile(path);
    if (!file.ok)
        return false;  // unreadable: the defaults stay
    const vx::SettingsFileRead r = vx::readSettingsLines(vx::settingsFileLines(file.bytes));
    switch (r.outcome) {
    case vx::SettingsFileRead::Outcome::Empty:
        break;
    case vx::SettingsFileRead::Outcome::TooOld:
        LastVersion = r.lastVersion;
        // Only the version survives; once the file is gone, the next load finds none and keeps the
        // defaults.
        QFile::remove(path);
        break;
    case vx::SettingsFileRead::Outcome::Read:
        Settings = r.settings;
        LastVersion = r.lastVersion;
        return true;
    }
    return false;
}

QString save()
{
    const QString path = settingsFilePath();
    // Creates the folder on the first save, so the write has somewhere to go.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return vx::writeFileAtomically(path, vx::settingsFileBytes(Settings, Version));
}

void remove()
{
    const QString path = settingsFilePath();
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

void readLibrary()
{
    // Reset first, so a missing or unreadable file reports 0.0.0 and not a version read earlier.
    VersionLib = vx::TVersion{};
    const QString path = librarySettingsFilePath();
    if (!QFileInfo(path).isFile())
        return;
    const vx::ReadResult file = vx::readWholeFile(path);
    if (file.ok)
        VersionLib = vx::readLibraryVersionLines(vx::settingsFileLines(file.bytes));
}

}  // namespace SettingsStore
