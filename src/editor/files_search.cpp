#include "editor/files_search.h"

#include "app/language_file.h"
#include "app/read_ahead.h"
#include "app/text_files.h"
#include "editor/tab_lists.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/folder_walk.h"
#include "platform/path_resolver.h"
#include "platform/text_codec.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstring>
#include <iterator>
#include <new>

namespace vx {

namespace {

QStringView folderOfPath(QStringView path)
{
    return path.first(path.lastIndexOf(u'/') + 1);
}

QStringView nameOfPath(QStringView path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1);
}


// Whether the ANSI code page reads every ASCII byte as that very character, so that text of
// plain ASCII reads the same in it as in UTF-8 (true of every Windows code page).
bool readsAsciiAsAscii(const QByteArray& codePage)
{
    QByteArray ascii(0x80, Qt::Uninitialized);
    for (int b = 0; b < 0x80; ++b)
        ascii[b] = char(b);
    return decodeWithCodePage(ascii, codePage) == QString::fromLatin1(ascii);
}

}  // namespace

QString searchFileHeading(QStringView fileName, int count, const SearchLangFn& lang)
{
    QString out;
    appendSearchFileHeading(out, lang(LineSearchFile), fileName, count);
    return out;
}

QString searchFolderHeading(QStringView folder, const SearchLangFn& lang)
{
    QString out;
    appendSearchFolderHeading(out, lang(LineSearchFolder), folder);
    return out;
}


