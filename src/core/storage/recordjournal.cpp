// The rollback journal beside an archive (recordfile.h): how an operation of TRecordFile saves what it
// is about to overwrite or append, how a failed operation is undone under its lock, and how the next
// open rolls back the journal of a process that died.

#include "core/storage/recordfile.h"

#include "core/storage/recordjournal.h"
#include "core/storage/syscalls.h"
#include "core/storage/syserror.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrisa {

using namespace recordio;

namespace {

// Journal layout, little-endian: a header of magic, record size, the archive's length before the
// operation and a checksum of those; then entries of one fixed size: a tagged offset, recordSize bytes
// and a checksum of both. An entry whose checksum fails was cut off while being written, before the
// archive was touched, and ends the journal. The tag in the offset's two high bits says what the bytes
// are:
//   00  the old bytes of the record at that offset, put back by a recovery;
//   10  the bytes this operation is about to write at that offset (a rewrite or an append);
//   11  a piece (numbered in the low bits) of the archive's identity: machine, device and inode.
// Programs that knew only the first kind read tagged offsets as negative ones and skip them, so every
// version rolls back the journals of every other. A recovery applies a journal that carries the
// identity only when the archive is still the file it names and holds, where the operation wrote, the
// old or the new bytes; otherwise the journal belongs to a file that was since replaced and is set aside.
constexpr char kJournalMagic[8] = {'O', 'M', 'B', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kJournalHeader = 32;
constexpr std::size_t kMaxJournalRecord = 1 << 20;
constexpr std::uint64_t kTagMask = 3ull << 62;
constexpr std::uint64_t kTagExtent = 1ull << 62;
constexpr std::uint64_t kTagNew = 2ull << 62;
constexpr std::uint64_t kTagIdentity = 3ull << 62;
constexpr std::size_t kIdentityBytes = 24;

std::uint64_t checksum(const std::uint8_t* data, std::size_t size, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 0x100000001b3ull; // FNV-1a
    return hash;
}

void putU64(std::uint8_t* at, std::uint64_t value) {
    qToLittleEndian(value, at);
}
std::uint64_t getU64(const std::uint8_t* at) {
    return qFromLittleEndian<std::uint64_t>(at);
}

// This machine, so that device and inode numbers are compared only where they name the same file: two
// workstations see one shared file under numbers of their own.
std::uint64_t machineHash() {
    static const std::uint64_t hash = [] {
        QByteArray id = QSysInfo::machineUniqueId();
        if (id.isEmpty())
            id = QSysInfo::machineHostName().toUtf8();
        return checksum(reinterpret_cast<const std::uint8_t*>(id.constData()), static_cast<std::size_t>(id.size()));
    }();
    return hash;
}

std::array<std::uint8_t, kIdentityBytes> identityOf(const struct stat& st) {
    std::array<std::uint8_t, kIdentityBytes> identity{};
    putU64(identity.data(), machineHash());
    putU64(identity.data() + 8, static_cast<std::uint64_t>(st.st_dev));
    putU64(identity.data() + 16, static_cast<std::uint64_t>(st.st_ino));
    return identity;
}

// Appends one journal entry: the tagged offset, `count` bytes padded with zeros to the record size, and
// the checksum of both.
void addEntry(std::vector<std::uint8_t>& journal, std::size_t recordSize, std::uint64_t tagged,
              const std::uint8_t* bytes, std::size_t count) {
    const std::size_t at = journal.size();
    journal.resize(at + 8 + recordSize + 8);
    putU64(journal.data() + at, tagged);
    std::memcpy(journal.data() + at + 8, bytes, count);
    putU64(journal.data() + at + 8 + recordSize, checksum(journal.data() + at, 8 + recordSize));
}

// The start of a new journal: the header and the identity of the archive `st` describes.
std::vector<std::uint8_t> journalStart(std::size_t recordSize, std::int64_t originalSize, const struct stat& st) {
    std::vector<std::uint8_t> journal(kJournalHeader);
    std::memcpy(journal.data(), kJournalMagic, 8);
    putU64(journal.data() + 8, recordSize);
    putU64(journal.data() + 16, static_cast<std::uint64_t>(originalSize));
    putU64(journal.data() + 24, checksum(journal.data(), 24));
    const std::array<std::uint8_t, kIdentityBytes> identity = identityOf(st);
    for (std::size_t piece = 0; piece * recordSize < kIdentityBytes; ++piece)
        addEntry(journal, recordSize, kTagIdentity | piece, identity.data() + piece * recordSize,
                 std::min(recordSize, kIdentityBytes - piece * recordSize));
    return journal;
}

// What a journal says, read back.
struct JournalContents {
    std::uint64_t recordSize = 0;
    std::int64_t originalSize = 0;
    std::vector<std::pair<std::int64_t, const std::uint8_t*>> old;     // offset, old bytes
    std::vector<std::pair<std::int64_t, const std::uint8_t*>> written; // offset, bytes the operation wrote
    std::int64_t extentEnd = 0; // where records appended without their bytes in the journal end
    bool named = false;         // the identity is whole
    std::array<std::uint8_t, kIdentityBytes> identity{};
};

// Parses a journal whose header is sound; entries up to the first one cut off.
JournalContents parseJournal(const std::vector<std::uint8_t>& journal) {
    JournalContents c;
    c.recordSize = getU64(journal.data() + 8);
    c.originalSize = static_cast<std::int64_t>(getU64(journal.data() + 16));
    if (c.recordSize == 0 || c.recordSize > kMaxJournalRecord)
        return c;
    const std::size_t size = static_cast<std::size_t>(c.recordSize);
    const std::size_t pieces = (kIdentityBytes + size - 1) / size;
    std::vector<bool> havePiece(pieces, false);
    const std::size_t entry = 8 + size + 8;
    for (std::size_t at = kJournalHeader; at + entry <= journal.size(); at += entry) {
        const std::uint8_t* e = journal.data() + at;
        if (getU64(e + 8 + size) != checksum(e, 8 + size))
            break; // cut off while being written: the archive was not touched after it
        const std::uint64_t tagged = getU64(e);
        const auto offset = static_cast<std::int64_t>(tagged & ~kTagMask);
        switch (tagged & kTagMask) {
        case 0:
            c.old.emplace_back(offset, e + 8);
            break;
        case kTagNew:
            c.written.emplace_back(offset, e + 8);
            break;
        case kTagExtent:
            c.extentEnd = std::max(c.extentEnd, offset);
            break;
        case kTagIdentity:
            if (static_cast<std::uint64_t>(offset) < pieces) {
                const std::size_t from = static_cast<std::size_t>(offset) * size;
                std::memcpy(c.identity.data() + from, e + 8, std::min(size, kIdentityBytes - from));
                havePiece[static_cast<std::size_t>(offset)] = true;
            }
            break;
        default:
            break; // a kind of entry of a later version: not ours to apply
        }
    }
    c.named = std::all_of(havePiece.begin(), havePiece.end(), [](bool b) { return b; });
    return c;
}

// A named journal belongs to the archive open as `fd` (length `length`) only when the archive is the
// file it names (on this machine and device: the same inode), its length lies between the length
// before the operation and the end of what the operation wrote, and every byte where the operation
// wrote holds the old byte, a byte the operation wrote, or (past the old end) a zero of a file grown
// but not yet filled. A torn write of a crash passes; another file copied or restored in its place
// does not.
bool journalBelongs(const JournalContents& c, int fd, const struct stat& now) {
    const std::array<std::uint8_t, kIdentityBytes> here = identityOf(now);
    if (std::memcmp(c.identity.data(), here.data(), 16) == 0 && std::memcmp(c.identity.data() + 16, here.data() + 16, 8) != 0)
        return false; // same machine and device, another inode: the file was replaced
    const auto size = static_cast<std::int64_t>(c.recordSize);
    std::int64_t end = std::max(c.originalSize, c.extentEnd);
    for (const auto& w : c.written)
        end = std::max(end, w.first + size);
    if (now.st_size < c.originalSize || now.st_size > end)
        return false;
    std::map<std::int64_t, std::vector<const std::uint8_t*>> candidates;
    std::map<std::int64_t, bool> haveOld;
    for (const auto& o : c.old) {
        candidates[o.first].push_back(o.second);
        haveOld[o.first] = true;
    }
    for (const auto& w : c.written)
        candidates[w.first].push_back(w.second);
    std::vector<std::uint8_t> current(static_cast<std::size_t>(size));
    for (const auto& [offset, bytes] : candidates) {
        if (offset >= now.st_size)
            continue;
        const std::size_t wanted = static_cast<std::size_t>(std::min(size, now.st_size - offset));
        std::size_t got = 0;
        if (!preadAll(fd, current.data(), wanted, offset, got) || got != wanted)
            return false;
        const bool old = haveOld.count(offset) > 0;
        for (std::size_t i = 0; i < wanted; ++i) {
            const std::int64_t at = offset + static_cast<std::int64_t>(i);
            if (at < c.originalSize && !old)
                continue; // the cut-off tail of a crashed append, overwritten: nothing to compare with
            bool known = at >= c.originalSize && current[i] == 0;
            for (const std::uint8_t* b : bytes)
                known = known || b[i] == current[i];
            if (!known)
                return false;
        }
    }
    return true;
}

} // namespace

namespace recordio {

bool journalHoldsBytes(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0);
}

} // namespace recordio

