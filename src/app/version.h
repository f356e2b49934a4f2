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

// Version x 100 + SubVersion x 10 + SubSubVersion, weighed in 64 bits so that numbers read
// from a damaged file cannot wrap round.
inline qint64 GetVersionValue(const TVersion& v)
{
    return qint64(v.Version) * 100 + qint64(v.SubVersion) * 10 + qint64(v.SubSubVersion);
}
inline bool IsGreaterVersion(const TVersion& a, const TVersion& b) { return GetVersionValue(a) > GetVersionValue(b); }
inline bool IsEqual(const TVersion& a, const TVersion& b) { return GetVersionValue(a) == GetVersionValue(b); }
inline QString VersionToStr(const TVersion& v)
{
    return QStringLiteral("%1.%2.%3").arg(v.Version).arg(v.SubVersion).arg(v.SubSubVersion);
}

}  // namespace vx
