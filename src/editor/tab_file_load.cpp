#include "editor/tab_file_load.h"

#include "editor/files_search.h"

#include "platform/file_io.h"
#include "platform/folder_walk.h"
#include "platform/file_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx {

namespace {

// The UTF-8 of the zero byte's stand-in.
constexpr char StandInUtf8[4] = {char(0xF4), char(0x8F), char(0xBF), char(0xBD)};

}  // namespace

void LineMeter::add(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const e = p + bytes.size();
    // A stretch up to a LF: only one longer than the longest line so far can hold a longer
    // one, so only such a stretch is looked at for CRs. The stretch at the end is always looked
    // at: a CR in it starts the line that goes on into the next bytes.
    const auto stretch = [&](const char* s, const char* end, bool ends) {
        if (ends && run_ + (end - s) <= longest_) {
            run_ = 0;
            return;
        }
        while (const auto* cr = static_cast<const char*>(std::memchr(s, '\r', size_t(end - s)))) {
            longest_ = std::max(longest_, run_ + (cr - s));
            run_ = 0;
            s = cr + 1;
        }
        run_ += end - s;
        if (ends) {
            longest_ = std::max(longest_, run_);
            run_ = 0;
        }
    };
    while (p < e) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(e - p)));
        stretch(p, lf ? lf : e, lf != nullptr);
        p = lf ? lf + 1 : e;
    }
}

qint64 longestLineBytes(const QString& path, qint64 blockBytes)
{
    FileReader reader(path);
    if (!reader.open().isEmpty())
        return -1;
    LineMeter meter;
    while (!reader.atEnd()) {
        const QByteArray block = reader.read(std::max<qint64>(blockBytes, 1));
        if (!reader.error().isEmpty())
            return -1;
        meter.add(block);
    }
    return meter.longest();
}

struct TabFileLoad::Impl {
    enum class Mode { GuessUtf8, MarkedUtf8, Table, Stream };

    QString path;
    QByteArray ansiCodePage;
    std::optional<RawByteView> view;
    qint64 blockBytes = TabLoadBlockBytes;

    FileReader reader;
    QByteArray head;
    std::optional<FileShape> shape;  // of the head, once asked for
    bool headTaken = false;
    qint64 fileSize = 0;
    QString error;
    bool ended = false;

    DiskStampBuilder stamp;
    LineMeter lines;
    // How often each byte value occurs, over the bytes taken (the head first): of a binary,
    // whose first block may hold far fewer zero or high bytes than the rest, so that the size
    // of its text in the editor is known before the load makes room for it.
    bool countBytes = false;
    std::array<qint64, 256> byteCounts{};
    qint64 hashedTo = 0;  // bytes of the file taken into the stamp and the line meter
    bool wholeSeen = false;  // every byte of the file is in them
    qint64 loadedTo = 0;  // bytes of the file the load has read

    Mode mode = Mode::GuessUtf8;
    DetectedEncoding encoding;
    qsizetype mark = 0;
    const SingleByteTable* table = nullptr;
    std::unique_ptr<TextStreamDecoder> stream;
    std::unique_ptr<Utf8Cut> utf8;
    QChar heldHigh;           // Stream: a high surrogate that the next block's low one follows

    QByteArray block;         // the block being turned into the piece
    QByteArray out;           // the piece, when it is not a part of the block as it is
    qint64 given = 0;         // bytes handed to the editor so far

    LineBreaksSeen breaks;
    bool pendingCr = false;  // the last piece ended with a CR
    bool onlyAscii = true;   // the bytes taken as UTF-8 so far are all ASCII

    Impl(const QString& p, const QByteArray& a, std::optional<RawByteView> v, qint64 b)
        : path(p), ansiCodePage(a), view(std::move(v)), blockBytes(std::max<qint64>(b, 16)), reader(p)
    {
    }