namespace {

// The digits of a line number, at the end of `digits`; returns where they start.
qsizetype lineNumberDigits(int line, char16_t (&digits)[12])
{
    qsizetype d = std::size(digits);
    quint32 n = line < 0 ? quint32(0) - quint32(line) : quint32(line);
    do {
        digits[--d] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    if (line < 0)
        digits[--d] = u'-';
    return d;
}

}  // namespace

// (Each piece appended on its own: `out += a + b` doubles the room of a string that is more
// than half full, which undoes the room made for the pane's whole text.)
void appendSearchFileHeading(QString& out, const QString& word, QStringView fileNamePath, int count)
{
    char16_t digits[12];
    const qsizetype d = lineNumberDigits(count, digits);
    out.append(word);
    out.append(u": \"");
    out.append(nameOfPath(fileNamePath));
    out.append(u"\". (");
    out.append(QStringView(digits + d, qsizetype(std::size(digits)) - d));
    out.append(u')');
}

void appendSearchFolderHeading(QString& out, const QString& word, QStringView fileNamePath)
{
    out.append(word);
    out.append(u": \"");
    out.append(folderOfPath(fileNamePath));
    out.append(u"\".");
}

qsizetype searchFileHeadingSize(const QString& word, QStringView fileNamePath, int count)
{
    char16_t digits[12];
    const qsizetype d = lineNumberDigits(count, digits);
    return word.size() + nameOfPath(fileNamePath).size() + (qsizetype(std::size(digits)) - d) + 8;
}

qsizetype searchFolderHeadingSize(const QString& word, QStringView fileNamePath)
{
    return word.size() + folderOfPath(fileNamePath).size() + 5;
}

qsizetype searchMatchLineSize(const QString& lineWord, int line, QStringView lineText)
{
    char16_t digits[12];
    const qsizetype d = lineNumberDigits(line, digits);
    return lineWord.size() + (qsizetype(std::size(digits)) - d) + lineText.size() + 4;
}

// "(<word> <line>) <text>": the line number written straight into the string.
void appendSearchMatchLine(QString& out, const QString& lineWord, int line, QStringView lineText)
{
    char16_t digits[12];
    const qsizetype d = lineNumberDigits(line, digits);
    const qsizetype numberSize = qsizetype(std::size(digits)) - d;
    const qsizetype at = out.size();
    out.resize(at + lineWord.size() + numberSize + lineText.size() + 4);
    char16_t* o = reinterpret_cast<char16_t*>(out.data()) + at;
    const auto put = [&o](const char16_t* from, qsizetype n) {
        std::memcpy(o, from, size_t(n) * sizeof(char16_t));
        o += n;
    };
    *o++ = u'(';
    put(reinterpret_cast<const char16_t*>(lineWord.utf16()), lineWord.size());
    *o++ = u' ';
    put(digits + d, numberSize);
    *o++ = u')';
    *o++ = u' ';
    put(reinterpret_cast<const char16_t*>(lineText.utf16()), lineText.size());
}

QString searchMatchLine(int line, QStringView lineText, const SearchLangFn& lang)
{
    QString out;
    appendSearchMatchLine(out, lang(LineSearchLine), line, lineText);
    return out;
}

QString searchSummaryLine(int minutes, int seconds, int found, int searched, const SearchLangFn& lang)
{
    return lang(859) + u' ' + QString::number(minutes) + lang(593) + u' ' + QString::number(seconds) + lang(594) +
           QStringLiteral(". ") + countedLine(lang, 860, found) + u' ' + QString::number(found) + u' ' +
           countedLine(lang, 861, found) + u' ' + QString::number(searched) + u' ' + countedLine(lang, 862, searched) +
           u'.';
}

void writeSearchBlock(const QString& fileNamePath, const LineMatches& matches, const SearchResultSink& sink)
{
    if (!matches.isEmpty())
        sink.addMatches(fileNamePath, matches);
}

QStringList searchBlockLines(const QString& fileNamePath, const LineMatches& matches, const SearchLangFn& lang)
{
    QStringList out;
    if (matches.isEmpty())
        return out;
    out.append(searchFileHeading(nameOfPath(fileNamePath), int(matches.size()), lang));
    out.append(searchFolderHeading(folderOfPath(fileNamePath), lang));
    for (qsizetype i = 0; i < matches.size(); ++i)
        out.append(searchMatchLine(matches.line(i), matches.lineText(i), lang));
    return out;
}

FilesSearchTotals searchOpenedTabs(const QList<OpenedTabText>& tabs, const FilesSearchRequest& request,
                                   const FilesSearchHooks& hooks, const SearchResultSink& sink,
                                   const SearchLangFn& lang)
{
    FilesSearchTotals totals;
    if (request.Pattern.isEmpty())
        return totals;
    const TextSearch search(request.Pattern, request.Options.forWholeTexts());
    const int count = int(tabs.size());
    for (int i = 0; i < count; ++i) {
        const OpenedTabText& tab = tabs.at(i);
        if (hooks.beforeFile)
            hooks.beforeFile({i + 1, count, tab.FileName, tab.FilePath});
        if (request.OnlyDFiles && !hasScriptExtension(tab.FileName))
            continue;
        ++totals.Searched;
        const WholeTextRun run = search.runOverText(tab.Text, nullptr);
        writeSearchBlock(tab.FilePath + tab.FileName, run.Matches, sink);
        totals.Found += int(run.Matches.size());
        if (hooks.afterFile)
            hooks.afterFile();
    }
    return totals;
}

namespace {

// The walk of a folder run.
std::unique_ptr<FolderWalker> searchFolderWalker(const QString& folder, bool subFolders, bool onlyDFiles)
{
    FolderWalkOptions options;
    options.SubFolders = subFolders;
    options.FollowFolderLinks = false;
    std::function<bool(const QString&)> accept;
    if (onlyDFiles)
        accept = hasScriptExtension;
    return std::make_unique<FolderWalker>(toProgramPath(folder), options, accept);
}

}  // namespace

QStringList filesOfSearchFolder(const QString& folder, bool subFolders, bool onlyDFiles)
{
    const std::unique_ptr<FolderWalker> walker = searchFolderWalker(folder, subFolders, onlyDFiles);
    QStringList files;
    while (walker->advance(files, 64)) {
    }
    return files;
}

bool looksBinary(const QByteArray& head)
{
    if (!QByteArrayView(head).first(std::min<qsizetype>(head.size(), 8192)).contains('\0'))
        return false;
    // UTF-16 and UTF-32 texts hold zero bytes.
    const std::optional<DetectedEncoding> e = encodingFromHead(head);
    return !e || e->kind == TextEncodingKind::Utf8;
}

std::optional<QByteArray> encodeAsRead(const QString& text, const QByteArray& original, const QByteArray& ansiCodePage)
{
    const DecodedText read = decodeText(original, ansiCodePage);
    const DetectedEncoding& enc = read.encoding;
    if (encodingReadIn(enc, isAscii(original), ansiCodePage) != enc) {
        // Plain ASCII, read in the ANSI code page as much as in UTF-8.
        EncodedText ansi = encodeText(text, ansiCodePage);
        if (ansi.lossless())
            return ansi.bytes;
    }
    EncodedText encoded = encodeText(text, enc.converterName());
    if (!encoded.lossless())
        return std::nullopt;
    if (enc.bom)
        encoded.bytes.prepend(byteOrderMark(enc.kind));
    return encoded.bytes;
}

// --- folder runs ---

namespace {

// Files up to this size are read whole at their start, and decoded there.
constexpr qint64 WholeFileBytes = FileBlockBytes;

// The start of a file of a folder run: the file opened and its first block read (all of it,
// for a file of up to WholeFileBytes); when that is the whole file, its text too.
struct FileStart {
    // After the first block; none once the file is done with, and none from the reading
    // thread (a file stays with the thread that opened it).
    std::unique_ptr<FileReader> reader;
    QString openError;
    QString readError;
    QByteArray head;
    bool binary = false;
    std::optional<DetectedEncoding> encoding;  // from the head
    qsizetype mark = 0;                        // bytes of its byte-order mark
    std::optional<QString> text;  // the whole text, when the head is all of it
};

// `ansiCodePage` reads an 8-bit text that is not UTF-8.
FileStart readFileStart(const QString& path, const QByteArray& ansiCodePage)
{
    FileStart s;
    s.reader = std::make_unique<FileReader>(path);
    s.openError = s.reader->open();
    if (!s.openError.isEmpty())
        return s;
    s.head = s.reader->read(FileHeadBytes);
    s.readError = s.reader->error();
    if (!s.readError.isEmpty())
        return s;
    s.binary = looksBinary(s.head);
    if (s.binary) {
        s.reader.reset();  // nothing more of it is read
        return s;
    }
    s.encoding = encodingFromHead(s.head, &s.mark);
    if (!s.reader->atEnd() && s.reader->size() <= WholeFileBytes) {
        // The rest of a file that is not large.
        while (!s.reader->atEnd()) {
            const QByteArray more = s.reader->read(FileBlockBytes);
            s.readError = s.reader->error();
            if (!s.readError.isEmpty())
                return s;
            if (more.isEmpty())
                break;
            s.head += more;
        }
    }
    if (s.reader->atEnd()) {
        // The whole text, as decodeText() reads it: in the ANSI code page when it turns out not
        // to be UTF-8.
        const QByteArrayView bytes = QByteArrayView(s.head).sliced(s.mark);
        TextStreamDecoder decoder(s.encoding ? *s.encoding : DetectedEncoding{});
        QString text = decoder.decode(bytes, true);
        if (decoder.failed() && !s.encoding) {
            DetectedEncoding ansi;
            ansi.kind = TextEncodingKind::CodePage;
            ansi.codePage = ansiCodePage;
            TextStreamDecoder inAnsi(ansi);
            text = inAnsi.decode(bytes, true);
            if (!inAnsi.failed())
                s.text = std::move(text);
        } else if (!decoder.failed()) {
            s.text = std::move(text);
        }
        if (s.text)
            s.reader.reset();
    }
    return s;
}

}  // namespace

struct FolderSearchRun::Impl {
    FilesSearchRequest request;
    FilesSearchHooks hooks;
    SearchResultSink sink;
    SearchLangFn lang;
    TextSearch search;
    FilesSearchTotals totals;
    bool cancelRequested = false;
    bool stopAfterFile = false;
    bool done = false;