QString TRecordFile::JournalPath(const QString& archivePath) {
    return archivePath + QStringLiteral(".journal");
}

// Under the exclusive lock: puts back the old records a dead process saved, cuts the archive back to
// its length before that operation, flushes, and removes the journal.
bool TRecordFile::recoverJournal() {
    const QByteArray journalPath = JournalPath(path_).toLocal8Bit();
    const int jfd = ::open(journalPath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (jfd < 0)
        return errno == ENOENT ? true : fail(QStringLiteral("impossibile leggere il giornale di ripristino"), errno);
    struct stat st {};
    std::vector<std::uint8_t> journal;
    std::size_t got = 0;
    bool readOk = ::fstat(jfd, &st) == 0 && S_ISREG(st.st_mode);
    if (readOk) {
        journal.resize(static_cast<std::size_t>(std::min<off_t>(st.st_size, 64 << 20)));
        readOk = preadAll(jfd, journal.data(), journal.size(), 0, got);
        journal.resize(got);
    }
    const int readErr = errno;
    ::close(jfd);
    if (!readOk)
        return fail(QStringLiteral("impossibile leggere il giornale di ripristino"), readErr);

    bool ok = true;
    if (journal.size() >= kJournalHeader && std::memcmp(journal.data(), kJournalMagic, 8) == 0 &&
        getU64(journal.data() + 24) == checksum(journal.data(), 24)) {
        const JournalContents c = parseJournal(journal);
        const auto size = static_cast<std::int64_t>(c.recordSize);
        struct stat now {};
        if (::fstat(fd_, &now) != 0)
            return fail(QStringLiteral("impossibile leggere la lunghezza dell'archivio"), errno);
        if (c.named && !journalBelongs(c, fd_, now)) {
            // Left beside a file that has since been replaced (copied back, restored): never applied.
            QString aside;
            QString error;
            if (!SetAsideJournal(path_, &aside, &error))
                return fail(error, 0);
            qWarning("%s", qPrintable(QStringLiteral("giornale di ripristino di un altro archivio messo da parte: %1")
                                          .arg(aside)));
            return true;
        }
        // A journal without the archive's identity was written by an earlier version: the archive never
        // shrinks below the length it recorded, and every saved record lies within it; a journal that
        // says otherwise belongs to no state of this archive and is dropped.
        if (size > 0 && static_cast<std::uint64_t>(size) <= kMaxJournalRecord && c.originalSize >= 0 &&
            c.originalSize <= now.st_size) {
            for (const auto& [offset, bytes] : c.old) {
                // A record appended and then rewritten in the same operation: the cut below removes it.
                if (offset > c.originalSize - size)
                    continue;
                ok = ok && pwriteAll(fd_, bytes, static_cast<std::size_t>(size), offset);
            }
            if (ok && now.st_size > c.originalSize)
                ok = storageSyscalls().ftruncate(fd_, static_cast<off_t>(c.originalSize)) == 0;
            ok = ok && storageSyscalls().fdatasync(fd_) == 0;
        }
    }
    // A header that is not whole was cut off before any record was touched: nothing to put back.
    if (!ok)
        return fail(QStringLiteral("impossibile ripristinare l'archivio dal giornale"), errno);
    // An empty journal is the end of a finished save whose removal failed: it puts nothing back, and
    // one that cannot be removed must not stop every later write.
    if (storageSyscalls().unlink(journalPath.constData()) != 0 && errno != ENOENT && !journal.empty())
        return fail(QStringLiteral("impossibile rimuovere il giornale di ripristino"), errno);
    syncFolderOf(journalPath);
    return true;
}

QString TRecordFile::JournalRightsProblem(const QString& folder) {
    const QByteArray probe =
        QFile::encodeName(QDir(folder).filePath(QStringLiteral(".ombrisa-prova-%1").arg(::getpid())));
    const int fd = storageSyscalls().open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    const int err = errno;
    if (fd >= 0 || err == EEXIST) {
        if (fd >= 0)
            ::close(fd);
        storageSyscalls().unlink(probe.constData());
        return {};
    }
    return QStringLiteral("Nella cartella dei dati %1 non è possibile creare file (%2): le modifiche alle schede "
                          "non potranno essere salvate. Servono i permessi di lettura, scrittura e creazione di "
                          "file nella cartella e di lettura e scrittura sugli archivi.")
        .arg(QDir::toNativeSeparators(folder), systemErrorText(err));
}

// Before the records one WriteRecords() call appends (`appends` of them, the first being `first`): the
// journal, flushed, with the archive's identity when it is new, where the appended records will end and
// the first of them, so that a crash while appending is cut back by the next open, and only on this
// file. A partial record at the end, which the appends write over, is kept here for an undo under the
// lock (a crash leaves the cut-back length and the start of the new record in those bytes, which were
// never a whole record).
bool TRecordFile::journalAppends(std::int64_t appends, const std::uint8_t* first) {
    const auto rs = static_cast<std::int64_t>(recordSize_);
    std::vector<std::uint8_t> data;
    const bool created = journalFd_ < 0;
    if (created) {
        if (partialTail_ > 0) {
            const std::int64_t start = count_ * rs;
            Journaled tail{start, std::vector<std::uint8_t>(static_cast<std::size_t>(partialTail_))};
            std::size_t got = 0;
            if (!preadAll(fd_, tail.bytes.data(), tail.bytes.size(), start, got) || got != tail.bytes.size())
                return fail(QStringLiteral("errore di lettura"), got == tail.bytes.size() ? errno : 0);
            journaled_.push_back(std::move(tail));
        }
        if (!startJournal(data))
            return false;
    }
    const std::int64_t offset = count_ * rs;
    addEntry(data, recordSize_, kTagExtent | static_cast<std::uint64_t>(offset + appends * rs), first, 0);
    addEntry(data, recordSize_, kTagNew | static_cast<std::uint64_t>(offset), first, recordSize_);
    if (!pwriteAll(journalFd_, data.data(), data.size(), journalEnd_) || storageSyscalls().fdatasync(journalFd_) != 0) {
        const int err = errno;
        rollBack();
        return fail(QStringLiteral("impossibile scrivere il giornale di ripristino"), err);
    }
    if (created)
        syncFolderOf(JournalPath(path_).toLocal8Bit());
    journalEnd_ += static_cast<std::int64_t>(data.size());
    return true;
}

// Creates this operation's journal (empty, at the start) and puts in `data` its beginning: the
// archive's identity and the records this operation appended so far, read back from the archive. On
// failure what the operation wrote is rolled back.
bool TRecordFile::startJournal(std::vector<std::uint8_t>& data) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        rollBack();
        return fail(QStringLiteral("impossibile leggere la lunghezza dell'archivio"), err);
    }
    journalFd_ = storageSyscalls().open(JournalPath(path_).toLocal8Bit().constData(),
                                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (journalFd_ < 0) {
        const int err = errno;
        rollBack();
        return fail(QStringLiteral("impossibile creare il giornale di ripristino"), err);
    }
    journalEnd_ = 0;
    data = journalStart(recordSize_, originalSize_, st);
    const auto rs = static_cast<std::int64_t>(recordSize_);
    std::vector<std::uint8_t> appended(recordSize_);
    for (std::int64_t index = originalSize_ / rs; index < count_; ++index) {
        std::size_t got = 0;
        if (!preadAll(fd_, appended.data(), recordSize_, index * rs, got) || got != recordSize_) {
            const int err = got == recordSize_ ? errno : 0;
            rollBack();
            return fail(QStringLiteral("errore di lettura"), err);
        }
        addEntry(data, recordSize_, kTagNew | static_cast<std::uint64_t>(index * rs), appended.data(), recordSize_);
    }
    return true;
}

