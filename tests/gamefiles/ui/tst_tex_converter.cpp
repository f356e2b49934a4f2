// The TEX Converter window: labels of the file on show, level buttons and their strip, batch
// conversion with its report, pictures from inside an archive, the text dump, the textures
// tree, painting and the Top box.

#include "gamefiles/ui/tex_converter_window.h"

#include "app/ui/controls.h"
#include "gamefiles/ztex.h"
#include "tex_converter_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Builds a picture of one colour that the tests can convert and then check pixel by pixel.
QImage filled(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

// Encodes the picture to TEX bytes with the given format and level count, keeping only the bytes
// of the result.
QByteArray texOf(const QImage& img, int format, int levels)
{
    vx::ztex::EncodeOptions o;
    o.Format = format;
    o.LevelsWanted = levels;
    return vx::ztex::WriteTex(img, o).Bytes;
}

// Creates any missing parent folders first, so tests can write into subfolders that do not exist
// yet. A failed QVERIFY here only returns from this helper; the calling test goes on, but the
// failure is still recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable or missing file gives an empty array, so later size or content checks fail instead
// of stopping the run.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each private slot below is one test that QtTest runs in declaration order, with init before and
// cleanup after each, so every test gets a fresh window and fresh fakes. The one ending in _data
// supplies rows for the slot of the same name.
class TexConverterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startsWithNoFile();
    void texLabelsAndLevelButtons();
    void stripSlidesOpenWaitsAndCloses();
    void saveTexHonoursOptions();
    void batchConvertsBesideTheSources();
    void batchRefusesThirtyByThirtyAsTex();
    void batchGoesOnPastABadFileAndShowsThePictureAgain();
    void unknownExtensionAsksFirst();
    void unwritableFormatIsReported();
    void pictureFromInsideAnArchive();
    void archiveRangesOutsideAreRefused_data();
    void archiveRangesOutsideAreRefused();
    void damagedTexFilesAreReported();
    void textDumpEndsWithAnEmptyLine();
    void texturesTreeSharesThePopup();
    void brushAndEffects();
    void formatListOnlyForTex();

private:
    // Owns the window and its fakes; the raw pointers below point into it and are valid only until
    // cleanup resets it.
    std::unique_ptr<TexConverterFixture> fixture_;
    FakeShellService* shell_ = nullptr;
    ScriptedDialogs* dialogs_ = nullptr;
    TForm29* form_ = nullptr;
    QString path(const QString& name) const { return fixture_->path(name); }
};

void TexConverterTest::init()
{
    // A new fixture for each test, so dialog answers, shell state and the window from one test
    // never carry into the next.
    fixture_ = std::make_unique<TexConverterFixture>();
    shell_ = &fixture_->shell;
    dialogs_ = fixture_->dialogs;
    form_ = fixture_->form;
}

void TexConverterTest::cleanup() { fixture_.reset(); }

void TexConverterTest::startsWithNoFile()
{
    QCOMPARE(form_->ActualFile.FileType, 0);
    QCOMPARE(form_->Label10->text(), QStringLiteral("L767: L757"));
    QCOMPARE(form_->Label11->text(), QStringLiteral("L768: 1"));
    QCOMPARE(form_->Panel53->width(), TForm29::StripClosed);
    QVERIFY(form_->Panel5->isHidden());
    QVERIFY(form_->Panel8->isHidden());
    QCOMPARE(form_->ComboBox1->currentText(), QStringLiteral(".JPG"));
    QCOMPARE(form_->ComboBox2->currentText(), QStringLiteral("10 - DXT1"));
    QCOMPARE(form_->ComboBox3->count(), 17);
    QCOMPARE(form_->ComboBox5->currentText(), QStringLiteral("5"));
}

