#pragma once
// The wall clock, behind an interface so that files stamped with the date and time can be
// compared byte for byte in tests.

#include <QDateTime>

#include <memory>

namespace vx {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that always tells the same time.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime& t) { t_ = t; }

private:
    QDateTime t_;
};

// The program's clock (the system's unless another was installed).
Clock& programClock();
// Installs a clock (ownership passes); nullptr brings back the system's.
void installProgramClock(std::unique_ptr<Clock> clock);

}  // namespace vx
