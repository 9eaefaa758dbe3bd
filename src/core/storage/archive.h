#pragma once

#include "core/storage/archivebackend.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace ombrisa {

// The message every screen shows when an archive operation fails.
inline const QString kArchiveMessage =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                   "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

// One archive of fixed-size records open for one operation, whichever home keeps it: the program's one
// way to write an archive (whole-archive reads go through archivereader.h, which uses it too). Open it,
// work, and close it at the end; an operation that wrote succeeded only when Close() returned true.
//
// The operations are few on purpose: count, move to a record and read a run of them, rewrite or append
// a record, rewrite a record only while it still holds the bytes loaded earlier (the lost-update check),
// several such changes as one all-or-nothing operation, and taking back everything this operation wrote.
// While open, the archive is locked: shared for Access::Read, exclusive for Access::Write, so an append's
// Count() is taken under the exclusive lock and two workstations never number two cards alike. Every
// function returns false (or Failed) on failure and leaves the reason in ErrorString(); the caller stops
// and shows kArchiveMessage. A failed write leaves the archive exactly as before the operation.
//
// The data folder keeps each archive as a file (TRecordFile, recordfile.h, where the locks, the rollback
// journal and a crash's leftovers are explained).
class Archive {
public:
    using Access = ArchiveAccess;
    using UpdateResult = ArchiveUpdate;
    using Change = ArchiveChange;
    static constexpr std::int64_t kAppend = kAppendRecord;

    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Opens the archive at position 0, creating it empty when missing. Access::Read needs only the right
    // to read; a missing archive that cannot be created there reads as an empty one.
    bool OpenOrCreate(const QString& path, std::size_t recordSize, Access access = Access::Write);
    bool IsOpen() const;

    std::int64_t Count() const;
    bool Seek(std::int64_t index);
    std::int64_t Position() const;
    bool AtEnd() const { return Position() >= Count(); }
    bool ReadRecord(void* buffer);
    bool WriteRecord(const void* buffer);
    bool Close();

    // Writes `record` at the current position only while the record there still holds `loaded`;
    // ChangedMeanwhile (nothing written, position unchanged) when another workstation changed it since.
    UpdateResult WriteRecordIfUnchanged(const void* loaded, const void* record);
    // Every change as one all-or-nothing operation; ChangedMeanwhile writes nothing and names the first
    // change that failed its check in `*changed`. The position afterwards is the end of the archive.
    UpdateResult WriteRecords(const std::vector<Change>& changes, std::size_t* changed = nullptr);
    // Takes back every record this operation wrote since OpenOrCreate() (a cancelled import).
    bool Undo();

    // A whole record by reference, checked against the archive's record size.
    template <class Record>
    requires(!std::is_pointer_v<Record> && std::is_trivially_copyable_v<Record>) bool ReadRecord(Record& record) {
        return sizeof(Record) == recordSize_ ? ReadRecord(static_cast<void*>(&record)) : failSize();
    }
    template <class Record>
    requires(!std::is_pointer_v<Record> &&
             std::is_trivially_copyable_v<Record>) bool WriteRecord(const Record& record) {
        return sizeof(Record) == recordSize_ ? WriteRecord(static_cast<const void*>(&record)) : failSize();
    }

    // Bytes after the last whole record (0 for a sound archive).
    std::int64_t PartialTailBytes() const;
    const QString& Path() const;
    const QString& ErrorString() const;
    // One Italian sentence on a cause an administrator can act on; empty otherwise.
    const QString& ErrorHint() const;
    // The home could not lock the archive: it is open without coordination.
    bool LocksRefused() const;
    // Changes left half done by a process that died could not be taken back yet (no right to write).
    bool JournalPending() const;

    // Something is at `path`, even something broken. A missing archive is an empty one; anything present
    // is opened and its problems reported.
    static bool Present(const QString& path);
    // Journals set aside beside the archive at `path` by a restore or a regeneration, for verify to report.
    static QStringList SetAsideJournals(const QString& path);
    // How long OpenOrCreate waits for another workstation's lock before it gives up.
    static void SetLockTimeoutMs(int milliseconds);
    static int LockTimeoutMs();

private:
    bool failSize();

    std::unique_ptr<ArchiveBackend> backend_;
    std::size_t recordSize_ = 0;
    QString sizeError_;
};

} // namespace ombrisa
