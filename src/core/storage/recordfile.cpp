#include "core/storage/recordfile.h"

#include "core/dates/clock.h"
#include "core/storage/filelock.h"
#include "core/storage/recordjournal.h"
#include "core/storage/syscalls.h"
#include "core/storage/syserror.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrisa {
namespace {

std::atomic<int> lockTimeoutMs{15000};
constexpr qsizetype kMaxPathLength = 260;
constexpr std::size_t kReadAheadBytes = 256 * 1024;
// Opening retries only when another workstation creates or removes the file between two calls.
constexpr int kOpenAttempts = 8;

// The most bytes of consecutive appends written with one call.
constexpr std::size_t kAppendRunBytes = 4 << 20;

} // namespace

namespace recordio {

void syncFolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

} // namespace recordio

using namespace recordio;

TRecordFile::~TRecordFile() {
    Close();
}

void TRecordFile::SetLockTimeoutMs(int milliseconds) {
    lockTimeoutMs = milliseconds;
}

int TRecordFile::LockTimeoutMs() {
    return lockTimeoutMs.load();
}

bool TRecordFile::SetAsideJournal(const QString& archivePath, QString* setAside, QString* error) {
    const QString journal = JournalPath(archivePath);
    const QByteArray from = journal.toLocal8Bit();
    if (!exists(from))
        return true;
    const QString stamp = clock().nowUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = QStringLiteral("%1.scartato-%2").arg(journal, stamp);
    for (int n = 2; exists(target.toLocal8Bit()); ++n)
        target = QStringLiteral("%1.scartato-%2-%3").arg(journal, stamp).arg(n);
    if (::rename(from.constData(), target.toLocal8Bit().constData()) != 0) {
        if (error)
            *error = QStringLiteral("impossibile mettere da parte il giornale di ripristino: %1 (%2)")
                         .arg(journal, systemErrorText(errno));
        return false;
    }
    syncFolderOf(from);
    if (setAside)
        *setAside = target;
    return true;
}

QStringList TRecordFile::SetAsideJournals(const QString& archivePath) {
    const QFileInfo info(JournalPath(archivePath));
    QStringList found;
    for (const QString& name :
         info.dir().entryList({info.fileName() + QStringLiteral(".scartato-*")}, QDir::Files | QDir::System, QDir::Name))
        found << info.dir().filePath(name);
    return found;
}

bool TRecordFile::Present(const QString& path) {
    return exists(path.toLocal8Bit());
}

bool TRecordFile::fail(const QString& what, int err) {
    error_ = err ? QStringLiteral("%1: %2 (%3)").arg(what, path_, systemErrorText(err))
                 : QStringLiteral("%1: %2").arg(what, path_);
    return false;
}

bool TRecordFile::failSize() {
    return fail(QStringLiteral("dimensione del record errata"), 0);
}

bool TRecordFile::failOpen(int err) {
    const QString name = QFileInfo(path_).fileName();
    switch (err) {
    case ELOOP:
        hint_ = QStringLiteral("%1 è un collegamento simbolico che rimanda a se stesso (un ciclo di collegamenti).")
                    .arg(name);
        return fail(QStringLiteral("ciclo di collegamenti simbolici"), err);
    case EISDIR:
        hint_ = QStringLiteral("Al posto dell'archivio %1 c'è una cartella.").arg(name);
        return fail(QStringLiteral("al posto dell'archivio c'è una cartella"), 0);
    default:
        return fail(access_ == Access::Read ? QStringLiteral("impossibile aprire l'archivio in lettura")
                                            : QStringLiteral("impossibile aprire l'archivio in lettura e scrittura"),
                    err);
    }
}

void TRecordFile::closeFd() {
    if (journalFd_ >= 0)
        ::close(journalFd_);
    journalFd_ = -1;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    open_ = false;
}

bool TRecordFile::OpenOrCreate(const QString& path, std::size_t recordSize, Access access) {
    Close();
    path_ = path;
    error_.clear();
    hint_.clear();
    recordSize_ = recordSize;
    access_ = access;
    if (recordSize == 0)
        return failSize();
    if (path.size() >= kMaxPathLength)
        return fail(QStringLiteral("percorso troppo lungo"), 0);
    return openFile(true);
}

