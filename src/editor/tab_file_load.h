#pragma once
// Reading a file into an editor tab a block at a time. Each block becomes the UTF-8 that the
// editor holds (zero bytes as their stand-in), so that neither the whole file nor a decoded
// copy of it is ever held beside the editor's own text: the text comes out exactly as
// readTextForEditor() (or, byte for byte, readBytesForEditor()) would give it, its encoding and
// its stamp with it, the stamp hashed as the blocks go by.
//
// Text without a byte-order mark is taken as UTF-8 until a byte shows that it is not; then the
// whole of it is read again in the ANSI code page, as the whole-file read decides, and the
// editor is told to start its text over.

#include "editor/file_text.h"
#include "editor/open_question.h"
#include "editor/raw_bytes.h"
#include "platform/text_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace vx {

constexpr qint64 TabLoadBlockBytes = qint64(2) << 20;

// The line breaks a text holds (for the line ending a tab takes up).
struct LineBreaksSeen {
    bool crLf = false;  // a CR followed by a LF
    bool lf = false;    // any LF
    bool cr = false;    // any CR
};

// The most bytes between two line breaks (CR or LF), or from the start or to the end where
// there is none, of bytes handed over a block at a time, however the blocks are cut.
class LineMeter {
public:
    void add(QByteArrayView bytes);
    // The longest line so far, the one that goes on at the end of the bytes counted with it.
    qint64 longest() const { return std::max(longest_, run_); }

private:
    qint64 longest_ = 0;
    qint64 run_ = 0;  // bytes of the line that goes on
};

// The longest line of a file as LineMeter counts it; -1 when the file cannot be read. Read a
// block (`blockBytes`) at a time.
qint64 longestLineBytes(const QString& path, qint64 blockBytes = TabLoadBlockBytes);

class TabFileLoad {
public:
    // Decoded, with `ansiCodePage` for text that is not Unicode; or byte for byte through `view`.
    TabFileLoad(const QString& path, const QByteArray& ansiCodePage, std::optional<RawByteView> view = std::nullopt,
                qint64 blockBytes = TabLoadBlockBytes);
    ~TabFileLoad();
    TabFileLoad(const TabFileLoad&) = delete;
    TabFileLoad& operator=(const TabFileLoad&) = delete;

    // Opens the file and reads its first block: empty on success, else why not (a missing file,
    // a folder or a dangling link in its place fail too). Copies left beside the file by saves
    // that never finished are removed first.
    QString open();
    qint64 size() const;          // the file's size when it was opened
    // Its first block, and no less than the bytes the guess of an encoding looks at
    // (EncodingGuessBytes), so that it is guessed as in a whole read; all of a smaller file.
    const QByteArray& head() const;
    // What the first block tells of the whole file (read as this load reads it): the question
    // before opening it and the room made for its text go by it. Its longest line is known
    // once the whole file was read (or measured), else -1.
    FileShape shape() const;

    // Reads the rest of the file ahead of the load, for its longest line and its stamp, and
    // goes back to where the load is; the load then goes on as it would have. Stops between
    // two blocks once `stop` is set (false then, and on a failed read: error() says why).
    // `done`, when given, follows the bytes of the file measured so far.
    bool measureRest(const std::atomic<bool>* stop = nullptr, std::atomic<qint64>* done = nullptr);
    // Whether every byte of the file was read (by the load or measureRest()).
    bool measured() const;

    // The next piece of the editor's text. `keep` 0: what the editor was given so far goes;
    // the piece starts the text over.
    struct Piece {
        qint64 keep = -1;
        QByteArrayView utf8;  // valid until the next call
    };
    // False at the end, and when a block could not be read (error() says why).
    bool next(Piece& piece);
    bool atEnd() const;
    QString error() const;
    qint64 position() const;  // bytes of the file the load has read so far (for a progress display)

    // At the end: what the file was read as, the stamp of its bytes and the line breaks of the
    // text. (The stamp is known once the file was measured, too.)
    const DetectedEncoding& encoding() const;
    // The same as a name for messages ("UTF-8", "windows-1251"). Text of plain ASCII without a
    // byte-order mark reads alike in UTF-8 and the ANSI code page: that code page is named.
    QByteArray readIn() const;
    DiskStamp stamp() const;
    LineBreaksSeen lineBreaks() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace vx
