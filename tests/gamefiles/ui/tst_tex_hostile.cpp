// Hostile TEX headers (16384 pixels a side, 16 levels, a few bytes behind them) through every
// way the TEX Converter is handed a file: Load, the level buttons, an archive entry and a
// batch. The memory the converter asks for stays near the file's size, and the file is
// reported as cut short. Pictures that their files do describe but that are larger than the
// picture limit (a 4 MiB run-length Targa of 16384 × 16384) are refused the same ways, with
// their size, and a picture that is shown is held once.
//
// The memory is counted by this program's own malloc family, which passes every call on to
// the C library and, while counting, adds up the bytes asked for (freed ones are not taken
// off: the sum bounds every peak). Qt's pictures and byte arrays all allocate through it.

#include "gamefiles/ui/tex_converter_window.h"

#include "gamefiles/picture_files.h"
#include "gamefiles/ztex.h"
#include "support/targa_bytes.h"
#include "tex_converter_fixture.h"

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>

#include <memory>

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define VX_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VX_SANITIZED 1
#endif

#if defined(__GLIBC__) && !defined(VX_SANITIZED)
#define VX_COUNTS_ALLOCATIONS 1

namespace {
std::atomic<bool> counting{false};
std::atomic<long long> counted{0};
inline void count(std::size_t n)
{
    if (counting.load(std::memory_order_relaxed))
        counted.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n)
{
    count(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t a, std::size_t b)
{
    count(a * b);
    return __libc_calloc(a, b);
}
void* realloc(void* p, std::size_t n)
{
    count(n);
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n)
{
    count(n);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n)
{
    count(n);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n)
{
    count(n);
    void* p = __libc_memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace {

// Bytes allocated while `work` runs.
template <typename Work>
qint64 allocatedBy(Work work)
{
#ifdef VX_COUNTS_ALLOCATIONS
    counted = 0;
    counting = true;
    work();
    counting = false;
    return counted;
#else
    work();
    return -1;
#endif
}

// A header claiming 16384 × 16384 with 16 levels, and `tail` bytes of level data.
QByteArray hostileTex(int format, int tail)
{
    QByteArray h(vx::ztex::TexHeaderSize, '\0');
    auto* p = reinterpret_cast<uchar*>(h.data());
    const quint32 fields[9] = {vx::ztex::TexSignature, 0, quint32(format), 16384, 16384, 16, 16384, 16384, 0};
    for (int i = 0; i < 9; ++i)
        qToLittleEndian(fields[i], p + 4 * i);
    return h + QByteArray(tail, char(0x5A));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Far below the 1 GiB of one full-size 32-bit level, far above what ~100 bytes decode to
// (the largest picture a small file can give is the 256 × 256 blank of an unknown format).
constexpr qint64 Bound = 2 * 1024 * 1024;

}  // namespace

class TexHostileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hostileHeaders_data();
    void hostileHeaders();
    void picturesAboveTheLimitAreRefused();
    void theLimitIsOneForEveryReader();
    void aShownPictureIsHeldOnce();

private:
    std::unique_ptr<TexConverterFixture> fixture_;
    ScriptedDialogs* dialogs_ = nullptr;
    TForm29* form_ = nullptr;
    QString path(const QString& name) const { return fixture_->path(name); }
};

void TexHostileTest::init()
{
    fixture_ = std::make_unique<TexConverterFixture>();
    dialogs_ = fixture_->dialogs;
    form_ = fixture_->form;
}

void TexHostileTest::cleanup() { fixture_.reset(); }

void TexHostileTest::hostileHeaders_data()
{
    QTest::addColumn<int>("format");
    for (int f = 0; f <= 15; ++f)
        QTest::addRow("format %d", f == 15 ? 20 : f) << (f == 15 ? 20 : f);
}

void TexHostileTest::hostileHeaders()
{
    QFETCH(int, format);
#ifndef VX_COUNTS_ALLOCATIONS
    QSKIP("allocations are counted only with the GNU C library and without sanitizers");
#endif
    const QByteArray tex = hostileTex(format, 64);
    const qint64 fileSize = tex.size();
    const QString file = path(QStringLiteral("huge.tex"));
    writeFile(file, tex);
    // The unknown format stores no bytes: nothing is missing, so nothing is said.
    const bool cut = format != 20;
    const QString cutMessage = QStringLiteral("inform: L1050 ");

    // Load.
    dialogs_->answers = {file};
    QVERIFY(allocatedBy([&] { form_->BitBtn2Click(); }) < Bound);
    QCOMPARE(form_->ActualFile.FileType, 2);
    QCOMPARE(form_->Label8->text(), QStringLiteral("L764: 16384"));  // what the header claims
    QVERIFY(form_->Image1->HasBitmap());
    QVERIFY(form_->Image1->Picture.sizeInBytes() <= 32 * fileSize + 4 * 256 * 256);
    if (cut) {
        QCOMPARE(dialogs_->asked.size(), 2);  // the open dialog, then the message
        QVERIFY2(dialogs_->lastAsked().startsWith(cutMessage + file), qPrintable(dialogs_->lastAsked()));
    } else {
        QCOMPARE(dialogs_->asked.size(), 1);
    }

    // The level buttons: every level is as bounded.
    for (QToolButton* b : std::as_const(form_->LevelButtons))
        QVERIFY(allocatedBy([&] { b->click(); }) < Bound);

    // A .TEX entry of an archive.
    const QString archive = path(QStringLiteral("Textures.vdf"));
    writeFile(archive, QByteArray(300, 'h') + tex + QByteArray(50, 'e'));
    dialogs_->asked.clear();
    QVERIFY(allocatedBy([&] { QVERIFY(form_->OpenPictureFromOffset(archive, 300, fileSize, QStringLiteral("HUGE.TEX"))); }) <
            Bound);
    QCOMPARE(dialogs_->asked.size(), cut ? 1 : 0);

    // A batch converts whole pictures only: the cut file is listed, nothing is written.
    form_->RadioButton2->setChecked(true);
    form_->ComboBox1->setCurrentIndex(1);  // .PNG
    dialogs_->asked.clear();
    QVERIFY(allocatedBy([&] { form_->FilesDropped({file}); }) < Bound);
    if (cut) {
        QCOMPARE(dialogs_->asked, QStringList{QStringLiteral("error: L1129\nL1052 ") + file});
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("huge.PNG"))));
    }
}

