// The program's clock: the system's unless a test or a command sets it, and put back as it was.
#include "core/dates/clock.h"

#include <QDateTime>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace ombrisa;

const QDateTime kMorning(QDate(2024, 3, 5), QTime(10, 30));

TEST(Clock, AStandingClockShowsItsTimeUntilSetOrMoved) {
    ClockOverride fixed(kMorning);
    EXPECT_EQ(&ombrisa::clock(), &fixed);
    EXPECT_EQ(ombrisa::clock().now(), kMorning);
    EXPECT_EQ(ombrisa::clock().now(), kMorning) << "it stands still";
    EXPECT_EQ(ombrisa::clock().today(), QDate(2024, 3, 5));
    EXPECT_EQ(ombrisa::clock().time(), QTime(10, 30));
    EXPECT_EQ(ombrisa::clock().nowUtc(), kMorning.toUTC());
    EXPECT_EQ(ombrisa::clock().nowUtc().timeSpec(), Qt::UTC);
    EXPECT_EQ(ombrisa::clock().now().timeSpec(), Qt::LocalTime) << "local time, as the system's clock gives it";

    struct Move {
        const char* what;
        qint64 seconds;
        QDateTime expected;
    };
    const Move moves[] = {
        {"a heartbeat later", 30, kMorning.addSecs(30)},
        {"past midnight", 13 * 3600 + 30 * 60, QDateTime(QDate(2024, 3, 6), QTime(0, 0, 30))},
        {"back", -(13 * 3600 + 30 * 60 + 30), kMorning},
        {"into a leap day", 365 * 86400 - 5 * 86400, QDateTime(QDate(2025, 2, 28), QTime(10, 30))},
    };
    for (const Move& m : moves) {
        fixed.advance(m.seconds);
        EXPECT_EQ(ombrisa::clock().now(), m.expected) << m.what;
    }
    fixed.set(kMorning);
    EXPECT_EQ(ombrisa::clock().now(), kMorning);
}

TEST(Clock, OverridesPutBackTheClockTheyReplaced) {
    const Clock* system = &ombrisa::clock();
    {
        ClockOverride outer(kMorning);
        {
            ClockOverride inner(QDateTime(QDate(2030, 1, 1), QTime(8, 0)));
            EXPECT_EQ(ombrisa::clock().today(), QDate(2030, 1, 1));
        }
        EXPECT_EQ(&ombrisa::clock(), &outer);
        EXPECT_EQ(ombrisa::clock().now(), kMorning);
    }
    EXPECT_EQ(&ombrisa::clock(), system);
    EXPECT_NE(ombrisa::clock().today(), QDate(2024, 3, 5)) << "the system's clock again";
}

TEST(Clock, SetClockInstallsAnyClockAndNullPutsBackTheSystems) {
    struct Noon final : Clock {
        QDateTime now() const override { return QDateTime(QDate(2025, 12, 31), QTime(12, 0)); }
    } noon;
    const Clock* system = &ombrisa::clock();
    EXPECT_EQ(setClock(&noon), nullptr) << "the system's clock was installed";
    EXPECT_EQ(ombrisa::clock().today(), QDate(2025, 12, 31));
    {
        ClockOverride fixed(kMorning);
        EXPECT_EQ(ombrisa::clock().now(), kMorning);
    }
    EXPECT_EQ(&ombrisa::clock(), &noon) << "the override put back the installed clock";
    EXPECT_EQ(setClock(nullptr), &noon);
    EXPECT_EQ(&ombrisa::clock(), system);
}

// A running clock keeps its distance from the system's: what `--today` of the tool sets.
TEST(Clock, ARunningClockMovesOnFromItsDay) {
    const QDate day(2024, 3, 6);
    const QDateTime systemBefore = ombrisa::clock().now();
    ClockOverride dated(day);
    EXPECT_EQ(ombrisa::clock().today(), day);
    const QDateTime first = ombrisa::clock().now();
    // The time of day is the system's (the two readings may lie either side of midnight).
    const int apart = std::abs(systemBefore.time().secsTo(first.time()));
    EXPECT_TRUE(apart <= 60 || apart >= 86'400 - 60) << apart;
    EXPECT_GE(ombrisa::clock().now(), first) << "it runs on, never back";

    ClockOverride running(kMorning, ClockOverride::Runs::Yes);
    EXPECT_GE(ombrisa::clock().now(), kMorning);
    EXPECT_LT(ombrisa::clock().now(), kMorning.addSecs(3600));
    running.advance(90);
    EXPECT_GE(ombrisa::clock().now(), kMorning.addSecs(90));
    running.set(kMorning.addDays(1));
    EXPECT_EQ(ombrisa::clock().today(), QDate(2024, 3, 6));
}

// Another thread (the tool's heartbeat) reads the clock while a test moves it: every reading is a time
// the clock was set to, never a torn one, and the readings never go back.
TEST(Clock, ReadingWhileAnotherThreadMovesItSeesEveryStepWhole) {
    ClockOverride fixed(kMorning);
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        QDateTime last = kMorning;
        while (!done.load()) {
            const QDateTime now = ombrisa::clock().now();
            if (now < last || kMorning.secsTo(now) % 30 != 0 || now.time().msec() != 0)
                bad.fetch_add(1);
            last = now;
        }
    });
    for (int step = 0; step < 20'000; ++step)
        fixed.advance(30);
    done.store(true);
    reader.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(ombrisa::clock().now(), kMorning.addSecs(30 * 20'000));
}

} // namespace
