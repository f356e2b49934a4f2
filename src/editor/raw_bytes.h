#pragma once
// A one-to-one view of bytes as characters, for files opened "ANSI" (byte for byte) and for
// text converted away from UTF-8: every byte becomes exactly one character and every such
// character becomes its byte again, so unedited text is written back with the same bytes.
//
// The view reads bytes in a single-byte code page (the tab's code page for opened files), so that letters show as they are meant; a code page that does not map
// all 256 bytes one to one falls back to Latin-1. The zero byte shows as the zero stand-in
// below, because an editor cannot hold a NUL character. Characters typed into such a tab that
// the view has no byte for are reported by toBytes(), so that the caller can ask what to do.

#include "platform/text_codec.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

namespace vx {

// The stand-in of a zero byte in the editor, and back. The editor ends its text at a zero
// character, so text read from a file shows its zero bytes as U+10FFFD, a private-use
// character of the last plane that no keyboard types and that the editor draws as "NUL"; a
// save writes it as zero again. Real text, "␀" included, keeps its own characters.
constexpr char32_t NulStandIn = 0x10FFFD;
QString nulStandIn();  // the two UTF-16 units of NulStandIn
QString withNulSymbols(QString text);
QString withNulCharacters(QString text);

class RawByteView {
public:
    // A view through `codePage`; Latin-1 when it is not a one-to-one single-byte code page.
    static RawByteView forCodePage(const QByteArray& codePage);
    static RawByteView latin1() { return forCodePage("ISO-8859-1"); }

    QByteArray codePage() const { return codePage_; }
    // The character of every byte (the zero byte's is U+0000: its stand-in is the reader's).
    const SingleByteTable& table() const { return table_; }
    QString toText(const QByteArray& bytes) const;
    // The bytes of the text. A character the view has no byte for is listed in `unencodable`
    // and written as '?', or in UTF-8 with `othersInUtf8`.
    EncodedText toBytes(QStringView text, bool othersInUtf8 = false) const;

private:
    RawByteView() = default;
    QByteArray codePage_;
    SingleByteTable table_;
    // The byte of every UTF-16 unit, or -1 where the view has none; one table per code page,
    // shared by every copy of its view.
    std::shared_ptr<const std::array<qint16, 0x10000>> bytes_;
};

}  // namespace vx
