/*
 * Keeps the table of the 27 encodings of the Encoding menu, with their list captions and codec
 * names, and converts file bytes to or from UTF-8 through them. convertEncoding picks the codec
 * with encodingConverterName and then decodes towards UTF-8 or encodes away from it. It records
 * the bytes that were not valid in the source and the characters the target could not hold. In the
 * outward direction it returns the new bytes together with their text through a one-to-one byte
 * view. convertEncodingOfText feeds editor text into the same path.
 */
#include "editor/encodings.h"

#include "editor/raw_bytes.h"
#include "platform/system_code_page.h"

namespace vx {

namespace {

// The UTF-8 byte order mark, stripped from input and put in front of UTF8BOM output.
const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);

QByteArray withoutUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith(Utf8Bom) ? bytes.mid(3) : bytes;
}

// The byte values that are no part of a valid UTF-8 sequence, each once.
QByteArray bytesNotUtf8(const QByteArray& bytes)
{
    QByteArray found;
    // Valid input returns at once without the byte-by-byte walk.
    if (isValidUtf8(bytes))
        return found;
    const char* data = bytes.constData();
    for (qsizetype i = 0; i < bytes.size();) {
        // A positive n is the length of a valid sequence at i. Otherwise the byte is recorded once
        // and skipped alone, so the walk picks up again at the next byte.
        const int n = utf8SequenceAt(data, bytes.size(), i);
        if (n > 0) {
            i += n;
            continue;
        }
        if (!found.contains(data[i]))
            found.append(data[i]);
        ++i;
    }
    return found;
}

}  // namespace

const QList<EncodingInfo>& encodingTable()
{
    // The order must match the EncodingCode values, because encodingConverterName looks entries up
    // with at(code). An entry out of place would give another encoding's codec.
    static const QList<EncodingInfo> table{
        {EncUtf8Bom, "UTF8BOM", "", "MenuItem258", "MenuItem259"},
        {EncIso8859_1, "ISO_8859_1", "ISO-8859-1", "MenuItem261", "MenuItem260"},
        {EncIso8859_2, "ISO_8859_2", "ISO-8859-2", "MenuItem262", "MenuItem263"},
        {EncCp1250, "CP1250", "windows-1250", "MenuItem241", "MenuItem242"},
        {EncCp1251, "CP1251", "windows-1251", "MenuItem243", "MenuItem244"},
        {EncCp1252, "CP1252", "windows-1252", "MenuItem235", "MenuItem250"},
        {EncCp1253, "CP1253", "windows-1253", "MenuItem236", "MenuItem251"},
        {EncCp1254, "CP1254", "windows-1254", "MenuItem245", "MenuItem252"},
        {EncCp1255, "CP1255", "windows-1255", "MenuItem246", "MenuItem253"},
        {EncCp1256, "CP1256", "windows-1256", "MenuItem247", "MenuItem254"},
        {EncCp1257, "CP1257", "windows-1257", "MenuItem248", "MenuItem255"},
        {EncCp1258, "CP1258", "windows-1258", "MenuItem249", "MenuItem256"},
        {EncCp437, "CP437", "ibm-437", "MenuItem264", "MenuItem257"},
        {EncCp850, "CP850", "ibm-850", "MenuItem265", "MenuItem266"},
        {EncCp852, "CP852", "ibm-852", "MenuItem267", "MenuItem268"},
        {EncCp866, "CP866", "ibm-866", "MenuItem270", "MenuItem269"},
        {EncCp874, "CP874", "windows-874", "MenuItem272", "MenuItem271"},
        {EncKoi8, "KOI8", "KOI8-R", "MenuItem273", "MenuItem274"},
        {EncUcs2LE, "UCS2LE", "UTF-16LE", "MenuItem275", "MenuItem276"},
        {EncUcs2BE, "UCS2BE", "UTF-16BE", "MenuItem277", "MenuItem278"},
        {EncCp936, "CP936", "windows-936", "MenuItem280", "MenuItem279"},
        {EncCp950, "CP950", "windows-950", "MenuItem281", "MenuItem282"},
        {EncCp949, "CP949", "windows-949", "MenuItem283", "MenuItem284"},
        {EncCp932, "CP932", "windows-932", "MenuItem286", "MenuItem285"},
        {EncAnsi, "Ansi", "", "MenuItem287", "MenuItem288"},
        {EncSys, "Sys", "", "MenuItem289", "MenuItem290"},
        {EncConsole, "Console", "", "MenuItem291", "MenuItem292"},
    };
    return table;
}

bool isEncodingCode(int code)
{
    return code >= 0 && code < EncodingCount;
}

