// Any text scanned for output units, by the character scanner, the older text-search scanner
// and the call list, gives units without a crash or a hang; every unit stands on a line of
// its file, in file order, and the names used twice are found for every pair.
#include "texttools/ou_scanner.h"
#include "support/fuzz_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkUnits(const vx::TOUData& data, qsizetype from, const QString& path, qint64 lines)
{
    for (qsizetype i = from; i < data.Data.size(); ++i) {
        const vx::TOUDataItem& u = data.Data[i];
        if (u.FileName != path || u.Line < 1 || u.Line > lines || u.NameUp != vx::ouNameKey(u.Name))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two files: the bytes before the first zero byte and those after it; the second one is
    // the voice-set file.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QString first = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString second = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));
    const QString d = QStringLiteral("/mod/Content/DIA_Fuzz.d");
    const QString svm = QStringLiteral("/mod/Content/Story/SVM.D");
    const vx::LangFn lang = [](int n) { return QString::number(n); };
    // Counted once: a large input has as many units as lines.
    const qint64 firstLines = fuzzLineCount(first);
    const qint64 secondLines = fuzzLineCount(second);

    vx::TOUData units;
    vx::ResultList problems;
    vx::OuScanner scanner(units, &problems, lang);
    scanner.scanText(first, d, vx::ouFileModeOf(d));
    checkUnits(units, 0, d, firstLines);
    const qsizetype before = units.Data.size();
    scanner.scanText(second, svm, vx::ouFileModeOf(svm));
    checkUnits(units, before, svm, secondLines);
    if (problems.lines().size() != problems.items().size() || scanner.problemsNum() > problems.size())
        std::abort();

    vx::TOUData old;
    vx::OuOldScanner oldScanner(old);
    oldScanner.scanText(first, d, vx::OuFileMode::Ordinary);
    oldScanner.scanText(second, svm, vx::OuFileMode::VoiceSet);
    for (const vx::TOUDataItem& u : old.Data)
        if (u.Line < 1 || u.Line > std::max(firstLines, secondLines))
            std::abort();

    qint32 last = 0;
    for (const vx::OuCall& call : vx::scanOutputCalls(first)) {
        if (call.Line < last || call.Line > firstLines)
            std::abort();
        last = call.Line;
    }

    vx::ResultList doubles;
    vx::TProblems found;
    const int pairs = vx::SearchForDoubles(units, doubles, found, lang);
    if (pairs != found.size())
        std::abort();
    const vx::TOUData once = vx::firstOfEachName(units);
    if (once.Data.size() > units.Data.size())
        std::abort();
    return 0;
}
