#pragma once
// How a tab's text becomes file bytes and back.
//
// Opening decodes through the text decoding layer (byte-order marks, UTF-16/32, UTF-8, else
// the ANSI code page). Saving writes the ANSI code page the tab was read in (the system's),
// the form the game's script compiler reads; when the text holds characters that code page
// cannot hold, nothing is decided here: the caller asks whether to write UTF-8 with a
// byte-order mark instead, or to cancel. A tab opened byte for byte ("ANSI") keeps a
// RawByteView and is written back through it.

#include "editor/raw_bytes.h"
#include "platform/text_codec.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct XXH3_state_s;  // the running state of the stamp's hash

namespace vx {

// What a tab last read from its file or wrote to it: the size and a hash of the bytes. A
// save compares the file on disk with it, so that a change made there meanwhile is never
// written over unseen; a write of the program to the file is compared with it to decide
// whether the tab has to follow.
struct DiskStamp {
    bool known = false;  // false: the tab has not read or written the file
    qint64 size = 0;
    QByteArray hash;

    static DiskStamp of(QByteArrayView bytes);
    bool matches(const QByteArray& bytes) const;
};

// A stamp taken of bytes handed over block by block, as they are read or written: however
// the bytes are cut, the same bytes give the same stamp. The hash is xxHash's XXH3 of 64 bits,
// which goes through memory faster than it is read (a file of hundreds of megabytes is hashed
// as it opens); it tells changed bytes apart, and it is not meant to stand against bytes made
// to look unchanged. Stamps are compared within one run of the program; the tab list keeps the
// stamps of files the user opened as text after the question before opening (the hash is the
// same in every run and on every machine).
class DiskStampBuilder {
public:
    DiskStampBuilder();
    void add(QByteArrayView bytes);
    DiskStamp result() const;

private:
    struct FreeState {
        void operator()(XXH3_state_s* state) const;
    };
    std::unique_ptr<XXH3_state_s, FreeState> state_;
    qint64 size_ = 0;
};

// How the file on disk stands against a stamp.
enum class DiskState {
    Same,        // the bytes the stamp was taken of
    Changed,     // other bytes (or the tab never read or wrote the file, which exists)
    Missing,     // no file there
    Unreadable,  // a file (or folder) there that cannot be read
};
DiskState diskStateOf(const DiskStamp& stamp, const QString& path);

// Two names of one file: equal, or the same existing file once links, doubled separators
// and (where the file system ignores it) letter case are resolved.
bool isSameFile(const QString& a, const QString& b);

struct OpenedText {
    bool ok = false;
    QString text;
    QString error;  // why the file could not be read
    DetectedEncoding encoding;  // what a decoded file was read as
    // The same as a name for messages ("UTF-8", "windows-1251"). Text of plain ASCII without
    // a byte-order mark reads alike in UTF-8 and the ANSI code page: that code page is named.
    QByteArray readIn;
    DiskStamp stamp;  // of the bytes read
};

// Reads a file and decodes it for the editor. A missing file, a folder or a dangling link in
// its place fails.
OpenedText readTextForEditor(const QString& path, const QByteArray& ansiCodePage);

// Reads a file byte for byte through a byte view.
OpenedText readBytesForEditor(const QString& path, const RawByteView& view);

struct SavePlan {
    QByteArray bytes;               // what would be written
    QList<char32_t> unencodable;    // characters the target cannot hold; empty when nothing is lost
    bool lossless() const { return unencodable.isEmpty(); }
};

// The bytes of a normal save: the text in the ANSI code page, without a byte-order mark.
SavePlan planAnsiSave(const QString& text, const QByteArray& ansiCodePage);

// The bytes of a byte-for-byte save through the tab's byte view.
SavePlan planRawSave(const QString& text, const RawByteView& view);

// The bytes of the text in the encoding a file was read in, its byte-order mark included.
SavePlan planEncodedSave(const QString& text, const DetectedEncoding& encoding);

// The same plans made from an editor's own UTF-8 text a piece at a time, so that the text is
// never held whole as characters. Text of plain ASCII in a code page that reads ASCII as
// itself is written as it lies: then the plan's bytes are `utf8` itself, to be used before it
// changes.
SavePlan planAnsiSaveOfUtf8(QByteArrayView utf8, const QByteArray& ansiCodePage);
SavePlan planRawSaveOfUtf8(QByteArrayView utf8, const RawByteView& view);
// An editor's UTF-8 text with its zero stand-ins as zero bytes again.
QByteArray utf8WithZeros(QByteArrayView utf8);

// The fallback when a save would lose characters: UTF-8 with a byte-order mark.
QByteArray utf8WithBom(const QString& text);
// The same fallback for a tab that shows bytes: made from its bytes, not from the characters
// that show them. Every character the view has a byte for stands for that byte, a character
// it has none for (typed) is taken in UTF-8; when that gives UTF-8 (a UTF-8 file opened byte
// for byte), those are the bytes, with the mark put in front, so that what the user did not
// touch keeps its bytes. Otherwise the bytes are in the view's code page and the characters
// that show them are what they mean: the text in UTF-8.
QByteArray utf8WithBomOfBytes(const QString& text, const RawByteView& view);

// The characters for a message, e.g. "č ř ů" (at most `max`, then "...").
QString listCharacters(const QList<char32_t>& chars, int max = 12);

}  // namespace vx