    void useCodePage()
    {
        encoding = DetectedEncoding{};
        encoding.kind = TextEncodingKind::CodePage;
        encoding.codePage = ansiCodePage;
        utf8.reset();
        table = singleByteTable(ansiCodePage);
        if (table) {
            mode = Mode::Table;
        } else {
            mode = Mode::Stream;
            stream = std::make_unique<TextStreamDecoder>(encoding);
        }
    }

    void setUp()
    {
        if (view) {
            mode = Mode::Table;
            table = &view->table();
            return;
        }
        if (const std::optional<DetectedEncoding> e = encodingFromHead(head, &mark)) {
            encoding = *e;
            if (e->kind == TextEncodingKind::Utf8) {
                mode = Mode::MarkedUtf8;
                utf8 = std::make_unique<Utf8Cut>(false);
            } else {
                mode = Mode::Stream;
                stream = std::make_unique<TextStreamDecoder>(encoding);
            }
            return;
        }
        mode = Mode::GuessUtf8;
        utf8 = std::make_unique<Utf8Cut>(true);
    }

    // Bytes as the editor holds them: every zero byte as its stand-in. Appended to `out`.
    void appendShown(QByteArrayView b)
    {
        const char* p = b.data();
        const char* const e = p + b.size();
        while (p < e) {
            const auto* z = static_cast<const char*>(std::memchr(p, 0, size_t(e - p)));
            if (!z) {
                out.append(p, e - p);
                break;
            }
            out.append(p, z - p);
            out.append(StandInUtf8, 4);
            p = z + 1;
        }
    }

    void appendText(QString text, bool last)
    {
        if (!heldHigh.isNull()) {
            text.prepend(heldHigh);
            heldHigh = QChar();
        }
        if (!last && !text.isEmpty() && text.back().isHighSurrogate()) {
            heldHigh = text.back();
            text.chop(1);
        }
        out.append(withNulSymbols(std::move(text)).toUtf8());
    }

    // UTF-8 bytes: whole characters now, a cut one with the next block. False when the bytes
    // are not UTF-8 where that is only guessed.
    bool utf8Piece(QByteArrayView bytes, bool last, QByteArrayView& piece)
    {
        const QByteArrayView now = utf8->take(bytes, last);
        if (utf8->failed())
            return false;
        // (Where UTF-8 is only guessed, the cut has found the bytes valid.)
        const bool valid = mode == Mode::GuessUtf8 || isValidUtf8(now.data(), now.size());
        if (valid && !std::memchr(now.data(), 0, size_t(now.size()))) {
            piece = now;  // the bytes as they are
        } else if (valid) {
            out.resize(0);
            appendShown(now);
            piece = out;
        } else {
            // Behind a mark: what is not UTF-8 reads as U+FFFD, as the whole text decodes it.
            DetectedEncoding marked;
            marked.bom = true;
            TextStreamDecoder decoder(marked);
            out.resize(0);
            appendText(decoder.decode(now, true), true);
            piece = out;
        }
        return true;
    }

    // The line breaks of a piece the editor takes (a CR at its end and a LF at the start of the
    // next one are a CR LF).
    void noteBreaks(QByteArrayView p)
    {
        if (breaks.crLf || p.isEmpty())
            return;  // CR LF is what the text asks for, whatever else it holds
        const char* s = p.data();
        const char* const e = s + p.size();
        if (pendingCr && s[0] == '\n') {
            breaks.crLf = true;
            return;
        }
        pendingCr = e[-1] == '\r';
        if (!breaks.lf && std::memchr(s, '\n', size_t(e - s)))
            breaks.lf = true;
        for (const char* q = s; (q = static_cast<const char*>(std::memchr(q, '\r', size_t(e - q)))); ++q) {
            breaks.cr = true;
            if (q + 1 < e && q[1] == '\n') {
                breaks.crLf = true;
                return;
            }
        }
    }

    void fail(const QString& why)
    {
        error = why;
        ended = true;
    }

