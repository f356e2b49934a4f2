// How long the VDFS Reader window is held, without a turn of its event loop, while it opens a
// damaged or deeply nested volume and shows its first answer (the tree and the report). The
// aim for each: under half a second ("held_s"; "x_aim" below, at most 1).
//
//   BM_OpenCutShortVolume   a volume cut short after its table, as by a broken download:
//                           16,000 files in 16 folders, every one with its data beyond the end.
//   BM_OpenDeepVolume       a chain of 1,000 folders, each holding the next and one file whose
//                           data lie beyond the end (paths of up to 1,000 folders).
//   BM_OpenDeepestVolume    a chain of 262,143 folders, the most entries read, and one file at
//                           the bottom with its data beyond the end.
//
// The stretch measured runs from the start of the load to 300 ms after it, so that the
// layouts and paints the window does in its event loop after the load count too. Then the
// same for the next lines of the report ("more_held_s"), and, for a look, for extracting the
// whole volume ("extract_held_s"; its entries are all skipped; an extraction holds the window
// by design, painting its progress). "x_aim" is the longer of the first two over the aim.
//
// Then a user's steps in the largest and the deepest volumes read, each measured the same way
// ("held_s", and "x_aim" its hold over the aim):
//
//   BM_LoadWide             loading 262,144 files at the top over the same volume loaded before;
//                           "x_read" is the hold over a plain read of the volume's table
//                           (VdfsVolume::open).
//   BM_LoadWideFolders      the same with 131,072 folders at the top, each holding a file.
//   BM_LoadChain            loading a chain of 100,000 folders.
//   BM_SelectAllAtTop       Ctrl+A among 262,144 files at the top.
//   BM_SelectAllInFolder    Ctrl+A in a folder of 262,142 files, opened, beside another folder.
//   BM_ExpandBigFolder      the keypad's '+' on that folder, closed.
//   BM_ExpandAllWide        the keypad's '*' on a folder holding 512 folders of 510 files each.
//   BM_ExpandAllChain       the keypad's '*' on the top of a chain of 100,000 folders.
//
// The window is shown on Qt's offscreen platform.

#include "app/ui/dialog_service.h"
#include "gamefiles/ui/vdfs_reader_window.h"
#include "support/scripted_dialogs.h"
#include "support/vdfs_writer.h"

#include <benchmark/benchmark.h>

#include "window_bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace benchbase;

namespace {

constexpr double AimSeconds = 0.5;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file entry whose `size` bytes of data would start at `offset`.
vxtest::VdfsRawEntry fileAt(const QByteArray& name, bool last, quint32 offset, quint32 size)
{
    return {name, offset, size, last ? 0x40000000u : 0u, {}, false};
}

// The volume's bytes up to the end of its table: every file's data lie beyond the end.
QByteArray cutAfterTable(const QList<vxtest::VdfsRawEntry>& entries)
{
    return vxtest::vdfsBytes(entries).left(296 + entries.size() * 80);
}

QByteArray cutShortVolume()
{
    constexpr int Folders = 16;
    constexpr int PerFolder = 1000;
    constexpr quint32 FileSize = 20000;
    QList<vxtest::VdfsRawEntry> entries;
    for (int d = 0; d < Folders; ++d)
        entries.append(vxtest::vdfsRawDir("SPEECH" + QByteArray::number(d), d + 1 == Folders));
    quint32 at = 296 + (Folders + Folders * PerFolder) * 80;
    for (int d = 0; d < Folders; ++d) {
        entries[d].Offset = quint32(entries.size());
        for (int k = 0; k < PerFolder; ++k, at += FileSize)
            entries.append(fileAt("SVM_" + QByteArray::number(d) + "_" + QByteArray::number(k) + ".WAV",
                                  k + 1 == PerFolder, at, FileSize));
    }
    return cutAfterTable(entries);
}

QByteArray deepVolume()
{
    constexpr int Levels = 1000;
    constexpr quint32 FileSize = 1000;
    // Folder k stands at 2k with its file at 2k + 1; its own block starts at 2k + 2.
    QList<vxtest::VdfsRawEntry> entries;
    quint32 at = 296 + (2 * Levels + 1) * 80;
    for (int k = 0; k < Levels; ++k, at += FileSize) {
        entries.append(vxtest::vdfsRawDir("LEVEL" + QByteArray::number(k), false, quint32(2 * k + 2)));
        entries.append(fileAt("FILE" + QByteArray::number(k) + ".TXT", true, at, FileSize));
    }
    entries.append(fileAt("BOTTOM.TXT", true, at, FileSize));
    return cutAfterTable(entries);
}

// As deep as a volume read can be: every entry but the last a folder holding the next.
QByteArray deepestVolume()
{
    QList<vxtest::VdfsRawEntry> entries;
    for (quint32 k = 0; k + 1 < vx::VdfsMaxEntries; ++k)
        entries.append(vxtest::vdfsRawDir("L" + QByteArray::number(k), true, k + 1));
    entries.append(fileAt("BOTTOM.TXT", true, 1u << 30, 1000));
    return cutAfterTable(entries);
}

void runLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opens the volume in the window, then shows the next lines of its report and extracts the
// whole volume, each followed by 300 ms of the event loop.
void openVolume(benchmark::State& state, const char* name, const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QLatin1String(name));
    if (!writeFile(file, bytes)) {
        state.SkipWithError("cannot write the volume");
        return;
    }
    ScriptedDialogs::install();
    double held = 1e9, moreHeld = 1e9, extractHeld = 1e9;
    int lines = 0;
    {
        TForm33 form;
        form.show();
        runLoopFor(100);
        for (auto _ : state) {
            const double once = longestHoldDuring([&] {
                form.LoadVDF(file);
                runLoopFor(300);
            });
            held = std::min(held, once);
            state.SetIterationTime(once);
            lines = form.ListBox1->count();
            moreHeld = std::min(moreHeld, longestHoldDuring([&] {
                form.ShowMoreReportLines();
                runLoopFor(300);
            }));
            QList<QTreeWidgetItem*> all;
            for (int i = 0; i < form.TreeView2->topLevelItemCount(); ++i)
                all.append(form.TreeView2->topLevelItem(i));
            extractHeld = std::min(extractHeld, longestHoldDuring([&] {
                form.ExtractVDFs(all, dir.filePath(QStringLiteral("out")));
                runLoopFor(300);
            }));
        }
        state.counters["entries"] = form.Volume().count();
        state.counters["beyond_end"] = double(form.Volume().entriesBeyondEnd().size());
    }
    state.counters["report_lines"] = lines;
    state.counters["held_s"] = held;
    state.counters["more_held_s"] = moreHeld;
    state.counters["extract_held_s"] = extractHeld;
    state.counters["x_aim"] = std::max(held, moreHeld) / AimSeconds;
    DialogService::install(nullptr);
}

