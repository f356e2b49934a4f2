#pragma once
// The encodings of the Encoding menu and the conversions between them and UTF-8.
//
// A conversion works on bytes as stored in a file. Towards UTF-8 (direction 0) the bytes are
// taken to be in the chosen encoding and become text. Away from UTF-8 (direction 1) the bytes
// are taken as UTF-8 and become the bytes of the chosen encoding; the editor then shows those
// bytes through a one-to-one byte view (raw_bytes.h): the target's own letters for a
// single-byte target, else the system's ANSI code page. Saving them byte for byte gives
// exactly the converted file.
//
// Line ends stay as they are, and nothing is added after the last line. What a conversion
// cannot carry over (bytes that are no character of the source, characters the target
// cannot hold) is listed in the result, so that the caller can ask before it uses it.

#include "platform/text_codec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

constexpr int EncodingCount = 27;

enum EncodingCode {
    EncUtf8Bom = 0,
    EncIso8859_1 = 1,
    EncIso8859_2 = 2,
    EncCp1250 = 3,
    EncCp1251 = 4,
    EncCp1252 = 5,
    EncCp1253 = 6,
    EncCp1254 = 7,
    EncCp1255 = 8,
    EncCp1256 = 9,
    EncCp1257 = 10,
    EncCp1258 = 11,
    EncCp437 = 12,
    EncCp850 = 13,
    EncCp852 = 14,
    EncCp866 = 15,
    EncCp874 = 16,
    EncKoi8 = 17,
    EncUcs2LE = 18,
    EncUcs2BE = 19,
    EncCp936 = 20,
    EncCp950 = 21,
    EncCp949 = 22,
    EncCp932 = 23,
    EncAnsi = 24,
    EncSys = 25,
    EncConsole = 26,
};

// Direction of a conversion, as the menus and the text tools pass it.
constexpr int EncDirToUtf8 = 0;    // "... -> UTF8": the bytes are in the chosen encoding
constexpr int EncDirFromUtf8 = 1;  // "UTF8 -> ...": the bytes are UTF-8

struct EncodingInfo {
    int code = 0;
    const char* caption = "";      // menu caption
    const char* converter = "";    // codec name; empty for UTF8BOM, Ansi, Sys and Console
    const char* itemFromUtf8 = ""; // menu item of "UTF8 -> ..."
    const char* itemToUtf8 = "";   // menu item of "... -> UTF8"
};

// The 27 encodings in menu order (the index is the code).
const QList<EncodingInfo>& encodingTable();
bool isEncodingCode(int code);
// The 27 items of the tools' code-page lists, with what each encoding is for, in code order
// ("UTF8BOM (UTF8 with BOM)", ... "Console").
const QStringList& encodingListItems();

// The codec behind a code (Ansi and Sys are the system's ANSI code page, Console its console
// code page). UTF8BOM gives "UTF-8".
QByteArray encodingConverterName(int code);

struct EncodingConversion {
    bool applied = false;        // false: unknown code or direction, nothing to change
    QString text;                // the editor's new text
    bool byteView = false;       // direction 1: `text` shows `bytes` through a byte view
    QByteArray bytes;            // direction 1: the converted bytes
    QByteArray viewCodePage;     // direction 1: the code page of the byte view
    QList<char32_t> unencodable; // direction 1: characters the target cannot hold (written as '?')
    // Byte values of the input that are no character of the encoding it is read in (not UTF-8
    // where UTF-8 is read, a cut UCS-2 unit), each once in order of appearance; they become
    // U+FFFD.
    QByteArray undecodable;
    bool lossless() const { return unencodable.isEmpty() && undecodable.isEmpty(); }
};

// Converts the bytes of a file.
EncodingConversion convertEncoding(const QByteArray& fileBytes, int encoding, int direction);

// Converts text held by an editor that has no file: towards UTF-8 the text is first put into
// the bytes a save would write (the system's ANSI code page); away from UTF-8 the text itself
// is converted.
EncodingConversion convertEncodingOfText(const QString& text, int encoding, int direction);

}  // namespace vx