void TexConverterTest::texLabelsAndLevelButtons()
{
    const QString file = path(QStringLiteral("tex/stone.tex"));
    writeFile(file, texOf(filled(256, 256, qRgb(0, 0, 255)), vx::ztex::ZTEXFMT_DXT1, 9));
    // Opening a TEX file sets the name and folder labels, the size and format labels, the level
    // count and the picture itself.
    QVERIFY(form_->OpenPicture(file));
    QCOMPARE(form_->Label7->text(), QStringLiteral("L755: stone.tex"));
    QCOMPARE(form_->Label21->text(), QStringLiteral("L756: ") + path(QStringLiteral("tex/")));
    QCOMPARE(form_->Label8->text(), QStringLiteral("L764: 256"));
    QCOMPARE(form_->Label10->text(), QStringLiteral("L767: TEX (f10)"));
    // 256x256 allows 7 levels.
    QCOMPARE(form_->Label11->text(), QStringLiteral("L768: 7 (32768)"));
    QCOMPARE(form_->Image1->Picture.size(), QSize(256, 256));
    QCOMPARE(form_->Image1->Picture.pixel(10, 10), qRgb(0, 0, 255));

    // Each level halves the side, so level 2 of a 256 picture is 128, and level 7 is 256 / 2^6 =
    // 4.
    form_->LevelButtons[1]->click();  // "2"
    QCOMPARE(form_->Image1->Picture.size(), QSize(128, 128));
    form_->LevelButtons[6]->click();  // "7": 4x4
    QCOMPARE(form_->Image1->Picture.size(), QSize(4, 4));
    // The file holds 9 levels only if the picture allows them; it has 7, so the ninth button
    // leaves level 7 on show rather than failing.
    form_->LevelButtons[8]->click();  // "9": the file has no such level
    QCOMPARE(form_->Image1->Picture.size(), QSize(4, 4));
    QCOMPARE(form_->LevelButtons[8]->objectName(), QStringLiteral("BitBtn37"));
    QVERIFY(dialogs_->asked.isEmpty());
}

void TexConverterTest::stripSlidesOpenWaitsAndCloses()
{
    // Hovering over the strip button does nothing while no TEX is on show, because there are no
    // levels to offer.
    form_->SpeedButton34MouseEnter();
    QVERIFY(!form_->TimerMip->isActive());  // no TEX on show

    const QString file = path(QStringLiteral("a.tex"));
    writeFile(file, texOf(filled(8, 8, qRgb(1, 2, 3)), vx::ztex::ZTEXFMT_DXT1, 2));
    QVERIFY(form_->OpenPicture(file));
    form_->SpeedButton34MouseEnter();
    QVERIFY(form_->TimerMip->isActive());
    QCOMPARE(form_->TimerMip->interval(), 10);
    int ticks = 0;
    // At most 500 ticks, so a strip that never reaches StripOpen fails the compare below instead
    // of hanging the test.
    while (form_->Panel53->width() < TForm29::StripOpen && ticks < 500) {
        form_->TimerMipTimer();
        ++ticks;
    }
    QCOMPARE(form_->Panel53->width(), TForm29::StripOpen);
    // Once fully open, the timer switches from 10 to 125000, holding the strip open before it
    // starts closing.
    QCOMPARE(form_->TimerMip->interval(), 125000);
    form_->SpeedButton34MouseEnter();  // open already: nothing changes
    QCOMPARE(form_->TimerMip->interval(), 125000);
    form_->TimerMipTimer();  // the wait ends
    QCOMPARE(form_->TimerMip->interval(), 10);
    // The tick count carries over from the opening loop, so 1000 bounds both phases together.
    while (form_->TimerMip->isActive() && ticks < 1000) {
        form_->TimerMipTimer();
        ++ticks;
    }
    QCOMPARE(form_->Panel53->width(), TForm29::StripClosed);
    QVERIFY(!form_->TimerMip->isActive());
}