bool TRecordFile::openFile(bool mayRecover) {
    position_ = count_ = partialTail_ = originalSize_ = 0;
    bufferFirst_ = bufferCount_ = 0;
    dirty_ = locksRefused_ = journalPending_ = false;
    journaled_.clear();
    journalEnd_ = 0;
    const QByteArray path = path_.toLocal8Bit();
    // Non-blocking, so that a FIFO in place of the archive cannot hold the open up; the flag means
    // nothing to regular files.
    const int mode = (access_ == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    for (int attempt = 0; attempt < kOpenAttempts && fd_ < 0; ++attempt) {
        fd_ = storageSyscalls().open(path.constData(), mode, 0);
        if (fd_ >= 0)
            break;
        int err = errno;
        if (err == EINTR)
            continue;
        if (err != ENOENT)
            return failOpen(err);
        struct stat link {};
        if (::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
            hint_ = QStringLiteral("%1 è un collegamento simbolico a un file che non esiste (collegamento interrotto).")
                        .arg(QFileInfo(path_).fileName());
            return fail(QStringLiteral("collegamento simbolico interrotto"), 0);
        }
        fd_ = storageSyscalls().open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_CREAT | O_EXCL, 0666);
        if (fd_ >= 0) {
            syncFolderOf(path); // a new archive's name reaches the disk with its first records
            break;
        }
        err = errno;
        if (err == EEXIST || err == EINTR)
            continue; // another workstation created it between the two calls: open theirs
        if (access_ == Access::Read && (err == EACCES || err == EROFS || err == EPERM)) {
            open_ = true; // nothing to read, and no permission to create it: an empty archive
            return true;
        }
        return failOpen(err);
    }
    if (fd_ < 0)
        return fail(QStringLiteral("l'archivio viene creato e rimosso di continuo"), 0);
    open_ = true;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        closeFd();
        return fail(QStringLiteral("impossibile leggere la lunghezza dell'archivio"), err);
    }
    if (!S_ISREG(st.st_mode)) {
        closeFd();
        if (S_ISDIR(st.st_mode))
            return failOpen(EISDIR);
        hint_ = QStringLiteral("Al posto dell'archivio %1 c'è un oggetto che non è un file.")
                    .arg(QFileInfo(path_).fileName());
        return fail(QStringLiteral("non è un file"), 0);
    }
    switch (lockWholeFile(fd_, access_ == Access::Write, lockTimeoutMs.load(), path_)) {
    case LockResult::Locked:
        break;
    case LockResult::Refused:
        locksRefused_ = true;
        break;
    case LockResult::Busy:
        closeFd();
        hint_ = QStringLiteral("L'archivio %1 è occupato da un'altra postazione: riprovare tra qualche istante.")
                    .arg(QFileInfo(path_).fileName());
        return fail(QStringLiteral("l'archivio è occupato da un'altra postazione"), 0);
    case LockResult::Failed: {
        const int err = errno;
        closeFd();
        return fail(QStringLiteral("impossibile bloccare l'archivio"), err);
    }
    }
    if (locksRefused_ && journalHoldsBytes(JournalPath(path_).toLocal8Bit())) {
        // Without locks a journal may belong to a save another workstation is making right now: rolling
        // it back would undo that save. Readers read on and say so; writers stop, since their own journal
        // would take its place.
        if (access_ == Access::Write) {
            closeFd();
            hint_ = QStringLiteral("L'archivio %1 ha un salvataggio non concluso e la cartella non permette di "
                                   "bloccare i file: controllare con la verifica degli archivi.")
                        .arg(QFileInfo(path_).fileName());
            return fail(QStringLiteral("salvataggio non concluso e blocchi rifiutati"), 0);
        }
        journalPending_ = true;
    } else if (exists(JournalPath(path_).toLocal8Bit())) {
        if (access_ == Access::Write) {
            if (!recoverJournal()) {
                closeFd();
                return false;
            }
        } else if (mayRecover) {
            // Rolling back needs the exclusive lock and write permission: let a writer do it, then
            // read what it left.
            closeFd();
            TRecordFile writer;
            if (writer.OpenOrCreate(path_, recordSize_, Access::Write))
                writer.Close();
            return openFile(false);
        } else {
            journalPending_ = journalHoldsBytes(JournalPath(path_).toLocal8Bit());
        }
    }
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        closeFd();
        return fail(QStringLiteral("impossibile leggere la lunghezza dell'archivio"), err);
    }
    originalSize_ = st.st_size;
    count_ = st.st_size / static_cast<std::int64_t>(recordSize_);
    partialTail_ = st.st_size % static_cast<std::int64_t>(recordSize_);
    return true;
}

