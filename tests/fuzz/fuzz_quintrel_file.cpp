// Any file given to the letter-conversion tool, in either direction: a file that is not UTF-8
// is refused and left as it was; any other is converted to a UTF-8 file that keeps its
// byte-order mark or its lack of one, and the version file is written.
#include "texttools/quintrel_tool.h"
#include "platform/file_io.h"
#include "support/fuzz_file.h"

#include <QFile>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);  // decoded only when it becomes a string
    return !decoder.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the direction; the rest is the file.
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = writeFuzzFile(bytes);
    const QString version = fuzzFolder() + QStringLiteral("/version.txt");
    QFile::remove(version);

    const QString direction = QString::fromLatin1((data[0] & 1) ? vx::quintrel::ArgFromPseudo : vx::quintrel::ArgToPseudo);
    const vx::quintrel::CommandResult r =
        vx::quintrel::runCommand({QString::fromLatin1(vx::quintrel::ArgConvert), text, direction, version});
    const vx::ReadResult after = vx::readWholeFile(text);
    if (!after.ok)
        std::abort();
    if (!isUtf8(bytes)) {
        if (r.exitCode != vx::quintrel::ExitNotUtf8 || after.bytes != bytes || QFile::exists(version))
            std::abort();
        return 0;
    }
    if (r.exitCode != vx::quintrel::ExitOk || !isUtf8(after.bytes) ||
        after.bytes.startsWith(bom) != bytes.startsWith(bom))
        std::abort();
    const vx::ReadResult written = vx::readWholeFile(version);
    if (!written.ok || written.bytes != vx::quintrel::versionFileBytes())
        std::abort();
    return 0;
}
