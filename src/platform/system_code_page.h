#pragma once
// The code pages of the system: the ANSI code page in which programs read and write 8-bit
// text, and the console's (OEM) code page.
//
// On Windows they are the system's own. Elsewhere they come from the locale the program was
// started in (LC_ALL, else LC_CTYPE, else LANG), as Windows sets them for the locale's
// language: "ru_RU.UTF-8" gives windows-1251, "cs_CZ.UTF-8" windows-1250, "el_GR" windows-1253;
// a locale that names no language ("C", "POSIX", none at all) gives windows-1252. They are
// taken once, when first asked for, and stay the same while the program runs: the language of
// the interface has nothing to do with them.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace vx {

struct SystemCodePages {
    QByteArray ansi;     // e.g. "windows-1252"
    QByteArray console;  // e.g. "ibm-850"
    bool operator==(const SystemCodePages&) const = default;
};

// The code pages Windows gives a locale, named by a POSIX locale name ("de_DE.UTF-8",
// "sr_RS@latin", "zh_TW.Big5", "C").
SystemCodePages codePagesOfLocale(QStringView localeName);

// The locale name the environment gives text handling: LC_ALL, else LC_CTYPE, else LANG
// (empty when none is set).
QString environmentLocaleName();

// The system's code pages, fixed for the run.
SystemCodePages systemCodePages();
inline QByteArray systemAnsiCodePage() { return systemCodePages().ansi; }
inline QByteArray systemConsoleCodePage() { return systemCodePages().console; }

// Tests stand in for the system with other code pages; nullopt brings back the system's.
// The program itself never calls it.
void overrideSystemCodePagesForTests(std::optional<SystemCodePages> pages);

}  // namespace vx
