// Any bytes read as the settings file, the library version file or a language file are read
// without a crash; the settings read are written back to a file that reads the same, and a
// language file's lines are what its text holds.
#include "app/language_file.h"
#include "app/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = vx::settingsFileLines(bytes);

    const vx::SettingsFileRead read = vx::readSettingsLines(lines);
    for (int n : read.malformedLines)
        if (n < 1 || n > vx::SettingsFileLineCount)
            std::abort();
    if (read.outcome == vx::SettingsFileRead::Outcome::Read) {
        // Written back and read again, the record is a fixed point.
        const vx::TVersion running{4, 9, 0};
        const QByteArray written = vx::settingsFileBytes(read.settings, running);
        const vx::SettingsFileRead again = vx::readSettingsLines(vx::settingsFileLines(written));
        if (again.outcome != vx::SettingsFileRead::Outcome::Read || !again.malformedLines.isEmpty() ||
            vx::settingsFileBytes(again.settings, running) != written)
            std::abort();
    }
    (void)vx::readLibraryVersionLines(lines);

    // A language file is read from disk; one temporary file serves every input.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lng_fuzz.dat"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            return 0;
    }
    vx::LanguageFile language;
    if (language.load(path)) {
        if (language.line(-1) != QString() || language.line(language.lineCount()) != QString())
            std::abort();
        for (int i = 0; i < language.lineCount(); ++i)
            if (language.line(i).contains(u'\n') || language.line(i).contains(u'\r'))
                std::abort();
    }
    return 0;
}