// Saves in the journal, flushed, before the archive is touched: the old bytes of the record at `offset`
// when this write overwrites one (the first time only), and the bytes it writes there. A new journal
// starts with the archive's identity and the records this operation appended before it, so that a
// recovery recognises the file it belongs to.
bool TRecordFile::journalWrite(std::int64_t offset, const std::uint8_t* record, bool overwrites) {
    std::vector<std::uint8_t> data;
    bool saveOld = overwrites;
    for (const Journaled& j : journaled_)
        saveOld = saveOld && j.offset != offset; // the oldest bytes are already saved
    Journaled saved{offset, {}};
    std::size_t got = 0;
    if (saveOld) {
        saved.bytes.resize(recordSize_);
        if (!preadAll(fd_, saved.bytes.data(), recordSize_, offset, got) || got != recordSize_) {
            const int err = got == recordSize_ ? errno : 0;
            rollBack();
            return fail(QStringLiteral("errore di lettura"), err);
        }
    }
    const QByteArray journalPath = JournalPath(path_).toLocal8Bit();
    const bool first = journalFd_ < 0;
    if (first && !startJournal(data))
        return false;
    if (saveOld)
        addEntry(data, recordSize_, static_cast<std::uint64_t>(offset), saved.bytes.data(), recordSize_);
    addEntry(data, recordSize_, kTagNew | static_cast<std::uint64_t>(offset), record, recordSize_);
    if (!pwriteAll(journalFd_, data.data(), data.size(), journalEnd_) || storageSyscalls().fdatasync(journalFd_) != 0) {
        // Records this operation already wrote go back from the copies kept here; an entry cut off
        // in the journal fails its checksum and is never applied.
        const int err = errno;
        rollBack();
        return fail(QStringLiteral("impossibile scrivere il giornale di ripristino"), err);
    }
    if (first)
        syncFolderOf(journalPath);
    journalEnd_ += static_cast<std::int64_t>(data.size());
    if (saveOld)
        journaled_.push_back(std::move(saved));
    return true;
}

