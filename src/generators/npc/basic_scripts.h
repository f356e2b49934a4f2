#pragma once
// The basic scripts of a new mod: which archive of the script library (library/scripts/)
// holds the scripts of a game, kind and language, and the script packet that is added to an
// unpacked Gothic II script tree: two files copied in and four game scripts patched at fixed
// places. Patching checks every place before it writes, never inserts a text twice, and writes
// each script back in the encoding it was read in, atomically.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

// Types 1 to 20: type = 5 x column + row + 1. Columns: Gothic 1 extension, Gothic 1
// stand-alone, Gothic 2 extension, Gothic 2 stand-alone; rows: English, German, Czech, Polish,
// Russian. Types 1 to 10 are Gothic 1.
constexpr int ScriptTypes = 20;
constexpr int DefaultScriptsType = 17;
bool IsScriptsTypeOffered(int Type);  // the types the library has archives for
bool IsGothic2ScriptsType(int Type);

inline const QString FolderScriptsExt = QStringLiteral("scripts/extended/");
inline const QString FolderScriptsAlone = QStringLiteral("scripts/alone/");
inline const QString FolderScriptsPackets = QStringLiteral("scripts/packets/");
inline const QString FolderPacketQuolvinder = QStringLiteral("QuolvinderScriptPacket/");
inline const QString FileReadMe = QStringLiteral("ReadMe.txt");

// "<program>/library/scripts/alone/G2DEU.7z" for type 17.
QString ScriptsArchivePath(const QString& ProgramFolder, int Type);
// The packet's folder in the library.
QString PacketFolder(const QString& ProgramFolder);

// The code page the scripts of a type are written in: windows-1252 (English, German),
// windows-1250 (Czech, Polish), windows-1251 (Russian).
QByteArray ScriptsCodePage(int Type);

// One insertion: Text at column Column of line Line (both from 1); "\n" in Text is a line
// break of the file's own kind.
struct Insertion {
    int Line = 1;
    int Column = 1;
    QString Text;
};

// The insertions into one file below the destination folder, made in order.
struct FilePatch {
    QString File;  // relative, '/'-separated
    QList<Insertion> Insertions;
};

// The four patches of the packet for a Gothic 2 type.
QList<FilePatch> PacketPatches(int Type);

// The packet's two files: from the packet folder to the destination.
struct PacketCopy {
    QString From;  // relative to the packet folder
    QString To;    // relative to the destination
};
const QList<PacketCopy>& PacketCopies();

// Applies the insertions to a text. An insertion whose text (without its line breaks at
// either end) is already in the text is left out; one whose line or column does not exist
// stops everything (BadPlace names it, counted from 0).
struct PatchedText {
    QString Text;
    int Inserted = 0;
    int AlreadyThere = 0;
    int BadPlace = -1;
    bool ok() const { return BadPlace < 0; }
};
PatchedText ApplyInsertions(const QString& Text, const QList<Insertion>& Insertions);

// Patches a file in place, checked in full before it writes. Bytes without a byte-order mark
// that are plain ASCII or not UTF-8 are read and written in CodePage; other files keep their
// Unicode form. A file whose bytes do not read cleanly in their form (an invalid sequence
// after a UTF-8 mark, a cut UTF-16 unit) is left as it is: written back, those bytes would
// change (Damaged).
struct PatchOutcome {
    enum Result { Patched, AlreadyPatched, CannotRead, BadPlace, Unencodable, CannotWrite, Damaged };
    Result What = Patched;
    QString Reason;  // the system's reason, or the place that does not exist ("24:3": line 24, column 3)
};
PatchOutcome PatchFile(const QString& Path, const FilePatch& Patch, const QByteArray& CodePage);

// Adds the packet of a Gothic II type to the script tree unpacked in Destination: copies its
// files from the packet folder and patches the game scripts, all or nothing. Every file is
// read and every patch worked out before the first write; when one of them fails, no file is
// touched. When a write fails, the files written before it are put back as they were; a file
// in the way that cannot be read (so could not be put back) counts as a failed write.
struct PacketInstall {
    enum Failure {
        None,
        CopyFailed,   // a packet file could not be read (File, CopyError)
        PatchFailed,  // a script could not be patched (File, Patch)
        WriteFailed,  // a file could not be written (File, CopyError); the others were put back
    };
    Failure Failed = None;
    QString File;                // the file that failed: the copy's source or the script
    QString CopyError;           // the system's reason for a failed read or write
    PatchOutcome Patch;          // how the failed patch ended
    QStringList AlreadyPatched;  // the scripts (relative) that held the packet's texts already
    QStringList NotRestored;     // after a failed write: files that could not be put back
};
PacketInstall InstallPacket(const QString& PacketFolder, const QString& Destination, int Type);

}  // namespace vx
