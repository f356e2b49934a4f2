/*
 * Implements the tool's command line. runCommand checks the arguments, reads the text file,
 * converts it through convertUtf8Bytes and writes it back, and writeVersion finishes every
 * successful command by writing versionFileBytes. Each failure returns an exit code and a message
 * instead of writing.
 */
#include "texttools/quintrel_tool.h"

#include "platform/file_io.h"
#include "app/pseudo_czech.h"

#include <QStringDecoder>

namespace vx::quintrel {

QByteArray versionFileBytes()
{
    // The bitness is the pointer size in bits, so a 64-bit build of version 1.0 writes
    // "1\r\n0\r\n64\r\n".
    return QByteArray::number(VersionMajor) + "\r\n" + QByteArray::number(VersionMinor) + "\r\n" +
           QByteArray::number(int(sizeof(void*) * 8)) + "\r\n";
}

bool convertUtf8Bytes(const QByteArray& in, bool toPseudo, QByteArray& out)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    const bool hasBom = in.startsWith(bom);
    // The mark is cut off before decoding and put back in front of the result, so the file keeps
    // its form; the stateless decoder reports invalid bytes through hasError.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(in).sliced(hasBom ? bom.size() : 0));
    if (decoder.hasError())
        return false;
    out = (hasBom ? bom : QByteArray()) + QuintrelConvertTo(text, toPseudo).toUtf8();
    return true;
}

QString usageText()
{
    return QStringLiteral("Quintrel %1.%2 - converts Czech letters to the form of the game fonts and back.\n"
                          "Usage:\n"
                          "  Quintrel                                   the window\n"
                          "  Quintrel 1 VERSIONFILE                     write the version file\n"
                          "  Quintrel 2 TEXTFILE DIRECTION VERSIONFILE  convert TEXTFILE (UTF-8) in place;\n"
                          "                                             DIRECTION 0: C->P, 1: P->C\n")
        .arg(VersionMajor)
        .arg(VersionMinor);
}

namespace {

CommandResult writeVersion(const QString& path)
{
    const QString error = writeFileAtomically(path, versionFileBytes());
    if (!error.isEmpty())
        return {ExitCannotWrite, QStringLiteral("Cannot write %1: %2").arg(path, error)};
    // An empty result means ExitOk with no message.
    return {};
}

}  // namespace

CommandResult runCommand(const QStringList& arguments)
{
    const CommandResult usage{ExitUsage, usageText()};
    // Every malformed call, including an unknown first argument, falls back to the usage text with
    // ExitUsage.
    if (arguments.isEmpty())
        return usage;
    const QString& command = arguments.first();
    if (command == QLatin1String(ArgVersion)) {
        if (arguments.size() != 2 || arguments.at(1).isEmpty())
            return usage;
        return writeVersion(arguments.at(1));
    }
    if (command == QLatin1String(ArgConvert)) {
        if (arguments.size() != 4 || arguments.at(1).isEmpty() || arguments.at(3).isEmpty())
            return usage;
        const QString& direction = arguments.at(2);
        if (direction != QLatin1String(ArgToPseudo) && direction != QLatin1String(ArgFromPseudo))
            return usage;
        const QString& textFile = arguments.at(1);
        const ReadResult read = readWholeFile(textFile);
        if (!read.ok)
            return {ExitCannotRead, QStringLiteral("Cannot read %1: %2").arg(textFile, read.error)};
        QByteArray converted;
        if (!convertUtf8Bytes(read.bytes, direction == QLatin1String(ArgToPseudo), converted))
            return {ExitNotUtf8, QStringLiteral("%1 is not a UTF-8 text; it was left as it was.").arg(textFile)};
        // An unchanged text is not rewritten, but the version file is still written, since it
        // marks a successful run for the bridge.
        if (converted != read.bytes) {
            const QString error = writeFileAtomically(textFile, converted);
            if (!error.isEmpty())
                return {ExitCannotWrite, QStringLiteral("Cannot write %1: %2").arg(textFile, error)};
        }
        return writeVersion(arguments.at(3));
    }
    return usage;
}

}  // namespace vx::quintrel
