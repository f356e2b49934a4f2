#pragma once
// Writing an editor's text a piece at a time: each piece of its UTF-8 becomes the bytes of the
// save (in the code page of the file, through a byte view, or in UTF-8) on its own, so that a
// large text is written without a second whole copy of it beside the editor's own. The bytes
// come out exactly as the whole-text plans of file_text.h make them; the characters a save
// cannot hold are gathered, each once, in the order they come, and the stamp of the bytes is
// taken as they go by.

#include "editor/file_text.h"
#include "editor/raw_bytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace vx {

constexpr qsizetype TabSavePieceBytes = qsizetype(2) << 20;

class TabFileSave {
public:
    enum class Form {
        CodePage,     // decoded text in `codePage` (a normal save)
        Bytes,        // the characters of a byte view as the bytes they stand for (`view`)
        Utf8,         // the text as it stands, in UTF-8, zero bytes as they were read
        Utf8WithBom,  // the same behind a byte-order mark
    };
    TabFileSave(Form form, const QByteArray& codePage, std::optional<RawByteView> view = std::nullopt,
                qsizetype pieceBytes = TabSavePieceBytes);
    TabFileSave(const TabFileSave&) = delete;  // listed_ refers to unencodable_
    TabFileSave& operator=(const TabFileSave&) = delete;

    // The next piece of the bytes of `utf8` (the same text at every call; it may have moved),
    // valid until the next call; false once the whole text was given.
    bool next(QByteArrayView utf8, QByteArrayView& piece);
    qint64 position() const { return at_; }  // bytes of the text taken so far
    // The characters the form cannot hold (written as '?'), each once, in order.
    const QList<char32_t>& unencodable() const { return unencodable_; }
    DiskStamp stamp() const { return stamp_.result(); }

private:
    Form form_;
    QByteArray codePage_;
    std::optional<RawByteView> view_;
    qsizetype pieceBytes_;
    qint64 at_ = 0;
    bool markGiven_ = false;
    QByteArray bytes_;  // the piece, when it is not the text's own bytes
    QList<char32_t> unencodable_;
    ListedOnce listed_{unencodable_};
    DiskStampBuilder stamp_;
};

}  // namespace vx