// Appends `count` records lying one after the other in memory with one write.
bool TRecordFile::appendRun(const std::uint8_t* records, std::int64_t count) {
    const std::int64_t offset = count_ * static_cast<std::int64_t>(recordSize_);
    if (!pwriteAll(fd_, records, static_cast<std::size_t>(count) * recordSize_, offset)) {
        const int err = errno;
        rollBack();
        return fail(QStringLiteral("errore di scrittura"), err);
    }
    dirty_ = true;
    count_ += count;
    partialTail_ = 0;
    position_ = count_;
    return true;
}

bool TRecordFile::Seek(std::int64_t index) {
    if (!open_)
        return fail(QStringLiteral("archivio non aperto"), 0);
    if (index < 0 || index > count_)
        return fail(QStringLiteral("posizione %1 fuori dall'archivio di %2 schede").arg(index).arg(count_), 0);
    position_ = index;
    return true;
}

bool TRecordFile::ReadRecord(void* buffer) {
    if (!open_)
        return fail(QStringLiteral("archivio non aperto"), 0);
    if (position_ >= count_)
        return fail(QStringLiteral("lettura oltre la fine dell'archivio"), 0);
    if (position_ < bufferFirst_ || position_ >= bufferFirst_ + bufferCount_) {
        const std::int64_t perChunk = std::max<std::int64_t>(1, kReadAheadBytes / recordSize_);
        const std::int64_t wanted = std::min(perChunk, count_ - position_);
        buffer_.resize(static_cast<std::size_t>(wanted) * recordSize_);
        std::size_t done = 0;
        if (!preadAll(fd_, buffer_.data(), buffer_.size(), position_ * static_cast<std::int64_t>(recordSize_), done))
            return fail(QStringLiteral("errore di lettura"), errno);
        bufferFirst_ = position_;
        bufferCount_ = static_cast<std::int64_t>(done / recordSize_);
        if (bufferCount_ == 0)
            return fail(QStringLiteral("lettura oltre la fine dell'archivio"), 0);
    }
    std::memcpy(buffer, buffer_.data() + static_cast<std::size_t>(position_ - bufferFirst_) * recordSize_, recordSize_);
    ++position_;
    return true;
}

bool TRecordFile::WriteRecord(const void* buffer) {
    if (!open_ || fd_ < 0)
        return fail(QStringLiteral("archivio non aperto"), 0);
    if (access_ != Access::Write)
        return fail(QStringLiteral("archivio aperto in sola lettura"), 0);
    const std::int64_t offset = position_ * static_cast<std::int64_t>(recordSize_);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // An append needs no journal (a failure cuts it off) until the operation has one.
    const bool overwrites = position_ < count_;
    if ((overwrites || journalFd_ >= 0) && !journalWrite(offset, bytes, overwrites))
        return false;
    if (!pwriteAll(fd_, bytes, recordSize_, offset)) {
        const int err = errno;
        rollBack();
        return fail(QStringLiteral("errore di scrittura"), err);
    }
    dirty_ = true;
    if (position_ >= bufferFirst_ && position_ < bufferFirst_ + bufferCount_)
        std::memcpy(buffer_.data() + static_cast<std::size_t>(position_ - bufferFirst_) * recordSize_, bytes,
                    recordSize_);
    if (position_ == count_) {
        ++count_;
        partialTail_ = 0;
    }
    ++position_;
    return true;
}

TRecordFile::UpdateResult TRecordFile::WriteRecordIfUnchanged(const void* loaded, const void* record) {
    if (!open_ || fd_ < 0) {
        fail(QStringLiteral("archivio non aperto"), 0);
        return UpdateResult::Failed;
    }
    if (access_ != Access::Write) {
        fail(QStringLiteral("archivio aperto in sola lettura"), 0);
        return UpdateResult::Failed;
    }
    if (position_ >= count_)
        return UpdateResult::ChangedMeanwhile; // the record is no longer there
    std::vector<std::uint8_t> now(recordSize_);
    std::size_t got = 0;
    if (!preadAll(fd_, now.data(), recordSize_, position_ * static_cast<std::int64_t>(recordSize_), got) ||
        got != recordSize_) {
        fail(QStringLiteral("errore di lettura"), got == recordSize_ ? errno : 0);
        return UpdateResult::Failed;
    }
    if (std::memcmp(now.data(), loaded, recordSize_) != 0)
        return UpdateResult::ChangedMeanwhile;
    return WriteRecord(record) ? UpdateResult::Written : UpdateResult::Failed;
}

