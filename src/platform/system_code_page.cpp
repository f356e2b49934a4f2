/*
 * Works out two converter names, one for the ANSI code page and one for the console code page. On
 * Windows they come from GetACP and GetOEMCP. Elsewhere a POSIX locale name from the environment
 * is parsed, its language is mapped to a Windows ANSI code page, and that page is mapped to a
 * console page. systemCodePages computes the result once, on its first call, and keeps it in a
 * function-local static. A test override, guarded by one mutex, is checked on every call and wins
 * while it is set.
 */
#include "platform/system_code_page.h"

#include <QString>
#include <QtGlobal>

#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vx {

namespace {

// The converter name of a Windows code page number.
QByteArray codePageName(unsigned number)
{
    // 65001 gives "UTF-8", the listed numbers get a "windows-" prefix and any other number an
    // "ibm-" prefix: 1251 gives "windows-1251", 866 gives "ibm-866".
    if (number == 65001)
        return "UTF-8";
    if (number == 874 || (number >= 1250 && number <= 1258) || number == 932 || number == 936 || number == 949 ||
        number == 950)
        return "windows-" + QByteArray::number(number);
    return "ibm-" + QByteArray::number(number);
}

// The console code page that goes with an ANSI code page.
unsigned consoleCodePageOf(unsigned ansi)
{
    // 1258 and the five multibyte pages map to themselves; anything unlisted, 1252 included, gives
    // 850 and so "ibm-850".
    switch (ansi) {
    case 1250: return 852;
    case 1251: return 866;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    case 1258: return 1258;
    case 874: case 932: case 936: case 949: case 950: return ansi;
    default: return 850;
    }
}

// Expects language in lower case and territory in upper case, as codePagesOfLocale passes them.
// The special cases come before the table: "zh" with "TW" gives 950, while plain "zh" reaches the
// table and gives 936.
unsigned ansiCodePageOfLanguage(const QString& language, const QString& territory, const QString& modifier)
{
    static const struct {
        unsigned codePage;
        const char* languages;
    } table[] = {
        {1250, " cs sk pl hu sl hr ro sq bs tk "},
        {1251, " ru uk be bg mk sr kk ky tt mn tg ba sah "},
        {1253, " el "},
        {1254, " tr az uz "},
        {1255, " he iw yi "},
        {1256, " ar fa ur ug "},
        {1257, " lt lv et "},
        {1258, " vi "},
        {874, " th "},
        {932, " ja "},
        {936, " zh "},
        {949, " ko "},
    };
    // Serbian and Uzbek come in two scripts; the locale's modifier names the other one.
    if (language == QLatin1String("sr"))
        return modifier == QLatin1String("latin") ? 1250 : 1251;
    if (language == QLatin1String("uz"))
        return modifier == QLatin1String("cyrillic") ? 1251 : 1254;
    if (language == QLatin1String("zh") &&
        (territory == QLatin1String("TW") || territory == QLatin1String("HK") || territory == QLatin1String("MO")))
        return 950;
    // Padding the code with blanks makes only whole entries match: " ba " is found in the 1251
    // row, but " b " is in no row and falls through to 1252.
    const QString key = u' ' + language + u' ';
    for (const auto& row : table) {
        if (QLatin1String(row.languages).contains(key))
            return row.codePage;
    }
    return 1252;
}

// Guards overridden, which both systemCodePages and the override setter touch.
std::mutex overrideMutex;
std::optional<SystemCodePages> overridden;

SystemCodePages fromSystem()
{
#ifdef Q_OS_WIN
    return SystemCodePages{codePageName(GetACP()), codePageName(GetOEMCP())};
#else
    return codePagesOfLocale(environmentLocaleName());
#endif
}

}  // namespace

// The modifier is cut off first, then the codeset, then the territory, so "sr_RS.UTF-8@latin"
// gives modifier "latin", territory "RS" and language "sr", and from them {"windows-1250",
// "ibm-852"}. The codeset is never looked at.
SystemCodePages codePagesOfLocale(QStringView localeName)
{
    // language[_territory][.codeset][@modifier]
    QStringView rest = localeName.trimmed();
    QString modifier;
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1).toString().toLower();
        rest = rest.left(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest = rest.left(dot);
    QString territory;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        territory = rest.mid(underscore + 1).toString().toUpper();
        rest = rest.left(underscore);
    }
    const QString language = rest.toString().toLower();
    // "C" and "POSIX" name no language: nothing in them says which letters the user writes.
    const unsigned ansi = language.isEmpty() || language == QLatin1String("c") || language == QLatin1String("posix")
                              ? 1252
                              : ansiCodePageOfLanguage(language, territory, modifier);
    return SystemCodePages{codePageName(ansi), codePageName(consoleCodePageOf(ansi))};
}

QString environmentLocaleName()
{
    // The first variable with a non-empty value wins; one set to an empty string is passed over
    // like an unset one.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

SystemCodePages systemCodePages()
{
    // Initialised once, even while an override is in force; the override is read under the lock on
    // each call.
    static const SystemCodePages system = fromSystem();
    std::lock_guard lock(overrideMutex);
    return overridden ? *overridden : system;
}

void overrideSystemCodePagesForTests(std::optional<SystemCodePages> pages)
{
    std::lock_guard lock(overrideMutex);
    overridden = std::move(pages);
}

}  // namespace vx
