#include "editor/tab_file_save.h"

#include "platform/text_codec.h"

#include <algorithm>

namespace vx {

TabFileSave::TabFileSave(Form form, const QByteArray& codePage, std::optional<RawByteView> view, qsizetype pieceBytes)
    : form_(form), codePage_(codePage), view_(std::move(view)), pieceBytes_(std::max<qsizetype>(pieceBytes, 4))
{
}

bool TabFileSave::next(QByteArrayView utf8, QByteArrayView& piece)
{
    if (form_ == Form::Utf8WithBom && !markGiven_) {
        markGiven_ = true;
        static const QByteArray bom("\xEF\xBB\xBF", 3);
        piece = bom;
        stamp_.add(piece);
        return true;
    }
    if (at_ >= utf8.size())
        return false;
    QByteArrayView text = utf8.sliced(at_, std::min<qint64>(pieceBytes_, utf8.size() - at_));
    if (at_ + text.size() < utf8.size()) {
        // Whole characters only: one cut by the piece's end comes with the next piece.
        const qsizetype whole = wholeUtf8End(text);
        if (whole > 0)
            text = text.first(whole);
    }
    at_ += text.size();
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
    }
    for (char32_t c : plan.unencodable)
        listed_.add(c);
    // A plan of plain ASCII may stand for the text's own bytes: those stay valid until the
    // next call, as the piece must.
    bytes_ = std::move(plan.bytes);
    piece = bytes_;
    stamp_.add(piece);
    return true;
}

}  // namespace vx