    std::unique_ptr<FolderWalker> walker;
    QStringList files;
    int next = 0;  // index of the next file
    // A search run reads the starts of the next files while it searches one.
    std::optional<ReadAhead<FileStart>> ahead;

    // The file being searched.
    QString path;
    std::unique_ptr<FileReader> reader;
    std::unique_ptr<TextStreamDecoder> decoder;
    PieceSearchRun run;
    QByteArray whole;  // the file's bytes when its first block held all of it

    // Text without a byte-order mark is read as UTF-8 until a byte shows it is not; then the
    // whole of it reads in the ANSI code page. Up to the first byte beyond ASCII both read
    // the same, so the search of that part stands: the run as it was before the first block
    // with such a byte is kept, and a file that turns out not to be UTF-8 goes on from there
    // (from that very block when it is the one that shows it, without reading it again).
    bool guessingUtf8 = false;
    bool asciiSoFar = false;            // every byte read so far is ASCII
    std::optional<PieceSearchRun> runBeforeNonAscii;
    qint64 nonAsciiFrom = 0;            // offset of the first block with a byte beyond ASCII
    std::optional<bool> ansiReadsAscii;  // worked out when first needed

    Impl(FilesSearchRequest r, FilesSearchHooks h, SearchResultSink s, SearchLangFn l)
        : request(std::move(r)), hooks(std::move(h)), sink(std::move(s)), lang(std::move(l)),
          search(request.Pattern, request.Options.forWholeTexts()), run(search)
    {
    }