    // The next block of the file (the first block is the head).
    bool readBlock(qint64& start)
    {
        if (!headTaken) {
            headTaken = true;
            block = head;
            start = 0;
        } else {
            start = reader.position();
            block = reader.read(blockBytes);
            if (!reader.error().isEmpty()) {
                fail(reader.error());
                return false;
            }
        }
        // Into the stamp, once: a block read again (starting over in the code page) is not.
        take(start, block);
        loadedTo = start + block.size();
        return true;
    }

    // Bytes of the file from `start` into the stamp and the line meter, those not in them yet.
    void take(qint64 start, const QByteArray& bytes)
    {
        const qint64 end = start + bytes.size();
        if (end > hashedTo) {
            const QByteArrayView fresh = QByteArrayView(bytes).sliced(hashedTo - start);
            stamp.add(fresh);
            lines.add(fresh);
            if (countBytes) {
                for (const char c : fresh)
                    ++byteCounts[static_cast<unsigned char>(c)];
            }
            hashedTo = end;
        }
        if (reader.atEnd() && end >= hashedTo)
            wholeSeen = true;
    }

    // The text and the zero bytes of the whole binary, from the counts of its bytes, where the
    // head's own figures tell them by its share of each: a byte reads as one character, whose
    // UTF-8 takes as many bytes in the whole text as in the head's (a zero byte its stand-in).
    void shapeOfTheWhole(FileShape& shape) const
    {
        std::array<qint64, 256> inHead{};
        for (const char c : std::as_const(head))
            ++inHead[static_cast<unsigned char>(c)];
        // The UTF-8 bytes of each byte value as the file reads: in the code page or view where
        // it is not UTF-8, else a byte of a character of several.
        const SingleByteTable* reading = view ? &view->table() : singleByteTable(ansiCodePage);
        const auto textOf = [&](const std::array<qint64, 256>& counts) {
            double bytes = 0;
            for (int b = 0; b < 256; ++b) {
                const double n = double(counts[b]);
                if (b == 0)
                    bytes += 4 * n;
                else if (b < 0x80 || !reading)
                    bytes += n;
                else
                    bytes += n * utf8Length(reading->at(static_cast<unsigned char>(b)));
            }
            return bytes;
        };
        const double headText = textOf(inHead);
        const double wholeText = textOf(byteCounts);
        if (headText <= 0 || fileSize <= 0 || head.isEmpty())
            return;
        const double wholePerByte = wholeText / double(fileSize);
        const double headPerByte = headText / double(head.size());
        shape.textPerByte *= wholePerByte / headPerByte;
        const double zerosInHead = double(inHead[0]) / double(head.size());
        const double zerosInWhole = double(byteCounts[0]) / double(fileSize);
        if (zerosInHead > 0)
            shape.zeroShare = std::min(1.0, shape.zeroShare * zerosInWhole / zerosInHead);
        else
            shape.zeroShare = zerosInWhole / std::max(shape.charsPerByte, 1e-9);
    }

    static int utf8Length(char16_t c)
    {
        return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }

    bool measureRest(const std::atomic<bool>* stop, std::atomic<qint64>* done)
    {
        if (wholeSeen || ended)
            return error.isEmpty();
        const qint64 back = reader.position();
        if (hashedTo != back && !reader.seek(hashedTo)) {
            fail(reader.error());
            return false;
        }
        while (!reader.atEnd()) {
            if (stop && *stop)
                break;
            const qint64 start = reader.position();
            const QByteArray bytes = reader.read(blockBytes);
            if (!reader.error().isEmpty()) {
                fail(reader.error());
                return false;
            }
            take(start, bytes);
            if (done)
                *done = hashedTo;
            if (bytes.isEmpty())
                break;
        }
        if (reader.atEnd())
            wholeSeen = true;
        if (!reader.seek(back)) {
            fail(reader.error());
            return false;
        }
        return wholeSeen;
    }