const QStringList& encodingListItems()
{
    // Kept in the same code order as encodingTable, for the tools' code-page lists.
    static const QStringList items = {
        QStringLiteral("UTF8BOM (UTF8 with BOM)"),
        QStringLiteral("ISO_8859_1 (Central Europe)"),
        QStringLiteral("ISO_8859_2 (Eastern Europe)"),
        QStringLiteral("CP1250 (Central Europe)"),
        QStringLiteral("CP1251 (Cyrillic)"),
        QStringLiteral("CP1252 (Latin 1)"),
        QStringLiteral("CP1253 (Greek)"),
        QStringLiteral("CP1254 (Turkish)"),
        QStringLiteral("CP1255 (Hebrew)"),
        QStringLiteral("CP1256 (Arabic)"),
        QStringLiteral("CP1257 (Baltic)"),
        QStringLiteral("CP1258 (Vietnam)"),
        QStringLiteral("CP437 (DOS Central Europe)"),
        QStringLiteral("CP850 (DOS Western Europe)"),
        QStringLiteral("CP852 (DOS Central Europe)"),
        QStringLiteral("CP866 (DOS and WINDOWS Console Cyrillic)"),
        QStringLiteral("CP874 (Thai)"),
        QStringLiteral("KOI8 (Russian Cyrillic)"),
        QStringLiteral("UCS2LE (UCS2-LE 2byte Little Endian Without BOM)"),
        QStringLiteral("UCS2BE (UCS2-BE 2byte Big Endian Without BOM)"),
        QStringLiteral("CP936 (Chinese)"),
        QStringLiteral("CP950 (Chinese Complex)"),
        QStringLiteral("CP949 (Korea)"),
        QStringLiteral("CP932 (Japanese)"),
        QStringLiteral("Ansi"),
        QStringLiteral("Sys"),
        QStringLiteral("Console")};
    return items;
}

QByteArray encodingConverterName(int code)
{
    switch (code) {
    // Ansi, Sys and Console have no fixed codec in the table; they are resolved to the system's
    // code pages at each call.
    case EncUtf8Bom: return "UTF-8";
    case EncAnsi:
    case EncSys: return systemAnsiCodePage();
    case EncConsole: return systemConsoleCodePage();
    default: break;
    }
    if (!isEncodingCode(code))
        return {};
    return encodingTable().at(code).converter;
}

EncodingConversion convertEncoding(const QByteArray& fileBytes, int encoding, int direction)
{
    EncodingConversion result;
    if (!isEncodingCode(encoding) || (direction != EncDirToUtf8 && direction != EncDirFromUtf8))
        return result;
    const QByteArray converter = encodingConverterName(encoding);
    result.applied = true;

    if (direction == EncDirToUtf8) {
        QString text;
        // UTF8BOM input drops a leading mark and decodes the rest as UTF-8. Its invalid bytes are
        // listed first, because they become U+FFFD.
        if (encoding == EncUtf8Bom) {
            const QByteArray body = withoutUtf8Bom(fileBytes);
            result.undecodable = bytesNotUtf8(body);
            text = QString::fromUtf8(body);
        } else {
            // UCS-2 is decoded as a whole: its line breaks are two bytes wide.
            text = decodeWithCodePage(fileBytes, converter);
            if (encoding == EncUcs2LE || encoding == EncUcs2BE) {
                if (text.startsWith(QChar(0xFEFF)))
                    text.remove(0, 1);
                // An odd size leaves a last byte that forms no UCS-2 unit; e.g. with 5 bytes the
                // fifth byte is listed as undecodable.
                if (fileBytes.size() % 2)
                    result.undecodable.append(fileBytes.back());
            }
        }
        result.text = withNulSymbols(text);
        return result;
    }

    // Away from UTF-8 the input is read as UTF-8 for every target, and a leading mark is dropped
    // first.
    const QByteArray body = withoutUtf8Bom(fileBytes);
    result.undecodable = bytesNotUtf8(body);
    if (encoding == EncUtf8Bom) {
        // Valid UTF-8 keeps every byte; only the mark is put in front.
        result.bytes = Utf8Bom + (result.undecodable.isEmpty() ? body : QString::fromUtf8(body).toUtf8());
    } else {
        EncodedText encoded = encodeText(QString::fromUtf8(body), converter);
        result.bytes = encoded.bytes;
        result.unencodable = encoded.unencodable;
        // The stand-in of bytes that were no UTF-8 is already listed as those bytes.
        if (!result.undecodable.isEmpty())
            result.unencodable.removeAll(char32_t(QChar::ReplacementCharacter));
    }
    // A single-byte target shows its own letters; the bytes of any other target show through
    // the ANSI code page, so that a normal save writes them unchanged as well.
    RawByteView view = RawByteView::forCodePage(converter);
    // forCodePage may return a view of another code page. Comparing its codePage() with the
    // converter detects that case and switches to the ANSI page.
    if (view.codePage() != converter)
        view = RawByteView::forCodePage(systemAnsiCodePage());
    result.byteView = true;
    result.viewCodePage = view.codePage();
    result.text = view.toText(result.bytes);
    return result;
}

EncodingConversion convertEncodingOfText(const QString& text, int encoding, int direction)
{
    if (direction == EncDirFromUtf8)
        return convertEncoding(text.toUtf8(), encoding, direction);
    // Characters the ANSI code page cannot hold are lost in this first step without being listed,
    // since only the second conversion's lists are returned.
    return convertEncoding(encodeText(text, systemAnsiCodePage()).bytes, encoding, direction);
}

}  // namespace vx
