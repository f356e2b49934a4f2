#include "editor/file_text.h"
#include "editor/raw_bytes.h"
#include "editor/tab_file_save.h"

#include <QTest>

using namespace vx;

// A text saved a piece at a time gives the very bytes, the characters lost and the stamp that
// planning the whole text at once gives, wherever the pieces are cut.
class TabFileSaveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void piecesMakeTheWholeSave_data();
    void piecesMakeTheWholeSave();
};

Q_DECLARE_METATYPE(vx::TabFileSave::Form)

void TabFileSaveTest::piecesMakeTheWholeSave_data()
{
    QTest::addColumn<TabFileSave::Form>("form");
    QTest::addColumn<QString>("text");
    using Form = TabFileSave::Form;
    const QString standIn = nulStandIn();
    // Letters of two, three and four bytes, zero bytes, and what windows-1252 cannot hold.
    const QString mixed = QStringLiteral("// K\u00E4se \u20AC ") + standIn + QStringLiteral("x\r\nfunc \u010D\u0159 ") +
                          QString::fromUcs4(U"\U0001F600") + standIn + standIn + QStringLiteral(" \u0436;\r\n");
    const QString ascii = QStringLiteral("func void B () {};\r\n");
    for (const auto& [name, form] : {std::pair{"code page", Form::CodePage}, std::pair{"bytes", Form::Bytes},
                                     std::pair{"UTF-8", Form::Utf8}, std::pair{"UTF-8 + BOM", Form::Utf8WithBom}}) {
        QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", mixed"))) << form << mixed.repeated(7);
        QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", ASCII"))) << form << ascii.repeated(9);
        QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", empty"))) << form << QString();
    }
}

void TabFileSaveTest::piecesMakeTheWholeSave()
{
    QFETCH(TabFileSave::Form, form);
    QFETCH(QString, text);
    const QByteArray utf8 = text.toUtf8();
    const RawByteView view = RawByteView::forCodePage("windows-1252");
    using Form = TabFileSave::Form;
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
    }
    for (const qsizetype pieceBytes : {4, 5, 7, 13, 64, 1 << 20}) {
        TabFileSave save(form, "windows-1252", view, pieceBytes);
        QByteArray bytes;
        QByteArrayView piece;
        int pieces = 0;
        while (save.next(utf8, piece)) {
            bytes += piece;
            ++pieces;
            QVERIFY(pieces <= utf8.size() + 2);
        }
        QVERIFY2(bytes == whole.bytes, qPrintable(QString::number(pieceBytes)));
        QCOMPARE(save.unencodable(), whole.unencodable);
        QCOMPARE(save.position(), utf8.size());
        QCOMPARE(save.stamp().size, whole.bytes.size());
        QCOMPARE(save.stamp().hash, DiskStamp::of(whole.bytes).hash);
        QVERIFY(!save.next(utf8, piece));
    }
}

QTEST_GUILESS_MAIN(TabFileSaveTest)
#include "tst_tab_file_save.moc"
