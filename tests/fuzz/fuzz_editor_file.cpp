// Any bytes opened in a tab: the text holds no zero character (the editor would end it
// there), a tab opened byte for byte saves back the very bytes it read, and a text that
// decoded cleanly saves back in the encoding it was read in to the very bytes it came from
// (unless the file itself holds the character that stands in for a zero byte). Read block by
// block, as a tab reads it, it gives the same text, encoding (and name of it) and stamp in any
// block size, and the plans of a save made from that UTF-8 piece by piece are those made from
// the whole text. Its longest line, counted a block at a time, is that of a plain count. What
// the question before opening makes of its first bytes stays within what any byte can give.
#include "editor/file_text.h"
#include "editor/open_question.h"
#include "editor/raw_bytes.h"
#include "editor/tab_file_load.h"
#include "support/fuzz_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// The UTF-8 a tab gets when it reads the file in blocks of `block` bytes.
QByteArray loadedInBlocks(const QString& path, const QByteArray& codePage, std::optional<vx::RawByteView> view,
                          qint64 block, const vx::OpenedText& whole)
{
    vx::TabFileLoad load(path, codePage, view, block);
    if (!load.open().isEmpty())
        std::abort();
    QByteArray text;
    vx::TabFileLoad::Piece piece;
    while (load.next(piece)) {
        if (piece.keep > text.size())
            std::abort();
        if (piece.keep >= 0)
            text.truncate(piece.keep);
        text.append(piece.utf8.data(), piece.utf8.size());
    }
    if (!load.atEnd() || !load.error().isEmpty() || load.stamp().hash != whole.stamp.hash ||
        (!view && (load.encoding() != whole.encoding || load.readIn() != whole.readIn)))
        std::abort();
    return text;
}

// A byte gives at most four bytes of editor text (a zero byte's stand-in) and one character.
void checkShape(const vx::FileShape& shape, qint64 size)
{
    if (!(shape.textPerByte >= 0.0 && shape.textPerByte <= 4.0) || !(shape.charsPerByte >= 0.0 && shape.charsPerByte <= 1.0) ||
        !(shape.zeroShare >= 0.0 && shape.zeroShare <= 1.0))
        std::abort();
    vx::FileShape measured = shape;
    measured.longestLine = size;
    if (vx::adviseOpening(shape).memoryBytes < 0 || vx::adviseOpening(measured).memoryBytes < 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = writeFuzzFile(bytes);

    // The longest line, as the question before opening measures it, is the plain count's.
    qint64 longest = 0;
    qint64 run = 0;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            longest = std::max(longest, run);
            run = 0;
        } else {
            ++run;
        }
    }
    // Read in blocks of a size the input picks, so that lines and characters cross their ends
    // (no more than about 32 blocks, so that a large input does not slow the fuzzing down).
    const qint64 block = std::max(1 + qint64(size % 97), qint64(size / 32));
    if (vx::longestLineBytes(path, block) != std::max(longest, run))
        std::abort();

    // The same bytes as the head of a file of any size, up to the largest there is.
    for (const qint64 claimed : {qint64(size), qint64(1) << 40, std::numeric_limits<qint64>::max() / 2}) {
        checkShape(vx::shapeFromHead(claimed, bytes, QByteArrayLiteral("windows-1252")), claimed);
        const vx::RawByteView latin = vx::RawByteView::latin1();
        checkShape(vx::shapeFromHead(claimed, bytes, QByteArrayLiteral("windows-1252"), &latin), claimed);
    }

    const vx::OpenedText decoded = vx::readTextForEditor(path, QByteArrayLiteral("windows-1252"));
    if (!decoded.ok || decoded.text.contains(QChar(0)) || !decoded.stamp.matches(bytes))
        std::abort();
    const vx::SavePlan again = vx::planEncodedSave(decoded.text, decoded.encoding);
    const bool clean = !decoded.text.contains(QChar(QChar::ReplacementCharacter)) &&
                       !vx::decodeText(bytes, QByteArrayLiteral("windows-1252")).text.contains(vx::nulStandIn());
    if (clean && again.lossless() && again.bytes != bytes)
        std::abort();

    const QByteArray utf8 = decoded.text.toUtf8();
    if (loadedInBlocks(path, "windows-1252", std::nullopt, block, decoded) != utf8)
        std::abort();
    // (The editor holds the text as UTF-8: a lone surrogate of damaged UTF-16 is gone by then.)
    const vx::SavePlan whole = vx::planAnsiSave(QString::fromUtf8(utf8), "windows-1252");
    const vx::SavePlan pieces = vx::planAnsiSaveOfUtf8(utf8, "windows-1252");
    if (whole.bytes != pieces.bytes || whole.unencodable != pieces.unencodable)
        std::abort();

    for (const QByteArray& codePage : {QByteArrayLiteral("windows-1252"), QByteArrayLiteral("windows-1251")}) {
        const vx::RawByteView view = vx::RawByteView::forCodePage(codePage);
        const vx::OpenedText raw = vx::readBytesForEditor(path, view);
        if (!raw.ok || raw.text.contains(QChar(0)))
            std::abort();
        const vx::SavePlan saved = vx::planRawSave(raw.text, view);
        if (!saved.lossless() || saved.bytes != bytes)
            std::abort();
        const QByteArray rawUtf8 = raw.text.toUtf8();
        if (loadedInBlocks(path, codePage, view, block, raw) != rawUtf8 ||
            vx::planRawSaveOfUtf8(rawUtf8, view).bytes != bytes)
            std::abort();
    }
    return 0;
}
