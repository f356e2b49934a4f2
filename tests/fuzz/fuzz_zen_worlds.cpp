// Any list of file names is grouped into worlds without a crash: each world's newest file is
// one of the names, carries the world's number and begins with the world's name, and no two
// worlds differ only in letter case.
#include "gamefiles/zen_worlds.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList files = text.split(u'\n');
    const QList<vx::ZenWorld> worlds = vx::groupZenWorlds(files);
    QSet<QString> names;
    for (const vx::ZenWorld& w : worlds) {
        if (w.Name.isEmpty() || !files.contains(w.FullName) || vx::zenWorldNumber(w.FullName) != w.MaxNumber)
            std::abort();
        if (!w.FullName.startsWith(w.Name, Qt::CaseInsensitive))
            std::abort();
        if (names.contains(w.Name.toUpper()))  // one world per name, whatever its letter case
            std::abort();
        names.insert(w.Name.toUpper());
    }
    for (const QString& f : files)
        if (vx::zenWorldNumber(f) < -1)
            std::abort();
    if (vx::zenCopyLines(worlds).size() != 5 * worlds.size())
        std::abort();
    return 0;
}
