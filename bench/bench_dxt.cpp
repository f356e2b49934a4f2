// DXT1 and DXT3 of a 1024×1024 picture: our encoder and decoder beside libsquish's range fit
// and cluster fit on the same pixels, one thread each. Every benchmark reports blocks per
// second and its time as a multiple of a plain pass over the picture's bytes; the encoders
// also report the error of their result (PSNR in dB of red, green and blue, decoded by our
// decoder, which libsquish's agrees with), and ours their time as a multiple of range fit's.

#include "gamefiles/dxt_codec.h"
#include "gamefiles/ztex.h"

#include <benchmark/benchmark.h>

#include "bench_runs.h"

#include <squish.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

using namespace vx::ztex;

namespace {

// Compares our DXT1 and DXT3 encoder and decoder with libsquish on one fixed 1024×1024 picture,
// built once and shared by every benchmark. The libsquish calls go block by block on one thread so
// both sides are timed alike. Each benchmark times only its loop body through timed(), then
// report() turns the total into blocks per second and a multiple of a byte-summing pass. The
// encoders then decode their last output with our decoder for a PSNR figure, and ours is also
// divided by range fit's cached time.
constexpr int Side = 1024;
// One DXT block covers 4×4 pixels, so 256 × 256 = 65536 blocks: 512 KiB at 8 bytes each for DXT1,
// 1 MiB at 16 for DXT3.
constexpr int Blocks = (Side / 4) * (Side / 4);

// A picture with what textures hold: smooth gradients, hard edges, fine noise and flat areas.
const QImage& picture()
{
    // Built on first use and kept, so every benchmark and the PSNR check see the same pixels.
    static const QImage img = [] {
        QImage p(Side, Side, QImage::Format_RGB32);
        // A fixed seed makes the noise, and so the picture and its PSNR, the same on every run.
        std::uint32_t s = 12345;
        const auto noise = [&s] {
            s = s * 1664525u + 1013904223u;
            return int(s >> 28);  // 0..15
        };
        for (int y = 0; y < Side; ++y) {
            auto* line = reinterpret_cast<QRgb*>(p.scanLine(y));
            for (int x = 0; x < Side; ++x) {
                // The background is a gradient across the picture; at x = 512, y = 0, red is 127,
                // green 0 and blue 63.
                int r = (x * 255) / Side, g = (y * 255) / Side, b = ((x + y) * 255) / (2 * Side);
                // Brick tiles of 64 px fill every third diagonal; inside them a pixel with x % 64
                // < 3 or y % 32 < 3 becomes light grey mortar.
                if ((x / 64 + y / 64) % 3 == 0) {  // bricks with mortar lines
                    r = 150 + noise() * 4;
                    g = 70 + noise() * 2;
                    b = 40 + noise();
                    if (x % 64 < 3 || y % 32 < 3)
                        r = g = b = 200;
                } else if ((x / 128) % 4 == 3) {  // flat dark area
                    r = 12;
                    g = 10;
                    b = 9;
                }
                line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
            }
        }
        return p;
    }();
    return img;
}

// The same pixels as RGBA bytes for libsquish.
const std::vector<squish::u8>& rgba()
{
    // Alpha is 255 on every pixel, so libsquish gets the same opaque colours our encoder reads
    // from the RGB32 picture.
    static const std::vector<squish::u8> bytes = [] {
        std::vector<squish::u8> v(std::size_t(Side) * Side * 4);
        const QImage& p = picture();
        for (int y = 0; y < Side; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(p.constScanLine(y));
            for (int x = 0; x < Side; ++x) {
                squish::u8* d = &v[(std::size_t(y) * Side + x) * 4];
                d[0] = squish::u8(qRed(line[x]));
                d[1] = squish::u8(qGreen(line[x]));
                d[2] = squish::u8(qBlue(line[x]));
                d[3] = 255;
            }
        }
        return v;
    }();
    return bytes;
}

// The fastest of the runs is kept, which leaves out runs slowed by other work on the machine.
double bestOf(int runs, const std::function<void()>& f)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

// The plain pass: add up every byte of the picture.
double plainSeconds()
{
    // Measured once and cached; every x_plain figure divides by this one value.
    static const double seconds = bestOf(20, [] {
        const QImage& p = picture();
        std::uint64_t sum = 0;
        for (int y = 0; y < Side; ++y) {
            const auto* line = p.constScanLine(y);
            for (int x = 0; x < Side * 4; ++x)
                sum += line[x];
        }
        benchmark::DoNotOptimize(sum);
    });
    return seconds;
}

// libsquish over the picture block by block (its whole-image call would use several threads).
void squishEncode(std::vector<uchar>& out, int flags)
{
    const std::vector<squish::u8>& src = rgba();
    // The output buffer must hold Blocks × blockBytes bytes.
    const int blockBytes = (flags & squish::kDxt1) ? 8 : 16;
    // One block is 16 pixels × 4 bytes.
    squish::u8 block[64];
    uchar* dst = out.data();
    for (int by = 0; by < Side / 4; ++by) {
        for (int bx = 0; bx < Side / 4; ++bx) {
            // Each of the four rows is 4 pixels × 4 bytes = 16 bytes; for bx = 1, by = 0, j = 0
            // the row starts at byte 16 of the picture.
            for (int j = 0; j < 4; ++j)
                std::copy_n(&src[(std::size_t(by * 4 + j) * Side + bx * 4) * 4], 16, &block[j * 16]);
            // Blocks are written left to right, then top to bottom, one after another.
            squish::Compress(block, dst, flags);
            dst += blockBytes;
        }
    }
}

void squishDecode(const std::vector<uchar>& blocks, std::vector<squish::u8>& out, int flags)
{
    const int blockBytes = (flags & squish::kDxt1) ? 8 : 16;
    squish::u8 block[64];
    const uchar* src = blocks.data();
    for (int by = 0; by < Side / 4; ++by) {
        for (int bx = 0; bx < Side / 4; ++bx) {
            // Mirrors squishEncode: the same block order in, the same row copies out.
            squish::Decompress(block, src, flags);
            for (int j = 0; j < 4; ++j)
                std::copy_n(&block[j * 16], 16, &out[(std::size_t(by * 4 + j) * Side + bx * 4) * 4]);
            src += blockBytes;
        }
    }
}

void ourEncode(std::vector<uchar>& out, bool dxt3)
{
    EncodeDxtLevel(picture(), Side, Side, dxt3, EncodeOptions{}, out.data());
}

// Wraps the blocks as one level of Side × Side so DecodeLevel can read them; the bytes are copied
// into the QByteArray.
TTexData levelOf(const std::vector<uchar>& blocks)
{
    TTexData l;
    l.Width = Side;
    l.Height = Side;
    l.Size = qint64(blocks.size());
    l.Data = QByteArray(reinterpret_cast<const char*>(blocks.data()), qsizetype(blocks.size()));
    return l;
}

double psnr(const std::vector<uchar>& blocks, bool dxt3)
{
    const QImage back = DecodeLevel(dxt3 ? ZTEXFMT_DXT3 : ZTEXFMT_DXT1, levelOf(blocks), DecodeOptions{false, 0});
    const QImage& p = picture();
    double sum = 0;
    for (int y = 0; y < Side; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(p.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(back.constScanLine(y));
        for (int x = 0; x < Side; ++x) {
            // Squared errors of red, green and blue are summed over every pixel; alpha is left
            // out.
            const int dr = qRed(a[x]) - qRed(b[x]), dg = qGreen(a[x]) - qGreen(b[x]), db = qBlue(a[x]) - qBlue(b[x]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    // For a mean squared error of 10, PSNR is 10 × log10(65025 / 10) ≈ 38.1 dB; an exact match
    // would divide by zero, so it reports 99.
    const double mse = sum / (3.0 * Side * Side);
    return mse <= 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

double rangeFitSeconds(bool dxt3)
{
    // One cached time per format, index 1 for DXT3; 0 means not measured yet.
    static double seconds[2] = {0, 0};
    double& s = seconds[dxt3 ? 1 : 0];
    if (s == 0) {
        std::vector<uchar> out(std::size_t(Blocks) * (dxt3 ? 16 : 8));
        s = bestOf(5, [&] { squishEncode(out, (dxt3 ? squish::kDxt3 : squish::kDxt1) | squish::kColourRangeFit); });
    }
    return s;
}

void report(benchmark::State& state, double seconds)
{
    // The max with 1 keeps the division defined when the loop ran no iterations.
    const double perIteration = seconds / double(std::max<std::int64_t>(1, state.iterations()));
    // kIsRate makes the counter divide the block total by the run's time, giving blocks per
    // second.
    state.counters["blocks/s"] = benchmark::Counter(double(Blocks) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["x_plain"] = perIteration / plainSeconds();
}

template <class F>
double timed(benchmark::State& state, F&& body)
{
    double seconds = 0;
    // Only the body is summed, so the loop's own cost stays out of the per-iteration time.
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const auto t1 = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(t1 - t0).count();
    }
    return seconds;
}

void BM_EncodeOurs(benchmark::State& state)
{
    const bool dxt3 = state.range(0) != 0;
    std::vector<uchar> out(std::size_t(Blocks) * (dxt3 ? 16 : 8));
    const double seconds = timed(state, [&] {
        ourEncode(out, dxt3);
        benchmark::DoNotOptimize(out.data());
    });
    report(state, seconds);
    // Taken after the loop from the last output, so the quality check is not timed.
    state.counters["PSNR_dB"] = psnr(out, dxt3);
    // With 12 ms per iteration against range fit's 8 ms this reports 1.5; above 1 means ours is
    // slower.
    state.counters["x_rangefit"] = (seconds / double(std::max<std::int64_t>(1, state.iterations()))) /
                                   rangeFitSeconds(dxt3);
}

void BM_EncodeSquish(benchmark::State& state)
{
    const bool dxt3 = state.range(0) != 0;
    // Second argument 0 picks range fit, any other value cluster fit.
    const int fit = state.range(1) == 0 ? squish::kColourRangeFit : squish::kColourClusterFit;
    const int flags = (dxt3 ? squish::kDxt3 : squish::kDxt1) | fit;
    std::vector<uchar> out(std::size_t(Blocks) * (dxt3 ? 16 : 8));
    const double seconds = timed(state, [&] {
        squishEncode(out, flags);
        benchmark::DoNotOptimize(out.data());
    });
    report(state, seconds);
    state.counters["PSNR_dB"] = psnr(out, dxt3);
}

void BM_DecodeOurs(benchmark::State& state)
{
    const bool dxt3 = state.range(0) != 0;
    std::vector<uchar> blocks(std::size_t(Blocks) * (dxt3 ? 16 : 8));
    // Encoded once before timing; both decoders read these same blocks from our encoder, so they
    // decode the same data.
    ourEncode(blocks, dxt3);
    const TTexData level = levelOf(blocks);
    const double seconds = timed(state, [&] {
        const QImage img = DecodeLevel(dxt3 ? ZTEXFMT_DXT3 : ZTEXFMT_DXT1, level, DecodeOptions{true, 0xFFFF00FF});
        benchmark::DoNotOptimize(img.constBits());
    });
    report(state, seconds);
}

void BM_DecodeSquish(benchmark::State& state)
{
    const bool dxt3 = state.range(0) != 0;
    const int flags = dxt3 ? squish::kDxt3 : squish::kDxt1;
    std::vector<uchar> blocks(std::size_t(Blocks) * (dxt3 ? 16 : 8));
    ourEncode(blocks, dxt3);
    std::vector<squish::u8> out(std::size_t(Side) * Side * 4);
    const double seconds = timed(state, [&] {
        squishDecode(blocks, out, flags);
        benchmark::DoNotOptimize(out.data());
    });
    report(state, seconds);
}

}  // namespace

BENCHMARK(BM_EncodeOurs)->ArgName("dxt3")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(benchbase::stableRuns);
// All four pairs of format and fit, so each of our encodes has libsquish's range and cluster fit
// beside it.
BENCHMARK(BM_EncodeSquish)->ArgNames({"dxt3", "cluster"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchbase::stableRuns);
BENCHMARK(BM_DecodeOurs)->ArgName("dxt3")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(benchbase::stableRuns);
BENCHMARK(BM_DecodeSquish)->ArgName("dxt3")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(benchbase::stableRuns);

BENCHMARK_MAIN();