void TexConverterTest::saveTexHonoursOptions()
{
    // Setting the picture directly, without opening a file, leaves ActualFile empty, which the
    // check on FileType confirms after saving.
    form_->Image1->Picture = filled(16, 16, qRgb(255, 0, 0));
    form_->ComboBox2->setCurrentIndex(2);  // 8 - R5G6B5
    form_->ComboBox4->setCurrentIndex(8);  // 9 levels wanted
    // With CheckBox6 in its default state the file is written under the name with "-C" added, not
    // under the name asked for.
    QVERIFY(form_->SaveTexPicture(path(QStringLiteral("red.tex"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("red.tex"))));
    const vx::ztex::TexRead r = vx::ztex::ReadTex(readFile(path(QStringLiteral("red-C.tex"))));
    QCOMPARE(int(r.Error), int(vx::ztex::TexReadError::None));
    QCOMPARE(r.File.Info.Format, 8u);
    QCOMPARE(r.File.Levels.size(), 3);  // 16, 8, 4
    QCOMPARE(r.File.Info.AvgColor, 0xFFFF0000u);
    // The file on show stays the one loaded.
    QCOMPARE(form_->ActualFile.FileType, 0);

    // With CheckBox6 cleared, the name is used as given.
    form_->CheckBox6->setChecked(false);
    QVERIFY(form_->SaveTexPicture(path(QStringLiteral("plain.tex"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("plain.tex"))));
    QVERIFY(dialogs_->asked.isEmpty());

    // Outside a batch a refused picture is said in a box as well.
    form_->Image1->Picture = filled(30, 32, qRgb(1, 1, 1));
    // A 30-pixel side is refused while 32 is accepted, and no file is written under either name.
    QVERIFY(!form_->SaveTexPicture(path(QStringLiteral("odd.tex"))));
    QCOMPARE(dialogs_->asked, QStringList{QStringLiteral("error: L790 4! (odd.tex).")});
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("odd-C.tex"))));
}

void TexConverterTest::batchConvertsBesideTheSources()
{
    QStringList sources;
    // The same 8x4 picture is saved as PNG and BMP through QImage, and as TGA from raw bytes, so
    // three readers feed the batch.
    for (const char* name : {"one.png", "two.bmp", "three.tga"}) {
        const QString p = path(QStringLiteral("in/") + QLatin1String(name));
        QDir().mkpath(QFileInfo(p).path());
        const QImage img = filled(8, 4, qRgb(10, 20, 30));
        if (p.endsWith(QLatin1String(".tga"))) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromHex("000002000000000000000000") + QByteArray::fromHex("08000400") +
                    QByteArray::fromHex("1820") + QByteArray(8 * 4 * 3, char(30)));
        } else {
            QVERIFY(img.save(p));
        }
        sources << p;
    }
    // With RadioButton2 checked, dropped files are converted rather than just shown; checking it
    // clears RadioButton1.
    form_->RadioButton2->setChecked(true);
    QVERIFY(!form_->RadioButton1->isChecked());
    // The output extension comes from ComboBox1 in upper case, so one.png becomes one.PNG in the
    // same folder.
    form_->ComboBox1->setCurrentIndex(1);  // .PNG
    form_->FilesDropped(sources);

    for (const QString& stem : {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}) {
        const QImage out(path(QStringLiteral("in/") + stem + QStringLiteral(".PNG")), "PNG");
        QCOMPARE(out.size(), QSize(8, 4));
    }
    // The progress bar ends at the number of files dropped.
    QCOMPARE(form_->ProgressBar1->value(), 3);
    QCOMPARE(form_->Label6->text(), QStringLiteral("L788 3 L789 0L593 0L594."));
    QVERIFY(form_->Label27->text().isEmpty());
    QVERIFY(!form_->Panel5->isHidden());
    QVERIFY(!form_->Image1->isHidden());
    QVERIFY2(dialogs_->asked.isEmpty(), qPrintable(dialogs_->asked.join(u'\n')));
    // The picture of the last file stays on show.
    QCOMPARE(form_->ActualFile.FileNamePath, sources.last());

    // SpeedButton22 hides the batch report panel again.
    form_->SpeedButton22->click();
    QVERIFY(form_->Panel5->isHidden());
}

