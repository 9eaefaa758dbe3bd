#include "core/dates/clock.h"

namespace ombrisa {
namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

qint64 systemMSecs() {
    return QDateTime::currentMSecsSinceEpoch();
}

const SystemClock gSystemClock;
std::atomic<const Clock*> gClock{nullptr};

} // namespace

const Clock& clock() {
    const Clock* installed = gClock.load(std::memory_order_acquire);
    return installed ? *installed : gSystemClock;
}

const Clock* setClock(const Clock* clock) {
    return gClock.exchange(clock, std::memory_order_acq_rel);
}

ClockOverride::ClockOverride(const QDateTime& at, Runs runs)
    : runs_(runs), msecs_(runs == Runs::Yes ? at.toMSecsSinceEpoch() - systemMSecs() : at.toMSecsSinceEpoch()),
      replaced_(setClock(this)) {}

ClockOverride::ClockOverride(QDate day) : ClockOverride(QDateTime(day, clock().time()), Runs::Yes) {}

ClockOverride::~ClockOverride() {
    setClock(replaced_);
}

QDateTime ClockOverride::now() const {
    const qint64 msecs = msecs_.load(std::memory_order_relaxed);
    return QDateTime::fromMSecsSinceEpoch(runs_ == Runs::Yes ? systemMSecs() + msecs : msecs);
}

void ClockOverride::set(const QDateTime& at) {
    msecs_.store(runs_ == Runs::Yes ? at.toMSecsSinceEpoch() - systemMSecs() : at.toMSecsSinceEpoch(),
                 std::memory_order_relaxed);
}

void ClockOverride::advance(qint64 seconds) {
    msecs_.fetch_add(seconds * 1000, std::memory_order_relaxed);
}

} // namespace ombrisa
