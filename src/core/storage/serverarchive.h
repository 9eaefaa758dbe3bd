#pragma once

#include "core/storage/archivebackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ombrisa {

class ServerConnection;
struct ServerPlace;

// One archive operation on a database server (serverhome.h).
//
// Writing is a transaction: opening locks the archive's row, so appends are numbered one after another
// across workstations; every write goes into the transaction and is stamped with the operation's change
// number (the archive's count of operations that wrote); Close() commits it, and a failure at any step
// (the server's error, a dropped connection) takes the whole operation back, so the archive is exactly
// as before. A savepoint at the start lets Undo() take back what was written.
//
// Reading goes through the workstation's local copy of the archive, a file of the folder's format in
// the home folder's kLocalCopyFolder beside a note of the change number it holds: opening asks the server,
// in one statement and so from one snapshot, for the archive's count and change number and every record
// written since the copy's number, writes them into the copy and then reads the copy. A search of ten
// years of calls thus costs one round trip and the records changed since the last look.
class ServerArchive final : public ArchiveBackend {
public:
    explicit ServerArchive(const ServerPlace& place);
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
    bool openWrite();
    bool openCopy();
    bool usable();
    bool fail(const QString& what);
    bool failServer(const QString& what);
    void abandon();
    bool appendRun(const ArchiveChange* changes, std::size_t count);

    QString connection_;
    QString folder_;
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
    bool lostConnection_ = false; // the last failure was the connection's end
    std::int64_t change_ = 0;    // the archive's change number: when opened, or this operation's once it writes
    int copyFd_ = -1;            // the local copy, while a read is open
    std::vector<std::uint8_t> buffer_; // read-ahead: records [bufferFirst_, bufferFirst_ + bufferCount_)
    std::int64_t bufferFirst_ = 0;
    std::int64_t bufferCount_ = 0;
};

} // namespace ombrisa