void TexConverterTest::batchRefusesThirtyByThirtyAsTex()
{
    const QString source = path(QStringLiteral("x.png"));
    QVERIFY(filled(30, 30, qRgb(5, 5, 5)).save(source));
    const QString good = path(QStringLiteral("y.png"));
    QVERIFY(filled(32, 32, qRgb(5, 5, 5)).save(good));
    form_->RadioButton2->setChecked(true);
    form_->ComboBox1->setCurrentIndex(4);  // .TEX
    QVERIFY(form_->ComboBox2->isEnabled());
    form_->FilesDropped({source, good});
    // Within a batch the refusal goes to Label27 instead of a dialog, naming the output file with
    // the chosen extension. The good file after it is still converted.
    QCOMPARE(form_->Label27->text(), QStringLiteral("L790 4! (x.TEX)."));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("x-C.TEX"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("x.TEX"))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("y-C.TEX"))));
    QCOMPARE(form_->Label6->text(), QStringLiteral("L788 2 L789 0L593 0L594."));
    QVERIFY(dialogs_->asked.isEmpty());

    // Wider than a TEX file can be (its reader would refuse it): refused with its reason.
    const QString wide = path(QStringLiteral("wide.png"));
    QVERIFY(filled(34568, 8, qRgb(5, 5, 5)).save(wide));
    // A new drop replaces the earlier refusal text; this time the reason comes in a dialog with
    // the output path and the picture size.
    form_->FilesDropped({wide, good});
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("wide-C.TEX"))));
    QCOMPARE(dialogs_->asked, QStringList{QStringLiteral("error: L1129\nL1051 ") + path(QStringLiteral("wide.TEX")) +
                                          QStringLiteral(" (34568 × 8)")});
    QVERIFY(form_->Label27->text().isEmpty());
}