    void fail(const QString& error)
    {
        totals.Finished = false;
        totals.Error = path + u'\n' + error;
        done = true;
        closeFile();
    }

    void closeFile()
    {
        reader.reset();
        decoder.reset();
        run.reset();
        runBeforeNonAscii.reset();
        whole.clear();
    }

    void endFile()
    {
        closeFile();
        ++next;
        ++totals.Searched;
        if (hooks.afterFile)
            hooks.afterFile();
    }

    // A file that cannot be opened ends the run, unless it is gone since the walk.
    void notOpened(const QString& error)
    {
        if (QFileInfo(path).isFile())
            fail(error);
        else
            endFile();
    }

    void beginFile()
    {
        path = files.at(next);
        if (hooks.beforeFile)
            hooks.beforeFile({next + 1, int(files.size()), nameOfPath(path).toString(), folderOfPath(path).toString()});
        FileStart start;
        try {
            start = ahead ? ahead->take(next) : readFileStart(path, request.AnsiCodePage);
        } catch (const std::bad_alloc&) {
            start = FileStart();
            start.readError = lang(LineNoMemoryForText);  // as any file that cannot be read
        }
        if (!start.openError.isEmpty())
            return notOpened(start.openError);
        if (!start.readError.isEmpty())
            return fail(start.readError);
        if (start.binary) {
            endFile();  // nothing more of it is read
            return;
        }
        run.reset();
        if (start.text) {
            // The whole file, already read as text.
            whole = start.head;
            run.finish(*start.text);
            endOfText();
            return;
        }
        reader = std::move(start.reader);
        if (!reader) {
            // Read ahead: on from the end of its first block.
            reader = std::make_unique<FileReader>(path);
            if (const QString error = reader->open(); !error.isEmpty())
                return notOpened(error);
            if (!reader->seek(start.head.size()))
                return fail(reader->error());
        }
        decoder = std::make_unique<TextStreamDecoder>(start.encoding ? *start.encoding : DetectedEncoding{});
        guessingUtf8 = !start.encoding;
        asciiSoFar = true;
        if (reader->atEnd())
            whole = start.head;
        feed(QByteArrayView(start.head).sliced(start.mark));
    }

    // The starts of the files are read ahead once the walk is over, in a search run with more
    // than one file (a replace run reads every file in its turn, after the files before it
    // were written back), on two threads: reading and decoding a file can take longer than
    // searching it.
    void readAheadOnceListed()
    {
        if (request.Replace || files.size() < 2)
            return;
        startReadingAhead<FileStart>(
            ahead, files.size(),
            [this](qsizetype i) {
                FileStart s = readFileStart(files.at(i), request.AnsiCodePage);
                s.reader.reset();
                return s;
            },
            [](const FileStart& s) { return s.head.size() + (s.text ? s.text->size() * 2 : 0); }, 2);
    }

