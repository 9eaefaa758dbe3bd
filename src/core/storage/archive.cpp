#include "core/storage/archive.h"

#include "core/storage/recordfile.h"
#include "core/storage/serverarchive.h"
#include "core/storage/serverconnection.h"
#include "core/storage/serverhome.h"

namespace ombrisa {

namespace {

const QString& noText() {
    static const QString empty;
    return empty;
}

} // namespace

Archive::Archive() = default;
Archive::~Archive() = default;

bool Archive::OpenOrCreate(const QString& path, std::size_t recordSize, Access access) {
    if (backend_)
        backend_->Close();
    if (const std::optional<ServerPlace> place = serverPlaceOf(path))
        backend_ = std::make_unique<ServerArchive>(*place);
    else
        backend_ = std::make_unique<TRecordFile>();
    recordSize_ = recordSize;
    sizeError_.clear();
    return backend_->OpenOrCreate(path, recordSize, access);
}

bool Archive::IsOpen() const { return backend_ && backend_->IsOpen(); }
std::int64_t Archive::Count() const { return backend_ ? backend_->Count() : 0; }
bool Archive::Seek(std::int64_t index) { return backend_ && backend_->Seek(index); }
std::int64_t Archive::Position() const { return backend_ ? backend_->Position() : 0; }
bool Archive::ReadRecord(void* buffer) { return backend_ && backend_->ReadRecord(buffer); }
bool Archive::WriteRecord(const void* buffer) { return backend_ && backend_->WriteRecord(buffer); }
bool Archive::Close() { return !backend_ || backend_->Close(); }

Archive::UpdateResult Archive::WriteRecordIfUnchanged(const void* loaded, const void* record) {
    return backend_ ? backend_->WriteRecordIfUnchanged(loaded, record) : UpdateResult::Failed;
}

Archive::UpdateResult Archive::WriteRecords(const std::vector<Change>& changes, std::size_t* changed) {
    return backend_ ? backend_->WriteRecords(changes, changed) : UpdateResult::Failed;
}

bool Archive::Undo() { return backend_ && backend_->Undo(); }

std::int64_t Archive::PartialTailBytes() const { return backend_ ? backend_->PartialTailBytes() : 0; }
const QString& Archive::Path() const { return backend_ ? backend_->Path() : noText(); }
const QString& Archive::ErrorString() const {
    if (!sizeError_.isEmpty())
        return sizeError_;
    return backend_ ? backend_->ErrorString() : noText();
}
const QString& Archive::ErrorHint() const { return backend_ ? backend_->ErrorHint() : noText(); }
bool Archive::LocksRefused() const { return backend_ && backend_->LocksRefused(); }
bool Archive::JournalPending() const { return backend_ && backend_->JournalPending(); }

bool Archive::failSize() {
    sizeError_ = QStringLiteral("dimensione del record errata: %1").arg(Path());
    return false;
}

bool Archive::Present(const QString& path) {
    if (const std::optional<ServerPlace> place = serverPlaceOf(path))
        return ServerArchive::Present(place->connection, place->name);
    return TRecordFile::Present(path);
}

QStringList Archive::SetAsideJournals(const QString& path) {
    if (!serverHoldingPath(path).isEmpty())
        return {}; // the server keeps no journals of its own beside the archives
    return TRecordFile::SetAsideJournals(path);
}
void Archive::SetLockTimeoutMs(int milliseconds) { TRecordFile::SetLockTimeoutMs(milliseconds); }
int Archive::LockTimeoutMs() { return TRecordFile::LockTimeoutMs(); }

} // namespace ombrisa