void TexConverterTest::batchGoesOnPastABadFileAndShowsThePictureAgain()
{
    const QString broken = path(QStringLiteral("broken.png"));
    // Text bytes under a .png name cannot be read as a picture.
    writeFile(broken, "this is no picture");
    const QString good = path(QStringLiteral("good.png"));
    QVERIFY(filled(4, 4, qRgb(9, 9, 9)).save(good));
    form_->RadioButton2->setChecked(true);
    form_->ComboBox1->setCurrentIndex(0);  // .BMP
    // The unreadable file is reported once in a dialog and skipped, and the next file is still
    // converted and shown.
    form_->FilesDropped({broken, good});
    QVERIFY(!form_->Image1->isHidden());
    QVERIFY(QFileInfo::exists(path(QStringLiteral("good.BMP"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("broken.BMP"))));
    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY(dialogs_->asked[0].startsWith(QStringLiteral("error: L1129\nL1127 ")));
    QVERIFY(dialogs_->asked[0].contains(broken));
}

void TexConverterTest::unknownExtensionAsksFirst()
{
    const QString shown = path(QStringLiteral("shown.png"));
    QVERIFY(filled(4, 4, qRgb(1, 1, 1)).save(shown));
    QVERIFY(form_->OpenPicture(shown));
    const QString webp = path(QStringLiteral("x.webp"));
    QVERIFY(filled(6, 6, qRgb(2, 2, 2)).save(webp, "PNG"));
    // The fake shell declines the confirmation asked for an unknown extension, so nothing is
    // opened and the previous picture and file stay on show.
    shell_->SureAnswers = {false};
    QVERIFY(!form_->OpenPicture(webp));
    // The confirmation is asked exactly once, with the argument 0.
    QCOMPARE(shell_->SureAsked, (QList<int>{0}));
    QCOMPARE(form_->ActualFile.FileNamePath, shown);
    QCOMPARE(form_->Image1->Picture.size(), QSize(4, 4));
    // Accepting the same question opens the file; its content is PNG, whatever the extension says.
    shell_->SureAnswers = {true};
    QVERIFY(form_->OpenPicture(webp));
    QCOMPARE(form_->Image1->Picture.size(), QSize(6, 6));
}

void TexConverterTest::unwritableFormatIsReported()
{
    form_->Image1->Picture = filled(4, 4, qRgb(1, 1, 1));
    // Neither GIF nor an unknown extension can be written; each gives one error dialog and no
    // file.
    QVERIFY(!form_->SavePicture(path(QStringLiteral("a.gif"))));
    QVERIFY(!form_->SavePicture(path(QStringLiteral("a.xyz"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("a.gif"))));
    QCOMPARE(dialogs_->asked.size(), 2);
    QVERIFY(dialogs_->asked[0].startsWith(QStringLiteral("error: L1126 .GIF")));
    // The Save button offers the name of the file on show.
    dialogs_->answers = {path(QStringLiteral("b.tga"))};
    form_->BitBtn3Click();
    // The expected size is a fixed header, three bytes for each of the 16 pixels, and a fixed
    // trailer, so the picture is written uncompressed.
    QCOMPARE(readFile(path(QStringLiteral("b.tga"))).size(), 18 + 4 * 4 * 3 + 26);
}

void TexConverterTest::pictureFromInsideAnArchive()
{
    const QByteArray tex = texOf(filled(8, 8, qRgb(0, 255, 0)), vx::ztex::ZTEXFMT_DXT3, 1);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QVERIFY(filled(3, 5, qRgb(200, 0, 0)).save(&b, "PNG"));
    }
    const QString archive = path(QStringLiteral("Textures.vdf"));
    // The archive holds 100 filler bytes, the TEX entry, 7 filler bytes, the PNG entry and 3
    // trailing bytes, so each entry is found only by its exact offset and size.
    writeFile(archive, QByteArray(100, 'h') + tex + QByteArray(7, 'z') + png + QByteArray(3, 'e'));

    // A TEX entry sets FileType to 2, and the folder label shows the archive path followed by a
    // slash.
    QVERIFY(form_->OpenPictureFromOffset(archive, 100, tex.size(), QStringLiteral("GRASS-C.TEX")));
    QCOMPARE(form_->ActualFile.FileType, 2);
    QCOMPARE(form_->Image1->Picture.pixel(7, 7), qRgb(0, 255, 0));
    QCOMPARE(form_->Label7->text(), QStringLiteral("L755: GRASS-C.TEX"));
    QCOMPARE(form_->Label21->text(), QStringLiteral("L756: ") + archive + u'/');

    // The PNG starts at 100 + tex.size() + 7; a non-TEX picture sets FileType to 1.
    QVERIFY(form_->OpenPictureFromOffset(archive, 100 + tex.size() + 7, png.size(), QStringLiteral("DIR\\RED.PNG")));
    QCOMPARE(form_->ActualFile.FileType, 1);
    QCOMPARE(form_->Image1->Picture.size(), QSize(3, 5));
    // Only the part of the entry name after the backslash is shown.
    QCOMPARE(form_->Label7->text(), QStringLiteral("L755: RED.PNG"));
    // No file named after an entry is written anywhere.
    QVERIFY(QDir(shell_->ProgramFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("RED.PNG"))));
    QVERIFY(dialogs_->asked.isEmpty());
}

void TexConverterTest::archiveRangesOutsideAreRefused_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("size");
    // 90 + 20 = 110 runs past the 100-byte archive.
    QTest::newRow("past the end") << qint64(90) << qint64(20);
    // Even a zero size is refused when the offset is past the end.
    QTest::newRow("offset beyond") << qint64(101) << qint64(0);
    QTest::newRow("negative offset") << qint64(-1) << qint64(10);
    QTest::newRow("negative size") << qint64(0) << qint64(-5);
    // 50 plus the largest qint64 overflows, so the check must not rely on the sum.
    QTest::newRow("overflowing sum") << qint64(50) << std::numeric_limits<qint64>::max();
}

