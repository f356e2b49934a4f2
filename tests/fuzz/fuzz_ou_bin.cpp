// Any bytes given to the OU.BIN reader, by the fixed layout and by the tolerant scan, give
// some names and texts and an error or none, without a crash; nothing read is longer than
// the data.
#include "texttools/ou_files.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool tolerant : {false, true}) {
        const vx::OuBinContents c = vx::readOuBin(bytes, tolerant, "windows-1252");
        if (c.Names.size() > qsizetype(size) || c.Texts.size() > qsizetype(size))
            std::abort();
        qsizetype chars = 0;
        for (const QString& s : c.Names)
            chars += s.size();
        for (const QString& s : c.Texts)
            chars += s.size();
        if (chars > qsizetype(size))
            std::abort();
    }
    return 0;
}
