/*
 * Checks that TabFileSave, which turns UTF-8 text into file bytes a piece at a time, gives the
 * same result as the one-shot planning functions (planAnsiSave, planRawSave, planEncodedSave,
 * utf8WithZeros, utf8WithBom) for every form and piece size. A save is built from the UTF-8 bytes,
 * and next() hands out pieces until it returns false; after that, unencodable(), position() and
 * stamp() describe the whole output. write() asks a callback as it goes and must leave the
 * existing file untouched unless the whole text is written. useUtf8WithBom() lets a lossy save be
 * written again. unconfirmedWritesNotice() is checked separately for how it formats failed writes.
 */
#include "editor/file_text.h"
#include "editor/raw_bytes.h"
#include "editor/tab_file_save.h"
#include "platform/file_io.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// QTest data columns need their types registered, so this list type is declared as a metatype
// before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(QList<vx::UnconfirmedWrite>)

// A text saved a piece at a time gives the very bytes, the characters lost and the stamp that
// planning the whole text at once gives, wherever the pieces are cut; a save that is stopped,
// or cannot hold the text, leaves the old file as it was.
class TabFileSaveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void piecesMakeTheWholeSave_data();
    void piecesMakeTheWholeSave();
    void writeKeepsTheOldFileUnlessItWritesTheWholeText_data();
    void writeKeepsTheOldFileUnlessItWritesTheWholeText();
    void noticeOfWritesNotConfirmed_data();
    void noticeOfWritesNotConfirmed();
};

// Form and DetectedEncoding are data columns below, so they need the same registration.
Q_DECLARE_METATYPE(vx::TabFileSave::Form)
Q_DECLARE_METATYPE(vx::DetectedEncoding)

namespace {

// codePage defaults to empty and is only given for TextEncodingKind::CodePage rows.
DetectedEncoding encodingOf(TextEncodingKind kind, bool bom, const QByteArray& codePage = {})
{
    DetectedEncoding e;
    e.kind = kind;
    e.bom = bom;
    e.codePage = codePage;
    return e;
}

// Letters of two, three and four bytes, zero bytes, and what windows-1252 cannot hold.
QString mixedText()
{
    // The character from nulStandIn() is placed once alone and then twice in a row beside a
    // four-byte letter, so piece cuts can fall between or inside these runs.
    const QString standIn = nulStandIn();
    return QStringLiteral("// K\u00E4se \u20AC ") + standIn + QStringLiteral("x\r\nfunc \u010D\u0159 ") +
           QString::fromUcs4(U"\U0001F600") + standIn + standIn + QStringLiteral(" \u0436;\r\n");
}

}  // namespace

void TabFileSaveTest::piecesMakeTheWholeSave_data()
{
    QTest::addColumn<TabFileSave::Form>("form");
    QTest::addColumn<DetectedEncoding>("encoding");  // of Form::Encoded
    QTest::addColumn<QString>("text");
    using Form = TabFileSave::Form;
    // Each form gets three rows: mixed repeated 7 times, ASCII repeated 9 times, and empty text.
    const QString mixed = mixedText();
    const QString ascii = QStringLiteral("func void B () {};\r\n");
    // The encoding in each tuple matters only for Form::Encoded; the other forms carry a
    // default-constructed one.
    const QList<std::tuple<QString, Form, DetectedEncoding>> forms{
        {QStringLiteral("code page"), Form::CodePage, {}},
        {QStringLiteral("bytes"), Form::Bytes, {}},
        {QStringLiteral("UTF-8"), Form::Utf8, {}},
        {QStringLiteral("UTF-8 + BOM"), Form::Utf8WithBom, {}},
        {QStringLiteral("read as UTF-16LE + BOM"), Form::Encoded, encodingOf(TextEncodingKind::Utf16LE, true)},
        {QStringLiteral("read as UTF-16BE"), Form::Encoded, encodingOf(TextEncodingKind::Utf16BE, false)},
        {QStringLiteral("read as UTF-32LE + BOM"), Form::Encoded, encodingOf(TextEncodingKind::Utf32LE, true)},
        {QStringLiteral("read as UTF-8 + BOM"), Form::Encoded, encodingOf(TextEncodingKind::Utf8, true)},
        {QStringLiteral("read in windows-1250"), Form::Encoded,
         encodingOf(TextEncodingKind::CodePage, false, "windows-1250")},
    };
    for (const auto& [name, form, encoding] : forms) {
        QTest::newRow(qPrintable(name + QStringLiteral(", mixed"))) << form << encoding << mixed.repeated(7);
        QTest::newRow(qPrintable(name + QStringLiteral(", ASCII"))) << form << encoding << ascii.repeated(9);
        // With empty text the save must still match whatever the whole plan gives for that form.
        QTest::newRow(qPrintable(name + QStringLiteral(", empty"))) << form << encoding << QString();
    }
}