void TexConverterTest::archiveRangesOutsideAreRefused()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, size);
    const QString archive = path(QStringLiteral("small.vdf"));
    writeFile(archive, QByteArray(100, 'h'));
    // Every bad range gives one error dialog and leaves the window with no file.
    QVERIFY(!form_->OpenPictureFromOffset(archive, offset, size, QStringLiteral("X.TEX")));
    QCOMPARE(dialogs_->asked.size(), 1);
    QVERIFY(dialogs_->asked[0].startsWith(QStringLiteral("error: L1128 ")));
    QCOMPARE(form_->ActualFile.FileType, 0);
    // A missing archive gives a different message from a bad range.
    QVERIFY(!form_->OpenPictureFromOffset(path(QStringLiteral("missing.vdf")), 0, 1, QStringLiteral("X.TEX")));
    QVERIFY(dialogs_->lastAsked().startsWith(QStringLiteral("error: L1124 ")));
}

void TexConverterTest::damagedTexFilesAreReported()
{
    const QString notTex = path(QStringLiteral("fake.tex"));
    // 64 bytes of text are not a TEX file, so opening fails with an error dialog.
    writeFile(notTex, QByteArray(64, 'x'));
    QVERIFY(!form_->OpenPicture(notTex));
    QVERIFY(dialogs_->lastAsked().startsWith(QStringLiteral("error: L1120 ")));

    // Cut short: what the file holds is shown, at the size it holds, and said so.
    const QString cut = path(QStringLiteral("cut.tex"));
    // The 16 bytes after the first 36 hold two of the four 8-byte DXT1 blocks of the 8x8 picture,
    // one row of blocks, so the picture comes back 8x4.
    writeFile(cut, texOf(filled(8, 8, qRgb(255, 255, 255)), vx::ztex::ZTEXFMT_DXT1, 1).left(36 + 16));
    QVERIFY(form_->OpenPicture(cut));
    QCOMPARE(form_->Image1->Picture.size(), QSize(8, 4));
    QCOMPARE(form_->Image1->Picture.pixel(7, 3), qRgb(255, 255, 255));
    // The size labels still show the size in the header, 8 by 8, while the picture holds only what
    // was read.
    QCOMPARE(form_->Label8->text(), QStringLiteral("L764: 8"));
    QCOMPARE(form_->Label9->text(), QStringLiteral("L765: 8"));
    QCOMPARE(dialogs_->lastAsked(), QStringLiteral("inform: L1050 ") + cut + QStringLiteral(" (8 × 4)"));
}

void TexConverterTest::textDumpEndsWithAnEmptyLine()
{
    const QString file = path(QStringLiteral("red.tex"));
    writeFile(file, texOf(filled(4, 4, qRgb(255, 0, 0)), vx::ztex::ZTEXFMT_DXT1, 1));
    // With nothing on show, the dump writes no file at all.
    form_->BitBtn4Click();  // nothing on show: nothing written
    QVERIFY(!QFileInfo::exists(shell_->ProgramFolder + QStringLiteral("TexEx.txt")));

    QVERIFY(form_->OpenPicture(file));
    // Button2 opens the dump panel and hides itself.
    form_->Button2->click();
    QVERIFY(!form_->Panel8->isHidden());
    QVERIFY(form_->Button2->isHidden());
    form_->BitBtn4->click();
    const QByteArray dump = readFile(shell_->ProgramFolder + QStringLiteral("TexEx.txt"));
    // The dump uses CRLF line ends and starts with two empty lines before the file path.
    const QByteArray head = "\r\n\r\nFile: " + file.toUtf8() + "\r\nTEX Format: 10\r\nMipMapCount: 1\r\n";
    QVERIFY(dump.startsWith(head));
    // One 4x4 DXT1 block is 8 bytes, the whole single-level file.
    QVERIFY(dump.contains("\r\nData Length: 8 bytes\r\n"));
    // The data bytes are printed in decimal, each followed by a space, and the dump ends with an
    // empty line.
    QVERIFY(dump.endsWith("\r\nData:\r\n0 248 0 248 85 85 85 85 \r\n\r\n"));
    QCOMPARE(form_->Label13->text(), QStringLiteral("TexEx.txt saved."));
    QVERIFY(form_->Memo1->toPlainText().contains(QStringLiteral("MipMap 1:")));
}

