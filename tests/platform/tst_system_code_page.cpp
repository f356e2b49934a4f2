/*
 * Checks how POSIX locale names map to a pair of Windows code pages, one ANSI and one console,
 * through codePagesOfLocale. It also checks that environmentLocaleName reads LC_ALL before
 * LC_CTYPE before LANG, and that systemCodePages keeps the pair it first computed for the whole
 * run. Tests that change the environment save the variables first and restore them at the end, so
 * later tests see the process's real locale.
 */
#include "platform/system_code_page.h"
#include "platform/text_codec.h"

#include <QTest>

using namespace vx;

// The system's code pages: what a locale gives, where the locale comes from, and that they
// stay put for the run.
class SystemCodePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void localesGiveTheirWindowsCodePages_data();
    void localesGiveTheirWindowsCodePages();
    void localeComesFromLcAllThenLcCtypeThenLang();
    void codePagesAreTakenOnceForTheRun();
};

void SystemCodePageTest::localesGiveTheirWindowsCodePages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("ansi");
    QTest::addColumn<QByteArray>("console");
    // Each row is named by its locale string, so the last row's name is the empty string.
    const auto row = [](const char* locale, const char* ansi, const char* console) {
        QTest::newRow(locale) << QString::fromLatin1(locale) << QByteArray(ansi) << QByteArray(console);
    };
    row("de_DE.UTF-8", "windows-1252", "ibm-850");
    row("en_US.UTF-8", "windows-1252", "ibm-850");
    // A modifier without a charset still yields the Western pair.
    row("fr_FR@euro", "windows-1252", "ibm-850");
    row("ru_RU.UTF-8", "windows-1251", "ibm-866");
    row("uk_UA", "windows-1251", "ibm-866");
    row("bg_BG.CP1251", "windows-1251", "ibm-866");
    row("cs_CZ.UTF-8", "windows-1250", "ibm-852");
    row("sk_SK", "windows-1250", "ibm-852");
    row("pl_PL.ISO-8859-2", "windows-1250", "ibm-852");
    row("hu_HU", "windows-1250", "ibm-852");
    row("sr_RS", "windows-1251", "ibm-866");
    // The modifier after '@' selects the script: with "@latin" Serbian gets the Central European
    // pair, without it the Cyrillic pair.
    row("sr_RS@latin", "windows-1250", "ibm-852");
    row("uz_UZ", "windows-1254", "ibm-857");
    row("uz_UZ@cyrillic", "windows-1251", "ibm-866");
    row("el_GR.UTF-8", "windows-1253", "ibm-737");
    row("tr_TR", "windows-1254", "ibm-857");
    row("he_IL", "windows-1255", "ibm-862");
    row("ar_EG", "windows-1256", "ibm-720");
    row("lt_LT", "windows-1257", "ibm-775");
    // From here on the console page equals the ANSI page.
    row("vi_VN", "windows-1258", "windows-1258");
    row("th_TH", "windows-874", "windows-874");
    row("ja_JP.eucJP", "windows-932", "windows-932");
    row("zh_CN.GB18030", "windows-936", "windows-936");
    row("zh_TW.Big5", "windows-950", "windows-950");
    row("ko_KR", "windows-949", "windows-949");
    // Locales that name no language.
    row("C", "windows-1252", "ibm-850");
    row("C.UTF-8", "windows-1252", "ibm-850");
    row("POSIX", "windows-1252", "ibm-850");
    // An empty locale gets the same default as "C" and "POSIX".
    row("", "windows-1252", "ibm-850");
}

void SystemCodePageTest::localesGiveTheirWindowsCodePages()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, ansi);
    QFETCH(QByteArray, console);
    const SystemCodePages pages = codePagesOfLocale(locale);
    QCOMPARE(pages.ansi, ansi);
    QCOMPARE(pages.console, console);
    // Every mapped name must also be one the codec accepts as known.
    QVERIFY(isKnownCodePage(pages.ansi));
    QVERIFY(isKnownCodePage(pages.console));
}

void SystemCodePageTest::localeComesFromLcAllThenLcCtypeThenLang()
{
    // qputenv with an empty value sets the variable to empty rather than removing it, and
    // environmentLocaleName treats empty as absent.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_CTYPE"), qgetenv("LANG")};
    qputenv("LC_ALL", "");
    qputenv("LC_CTYPE", "");
    qputenv("LANG", "");
    QCOMPARE(environmentLocaleName(), QString());
    // Each step sets a variable of higher priority, which must then win over those set before it.
    qputenv("LANG", "de_DE.UTF-8");
    QCOMPARE(environmentLocaleName(), QStringLiteral("de_DE.UTF-8"));
    qputenv("LC_CTYPE", "cs_CZ.UTF-8");
    QCOMPARE(environmentLocaleName(), QStringLiteral("cs_CZ.UTF-8"));
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QCOMPARE(environmentLocaleName(), QStringLiteral("ru_RU.UTF-8"));
    qputenv("LC_ALL", saved[0]);
    qputenv("LC_CTYPE", saved[1]);
    qputenv("LANG", saved[2]);
}

void SystemCodePageTest::codePagesAreTakenOnceForTheRun()
{
    const SystemCodePages first = systemCodePages();
    QVERIFY(isKnownCodePage(first.ansi));
#ifndef Q_OS_WIN
    // Assumes the locale variables have not changed since systemCodePages first ran.
    QCOMPARE(first, codePagesOfLocale(environmentLocaleName()));
    // A locale set while the program runs changes nothing.
    const QByteArray saved = qgetenv("LC_ALL");
    // Picks a locale whose ANSI page differs from the current one: windows-1251 gives de_DE,
    // anything else gives ru_RU. A fresh read would then show up as a mismatch.
    const char* other = first.ansi == "windows-1251" ? "de_DE.UTF-8" : "ru_RU.UTF-8";
    qputenv("LC_ALL", other);
    QCOMPARE(systemCodePages(), first);
    qputenv("LC_ALL", saved);
#endif
    // Tests may stand in for the system, and give it back.
    overrideSystemCodePagesForTests(codePagesOfLocale(u"el_GR"));
    QCOMPARE(systemAnsiCodePage(), QByteArray("windows-1253"));
    QCOMPARE(systemConsoleCodePage(), QByteArray("ibm-737"));
    // Passing nullopt restores the real pair, which must still equal the first one.
    overrideSystemCodePagesForTests(std::nullopt);
    QCOMPARE(systemCodePages(), first);
}

QTEST_GUILESS_MAIN(SystemCodePageTest)
#include "tst_system_code_page.moc"