// Ends this operation's journal: emptied first, so that a journal that cannot be removed rolls nothing
// back, then removed.
bool TRecordFile::dropJournal() {
    if (journalFd_ < 0)
        return true;
    bool ok = storageSyscalls().ftruncate(journalFd_, 0) == 0;
    ::close(journalFd_);
    journalFd_ = -1;
    const QByteArray journalPath = JournalPath(path_).toLocal8Bit();
    ok = (::unlink(journalPath.constData()) == 0 || errno == ENOENT) || ok;
    // The removal reaches the disk before the save is reported done.
    syncFolderOf(journalPath);
    journaled_.clear();
    journalEnd_ = 0;
    return ok;
}

// Undoes this operation after a failed write or flush, under the lock still held: old records back,
// appended records cut off. When that fails too, the journal stays for the next open.
bool TRecordFile::rollBack() {
    bool ok = true;
    for (const Journaled& j : journaled_)
        ok = pwriteAll(fd_, j.bytes.data(), j.bytes.size(), j.offset) && ok;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size != originalSize_)
        ok = storageSyscalls().ftruncate(fd_, static_cast<off_t>(originalSize_)) == 0 && ok;
    ok = ok && storageSyscalls().fdatasync(fd_) == 0;
    if (ok) {
        dropJournal();
    } else if (journalFd_ >= 0) {
        ::close(journalFd_);
        journalFd_ = -1;
    } else {
        noteAppended();
    }
    journaled_.clear();
    dirty_ = false;
    count_ = originalSize_ / static_cast<std::int64_t>(recordSize_);
    partialTail_ = originalSize_ % static_cast<std::int64_t>(recordSize_);
    position_ = std::min(position_, count_);
    bufferFirst_ = bufferCount_ = 0;
    return ok;
}

