// Any text taken as scripts and any text taken as a list of the Text Ex-Importer are read
// without a crash: the places lie inside their script in order, an import takes a list of as
// many lines as there are places and writes each line into its place unless a line has no
// place of its own, and one of another length or with such a line changes nothing; the list
// an export gives is always taken back; the smallest replacement between two texts rebuilds
// the second.
#include "texttools/text_transfer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkPlaces(const QList<vx::TextPlace>& places, QStringView script)
{
    qsizetype end = 0;
    for (const vx::TextPlace& p : places) {
        if (p.Start < end || p.Length < 0 || p.Start + p.Length > script.size())
            std::abort();
        end = p.Start + p.Length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Scripts before the first zero byte (split at further "\x01" bytes), the list after it.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    QStringList scripts;
    for (const QByteArray& s : (cut < 0 ? bytes : bytes.left(cut)).split('\x01'))
        scripts.append(QString::fromUtf8(s));
    const QString list = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    for (const QString& s : std::as_const(scripts)) {
        checkPlaces(vx::keywordPlaces(s), s);
        checkPlaces(vx::commentPlaces(s), s);
    }
    const QStringList lines = vx::transferListLines(list);
    for (vx::TransferKind kind : {vx::TransferKind::Keywords, vx::TransferKind::Comments, vx::TransferKind::Full}) {
        const QStringList texts = vx::exportTexts(scripts, kind);
        const int places = vx::countPlaces(scripts, kind);
        if (texts.size() != places)
            std::abort();

        // The list as given: taken only when its length fits and every line has its place.
        const vx::TransferImport given = vx::importTexts(scripts, lines, kind);
        if (given.Ok != (lines.size() == places && given.UnplacedLine < 0) || given.Places != places ||
            given.ListLines != lines.size() || given.UnplacedLine >= places)
            std::abort();
        if (!given.Ok && given.Scripts != scripts)
            std::abort();
        if (!vx::importTexts(scripts, texts, kind).Ok)
            std::abort();

        // A list of the right length, made from the given lines, is taken whole.
        QStringList fitting;
        for (int i = 0; i < places; ++i) {
            QString line = lines.isEmpty() ? QStringLiteral("t") : lines[i % lines.size()];
            line.remove(u'\r');
            line.remove(u'\n');
            fitting.append(line);
        }
        const vx::TransferImport fit = vx::importTexts(scripts, fitting, kind);
        if (fit.Ok == (fit.UnplacedLine >= 0) || fit.Scripts.size() != scripts.size() || fit.List.size() != places)
            std::abort();
    }

    for (qsizetype i = 0; i + 1 < scripts.size(); ++i) {
        const vx::TextReplacement r = vx::smallestReplacement(scripts[i], scripts[i + 1]);
        QString rebuilt = scripts[i];
        if (r.Start < 0 || r.Length < 0 || r.Start + r.Length > rebuilt.size())
            std::abort();
        rebuilt.replace(r.Start, r.Length, r.Text);
        if (rebuilt != scripts[i + 1])
            std::abort();
    }
    return 0;
}