TRecordFile::UpdateResult TRecordFile::WriteRecords(const std::vector<Change>& changes, std::size_t* changed) {
    if (!open_ || fd_ < 0) {
        fail(QStringLiteral("archivio non aperto"), 0);
        return UpdateResult::Failed;
    }
    if (access_ != Access::Write) {
        fail(QStringLiteral("archivio aperto in sola lettura"), 0);
        return UpdateResult::Failed;
    }
    std::vector<std::uint8_t> now(recordSize_);
    int readError = 0;
    const ChangeCheck check = checkArchiveChanges(changes, count_, [&](const Change& c) -> std::optional<bool> {
        std::size_t got = 0;
        if (!preadAll(fd_, now.data(), recordSize_, c.index * static_cast<std::int64_t>(recordSize_), got) ||
            got != recordSize_) {
            readError = got == recordSize_ ? errno : 0;
            return std::nullopt;
        }
        return std::memcmp(now.data(), c.loaded, recordSize_) == 0;
    });
    if (check.result == UpdateResult::ChangedMeanwhile && changed)
        *changed = check.changed;
    if (check.readFailed)
        fail(QStringLiteral("errore di lettura"), readError);
    else if (!check.invalid.isEmpty())
        fail(check.invalid, 0);
    if (check.result != UpdateResult::Written)
        return check.result;
    const auto firstAppend =
        std::find_if(changes.begin(), changes.end(), [](const Change& c) { return c.index == kAppend; });
    const auto appends = std::count_if(changes.begin(), changes.end(), [](const Change& c) { return c.index == kAppend; });
    if (firstAppend != changes.end() &&
        !journalAppends(appends, static_cast<const std::uint8_t*>(firstAppend->record))) {
        if (dirty_) {
            const QString error = error_;
            rollBack();
            error_ = error;
        }
        return UpdateResult::Failed;
    }
    for (std::size_t i = 0; i < changes.size();) {
        const Change& c = changes[i];
        if (c.index == kAppend) {
            // Appends of records that follow each other in memory go out in one write.
            const auto* first = static_cast<const std::uint8_t*>(c.record);
            std::size_t end = i + 1;
            while (end < changes.size() && changes[end].index == kAppend &&
                   reinterpret_cast<std::uintptr_t>(changes[end].record) ==
                       reinterpret_cast<std::uintptr_t>(first) + (end - i) * recordSize_ &&
                   (end - i) * recordSize_ < kAppendRunBytes)
                ++end;
            if (!appendRun(first, static_cast<std::int64_t>(end - i)))
                return UpdateResult::Failed; // appendRun undid the whole operation
            i = end;
            continue;
        }
        position_ = c.index;
        if (!WriteRecord(c.record)) {
            // WriteRecord undid the whole operation when its write or journal failed.
            if (dirty_) {
                const QString error = error_;
                rollBack();
                error_ = error;
            }
            return UpdateResult::Failed;
        }
        ++i;
    }
    position_ = count_;
    return UpdateResult::Written;
}

bool TRecordFile::Undo() {
    if (!open_ || fd_ < 0)
        return true;
    return rollBack() || fail(QStringLiteral("impossibile riportare l'archivio com'era"), errno);
}

bool TRecordFile::Close() {
    if (!open_)
        return true;
    bool ok = true;
    if (fd_ >= 0 && dirty_ && storageSyscalls().fdatasync(fd_) != 0) {
        const int err = errno;
        rollBack();
        ok = fail(QStringLiteral("impossibile salvare su disco"), err);
    }
    if (ok && !dropJournal())
        ok = fail(QStringLiteral("impossibile rimuovere il giornale di ripristino"), errno);
    if (fd_ >= 0 && ::close(fd_) != 0 && ok)
        ok = fail(QStringLiteral("errore di chiusura"), errno);
    fd_ = -1;
    open_ = false;
    dirty_ = false;
    buffer_.clear();
    buffer_.shrink_to_fit();
    bufferFirst_ = bufferCount_ = 0;
    return ok;
}

} // namespace ombrisa
