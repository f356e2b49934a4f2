#pragma once
// Writing an editor's text to a file a piece at a time. The text is taken once, as the save
// begins: the save writes exactly those bytes, whatever the editor shows meanwhile, and the
// caller keeps them where they are, unchanged, until the save is over (an editor holds its
// text for it, TCodeEditor::HoldText). Each piece of its UTF-8 becomes the bytes of the save
// (in the code page of the file, through a byte view, in UTF-8, or in the encoding a file was
// read in) on its own, so that a large text is written without a second whole copy of it
// beside the editor's own. The bytes come out exactly as the whole-text plans of file_text.h
// make them; the characters a save cannot hold are gathered, each once, in the order they
// come, and the stamp of the bytes is taken as they go by.
//
// It touches no window: a large save runs on a thread of its own while the window shows how
// far it is (position()) and may stop it.

#include "editor/file_text.h"
#include "editor/raw_bytes.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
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
        Encoded,      // in the encoding a file was read in, with its byte-order mark if it had one
    };
    // `text`: the editor's UTF-8 (zero bytes as their stand-in) as the save begins.
    TabFileSave(QByteArrayView text, Form form, const QByteArray& codePage,
                std::optional<RawByteView> view = std::nullopt, qsizetype pieceBytes = TabSavePieceBytes);
    TabFileSave(QByteArrayView text, const DetectedEncoding& encoding, qsizetype pieceBytes = TabSavePieceBytes);
    ~TabFileSave();
    TabFileSave(const TabFileSave&) = delete;
    TabFileSave& operator=(const TabFileSave&) = delete;

    // The next piece of the bytes, valid until the next call; false once the whole text was given.
    bool next(QByteArrayView& piece);
    qint64 size() const { return text_.size(); }
    // Bytes of the text taken so far; may be read from another thread while the save runs.
    qint64 position() const { return at_; }

    enum class Outcome {
        Written,  // the file holds the text (also when the disk did not confirm its name: that
                  // is noted for the user, see takeUnconfirmedWrites())
        Lossy,    // nothing was written: the form cannot hold the characters unencodable() lists
        Stopped,  // `goOn` said no: the old file is as it was
        Failed,   // the write failed: error() says why; the old file is as it was
    };
    // Writes the text to `path` through the atomic save. `goOn` is asked before every piece;
    // false stops the save. With `stopWhenLossy`, a text that the form cannot hold whole is
    // not written; the rest of it is still gone through, so that every character it cannot
    // hold is listed.
    Outcome write(const QString& path, bool stopWhenLossy, const std::function<bool()>& goOn = {});
    QString error() const { return error_; }

    // The answer to a lossy save: the next write starts over in UTF-8 behind a byte-order mark,
    // which holds the text as it is shown. The characters of a byte view stand for bytes:
    // those bytes are written when they are UTF-8.
    void useUtf8WithBom();

    // The characters the form cannot hold (written as '?'), each once, in order.
    const QList<char32_t>& unencodable() const { return unencodable_; }
    DiskStamp stamp() const { return stamp_.result(); }

private:
    void restart();

    QByteArrayView text_;
    Form form_;
    QByteArray codePage_;
    std::optional<RawByteView> view_;
    DetectedEncoding encoding_;
    bool bytesAsUtf8_ = false;  // a byte view written in UTF-8 after a lossy save
    qsizetype pieceBytes_;
    std::atomic<qint64> at_ = 0;
    bool markGiven_ = false;
    QByteArray bytes_;  // the piece, when it is not the text's own bytes
    QList<char32_t> unencodable_;
    std::unique_ptr<ListedOnce> listed_;
    DiskStampBuilder stamp_;
    QString error_;
};

// What the user is told once of saves written but not confirmed on the disk (see
// takeUnconfirmedWrites()): `heading`, then a line "<file> (<the system's reason>)" for each
// file, once, at most 20 (then how many more). Empty when there are none.
QString unconfirmedWritesNotice(const QList<UnconfirmedWrite>& writes, const QString& heading);

}  // namespace vx