    void continueFile()
    {
        const QByteArray block = reader->read(FileBlockBytes);
        if (!reader->error().isEmpty())
            return fail(reader->error());
        if (hooks.reading)
            hooks.reading(reader->position(), reader->size());
        feed(block);
    }

    // The text of the next block into the search; at the end of the file its matches.
    void feed(QByteArrayView bytes)
    {
        const bool last = reader->atEnd();
        if (guessingUtf8 && asciiSoFar && !isAscii(bytes)) {
            asciiSoFar = false;
            runBeforeNonAscii = run;
            nonAsciiFrom = reader->position() - bytes.size();
        }
        // Twice at most: the second time in the ANSI code page.
        for (;;) {
            if (!last) {
                // Decoded straight into the text the search holds.
                if (run.addBy([&](QString& held) { return decoder->decodeAppend(bytes, false, held); }))
                    return;
            } else if (QString text = decoder->decode(bytes, true); !decoder->failed()) {
                run.finish(text);
                endOfText();
                return;
            }
            if (!goOnInAnsi(bytes))
                return;
        }
    }

    // The file turned out not to be UTF-8 at `bytes`: the whole of it reads in the ANSI code
    // page. Returns whether the search goes on with these bytes; otherwise it reads on from an
    // earlier place.
    bool goOnInAnsi(QByteArrayView bytes)
    {
        guessingUtf8 = false;
        DetectedEncoding ansi;
        ansi.kind = TextEncodingKind::CodePage;
        ansi.codePage = request.AnsiCodePage;
        decoder = std::make_unique<TextStreamDecoder>(ansi);
        if (!ansiReadsAscii)
            ansiReadsAscii = readsAsciiAsAscii(request.AnsiCodePage);
        if (!*ansiReadsAscii || !runBeforeNonAscii) {
            run.reset();
            if (!reader->seek(0))
                fail(reader->error());
            return false;
        }
        run = *runBeforeNonAscii;
        runBeforeNonAscii.reset();
        if (nonAsciiFrom < reader->position() - bytes.size()) {
            // Blocks of valid UTF-8 beyond ASCII came before: they are read again.
            if (!reader->seek(nonAsciiFrom))
                fail(reader->error());
            return false;
        }
        return true;
    }

    // The whole text is searched: its matches are listed (or replaced).
    void endOfText()
    {
        const LineMatches matches = run.matches();
        if (!request.Replace) {
            writeSearchBlock(path, matches, sink);
            totals.Found += int(matches.size());
        } else if (!matches.isEmpty()) {
            replaceInFile();
            if (done)
                return;
        }
        endFile();
    }

    // Reads the file whole, replaces and writes it back when it reads back cleanly.
    void replaceInFile()
    {
        QByteArray bytes = whole;
        if (bytes.isEmpty()) {
            FileReader all(path);
            if (const QString error = all.open(); !error.isEmpty())
                return fail(error);
            bytes = all.readAll();
            if (!all.error().isEmpty())
                return fail(all.error());
        }
        const DecodedText decoded = decodeText(bytes, request.AnsiCodePage);
        if (encodeAsRead(decoded.text, bytes, request.AnsiCodePage) != bytes) {
            // Writing it back would change more than the replacements.
            sink.addVoid([path = path, lang = lang]() -> QString {
                return lang(LineNotWrittenDamaged) + QStringLiteral(": \"") + path + QStringLiteral("\".");
            });
            return;
        }
        const WholeTextRun replaced = search.runOverText(decoded.text, &request.Replacement);
        if (replaced.Matches.isEmpty())
            return;
        const std::optional<QByteArray> encoded = encodeAsRead(replaced.Text, bytes, request.AnsiCodePage);
        if (!encoded) {
            sink.addVoid([path = path, lang = lang]() -> QString {
                return lang(LineNotWrittenEncoding) + QStringLiteral(": \"") + path + QStringLiteral("\".");
            });
            return;
        }
        if (*encoded != bytes) {
            const QString error = writeFileAtomically(path, *encoded);
            if (!error.isEmpty())
                return fail(error);
            ++totals.Written;
            totals.WrittenFiles.append(path);
        }
        writeSearchBlock(path, replaced.Matches, sink);
        totals.Found += int(replaced.Matches.size());
    }

