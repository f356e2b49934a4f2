#pragma once
// The two output-unit files of the game: OU.BIN (a ZenGin archive in BIN_SAFE mode) and
// OU.CSL (the same objects as a ZenGin text archive). Both hold one zCCSLib object with,
// per unit i (from 0), a zCCSBlock (object 3i+1) named after the unit, a zCCSAtomicBlock
// (3i+2) and an oCMsgConversation message (3i+3) with the subtitle text and the speech file
// name NAME.WAV.
//
// Names and texts are stored in the game's single-byte code page, in both files alike. A
// character the code page lacks is written as '?' and reported with its unit; a string
// longer than the 16-bit length field of OU.BIN (65,535 bytes) is cut on a character
// boundary there and reported.
//
// The writers build the whole file in memory; the caller writes it atomically.
//
// OU.BIN layout (little-endian; a string is a 16-bit length and its bytes):
//   header text, eight lines ended by LF: "ZenGin Archive", "ver 1", "zCArchiverBinSafe",
//     "BIN_SAFE", "saveGame 0", "date <date> <time>", "user Vyxtrelda <bits>bit, v<x>.<y> <name>",
//     "END"
//   32-bit 2 (archive version), 32-bit 3N+1 (objects), 32-bit offset of the key table
//   body: 0x01 "[% zCCSLib 0 0]", key 0 (NumOfItems) 0x02 N, N item blocks,
//     0x01 "[]" and the 114-byte key table
//   item block: 0x01 "[% zCCSBlock 0 <3i+1>]", key 1 (blockName) 0x01 name,
//     key 2 (numOfBlocks) 0x02 1, key 3 (subBlock0) 0x03 0.0, 0x01 "[% zCCSAtomicBlock 0 <3i+2>]",
//     0x01 "[% oCMsgConversation:oCNpcMessage:zCEventMessage 0 <3i+3>]", key 4 (subType) 0x11 0,
//     key 5 (text) 0x01 text, key 6 (name) 0x01 name + ".WAV", three times 0x01 "[]"
//   A key reference is 0x12 and a 32-bit index into the key table; the table is the count 7
//   and, by ascending hash, entries of 16-bit length, 16-bit index, 32-bit hash and the key.

#include "app/version.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace vx {

struct TOUData;

// The header lines that say when and by what a file was written.
struct OuFileStamp {
    QString DateTime;  // "<short date> <long time>"
    int Bits = 64;
    TVersion Version;
    QString VersionName;
};

// The stamp for the moment `when`, in the locale's short date and long time form (without a
// time zone).
OuFileStamp makeOuStamp(const QDateTime& when, int bits, const TVersion& version, const QString& versionName,
                        const QLocale& locale = QLocale::system());

// "date " + DateTime and "user Vyxtrelda 64bit, v4.9 Name".
QString ouDateLine(const OuFileStamp& stamp);
QString ouUserLine(const OuFileStamp& stamp);

// What went wrong with one unit while its strings were put into the code page.
struct OuUnitIssue {
    enum class Kind { Unencodable, Cut };
    Kind What = Kind::Unencodable;
    int Unit = 0;               // index into the units
    QList<char32_t> Characters; // Unencodable: the characters, each once
    int Bytes = 0;              // Cut: the length before cutting
};

// The units' strings in the code page, ready for both writers.
struct OuEncodedUnits {
    struct Unit {
        QByteArray Name;
        QByteArray Text;
    };
    QList<Unit> Units;
    QList<OuUnitIssue> Issues;  // in unit order; each unit at most once per kind
};

OuEncodedUnits encodeOuUnits(const TOUData& data, const QByteArray& codePage);

// The longest string OU.BIN can hold.
constexpr int OuBinMaxString = 65535;

// --- OU.CSL --------------------------------------------------------------------------------

// The whole file: header lines, "[% zCCSLib 0 0]", a tab and "NumOfItems=int:N", twelve lines
// per unit, the closing "[]" of the library; CR LF after every line.
QByteArray buildOuCsl(const OuEncodedUnits& units, const OuFileStamp& stamp, const QByteArray& codePage);

// --- OU.BIN --------------------------------------------------------------------------------

// The hash of a key in the key table: h := h * 33 + byte (mod 2^32) over the key, then mod 97.
quint32 ouKeyHash(const QByteArray& key);

// The 114-byte key table.
QByteArray ouKeyTable();

// The whole file, built in one buffer. Strings longer than OuBinMaxString bytes are cut
// (OuEncodedUnits reports them).
QByteArray buildOuBin(const OuEncodedUnits& units, const OuFileStamp& stamp, const QByteArray& codePage);

enum class OuBinError {
    None,
    NoHeaderEnd,  // no header line END
    Truncated,    // the data end before the blocks the file announces
};

// What the reader found in an OU.BIN.
struct OuBinContents {
    QString HeaderText;       // the header lines up to END, LF between them
    QString CreatedBy;        // line 7 without "user "
    QString At;               // line 6 without "date "
    bool HeaderCrLf = false;  // the line END ended with CR LF ("->"; LF alone: "-|")
    quint32 Objects = 0;
    quint32 KeyTableOffset = 0;
    quint32 Blocks = 0;       // NumOfItems
    QStringList Names;
    QStringList Texts;
    OuBinError Error = OuBinError::None;
    bool ok() const { return Error == OuBinError::None; }
};

// Reads an OU.BIN. The header is read line by line up to the line END; lengths are unsigned.
// `tolerant` chooses the scan for object headers ("Special Algorithm") instead of the fixed
// layout this program writes. Both stop at the end of the data: a file that ends early
// keeps what was read before and says so in Error. Names and texts are read in `codePage`.
OuBinContents readOuBin(const QByteArray& bytes, bool tolerant, const QByteArray& codePage);

}  // namespace vx
