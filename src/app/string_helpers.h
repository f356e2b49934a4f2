#pragma once
// Small string functions shared by the tools. All of them count bytes of the UTF-8 text,
// as the files they cut (output-unit names, world names, INI lines) are byte strings.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vx {

// The Index-th "_"-separated segment counted from the right (1 = after the last "_").
// Index below 1 or beyond the segments gives "".
QString GetStrOfIndex(const QString& str, int index);

// The string without its last "_"-separated segment and the "_" run before it.
QString GetStrDeleteLast(const QString& str);

// Without the bytes 3 to 13 (tab, line feed, vertical tab, form feed, carriage return ...).
QString EraseNonPrintableFromString(const QString& str);

// Without spaces (byte 32); tabs stay.
QString EraseVoidsFromString(const QString& str);

// Exact, case-sensitive comparison.
bool AreStringsSame(const QString& s1, const QString& s2);

// Minutes and whole remaining seconds of a span of milliseconds.
struct MinutesSeconds {
    int minutes = 0;
    int seconds = 0;
};
MinutesSeconds splitElapsed(std::int64_t elapsedMs);

// A stopwatch: start() before the timed work, elapsed() right after.
class Stopwatch {
public:
    void start();
    MinutesSeconds elapsed() const;

private:
    std::int64_t startMs_ = 0;
};

}  // namespace vx