namespace {

QString tooLargeMessage(const QString& file, QSize size)
{
    return QStringLiteral("error: L1133 %1 (%2 × %3, %4 MiB > %5 MiB)")
        .arg(file)
        .arg(size.width())
        .arg(size.height())
        .arg(vx::pictures::PictureMiB(size))
        .arg(QImageReader::allocationLimit());
}

}  // namespace

void TexHostileTest::picturesAboveTheLimitAreRefused()
{
    // A small picture on show stays there when a huge one is refused.
    const QString small = path(QStringLiteral("small.png"));
    QImage four(4, 4, QImage::Format_RGB32);
    four.fill(qRgb(1, 2, 3));
    QVERIFY(four.save(small));
    dialogs_->answers = {small};
    form_->BitBtn2Click();
    QCOMPARE(form_->ActualFile.FileNamePath, small);

    // 4 MiB of run-length packets that describe 16384 × 16384 pixels, 1 GiB as a picture.
    const QByteArray targa = vxtest::rleGreyTarga(16384, 16384);
    const QString file = path(QStringLiteral("huge.tga"));
    writeFile(file, targa);
    const QSize huge(16384, 16384);
    // What reading the file needs, a few times over; far below the picture.
    const qint64 bound = 4 * targa.size();
    const auto unchanged = [&] {
        QCOMPARE(form_->ActualFile.FileNamePath, small);
        QCOMPARE(form_->Image1->Picture.size(), QSize(4, 4));
    };

    // Load.
    dialogs_->asked.clear();
    dialogs_->answers = {file};
    const qint64 load = allocatedBy([&] { form_->BitBtn2Click(); });
    QVERIFY2(load < bound, qPrintable(QString::number(load)));
    QCOMPARE(dialogs_->asked.size(), 2);  // the open dialog, then the message
    QCOMPARE(dialogs_->lastAsked(), tooLargeMessage(file, huge));
    unchanged();

    // An entry of an archive.
    const QString archive = path(QStringLiteral("Textures.vdf"));
    writeFile(archive, QByteArray(300, 'h') + targa + QByteArray(50, 'e'));
    dialogs_->asked.clear();
    const qint64 entry = allocatedBy([&] {
        QVERIFY(!form_->OpenPictureFromOffset(archive, 300, targa.size(), QStringLiteral("HUGE.TGA")));
    });
    QVERIFY2(entry < bound, qPrintable(QString::number(entry)));
    QCOMPARE(dialogs_->asked, QStringList{tooLargeMessage(archive + QStringLiteral("/HUGE.TGA"), huge)});
    unchanged();

    // A batch lists it with the files not converted and writes nothing for it.
    form_->RadioButton2->setChecked(true);
    form_->ComboBox1->setCurrentIndex(1);  // .PNG
    dialogs_->asked.clear();
    const qint64 batch = allocatedBy([&] { form_->FilesDropped({file}); });
    QVERIFY2(batch < bound, qPrintable(QString::number(batch)));
    QCOMPARE(dialogs_->asked,
             QStringList{QStringLiteral("error: L1129\n") + tooLargeMessage(file, huge).mid(QStringLiteral("error: ").size())});
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("huge.PNG"))));
}

