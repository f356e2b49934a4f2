#pragma once
// Repairs of ZEN worlds saved as ASCII text, working on the file's bytes.
//
// In an ASCII world every item object (class oCItem) carries a vob-name line and an
// item-instance line, each "key=type:value". An item whose instance value has fewer than
// three characters is invisible in the game; the repair gives it its vob name's value.
//
// The repair walks the text as the editor's searches would (always forwards, the letter
// case of the ASCII keys ignored): "oCItem", then the next "vobName" and the ":" after it,
// whose line's rest is the vob name; then the next "itemInstance" and its ":", whose line's
// rest is the instance value; then the next "oCItem" from the end of that line. When one of
// those searches finds nothing, the walk stops there (the repair is then incomplete). Lines
// end at CR or LF.
// Nothing but the instance values found changes: every other byte, line endings, binary
// chunks and zero bytes included, stays as it was.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vx {

// What the header of a ZenGin archive says its objects are stored as.
enum class ZenArchiveMode {
    NotAnArchive,  // no "ZenGin Archive" header
    Ascii,
    Binary,        // "BINARY"
    BinSafe,       // "BIN_SAFE" (or the zCArchiverBinSafe archiver)
    Unknown,       // a header naming neither
};

// Reads only the header (up to its first "END" line).
ZenArchiveMode zenArchiveMode(const QByteArray& bytes);

// True for a compiled world: an ASCII world holding a MeshAndBsp chunk, whose mesh is
// binary data between the text lines.
bool isCompiledZen(const QByteArray& bytes);

struct ZenItemRepair {
    qsizetype Start = 0;        // the instance value [Start, Start + Length)
    qsizetype Length = 0;
    qsizetype ValueStart = 0;   // the vob name's value that replaces it
    qsizetype ValueLength = 0;
    bool operator==(const ZenItemRepair&) const = default;
};

struct ZenItemRepairs {
    QList<ZenItemRepair> Repairs;  // in text order; positions are bytes of the text searched
    bool Complete = true;          // false: an item lacked one of its lines and the walk stopped
};

// How the text searched holds its characters: one byte each (the file itself), or UTF-8 (an
// editor's document showing the file one byte to one character). The keys are ASCII, so
// they match alike in both; only the "fewer than three characters" rule counts differently.
enum class ZenTextForm { Bytes, Utf8 };

// The repairs of a text, found without copying it.
ZenItemRepairs findInvisibleItems(QByteArrayView text, ZenTextForm form = ZenTextForm::Bytes);

struct ZenRepairResult {
    QByteArray Bytes;  // the repaired file
    ZenItemRepairs Found;
    int count() const { return int(Found.Repairs.size()); }
};

// The repair of a whole file's bytes.
ZenRepairResult repairInvisibleItems(const QByteArray& bytes);

}  // namespace vx