    bool next(Piece& piece)
    {
        if (ended)
            return false;
        piece = Piece{};
        qint64 start = 0;
        if (!readBlock(start))
            return false;
        QByteArrayView bytes(block);
        if (start == 0)
            bytes = bytes.sliced(std::min<qsizetype>(mark, bytes.size()));
        QByteArrayView text;
        for (;;) {
            const bool last = reader.atEnd();
            if (mode == Mode::GuessUtf8 || mode == Mode::MarkedUtf8) {
                if (utf8Piece(bytes, last, text))
                    break;
                // Not UTF-8: the whole text reads in the code page, from its start.
                useCodePage();
                piece.keep = 0;
                given = 0;
                breaks = LineBreaksSeen{};
                pendingCr = false;
                const qint64 from = 0;
                if (from != start) {
                    if (!reader.seek(from)) {
                        fail(reader.error());
                        return false;
                    }
                    headTaken = true;
                    if (!readBlock(start))
                        return false;
                    bytes = QByteArrayView(block);
                }
                continue;
            }
            if (mode == Mode::Table) {
                out.resize(0);
                table->appendUtf8(bytes, out, QByteArrayView(StandInUtf8, 4));
                text = out;
            } else {
                out.resize(0);
                appendText(stream->decode(bytes, last), last);
                text = out;
            }
            break;
        }
        if (mode == Mode::GuessUtf8 && onlyAscii)
            onlyAscii = isAscii(bytes);
        noteBreaks(text);
        given += text.size();
        piece.utf8 = text;
        if (reader.atEnd())
            ended = true;
        return true;
    }
};

TabFileLoad::TabFileLoad(const QString& path, const QByteArray& ansiCodePage, std::optional<RawByteView> view,
                         qint64 blockBytes)
    : d_(std::make_unique<Impl>(path, ansiCodePage, std::move(view), blockBytes))
{
}

TabFileLoad::~TabFileLoad() = default;

QString TabFileLoad::open()
{
    removeStaleSaveTemporariesOf(d_->path);
    const QString error = d_->reader.open();
    if (!error.isEmpty()) {
        d_->fail(error);
        return error;
    }
    d_->fileSize = d_->reader.size();
    // The first read covers what the guess of the encoding looks at, as in a whole read.
    d_->head = d_->reader.read(std::max<qint64>(d_->blockBytes, EncodingGuessBytes));
    if (!d_->reader.error().isEmpty()) {
        d_->fail(d_->reader.error());
        return d_->error;
    }
    d_->countBytes = looksBinary(d_->head);
    d_->take(0, d_->head);
    d_->setUp();
    return {};
}

qint64 TabFileLoad::size() const
{
    return d_->fileSize;
}

const QByteArray& TabFileLoad::head() const
{
    return d_->head;
}

FileShape TabFileLoad::shape() const
{
    // Worked out once: the question before opening and the editor's room both ask.
    if (!d_->shape)
        d_->shape = shapeFromHead(d_->fileSize, d_->head, d_->ansiCodePage, d_->view ? &*d_->view : nullptr,
                                  hasScriptExtension(d_->path));
    FileShape shape = *d_->shape;
    if (d_->wholeSeen) {
        shape.longestLine = d_->lines.longest();
        if (d_->countBytes)
            d_->shapeOfTheWhole(shape);
    }
    return shape;
}

bool TabFileLoad::measureRest(const std::atomic<bool>* stop, std::atomic<qint64>* done)
{
    return d_->measureRest(stop, done);
}

bool TabFileLoad::measured() const
{
    return d_->wholeSeen;
}

bool TabFileLoad::next(Piece& piece)
{
    return d_->next(piece);
}

bool TabFileLoad::atEnd() const
{
    return d_->ended;
}

QString TabFileLoad::error() const
{
    return d_->error;
}

qint64 TabFileLoad::position() const
{
    return d_->loadedTo;
}

const DetectedEncoding& TabFileLoad::encoding() const
{
    return d_->encoding;
}

QByteArray TabFileLoad::readIn() const
{
    return encodingReadIn(d_->encoding, d_->onlyAscii, d_->ansiCodePage).converterName();
}

DiskStamp TabFileLoad::stamp() const
{
    return d_->stamp.result();
}

LineBreaksSeen TabFileLoad::lineBreaks() const
{
    return d_->breaks;
}

}  // namespace vx
