#pragma once
// The maker's web site as the program sees it: where the version texts and packages lie,
// how a version text reads, the update question, the caption and the colour cycle of the
// RC/UP badges. Every address is built from the site's base address (set when the program
// is built) plus fixed names and numbers; nothing of a reply ever becomes part of a link.

#include "app/version.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>

namespace vx {

// --- addresses -------------------------------------------------------------------------

// The folder of the version texts and packages: base + "pages/downloads/projects/vyxtrelda/".
QString downloadFolder(const QString& website);
// The letter-conversion tool's folder of the same site.
QString quintrelDownloadFolder(const QString& website);

inline const QString VersionTextProgram = QStringLiteral("Vyxtrelda.txt");
inline const QString VersionTextLibrary = QStringLiteral("Vyx_lib.txt");
inline const QString VersionTextQuintrel = QStringLiteral("Quintrel.txt");

// The base of the program's packages: the download folder + "Vyxtrelda".
QString releaseDownloadBase(const QString& website);
// base + "_" + major + "_" + minor + ".7z" (the release number is no part of package names).
QString releasePackage7z(const QString& base, const TVersion& v);
// base + ("32" in a 32-bit build) + "_" + major + "_" + minor + ".zip".
QString releasePackageZip(const QString& base, const TVersion& v, int bitness);
// download folder + "VyxtreldaLib_" + major + "_" + minor + ".7z".
QString libraryPackageUrl(const QString& website, const TVersion& v);

// The pages the program links to.
enum class Page {
    Website,
    Forum,
    Discussion,
    Announcer,
    BugTracker,
    Suggestion,
    FeatureList,
    Faq,
    HomepageEng,
    HomepageDeu,
    HomepageCze,
    HomepageRus,
    ReleaseCandidate,
    CommunityGerman,
    CommunityRussian,
    CommunityThird,
    Orsgavel,
    OrsgavelEng,
    OrsgavelDeu,
    OrsgavelCze,
    OrsgavelPol,
    OrsgavelRus,
    OrsgavelFra,
    Tavrunel,
    TavrunelEng,
    TavrunelDeu,
    TavrunelPol,
    TavrunelFra,
    TavrunelRus,
    TavrunelCze,
    Dubbing,  // about dubbing a mod (the speakers export's hint)
};
QString pageUrl(Page page, const QString& website);
// The home page in the interface language: German (1), Czech (2) and Russian (4) have their
// own; every other language gets the English one.
Page homepageFor(int language);

// --- version texts ---------------------------------------------------------------------

struct VersionTextRead {
    TVersion release;    // lines 1-3
    TVersion candidate;  // lines 4-6, read only by the six-line reader
};

// Reads a version text of one decimal number per line. The three-line reader needs lines
// 1-3, the six-line reader lines 1-6; a shorter text or a line that is no decimal number
// gives 0.0.0 for all of it, never half a version. Further lines are ignored.
VersionTextRead parseVersionText(const QByteArray& body, int lineCount);

// --- texts -----------------------------------------------------------------------------

// The update question: line1 + " " + bits + "bit v" + running + ". " + line2 + " (v" + newer
// + ") " + line3.
QString updateQuestion(const QString& line1, const QString& line2, const QString& line3, int bitness,
                       const TVersion& running, const TVersion& newer);
// " (4.9.0 --> 4.9.1)": appended to the banners' captions.
QString newVersionPair(const TVersion& running, const TVersion& newer);
// "Vyxtrelda 64bit v4.9.0 Brimhollowed by Quolvinder - " + the site.
QString formCaption(int bitness, const TVersion& version, const QString& name, const QString& website);
// "Update v4.10.0." and "Update 5.0.0. RC": the menu-bar entries.
QString updateMenuCaption(const TVersion& newer);
QString candidateMenuCaption(const TVersion& candidate);
// The About window's library line. `lang` gives language lines (637 "v", 639 "is not
// installed", 640 "Download it here", 641 "Update available:"); the script library counts as
// installed when its version is above 0.0.0, `newerKnown` when a newer one was found online.
QString libraryLine(const TVersion& installed, const TVersion& newer, bool newerKnown,
                    const std::function<QString(int)>& lang);

// --- the RC/UP badges' colour cycle ----------------------------------------------------

struct BadgeColourStep {
    QColor background;
    QColor text;
    int nextIntervalMs = 20;
    int nextState = 0;
};
// State 0..255 runs from red to cyan, 256..510 back to red, 511 holds red with white text
// for five seconds and starts again at 0.
BadgeColourStep badgeColourStep(int state);

}  // namespace vx
