#pragma once

// The program's wall clock: every "today" and "now", in core, report, the screens and ombrisa-tool, is
// clock().now() / today() / time() / nowUtc(), and clock.cpp is the one place that reads the system's
// date and time. Tests and the tool's options that fix the date install another clock: a ClockOverride
// for as long as it lives, or any Clock with setClock(). Timeouts and pauses are no wall time: they stay
// on steady clocks (QElapsedTimer, QDeadlineTimer).

#include <QDateTime>

#include <atomic>

namespace ombrisa {

class Clock {
public:
    virtual ~Clock() = default;
    // Local time. Safe to call from any thread.
    virtual QDateTime now() const = 0;
    QDateTime nowUtc() const { return now().toUTC(); }
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }
};

// The clock installed now; the system's unless a test or an option installed another.
const Clock& clock();
// Installs `clock` (it must outlive its use; nullptr puts back the system's). Returns the clock it
// replaced, nullptr for the system's.
const Clock* setClock(const Clock* clock);

// A clock set by a test or a command, installed while it lives; its end puts back the clock it replaced
// (overrides end in the reverse order of their start). It stands still at a set time until set again
// or moved, or it runs on with the system's clock from a set time. Reading it, setting it and moving
// it are safe from any thread.
class ClockOverride final : public Clock {
public:
    enum class Runs { No, Yes };
    // now() is `at`, from here on `at` (Runs::No) or `at` plus the time gone by since (Runs::Yes).
    explicit ClockOverride(const QDateTime& at, Runs runs = Runs::No);
    // Today is `day`, at the time of day of the clock it replaces, and the clock runs on.
    explicit ClockOverride(QDate day);
    ~ClockOverride() override;
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

    QDateTime now() const override;
    // now() is `at` from here on (running on from it when the clock runs).
    void set(const QDateTime& at);
    // Moves the clock by `seconds` (back when negative).
    void advance(qint64 seconds);

private:
    const Runs runs_;
    // Runs::No: the time shown, in milliseconds since 1970 (UTC); Runs::Yes: its distance from the
    // system's clock.
    std::atomic<qint64> msecs_;
    const Clock* replaced_;
};

} // namespace ombrisa