void BM_OpenCutShortVolume(benchmark::State& state) { openVolume(state, "cut.vdf", cutShortVolume()); }
void BM_OpenDeepVolume(benchmark::State& state) { openVolume(state, "deep.vdf", deepVolume()); }
void BM_OpenDeepestVolume(benchmark::State& state) { openVolume(state, "deepest.vdf", deepestVolume()); }

// 262,144 files at the top.
QByteArray wideVolume()
{
    QList<vxtest::VdfsRawEntry> entries;
    for (quint32 k = 0; k < vx::VdfsMaxEntries; ++k)
        entries.append(vxtest::vdfsRawFile("FILE" + QByteArray::number(k) + ".WAV", k + 1 == vx::VdfsMaxEntries, {}));
    return vxtest::vdfsBytes(entries);
}

// 131,072 folders at the top, each holding one file.
QByteArray wideFoldersVolume()
{
    const quint32 folders = vx::VdfsMaxEntries / 2;
    QList<vxtest::VdfsRawEntry> entries;
    for (quint32 k = 0; k < folders; ++k)
        entries.append(vxtest::vdfsRawDir("D" + QByteArray::number(k), k + 1 == folders, folders + k));
    for (quint32 k = 0; k < folders; ++k)
        entries.append(vxtest::vdfsRawFile("FILE" + QByteArray::number(k) + ".TEX", true, {}));
    return vxtest::vdfsBytes(entries);
}

// A chain of `levels` folders, each holding the next; a file at the bottom.
QByteArray chainVolume(quint32 levels)
{
    QList<vxtest::VdfsRawEntry> entries;
    for (quint32 k = 0; k < levels; ++k)
        entries.append(vxtest::vdfsRawDir("L" + QByteArray::number(k), true, k + 1));
    entries.append(vxtest::vdfsRawFile("BOTTOM.TXT", true, "bottom"));
    return vxtest::vdfsBytes(entries);
}

// BIG with 262,142 files, then SMALL with none.
QByteArray bigFolderVolume()
{
    const quint32 files = vx::VdfsMaxEntries - 2;
    QList<vxtest::VdfsRawEntry> entries{vxtest::vdfsRawDir("BIG", false, 2), vxtest::vdfsRawDir("SMALL", true)};
    for (quint32 k = 0; k < files; ++k)
        entries.append(vxtest::vdfsRawFile("F" + QByteArray::number(k), k + 1 == files, {}));
    return vxtest::vdfsBytes(entries);
}

