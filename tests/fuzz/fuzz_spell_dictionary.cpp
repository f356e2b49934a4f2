// Any pair of dictionary files (.aff, .dic) loaded for the spelling check: loaded, or refused
// as unreadable, without a crash; a loaded dictionary answers for words and suggests without
// a crash.
#include "analysis/speller.h"
#include "support/fuzz_file.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The .aff file before the first zero byte, the .dic file after it.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    vx::DictionaryFiles files;
    files.aff = fuzzFolder() + QStringLiteral("/xx_XX.aff");
    files.dic = fuzzFolder() + QStringLiteral("/xx_XX.dic");
    writeFile(files.aff, cut < 0 ? bytes : bytes.left(cut));
    writeFile(files.dic, cut < 0 ? QByteArray("1\nword\n") : bytes.mid(cut + 1));

    vx::SpellerLoad load = vx::loadSpeller(files);
    if (load.speller.get() == nullptr && load.error == vx::SpellerError::None)
        std::abort();
    if (!load.speller)
        return 0;
    if (load.speller->dictionary() != files.dic)
        std::abort();
    // (The last with a letter outside the Basic Multilingual Plane.)
    for (const QString& word : {QStringLiteral("word"), QStringLiteral("W\u00F6rter"), QStringLiteral("\u0441\u043B\u043E\u0432\u043E"),
                                QStringLiteral("w\U0001F600rd")}) {
        (void)load.speller->isKnownWord(word);
        (void)load.speller->suggest(word);
    }
    return 0;
}
