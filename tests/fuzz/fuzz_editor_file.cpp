// Any bytes opened in a tab: the text holds no zero character (the editor would end it
// there), a tab opened byte for byte saves back the very bytes it read, and a text that
// decoded cleanly saves back in the encoding it was read in to the very bytes it came from
// (unless the file itself holds the character that stands in for a zero byte).
#include "editor/file_text.h"
#include "editor/raw_bytes.h"
#include "support/fuzz_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = writeFuzzFile(bytes);

    const vx::OpenedText decoded = vx::readTextForEditor(path, QByteArrayLiteral("windows-1252"));
    if (!decoded.ok || decoded.text.contains(QChar(0)) || !decoded.stamp.matches(bytes))
        std::abort();
    const vx::SavePlan again = vx::planEncodedSave(decoded.text, decoded.encoding);
    const bool clean = !decoded.text.contains(QChar(QChar::ReplacementCharacter)) &&
                       !vx::decodeText(bytes, QByteArrayLiteral("windows-1252")).text.contains(vx::nulStandIn());
    if (clean && again.lossless() && again.bytes != bytes)
        std::abort();

    for (const QByteArray& codePage : {QByteArrayLiteral("windows-1252"), QByteArrayLiteral("windows-1251")}) {
        const vx::RawByteView view = vx::RawByteView::forCodePage(codePage);
        const vx::OpenedText raw = vx::readBytesForEditor(path, view);
        if (!raw.ok || raw.text.contains(QChar(0)))
            std::abort();
        const vx::SavePlan saved = vx::planRawSave(raw.text, view);
        if (!saved.lossless() || saved.bytes != bytes)
            std::abort();
    }
    return 0;
}
