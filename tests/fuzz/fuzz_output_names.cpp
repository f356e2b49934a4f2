// Any output name split by the speakers export, and any script it exports: the parts hold no
// "_", a name of at least four parts ends with its parts joined again, a name built from parts
// without "_" splits back into them, and the export of the text keeps its counts in step with
// its lines.
#include "generators/npc/dialogue_code.h"
#include "texttools/speakers_export.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const vx::OutputNameParts parts = vx::SplitOutputName(text);
    for (const QString* p : {&parts.LineNumber, &parts.Voice, &parts.Denotion})
        if (p->contains(u'_'))
            std::abort();
    if (text.count(u'_') >= 3 &&
        !text.endsWith(u'_' + parts.Denotion + u'_' + parts.Voice + u'_' + parts.LineNumber))
        std::abort();

    // The text cut at its first three line breaks into name, denotion and line number.
    QStringList pieces = text.split(u'\n');
    while (pieces.size() < 3)
        pieces.append(QString());
    for (QString& p : pieces)
        p.remove(u'_');
    const QString name = vx::OutputName(pieces.at(0), pieces.at(1), int(size % 100), pieces.at(2));
    if (!(vx::SplitOutputName(name) == vx::OutputNameParts{pieces.at(2), QString::number(size % 100), pieces.at(1)}))
        std::abort();

    vx::SpeakersOptions options;
    options.Voices = QStringLiteral("All");
    vx::SpeakersExport out(options, [](int n) { return QString::number(n); }, {QStringLiteral("DIA_FUZZ_15_00")});
    out.Begin(QStringLiteral("//"));
    out.AddScript(QStringLiteral("DIA_Fuzz.d"), text);
    out.Finish(QStringLiteral("https://example.invalid/"));
    if (out.NumberOfFiles != 1 || out.NumberOfHeroTalks < 0 || out.NumberOfNPCTalks < 0 ||
        out.NumberOfDubbed > out.NumberOfHeroTalks + out.NumberOfNPCTalks)
        std::abort();
    return 0;
}
