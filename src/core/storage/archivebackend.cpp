#include "core/storage/archivebackend.h"

namespace ombrisa {

ChangeCheck checkArchiveChanges(const std::vector<ArchiveChange>& changes, std::int64_t count,
                                const std::function<std::optional<bool>(const ArchiveChange&)>& stillHolds) {
    ChangeCheck check;
    const std::int64_t stored = count;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const ArchiveChange& c = changes[i];
        if (c.record != nullptr && c.loaded != nullptr && c.index >= stored) {
            check.result = ArchiveUpdate::ChangedMeanwhile; // the record is no longer there
            check.changed = i;
            return check;
        }
        if (c.record == nullptr || c.index < kAppendRecord || c.index >= count) {
            check.result = ArchiveUpdate::Failed;
            check.invalid = QStringLiteral("modifica %1 non valida (scheda %2 di %3)").arg(i).arg(c.index).arg(count);
            return check;
        }
        if (c.index == kAppendRecord) {
            ++count;
            continue;
        }
        if (c.loaded == nullptr || !stillHolds)
            continue;
        const std::optional<bool> holds = stillHolds(c);
        if (!holds) {
            check.result = ArchiveUpdate::Failed;
            check.readFailed = true;
            return check;
        }
        if (!*holds) {
            check.result = ArchiveUpdate::ChangedMeanwhile;
            check.changed = i;
            return check;
        }
    }
    return check;
}

} // namespace ombrisa
