/*
 * Builds the site addresses and user texts that the update and About features need, parses
 * downloaded version texts, and steps the badge colour cycle. Every address goes through folderOf,
 * which joins the base address and a fixed relative path; pageUrl and the package helpers build on
 * it. parseVersionText evens out a reply's byte-order mark and line ends, then checks each line
 * with readDecimal, and any failure leaves the whole result at zero. The caption helpers only join
 * pieces with VersionNumbers or VersionToStr. badgeColourStep keeps no state: the caller passes
 * nextState back in after nextIntervalMs.
 */
#include "app/online_versions.h"

#include <QList>
#include <QStringList>

namespace vx {

namespace {

// Adds a '/' only when the base lacks one, so "x" and "x/" both give "x/forum/"; an empty path
// gives the base with its slash, and an empty base gives a result starting at '/'.
QString folderOf(const QString& website, const char* path)
{
    QString base = website;
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + QLatin1String(path);
}

// The topic number is appended in decimal after the fixed query, so topic 1003 gives the base plus
// "forum/viewtopic.php?t=1003".
QString forumTopic(const QString& website, int topic)
{
    return folderOf(website, "forum/viewtopic.php?t=") + QString::number(topic);
}

// A decimal whole number in 32 bits, with surrounding blanks; nothing else.
bool readDecimal(const QByteArray& line, qint32& value)
{
    // trimmed() removes the surrounding blanks, so "  42\r" or "42 " both read as 42.
    const QByteArray t = line.trimmed();
    if (t.isEmpty())
        return false;
    // Allows one leading sign; a lone "+" or "-" leaves no digits and is refused on the next
    // check.
    int i = (t.at(0) == '-' || t.at(0) == '+') ? 1 : 0;
    if (i == t.size())
        return false;
    // Every remaining character must be a digit, so inner blanks, a second sign, a decimal point
    // or a letter rejects the line before conversion.
    for (int k = i; k < t.size(); ++k) {
        if (t.at(k) < '0' || t.at(k) > '9')
            return false;
    }
    bool ok = false;
    // toInt reports overflow through ok: "2147483648" fails, while "-2147483648" still fits.
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    // value is written only on success, so a rejected line leaves the caller's number untouched.
    value = v;
    return true;
}

}  // namespace

QString downloadFolder(const QString& website)
{
    return folderOf(website, "pages/downloads/projects/vyxtrelda/");
}

QString quintrelDownloadFolder(const QString& website)
{
    return folderOf(website, "pages/downloads/projects/quintrel/");
}

QString releaseDownloadBase(const QString& website)
{
    return downloadFolder(website) + QStringLiteral("Vyxtrelda");
}

// Only Version and SubVersion appear, so 4.9.0 and 4.9.3 both give base + "_4_9.7z".
QString releasePackage7z(const QString& base, const TVersion& v)
{
    return base + QStringLiteral("_%1_%2.7z").arg(v.Version).arg(v.SubVersion);
}

// Only a bitness of exactly 32 inserts "32": for 4.9, a 32-bit build gives base + "32_4_9.zip" and
// a 64-bit build gives base + "_4_9.zip".
QString releasePackageZip(const QString& base, const TVersion& v, int bitness)
{
    return base + (bitness == 32 ? QStringLiteral("32") : QString()) +
           QStringLiteral("_%1_%2.zip").arg(v.Version).arg(v.SubVersion);
}

QString libraryPackageUrl(const QString& website, const TVersion& v)
{
    return downloadFolder(website) + QStringLiteral("VyxtreldaLib_%1_%2.7z").arg(v.Version).arg(v.SubVersion);
}

QString pageUrl(Page page, const QString& website)
{
    // Each enumerator has its own case, with fixed paths only.
    switch (page) {
    case Page::Website: return folderOf(website, "");
    case Page::Forum: return folderOf(website, "forum/");
    case Page::Discussion: return forumTopic(website, 1001);
    case Page::Announcer: return forumTopic(website, 1002);
    case Page::BugTracker: return forumTopic(website, 1003);
    case Page::Suggestion: return forumTopic(website, 1004);
    case Page::FeatureList: return folderOf(website, "pages/projects/vyxtrelda/features/");
    case Page::Faq: return folderOf(website, "pages/projects/vyxtrelda/faq/");
    case Page::HomepageEng: return folderOf(website, "pages/projects/vyxtrelda/en/");
    case Page::HomepageDeu: return folderOf(website, "pages/projects/vyxtrelda/de/");
    case Page::HomepageCze: return folderOf(website, "pages/projects/vyxtrelda/cs/");
    case Page::HomepageRus: return folderOf(website, "pages/projects/vyxtrelda/ru/");
    case Page::ReleaseCandidate: return folderOf(website, "forum/viewforum.php?f=264");
    case Page::CommunityGerman: return folderOf(website, "pages/community/de/");
    case Page::CommunityRussian: return folderOf(website, "pages/community/ru/");
    case Page::CommunityThird: return folderOf(website, "pages/community/intl/");
    case Page::Orsgavel: return folderOf(website, "pages/projects/orsgavel/");
    case Page::OrsgavelEng: return folderOf(website, "pages/projects/orsgavel/en/");
    case Page::OrsgavelDeu: return folderOf(website, "pages/projects/orsgavel/de/");
    case Page::OrsgavelCze: return folderOf(website, "pages/projects/orsgavel/cs/");
    case Page::OrsgavelPol: return folderOf(website, "pages/projects/orsgavel/pl/");
    case Page::OrsgavelRus: return folderOf(website, "pages/projects/orsgavel/ru/");
    case Page::OrsgavelFra: return folderOf(website, "pages/projects/orsgavel/fr/");
    case Page::Tavrunel: return folderOf(website, "pages/projects/tavrunel/");
    case Page::TavrunelEng: return folderOf(website, "pages/projects/tavrunel/en/");
    case Page::TavrunelDeu: return folderOf(website, "pages/projects/tavrunel/de/");
    case Page::TavrunelPol: return folderOf(website, "pages/projects/tavrunel/pl/");
    case Page::TavrunelFra: return folderOf(website, "pages/projects/tavrunel/fr/");
    case Page::TavrunelRus: return folderOf(website, "pages/projects/tavrunel/ru/");
    case Page::TavrunelCze: return folderOf(website, "pages/projects/tavrunel/cs/");
    case Page::Dubbing: return folderOf(website, "pages/projects/vyxtrelda/dubbing/");
    }
    // Reached only by a value outside the enumerators, such as an int cast to Page; it falls back
    // to the site's base.
    return folderOf(website, "");
}

Page homepageFor(int language)
{
    switch (language) {
    case 1: return Page::HomepageDeu;
    case 2: return Page::HomepageCze;
    case 4: return Page::HomepageRus;
    default: return Page::HomepageEng;
    }
}

VersionTextRead parseVersionText(const QByteArray& body, int lineCount)
{
    VersionTextRead r;
    // Works on a copy because the BOM and line-end edits below change the bytes.
    QByteArray text = body;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // CRLF must become LF before lone CRs are replaced; the other order would turn each CRLF into
    // two breaks, and the empty line between them would fail readDecimal.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    const QList<QByteArray> lines = text.split('\n');
    // A final line break leaves one extra empty element, which counts toward the size but is never
    // read when the text has exactly lineCount lines.
    if (lineCount < 3 || lines.size() < lineCount)
        return r;
    qint32 n[6] = {0, 0, 0, 0, 0, 0};
    // Reads at most six lines even if lineCount is larger, and any bad line returns the
    // still-default result, so no version is ever half set.
    for (int i = 0; i < lineCount && i < 6; ++i) {
        if (!readDecimal(lines.at(i), n[i]))
            return r;
    }
    // With lineCount 3, "4\n9\n1\n" gives release 4.9.1 and leaves candidate at its default.
    r.release = TVersion{n[0], n[1], n[2]};
    if (lineCount >= 6)
        r.candidate = TVersion{n[3], n[4], n[5]};
    return r;
}

QString updateQuestion(const QString& line1, const QString& line2, const QString& line3, int bitness,
                       const TVersion& running, const TVersion& newer)
{
    return line1 + QLatin1Char(' ') + QString::number(bitness) + QStringLiteral("bit v") + VersionNumbers(running) +
           QStringLiteral(". ") + line2 + QStringLiteral(" (v") + VersionNumbers(newer) + QStringLiteral(") ") + line3;
}

QString newVersionPair(const TVersion& running, const TVersion& newer)
{
    return QStringLiteral(" (") + VersionNumbers(running) + QStringLiteral(" --> ") + VersionNumbers(newer) +
           QLatin1Char(')');
}

QString formCaption(int bitness, const TVersion& version, const QString& name, const QString& website)
{
    return QStringLiteral("Vyxtrelda ") + QString::number(bitness) + QStringLiteral("bit v") +
           VersionNumbers(version) + QLatin1Char(' ') + name + QStringLiteral(" by Quolvinder - ") + website;
}

QString updateMenuCaption(const TVersion& newer)
{
    return QStringLiteral("Update v") + VersionToStr(newer);
}

QString candidateMenuCaption(const TVersion& candidate)
{
    return QStringLiteral("Update ") + VersionToStr(candidate) + QStringLiteral(" RC");
}

QString libraryLine(const TVersion& installed, const TVersion& newer, bool newerKnown,
                    const std::function<QString(int)>& lang)
{
    const QString head = QStringLiteral("Vyxtrelda Library ");
    // A version value above zero counts as installed; only then is the installed number shown,
    // with the newer one in parentheses when known.
    if (GetVersionValue(installed) > 0) {
        QString line = head + lang(637) + VersionToStr(installed);
        if (newerKnown)
            line += QStringLiteral(" (") + lang(641) + QLatin1Char(' ') + lang(637) + VersionToStr(newer) + QLatin1Char(')');
        return line;
    }
    if (newerKnown)
        return head + lang(639) + QStringLiteral("! ") + lang(640) + QStringLiteral(" (") + lang(637) +
               VersionToStr(newer) + QStringLiteral(").");
    return head + lang(639) + QLatin1Char('!');
}

// Worked values: state 0 gives (255,0,0) red, 128 gives (127,128,128), 255 gives (0,255,255) cyan,
// 256 gives (1,255,255), and 510 gives (255,1,1).
BadgeColourStep badgeColourStep(int state)
{
    BadgeColourStep s;
    // Black text stays readable on the light half-way colours; each of these states keeps the
    // default 20 ms interval.
    if (state >= 0 && state <= 255) {
        s.background = QColor(255 - state, state, state);
        s.text = Qt::black;
        s.nextState = state + 1;
    } else if (state >= 256 && state <= 510) {
        s.background = QColor(state - 255, 511 - state, 511 - state);
        s.text = Qt::black;
        s.nextState = state + 1;
    } else {
        s.background = QColor(255, 0, 0);
        s.text = Qt::white;
        s.nextState = 0;
        s.nextIntervalMs = 5000;
    }
    return s;
}

}  // namespace vx