void TabFileSaveTest::piecesMakeTheWholeSave()
{
    QFETCH(TabFileSave::Form, form);
    QFETCH(DetectedEncoding, encoding);
    QFETCH(QString, text);
    // TabFileSave takes UTF-8 bytes, and position() must end at their size.
    const QByteArray utf8 = text.toUtf8();
    // Form::Bytes uses this one view both in planRawSave and in the save, so both read bytes
    // through the same code page.
    const RawByteView view = RawByteView::forCodePage("windows-1252");
    using Form = TabFileSave::Form;
    // For Utf8 and Utf8WithBom only bytes is set, so whole.unencodable stays default and the save
    // must report the same.
    SavePlan whole;
    switch (form) {
    case Form::CodePage:
        whole = planAnsiSave(text, "windows-1252");
        break;
    case Form::Bytes:
        whole = planRawSave(text, view);
        break;
    case Form::Utf8:
        whole.bytes = utf8WithZeros(utf8);
        break;
    case Form::Utf8WithBom:
        whole.bytes = utf8WithBom(text);
        break;
    case Form::Encoded:
        whole = planEncodedSave(text, encoding);
        break;
    }
    // Pieces of 4 and 5 bytes force cuts inside multi-byte letters, 7 and 13 fall at odd offsets,
    // and 1 << 20 (1048576) is larger than any text here, so the save comes out in a single piece.
    for (const qsizetype pieceBytes : {4, 5, 7, 13, 64, 1 << 20}) {
        // Form::Encoded uses the constructor that takes the detected encoding; every other form is
        // given the code page name and the raw view.
        std::unique_ptr<TabFileSave> save =
            form == Form::Encoded ? std::make_unique<TabFileSave>(utf8, encoding, pieceBytes)
                                  : std::make_unique<TabFileSave>(utf8, form, "windows-1252", view, pieceBytes);
        QByteArray bytes;
        QByteArrayView piece;
        int pieces = 0;
        // The bound of utf8.size() + 2 pieces stops a save that never ends; for empty text at most
        // 2 pieces are allowed.
        while (save->next(piece)) {
            bytes += piece;
            ++pieces;
            QVERIFY(pieces <= utf8.size() + 2);
        }
        // The piece size is printed on failure to show which cut went wrong.
        QVERIFY2(bytes == whole.bytes, qPrintable(QString::number(pieceBytes)));
        QCOMPARE(save->unencodable(), whole.unencodable);
        QCOMPARE(save->position(), utf8.size());
        // The stamp must describe the bytes produced, so its size and hash are checked against
        // whole.bytes.
        QCOMPARE(save->stamp().size, whole.bytes.size());
        QCOMPARE(save->stamp().hash, DiskStamp::of(whole.bytes).hash);
        // Once next() has returned false, it must keep doing so.
        QVERIFY(!save->next(piece));
    }
}

void TabFileSaveTest::writeKeepsTheOldFileUnlessItWritesTheWholeText_data()
{
    QTest::addColumn<TabFileSave::Form>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stopAtPiece");  // `goOn` says no before this piece; -1 never
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("written");  // the file afterwards
    QTest::addColumn<QByteArray>("instead");  // after useUtf8WithBom() and a second write
    using Form = TabFileSave::Form;
    // Outcome has no registered metatype, so outcomes are stored as int and compared as int.
    const int written = int(TabFileSave::Outcome::Written);
    const int stopped = int(TabFileSave::Outcome::Stopped);
    const int lossy = int(TabFileSave::Outcome::Lossy);
    const QByteArray old("old file");
    const QString mixed = mixedText().repeated(40);
    // Expected bytes of the second write after useUtf8WithBom(): the BOM prefix, then the mixed
    // text with withNulCharacters applied, as UTF-8.
    const QByteArray asUtf8 = QByteArray("\xEF\xBB\xBF") + withNulCharacters(mixed).toUtf8();
    const QString plain = QStringLiteral("func void B_K\u00E4se () {};\r\n").repeated(40);
    // plain holds only characters windows-1252 can hold, so the whole-text plan is lossless here.
    const QByteArray plainBytes = planAnsiSave(plain, "windows-1252").bytes;
    QTest::newRow("written whole") << Form::CodePage << plain << -1 << written << plainBytes << QByteArray();
    // With stopAtPiece 0 the very first ask says no; with 3 the fourth ask does, after some pieces
    // have been made; in both cases the file must still read "old file".
    QTest::newRow("stopped at once") << Form::CodePage << plain << 0 << stopped << old << QByteArray();
    QTest::newRow("stopped half way") << Form::CodePage << plain << 3 << stopped << old << QByteArray();
    // Only the lossy rows fill instead, since only they go on to the second write.
    QTest::newRow("lossy in the code page") << Form::CodePage << mixed << -1 << lossy << old << asUtf8;
    QTest::newRow("lossy as bytes") << Form::Bytes << mixed << -1 << lossy << old << asUtf8;
    // Utf8 writes no BOM, so the expected bytes are the text with withNulCharacters applied, as
    // plain UTF-8.
    QTest::newRow("UTF-8 is never lossy") << Form::Utf8 << mixed << -1 << written
                                          << withNulCharacters(mixed).toUtf8() << QByteArray();
}