void TexConverterTest::texturesTreeSharesThePopup()
{
    // The shell and this window share one tree widget, so the popup's reload fills this window's
    // tree.
    QCOMPARE(shell_->SharedTree, form_->TreeView2);
    const QString game = path(QStringLiteral("Gothic"));
    shell_->Settings.PathGothic = game;
    writeFile(game + QStringLiteral("/_work/Data/Textures/_compiled/wall-C.tex"),
              texOf(filled(4, 4, qRgb(7, 7, 7)), vx::ztex::ZTEXFMT_DXT1, 1));
    writeFile(game + QStringLiteral("/_work/Data/Textures/sky.tga"), QByteArray());

    // A folder that does not exist gives an empty tree rather than an error.
    form_->FillTreeView(QStringLiteral("/no/such/game"));
    QCOMPARE(form_->TreeView2->topLevelItemCount(), 0);
    shell_->SharedTreeRefill();  // the popup's Reload entries
    // Reloading uses the game folder from the settings; Textures holds the _compiled folder and
    // sky.tga, hence two entries, and the empty sky.tga is listed as well.
    QCOMPARE(form_->TreeView2->topLevelItemCount(), 2);
    QTreeWidgetItem* folder = form_->TreeView2->topLevelItem(0);
    QCOMPARE(folder->text(0), QStringLiteral("_compiled"));
    QTreeWidgetItem* file = folder->child(0);
    QCOMPARE(file->text(0), QStringLiteral("wall-C.tex"));

    form_->TreeView2->setCurrentItem(folder);
    // Double-clicking a folder opens nothing.
    form_->TreeView2DblClick();  // a folder opens nothing
    QCOMPARE(form_->ActualFile.FileType, 0);
    form_->TreeView2->setCurrentItem(file);
    // A .tex leaf opens as TEX, so FileType is 2.
    form_->TreeView2DblClick();
    QCOMPARE(form_->ActualFile.FileType, 2);
    QCOMPARE(form_->Label7->text(), QStringLiteral("L755: wall-C.tex"));

    // Showing the window refills the tree and clears the dump label.
    form_->TreeView2->clear();
    form_->Label13->setText(QStringLiteral("old"));
    // Showing the window refills the tree from the settings path, even after it was cleared.
    form_->show();
    QCOMPARE(form_->TreeView2->topLevelItemCount(), 2);
    QVERIFY(form_->Label13->text().isEmpty());
    form_->hide();
}

