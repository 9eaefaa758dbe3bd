#pragma once

#include "core/storage/archivebackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ombrisa {

class ServerConnection;

// One archive operation on a database server (serverhome.h): a transaction. Opening for writing locks the
// archive's row, so appends are numbered one after another across workstations; opening for reading sees
// one snapshot and waits for nobody. Every write goes into the transaction; Close() commits it, and a
// failure at any step (the server's error, a dropped connection) takes the whole operation back, so the
// archive is exactly as before. A savepoint at the start lets Undo() take back what was written.
class ServerArchive final : public ArchiveBackend {
public:
    // `connection` as given to useServerHome; `name` the archive's name relative to the home's folder.
    ServerArchive(QString connection, QString name);
    ~ServerArchive() override;

    bool OpenOrCreate(const QString& path, std::size_t recordSize, ArchiveAccess access) override;
    bool IsOpen() const override { return open_; }
    std::int64_t Count() const override { return count_; }
    bool Seek(std::int64_t index) override;
    std::int64_t Position() const override { return position_; }
    bool ReadRecord(void* buffer) override;
    bool WriteRecord(const void* buffer) override;
    ArchiveUpdate WriteRecordIfUnchanged(const void* loaded, const void* record) override;
    ArchiveUpdate WriteRecords(const std::vector<ArchiveChange>& changes, std::size_t* changed) override;
    bool Undo() override;
    bool Close() override;

    std::int64_t PartialTailBytes() const override { return 0; }
    const QString& Path() const override { return path_; }
    const QString& ErrorString() const override { return error_; }
    const QString& ErrorHint() const override { return hint_; }
    bool LocksRefused() const override { return false; }
    bool JournalPending() const override { return false; }

    // Whether the server holds an archive of that name; true when it cannot be asked (with `*error`), so
    // that the open which follows reports the problem instead of reading an empty archive.
    static bool Present(const QString& connection, const QString& name, QString* error = nullptr);

private:
    bool usable();
    bool fail(const QString& what);
    bool failServer(const QString& what);
    void abandon();
    bool appendRun(const ArchiveChange* changes, std::size_t count);

    QString connection_;
    QString name_;
    QString path_;
    QString error_;
    QString hint_;
    std::unique_ptr<ServerConnection> db_;
    bool open_ = false;
    ArchiveAccess access_ = ArchiveAccess::Read;
    std::size_t recordSize_ = 0;
    std::int64_t archiveId_ = -1; // -1: the archive does not exist yet (a read of a missing archive)
    std::int64_t count_ = 0;
    std::int64_t openedCount_ = 0;
    std::int64_t position_ = 0;
    bool dirty_ = false;
    std::vector<std::uint8_t> buffer_; // read-ahead: records [bufferFirst_, bufferFirst_ + bufferCount_)
    std::int64_t bufferFirst_ = 0;
    std::int64_t bufferCount_ = 0;
};

} // namespace ombrisa