void TabFileSaveTest::writeKeepsTheOldFileUnlessItWritesTheWholeText()
{
    QFETCH(TabFileSave::Form, form);
    QFETCH(QString, text);
    QFETCH(int, stopAtPiece);
    QFETCH(int, outcome);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, instead);
    QTemporaryDir dir;
    // The file name holds a non-ASCII letter, so the write is checked on such a path too.
    const QString path = dir.filePath(QStringLiteral("B_K\u00E4se.d"));
    // writeFileAtomically returns an empty string on success.
    QCOMPARE(writeFileAtomically(path, "old file"), QString());
    const QByteArray utf8 = text.toUtf8();
    // 64-byte pieces split the 40 repeated lines into many pieces, so stopping at piece 3 lands
    // part way through the text.
    TabFileSave save(utf8, form, "windows-1252", RawByteView::forCodePage("windows-1252"), 64);
    int asked = 0;
    // The callback returns false exactly when the number of earlier asks equals stopAtPiece; with
    // -1 that never happens.
    QCOMPARE(int(save.write(path, true, [&] { return asked++ != stopAtPiece; })), outcome);
    QCOMPARE(readWholeFile(path).bytes, written);
    // No copy of an unfinished save is left beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    if (outcome == int(TabFileSave::Outcome::Lossy)) {
        // Every character it cannot hold is named, also those after the first piece.
        QCOMPARE(save.unencodable(), planAnsiSave(text, "windows-1252").unencodable);
        // The same save object is switched to UTF-8 with a BOM and written again, this time with
        // no callback.
        save.useUtf8WithBom();
        QCOMPARE(int(save.write(path, true)), int(TabFileSave::Outcome::Written));
        QCOMPARE(readWholeFile(path).bytes, instead);
        QVERIFY(save.unencodable().isEmpty());
    }
    // The stamp is checked only when the file changed; it must then match the bytes now on disk.
    const QByteArray now = readWholeFile(path).bytes;
    if (now != "old file")
        QCOMPARE(save.stamp().hash, DiskStamp::of(now).hash);
}

void TabFileSaveTest::noticeOfWritesNotConfirmed_data()
{
    QTest::addColumn<QList<UnconfirmedWrite>>("writes");
    QTest::addColumn<QString>("notice");
    const QString eio = QStringLiteral("Input/output error");
    QList<UnconfirmedWrite> many;
    // "H" is the heading passed to unconfirmedWritesNotice, and it becomes the first line of the
    // notice.
    QStringList shown{QStringLiteral("H")};
    // 23 failed writes: the first 20 are listed, and the remaining 23 - 20 = 3 are counted in a
    // final "... (+3)" line.
    for (int i = 0; i < 23; ++i) {
        many.append({QStringLiteral("/m/%1.d").arg(i), eio});
        if (i < 20)
            shown.append(QStringLiteral("/m/%1.d (%2)").arg(i).arg(eio));
    }
    shown.append(QStringLiteral("... (+3)"));
    // With no writes the notice is empty, heading included.
    QTest::newRow("none") << QList<UnconfirmedWrite>{} << QString();
    QTest::newRow("one") << QList<UnconfirmedWrite>{{QStringLiteral("/m/a.d"), eio}}
                         << QStringLiteral("H\n/m/a.d (Input/output error)");
    QTest::newRow("a file saved twice is told once, with its first reason")
        << QList<UnconfirmedWrite>{{QStringLiteral("/m/a.d"), eio}, {QStringLiteral("/m/b.d"), QStringLiteral("No space")},
                                   {QStringLiteral("/m/a.d"), QStringLiteral("No space")}}
        << QStringLiteral("H\n/m/a.d (Input/output error)\n/m/b.d (No space)");
    QTest::newRow("twenty shown, the rest counted") << many << shown.join(u'\n');
}

void TabFileSaveTest::noticeOfWritesNotConfirmed()
{
    QFETCH(QList<UnconfirmedWrite>, writes);
    QFETCH(QString, notice);
    QCOMPARE(unconfirmedWritesNotice(writes, QStringLiteral("H")), notice);
}

QTEST_GUILESS_MAIN(TabFileSaveTest)
#include "tst_tab_file_save.moc"
