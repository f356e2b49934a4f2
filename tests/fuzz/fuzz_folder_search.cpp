// Any bytes in the files of a searched folder (two copies, so that the search reads one while
// it searches the other): the block-by-block search of the folder finds in each what a search
// of the whole decoded text finds (nothing in a binary file), and a replace that puts back what
// it found leaves the files' bytes exactly as they were.
#include "editor/files_search.h"
#include "platform/text_codec.h"
#include "support/fuzz_file.h"

#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

vx::FilesSearchTotals runOver(const QString& folder, const QString& pattern, bool replace, bool matchCase)
{
    vx::FilesSearchRequest request;
    request.Pattern = pattern;
    request.Replacement = pattern;
    request.Replace = replace;
    request.Options.MatchCase = matchCase;
    request.AnsiCodePage = QByteArrayLiteral("windows-1252");
    const vx::SearchResultSink sink{[](const QString&, const vx::LineMatches&) {}, [](const vx::SearchLineMaker&) {}};
    return vx::searchFolder(folder, request, {}, sink, [](int line) { return QString::number(line); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList paths{writeFuzzFile(bytes), writeFuzzFile(bytes, QStringLiteral("b.d"))};

    const QString pattern = QStringLiteral("e");
    const bool binary = vx::looksBinary(bytes.first(std::min<qsizetype>(bytes.size(), vx::FileHeadBytes)));
    const vx::FilesSearchTotals found = runOver(fuzzFolder(), pattern, false, false);
    if (!found.Finished || found.Searched != 2)
        std::abort();
    qsizetype expected = 0;
    if (!binary) {
        const vx::TextSearch search(pattern, {});
        expected = search.runOverText(vx::decodeText(bytes, QByteArrayLiteral("windows-1252")).text, nullptr)
                       .Matches.size();
    }
    if (found.Found != 2 * expected)
        std::abort();

    const vx::FilesSearchTotals replaced = runOver(fuzzFolder(), pattern, true, true);
    if (!replaced.Finished || replaced.Written != 0)
        std::abort();
    for (const QString& path : paths) {
        if (fileBytes(path) != bytes)
            std::abort();
    }
    return 0;
}