void TexConverterTest::brushAndEffects()
{
    form_->Image1->Picture = filled(10, 10, qRgb(100, 100, 100));
    form_->ComboBox5->setCurrentText(QStringLiteral("4"));
    form_->CheckBox5->setChecked(true);
    form_->ColorBox2->SetSelected(QColor(255, 0, 0));
    // With a size of 4 at the corner, (1,1) is painted but (2,0) and (0,2) are not.
    form_->DrawOnImage(0, 0);
    QCOMPARE(form_->Image1->Picture.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(form_->Image1->Picture.pixel(2, 0), qRgb(100, 100, 100));
    QCOMPARE(form_->Image1->Picture.pixel(0, 2), qRgb(100, 100, 100));

    // Effects painting excludes plain drawing.
    form_->CheckBox7->setChecked(true);
    QVERIFY(!form_->CheckBox5->isChecked());
    form_->ComboBox3->setCurrentIndex(8);  // Lighten A Bit
    form_->DrawOnImage(9, 9);  // 7..10, clipped to 7..9
    // Lighten A Bit raises each channel of 100 to 104.
    QCOMPARE(form_->Image1->Picture.pixel(9, 9), qRgb(104, 104, 104));
    QCOMPARE(form_->Image1->Picture.pixel(7, 7), qRgb(104, 104, 104));
    QCOMPARE(form_->Image1->Picture.pixel(6, 6), qRgb(100, 100, 100));

    // Apply: the whole picture; the random effect draws three numbers a pixel.
    form_->ComboBox3->setCurrentIndex(16);
    shell_->Random.ranges.clear();
    form_->Button1->click();
    // The 10x10 picture has 100 pixels, and the effect draws three numbers for each, so 300 ranges
    // are recorded.
    QCOMPARE(shell_->Random.ranges.size(), 3 * 100);
    QCOMPARE(form_->Image1->Picture.pixel(5, 5), qRgb(97, 97, 97));  // the fake hands out 0: -3
    // The file on show is untouched.
    QCOMPARE(form_->ActualFile.FileType, 0);

    // Mouse over the stretched picture: colour and position readout; painting only while a
    // button is held.
    form_->Image1->resize(100, 100);
    form_->CheckBox5->setChecked(true);
    const auto mouse = [this](QEvent::Type type, QPoint at) {
        // A release reports no buttons held; press and move report the left button held.
        QMouseEvent e(type, at, form_->Image1->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_->Image1, &e);
    };
    mouse(QEvent::MouseMove, QPoint(55, 25));
    QCOMPARE(form_->Label18->text(), QStringLiteral("X: 5"));
    QCOMPARE(form_->Label19->text(), QStringLiteral("Y: 2"));
    // The readout shows the red channel of the pixel under the mouse, 97 after the random effect.
    QCOMPARE(form_->Label15->text(), QStringLiteral("R: 97"));
    QCOMPARE(form_->Image1->Picture.pixel(5, 2), qRgb(97, 97, 97));  // not pressed: no paint
    mouse(QEvent::MouseButtonPress, QPoint(55, 25));
    QVERIFY(form_->MouseIsPressed);
    mouse(QEvent::MouseMove, QPoint(55, 55));
    // While pressed, a move to (55,55) paints picture pixel (5,5).
    QCOMPARE(form_->Image1->Picture.pixel(5, 5), qRgb(255, 0, 0));
    mouse(QEvent::MouseButtonRelease, QPoint(15, 15));
    // The release at (15,15) maps to (1,1) and paints there before clearing the pressed state.
    QCOMPARE(form_->Image1->Picture.pixel(1, 1), qRgb(255, 0, 0));  // the release paints once more
    QVERIFY(!form_->MouseIsPressed);

    form_->BitBtn5->click();  // Clear
    // Clear removes the bitmap entirely rather than filling it.
    QVERIFY(!form_->Image1->HasBitmap());
}

void TexConverterTest::formatListOnlyForTex()
{
    // Only index 4, .TEX, enables the TEX format list.
    for (int i = 0; i < 5; ++i) {
        form_->ComboBox1->setCurrentIndex(i);
        QCOMPARE(form_->ComboBox2->isEnabled(), i == 4);
    }
    form_->RadioButton1->setChecked(true);
    QVERIFY(!form_->RadioButton2->isChecked());
    form_->show();
    // The click below is a real mouse event, which needs the window on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    auto* label4 = form_->findChild<QLabel*>(QStringLiteral("Label4"));
    // Clicking Label4 checks RadioButton2 just as clicking the button itself would, and clears
    // RadioButton1.
    QTest::mouseClick(label4, Qt::LeftButton);
    QVERIFY(form_->RadioButton2->isChecked());
    QVERIFY(!form_->RadioButton1->isChecked());
}

// QTEST_MAIN creates the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TexConverterTest)
#include "tst_tex_converter.moc"
