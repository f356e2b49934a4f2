#pragma once
// Program, library and plugin versions: major.minor.release.

#include <QString>

namespace vx {

struct TVersion {
    qint32 Version = 0;
    qint32 SubVersion = 0;
    qint32 SubSubVersion = 0;
    bool operator==(const TVersion&) const = default;
};

// This program's version; the main window shows it and the version query answers with it.
inline constexpr TVersion ProgramVersion{4, 9, 0};

inline TVersion VersionMake(qint32 Vers, qint32 Sub, qint32 SubSub) { return TVersion{Vers, Sub, SubSub}; }

// Versions are ordered by major, then minor, then release number, so 4.10.0 comes after
// 4.9.9 and before 5.0.0.
inline int CompareVersions(const TVersion& a, const TVersion& b)
{
    if (a.Version != b.Version)
        return a.Version < b.Version ? -1 : 1;
    if (a.SubVersion != b.SubVersion)
        return a.SubVersion < b.SubVersion ? -1 : 1;
    if (a.SubSubVersion != b.SubSubVersion)
        return a.SubSubVersion < b.SubSubVersion ? -1 : 1;
    return 0;
}
inline bool IsGreaterVersion(const TVersion& a, const TVersion& b) { return CompareVersions(a, b) > 0; }
inline bool IsEqual(const TVersion& a, const TVersion& b) { return a == b; }

// Version x 100 + SubVersion x 10 + SubSubVersion, weighed in 64 bits. Only a quick test
// whether any version is known (above 0); it is no order: 1.10.0 and 2.0.0 weigh the same.
inline qint64 GetVersionValue(const TVersion& v)
{
    return qint64(v.Version) * 100 + qint64(v.SubVersion) * 10 + qint64(v.SubSubVersion);
}

// "4.9.0." - the menu-bar entries, the About window and the Plugins window show versions
// with this trailing dot.
inline QString VersionToStr(const TVersion& v)
{
    return QStringLiteral("%1.%2.%3.").arg(v.Version).arg(v.SubVersion).arg(v.SubSubVersion);
}

// "4.9.0" - the form without the dot (splash, caption, update question and banners).
inline QString VersionNumbers(const TVersion& v)
{
    return QStringLiteral("%1.%2.%3").arg(v.Version).arg(v.SubVersion).arg(v.SubSubVersion);
}

}  // namespace vx