// ROOT holding 512 folders of 510 files each.
QByteArray foldersOfFilesVolume()
{
    constexpr quint32 Folders = 512, Files = 510;
    QList<vxtest::VdfsRawEntry> entries{vxtest::vdfsRawDir("ROOT", true, 1)};
    for (quint32 d = 0; d < Folders; ++d)
        entries.append(vxtest::vdfsRawDir("D" + QByteArray::number(d), d + 1 == Folders, 1 + Folders + d * Files));
    for (quint32 d = 0; d < Folders; ++d)
        for (quint32 k = 0; k < Files; ++k)
            entries.append(vxtest::vdfsRawFile("F" + QByteArray::number(k), k + 1 == Files, {}));
    return vxtest::vdfsBytes(entries);
}

void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &up);
}

// A user's step in the window on the volume: `before` readies it (not timed), `step` is timed
// with 300 ms of the event loop after it.
template <class Before, class Step>
void userStep(benchmark::State& state, const QByteArray& bytes, Before before, Step step)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("volume.vdf"));
    if (!writeFile(file, bytes)) {
        state.SkipWithError("cannot write the volume");
        return;
    }
    ScriptedDialogs::install();
    double held = 1e9;
    {
        TForm33 form;
        form.show();
        runLoopFor(100);
        for (auto _ : state) {
            before(form, file);
            runLoopFor(100);
            const double once = longestHoldDuring([&] {
                step(form, file);
                runLoopFor(300);
            });
            held = std::min(held, once);
            state.SetIterationTime(once);
        }
        state.counters["entries"] = form.Volume().count();
        state.counters["selected"] = double(form.SelectedNodes().size());
        qsizetype nodes = 0;
        for (QTreeWidgetItemIterator it(form.TreeView2); *it; ++it)
            ++nodes;
        state.counters["nodes"] = double(nodes);
    }
    state.counters["held_s"] = held;
    state.counters["x_aim"] = held / AimSeconds;
    DialogService::install(nullptr);
}

void load(TForm33& form, const QString& file) { form.LoadVDF(file); }

void clearAndLoad(TForm33& form, const QString& file)
{
    form.LoadVDF(QString());
    load(form, file);
}

void selectAll(TForm33& form, const QString&) { press(form.TreeView2, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")); }

void expandAll(TForm33& form, const QString&) { press(form.TreeView2, Qt::Key_Asterisk, Qt::KeypadModifier, QStringLiteral("*")); }

// Loaded, with the first node the current one.
void loadAtFirst(TForm33& form, const QString& file)
{
    clearAndLoad(form, file);
    form.TreeView2->setFocus();
    form.TreeView2->setCurrentItem(form.TreeView2->topLevelItem(0));
}

void BM_LoadWide(benchmark::State& state)
{
    const QByteArray bytes = wideVolume();
    userStep(state, bytes, load, load);
    // A plain read of the same table, the best of three.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.vdf"));
    double plain = 1e9;
    if (writeFile(file, bytes))
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            vx::VdfsVolume v;
            v.open(file);
            plain = std::min(plain, t.nsecsElapsed() / 1e9);
        }
    state.counters["read_s"] = plain;
    state.counters["x_read"] = state.counters["held_s"] / plain;
}

void BM_LoadWideFolders(benchmark::State& state) { userStep(state, wideFoldersVolume(), load, load); }

void BM_LoadChain(benchmark::State& state)
{
    userStep(state, chainVolume(100000), [](TForm33& form, const QString&) { form.LoadVDF(QString()); }, load);
}

void BM_SelectAllAtTop(benchmark::State& state) { userStep(state, wideVolume(), loadAtFirst, selectAll); }

void BM_SelectAllInFolder(benchmark::State& state)
{
    userStep(state, bigFolderVolume(), [](TForm33& form, const QString& file) {
        loadAtFirst(form, file);
        QTreeWidgetItem* big = form.TreeView2->topLevelItem(0);
        big->setExpanded(true);
        form.TreeView2->setCurrentItem(big->child(0));
    }, selectAll);
}

void BM_ExpandBigFolder(benchmark::State& state)
{
    userStep(state, bigFolderVolume(), loadAtFirst, [](TForm33& form, const QString&) {
        press(form.TreeView2, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    });
}

void BM_ExpandAllWide(benchmark::State& state) { userStep(state, foldersOfFilesVolume(), loadAtFirst, expandAll); }

void BM_ExpandAllChain(benchmark::State& state) { userStep(state, chainVolume(100000), loadAtFirst, expandAll); }

}  // namespace

BENCHMARK(BM_LoadWide)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWideFolders)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChain)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllAtTop)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllInFolder)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandBigFolder)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandAllWide)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandAllChain)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCutShortVolume)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDeepVolume)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDeepestVolume)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return benchbase::runWindowBenchmarks(argc, argv);
}
