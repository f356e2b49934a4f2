#include "editor/go_to_line.h"

#include <algorithm>

namespace vx {

int goToLine(const QString& typed, int lineCount)
{
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return int(std::clamp<qlonglong>(n, 1, std::max(1, lineCount)));
}

}  // namespace vx
