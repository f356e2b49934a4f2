#pragma once
// The one source of random numbers of the whole program. It is seeded once at start-up;
// every random choice (generators, music, names) draws from it, so tests can script the
// numbers each call asks for.

#include <QtGlobal>

#include <memory>
#include <random>

namespace vx {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number from 0 to Range - 1; 0 when Range is below 1.
    virtual int next(int Range) = 0;
};

// A Mersenne twister seeded once.
class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(quint64 seed) : engine_(seed) {}
    int next(int Range) override;

private:
    std::mt19937_64 engine_;
};

// The program's source (seeded from the clock on first use) unless another was installed.
RandomSource& programRandom();
// Installs a source (ownership passes); nullptr brings back a clock-seeded one.
void installProgramRandom(std::unique_ptr<RandomSource> source);

}  // namespace vx