// Appended records that could not be cut off (the flush and the cut both failed) would be stored twice
// by a retry: a journal naming them, with nothing to put back, makes the next open cut them off. Best
// effort: when this fails too, the records stay, as before.
void TRecordFile::noteAppended() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size <= originalSize_)
        return;
    const auto rs = static_cast<std::int64_t>(recordSize_);
    std::vector<std::uint8_t> data = journalStart(recordSize_, originalSize_, st);
    std::vector<std::uint8_t> record(recordSize_);
    for (std::int64_t at = originalSize_ / rs * rs; at < st.st_size; at += rs) {
        std::size_t got = 0;
        std::fill(record.begin(), record.end(), 0);
        if (!preadAll(fd_, record.data(), recordSize_, at, got))
            return;
        // A torn record as far as it goes.
        addEntry(data, recordSize_, kTagNew | static_cast<std::uint64_t>(at), record.data(), recordSize_);
    }
    const QByteArray journalPath = JournalPath(path_).toLocal8Bit();
    const int fd =
        storageSyscalls().open(journalPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return;
    const bool written = pwriteAll(fd, data.data(), data.size(), 0) && storageSyscalls().fdatasync(fd) == 0;
    ::close(fd);
    if (written)
        syncFolderOf(journalPath);
    else
        storageSyscalls().unlink(journalPath.constData());
}

} // namespace ombrisa
