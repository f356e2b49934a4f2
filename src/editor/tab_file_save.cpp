/*
 * Turns the editor's UTF-8 text into a file's bytes a piece at a time, in one of several forms:
 * the ANSI code page, bytes through a byte view, UTF-8 with or without a mark, or a detected
 * encoding. Each piece is added to a stamp, and characters the form cannot hold are gathered.
 * write() resets the state, then hands next() to writeFileAtomicallyInPieces, so one object can
 * write again, for instance after useUtf8WithBom(). A notice naming writes that were not confirmed
 * is built here too.
 */
#include "editor/tab_file_save.h"

#include "platform/file_io.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace vx {

// The piece size is raised to at least 4 so that a piece can hold any UTF-8 character, which is at
// most 4 bytes.
TabFileSave::TabFileSave(QByteArrayView text, Form form, const QByteArray& codePage, std::optional<RawByteView> view,
                         qsizetype pieceBytes)
    : text_(text), form_(form), codePage_(codePage), view_(std::move(view)),
      pieceBytes_(std::max<qsizetype>(pieceBytes, 4))
{
    restart();
}

TabFileSave::TabFileSave(QByteArrayView text, const DetectedEncoding& encoding, qsizetype pieceBytes)
    : text_(text), form_(Form::Encoded), encoding_(encoding), pieceBytes_(std::max<qsizetype>(pieceBytes, 4))
{
    restart();
}

TabFileSave::~TabFileSave() = default;

// Sets up a new pass over the text from its start, mark included: a new stamp, and a new listed_
// over the cleared unencodable_.
void TabFileSave::restart()
{
    at_ = 0;
    markGiven_ = false;
    unencodable_.clear();
    listed_ = std::make_unique<ListedOnce>(unencodable_);
    stamp_ = DiskStampBuilder();
    error_.clear();
}

// A Bytes save keeps its form but sends its whole text as UTF-8 with a mark in one piece. The
// restart makes the next pass begin with that mark.
void TabFileSave::useUtf8WithBom()
{
    if (form_ == Form::Bytes)
        bytesAsUtf8_ = true;
    else
        form_ = Form::Utf8WithBom;
    restart();
}

bool TabFileSave::next(QByteArrayView& piece)
{
    // The mark goes out as a piece of its own before any text, and is stamped like the rest.
    if (!markGiven_) {
        markGiven_ = true;
        QByteArray mark;
        if (form_ == Form::Utf8WithBom)
            mark = byteOrderMark(TextEncodingKind::Utf8);
        else if (form_ == Form::Encoded && encoding_.bom)
            mark = byteOrderMark(encoding_.kind);
        if (!mark.isEmpty()) {
            bytes_ = mark;
            piece = bytes_;
            stamp_.add(piece);
            return true;
        }
    }
    if (at_ >= text_.size())
        return false;
    // at_ jumps to the end, so the call after this one returns false.
    if (bytesAsUtf8_) {
        // Whether the bytes a byte view's characters stand for are UTF-8 is told by all of them
        // together: the text is made whole (as rare as a byte view that cannot hold a character).
        bytes_ = utf8WithBomOfBytes(QString::fromUtf8(text_), view_ ? *view_ : RawByteView::latin1());
        at_ = text_.size();
        piece = bytes_;
        stamp_.add(piece);
        return true;
    }
    const qint64 at = at_;
    QByteArrayView text = text_.sliced(at, std::min<qint64>(pieceBytes_, text_.size() - at));
    // Only a piece that stops short of the end is trimmed; when wholeUtf8End gives 0, the slice
    // stays as it is.
    if (at + text.size() < text_.size()) {
        // Whole characters only: one cut by the piece's end comes with the next piece.
        const qsizetype whole = wholeUtf8End(text);
        if (whole > 0)
            text = text.first(whole);
    }
    SavePlan plan;
    switch (form_) {
    case Form::CodePage:
        plan = planAnsiSaveOfUtf8(text, codePage_);
        break;
    case Form::Bytes:
        plan = planRawSaveOfUtf8(text, view_ ? *view_ : RawByteView::latin1());
        break;
    case Form::Utf8:
    case Form::Utf8WithBom:
        plan.bytes = utf8WithZeros(text);
        break;
    case Form::Encoded:
        if (encoding_.kind == TextEncodingKind::Utf8) {
            plan.bytes = utf8WithZeros(text);
        } else if (encoding_.kind == TextEncodingKind::CodePage) {
            plan = planAnsiSaveOfUtf8(text, encoding_.codePage);
        } else {
            // The mark was already given as its own piece, so each piece is encoded without one,
            // or every piece would carry it.
            DetectedEncoding unmarked = encoding_;
            unmarked.bom = false;
            plan = planEncodedSave(QString::fromUtf8(text), unmarked);
        }
        break;
    }
    for (char32_t c : plan.unencodable)
        listed_->add(c);
    // A plan of plain ASCII may stand for the text's own bytes: those stay where they are
    // until the save is over, as the piece must.
    bytes_ = std::move(plan.bytes);
    piece = bytes_;
    stamp_.add(piece);
    // at_ moves by the trimmed length, so a cut character starts the next piece.
    at_ = at + text.size();
    return true;
}

TabFileSave::Outcome TabFileSave::write(const QString& path, bool stopWhenLossy, const std::function<bool()>& goOn)
{
    restart();
    bool lossy = false;
    bool halted = false;  // by `goOn`
    // Once goOn answers false, halted stays set even if later calls answer true.
    const auto going = [&] {
        if (goOn && !goOn())
            halted = true;
        return !halted;
    };
    bool stopped = false;
    error_ = writeFileAtomicallyInPieces(
        path,
        [&](QByteArrayView& piece) {
            if (!going())
                return PieceStep::Stop;
            if (!next(piece))
                return PieceStep::End;
            // This is checked after each piece, so it applies from the first piece that lists an
            // unencodable character.
            if (stopWhenLossy && !unencodable_.isEmpty()) {
                // Nothing is written: the rest is only gone through for the characters to name.
                lossy = true;
                while (going() && next(piece)) {
                }
                return PieceStep::Stop;
            }
            return PieceStep::Piece;
        },
        &stopped);
    // A halt by goOn comes first, then lossiness, then a write error, then the writer's own stop.
    if (halted)
        return Outcome::Stopped;
    if (lossy)
        return Outcome::Lossy;
    if (!error_.isEmpty())
        return Outcome::Failed;
    return stopped ? Outcome::Stopped : Outcome::Written;
}

QString unconfirmedWritesNotice(const QList<UnconfirmedWrite>& writes, const QString& heading)
{
    constexpr int Shown = 20;
    QStringList lines;
    QSet<QString> told;
    int more = 0;
    // Each path counts once. For example, 25 distinct paths give 20 lines followed by "... (+5)".
    for (const UnconfirmedWrite& w : writes) {
        if (told.contains(w.path))
            continue;
        told.insert(w.path);
        if (lines.size() < Shown)
            lines.append(w.path + QStringLiteral(" (") + w.reason + u')');
        else
            ++more;
    }
    // With no writes, the notice is empty and no heading is given.
    if (lines.isEmpty())
        return {};
    if (more > 0)
        lines.append(QStringLiteral("... (+%1)").arg(more));
    lines.prepend(heading);
    return lines.join(u'\n');
}

}  // namespace vx
