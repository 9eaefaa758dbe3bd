#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ombrisa {

// What an operation on one archive may do, and what its checked writes come to. Shared by the Archive
// handle (archive.h) that the program uses and by every home's implementation of it.
enum class ArchiveAccess { Read, Write };
enum class ArchiveUpdate { Written, ChangedMeanwhile, Failed };
// A change of a multi-record operation: rewrite the record at `index` (from 0), or append one at the end
// when `index` is kAppendRecord; with `loaded` set, only while the record still holds those bytes.
inline constexpr std::int64_t kAppendRecord = -1;
struct ArchiveChange {
    std::int64_t index = kAppendRecord;
    const void* loaded = nullptr; // the bytes read earlier, or nullptr for no check
    const void* record = nullptr; // recordSize bytes to write
};

// What the checks of a multi-record operation came to, made in order before anything is written: a
// change whose check names a card beyond the archive, or whose record no longer holds the bytes loaded
// (`stillHolds`, when the home compares them here), stops with ChangedMeanwhile and its index in
// `changed`; a change without a record or with an index outside the archive (counting the appends
// before it) stops with Failed and the reason in `invalid`; `stillHolds` answering nothing (the record
// could not be read) stops with Failed and `readFailed`.
struct ChangeCheck {
    ArchiveUpdate result = ArchiveUpdate::Written;
    std::size_t changed = 0;
    QString invalid;
    bool readFailed = false;
};
ChangeCheck checkArchiveChanges(const std::vector<ArchiveChange>& changes, std::int64_t count,
                                const std::function<std::optional<bool>(const ArchiveChange&)>& stillHolds = {});

// One home's implementation of one archive operation: open with its lock, work, close. The contract of
// every function is the one Archive documents; the data folder's implementation is TRecordFile.
class ArchiveBackend {
public:
    virtual ~ArchiveBackend() = default;

    virtual bool OpenOrCreate(const QString& path, std::size_t recordSize, ArchiveAccess access) = 0;
    virtual bool IsOpen() const = 0;
    virtual std::int64_t Count() const = 0;
    virtual bool Seek(std::int64_t index) = 0;
    virtual std::int64_t Position() const = 0;
    virtual bool ReadRecord(void* buffer) = 0;
    virtual bool WriteRecord(const void* buffer) = 0;
    virtual ArchiveUpdate WriteRecordIfUnchanged(const void* loaded, const void* record) = 0;
    virtual ArchiveUpdate WriteRecords(const std::vector<ArchiveChange>& changes, std::size_t* changed) = 0;
    virtual bool Undo() = 0;
    virtual bool Close() = 0;

    virtual std::int64_t PartialTailBytes() const = 0;
    virtual const QString& Path() const = 0;
    virtual const QString& ErrorString() const = 0;
    virtual const QString& ErrorHint() const = 0;
    virtual bool LocksRefused() const = 0;
    virtual bool JournalPending() const = 0;
};

} // namespace ombrisa