void TexHostileTest::theLimitIsOneForEveryReader()
{
    // With the toolkit's limit lowered to 1 MiB, pictures of 1024 × 1024 (4 MiB) are refused
    // whoever reads them: the toolkit (PNG), our Targa reader and our TEX decoder.
    struct Limit {
        int old = QImageReader::allocationLimit();
        ~Limit() { QImageReader::setAllocationLimit(old); }
    } limit;
    QImageReader::setAllocationLimit(1);
    QImage picture(1024, 1024, QImage::Format_RGB32);
    picture.fill(qRgb(9, 8, 7));
    const QString png = path(QStringLiteral("big.png"));
    QVERIFY(picture.save(png));
    const QString tga = path(QStringLiteral("big.tga"));
    writeFile(tga, vxtest::rleGreyTarga(1024, 1024));
    const QString tex = path(QStringLiteral("big.tex"));
    QByteArray dxt(vx::ztex::TexHeaderSize, '\0');
    const quint32 fields[9] = {vx::ztex::TexSignature, 0, vx::ztex::ZTEXFMT_DXT1, 1024, 1024, 1, 1024, 1024, 0};
    for (int i = 0; i < 9; ++i)
        qToLittleEndian(fields[i], reinterpret_cast<uchar*>(dxt.data()) + 4 * i);
    writeFile(tex, dxt + QByteArray(1024 * 1024 / 2, char(0x33)));

    for (const QString& file : {png, tga, tex}) {
        dialogs_->asked.clear();
        dialogs_->answers = {file};
        form_->BitBtn2Click();
        QCOMPARE(dialogs_->asked.size(), 2);
        QCOMPARE(dialogs_->lastAsked(), tooLargeMessage(file, QSize(1024, 1024)));
        QCOMPARE(form_->ActualFile.FileType, 0);
    }
    QImageReader::setAllocationLimit(limit.old);
    // Within the limit all three are shown.
    for (const QString& file : {png, tga, tex}) {
        dialogs_->asked.clear();
        dialogs_->answers = {file};
        form_->BitBtn2Click();
        QCOMPARE(dialogs_->asked.size(), 1);
        QCOMPARE(form_->Image1->Picture.size(), QSize(1024, 1024));
    }
}

void TexHostileTest::aShownPictureIsHeldOnce()
{
#ifndef VX_COUNTS_ALLOCATIONS
    QSKIP("allocations are counted only with the GNU C library and without sanitizers");
#endif
    // 256 KiB of runs for 4096 × 4096 pixels, 64 MiB as a picture: it is made once, and
    // turned into the window's own pixel format where it lies.
    const QString file = path(QStringLiteral("large.tga"));
    writeFile(file, vxtest::rleGreyTarga(4096, 4096));
    const qint64 picture = qint64(4096) * 4096 * 4;
    dialogs_->answers = {file};
    const qint64 load = allocatedBy([&] { form_->BitBtn2Click(); });
    QCOMPARE(form_->ActualFile.FileNamePath, file);
    QCOMPARE(form_->Image1->Picture.size(), QSize(4096, 4096));
    QCOMPARE(form_->Image1->Picture.format(), QImage::Format_RGB32);
    QVERIFY2(load < picture + picture / 4, qPrintable(QString::number(load)));
}

QTEST_MAIN(TexHostileTest)
#include "tst_tex_hostile.moc"