    void stepOnce()
    {
        if (walker) {
            const bool more = walker->advance(files, 8);
            if (hooks.listing)
                hooks.listing(int(files.size()));
            if (!more) {
                walker.reset();
                readAheadOnceListed();
            }
            return;
        }
        if (reader) {
            continueFile();
            return;
        }
        if (next >= files.size()) {
            done = true;
            return;
        }
        beginFile();
    }
};

FolderSearchRun::FolderSearchRun(const QString& folder, FilesSearchRequest request, FilesSearchHooks hooks,
                                 SearchResultSink sink, SearchLangFn lang)
    : d_(std::make_unique<Impl>(std::move(request), std::move(hooks), std::move(sink), std::move(lang)))
{
    if (d_->request.Pattern.isEmpty()) {
        d_->done = true;
        return;
    }
    d_->walker = searchFolderWalker(folder, d_->request.SubFolders, d_->request.OnlyDFiles);
}

FolderSearchRun::~FolderSearchRun() = default;

bool FolderSearchRun::step(std::chrono::milliseconds budget)
{
    Impl& d = *d_;
    QElapsedTimer timer;
    timer.start();
    while (!d.done) {
        if (d.cancelRequested || (d.stopAfterFile && !d.reader)) {
            d.closeFile();
            d.totals.Finished = false;
            d.totals.Cancelled = true;
            d.done = true;
            break;
        }
        d.stepOnce();
        if (timer.elapsed() >= budget.count())
            break;
    }
    if (d.done)
        d.ahead.reset();  // the reading thread ends with the run
    return !d.done;
}

void FolderSearchRun::cancel()
{
    d_->cancelRequested = true;
}

void FolderSearchRun::stopAfterCurrentFile()
{
    d_->stopAfterFile = true;
}

bool FolderSearchRun::done() const
{
    return d_->done;
}

const FilesSearchTotals& FolderSearchRun::totals() const
{
    return d_->totals;
}

FilesSearchTotals searchFolder(const QString& folder, const FilesSearchRequest& request, const FilesSearchHooks& hooks,
                               const SearchResultSink& sink, const SearchLangFn& lang)
{
    FolderSearchRun run(folder, request, hooks, sink, lang);
    while (run.step(std::chrono::milliseconds(1000))) {
    }
    return run.totals();
}

// --- folder history ---

QStringList parseSearchFolderHistory(const QString& text)
{
    QStringList out;
    for (const QString& line : listFileLines(text)) {
        if (!line.isEmpty())
            out.append(line);
    }
    return out;
}

QStringList searchFolderHistoryAdded(QStringList history, const QString& folder)
{
    history.prepend(folder);
    while (history.size() > SearchFolderHistoryCapacity)
        history.removeLast();
    return history;
}

QByteArray encodeSearchFolderHistory(const QStringList& history)
{
    return encodeListFile(history);
}

QStringList searchFolderDropDown(const QStringList& history, const QString& gothic2, const QString& gothic1,
                                 const std::function<bool(const QString&)>& isFolder)
{
    QStringList list;
    for (QString game : {gothic2, gothic1}) {
        game = toProgramPath(game);
        while (game.size() > 1 && game.endsWith(u'/'))
            game.chop(1);
        if (game.isEmpty() || !isFolder(game))
            continue;
        list.append(game);
        list.append(resolveCaseInsensitive(game, QStringLiteral("_work/Data/Scripts")));
        list.append(resolveCaseInsensitive(game, QStringLiteral("_work/Data/Scripts/Content/Story")));
    }
    for (const QString& entry : history) {
        if (entry.size() >= 5 && !list.contains(entry) && isFolder(entry))
            list.append(entry);
    }
    return list;
}

}  // namespace vx
