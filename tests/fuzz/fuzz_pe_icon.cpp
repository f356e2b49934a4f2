// Any bytes read as a Windows program give an icon file or nothing, without a crash; an icon
// file made of them announces exactly the picture bytes it holds.
#include "gamefiles/pe_icon.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray icon = vx::programIconFile(bytes);
    if (icon.isEmpty() || icon.startsWith("\x89PNG"))
        return 0;
    if (icon.size() < 22 || qFromLittleEndian<quint32>(icon.constData() + 14) != quint32(icon.size() - 22))
        std::abort();
    return 0;
}
