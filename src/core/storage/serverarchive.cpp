#include "core/storage/serverarchive.h"

#include "core/storage/archive.h"
#include "core/storage/serverconnection.h"

#include "core/storage/filelock.h"
#include "core/storage/serverhome.h"
#include "core/storage/syscalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <libpq-fe.h>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace ombrisa {

namespace {

constexpr std::int64_t kReadAheadBytes = 1 << 20;
// Appends go to the server in statements of at most this many records.
constexpr std::size_t kAppendBatch = 2000;

ServerConnection::Param bytes(const void* record, std::size_t size) {
    return {QByteArray(static_cast<const char*>(record), static_cast<qsizetype>(size)), true};
}

ServerConnection::Param number(long long n) {
    return {ServerConnection::number(n)};
}

std::int64_t int8At(pg_result* r, int row, int column) {
    return qFromBigEndian<qint64>(PQgetvalue(r, row, column));
}

std::int32_t int4At(pg_result* r, int row, int column) {
    return qFromBigEndian<qint32>(PQgetvalue(r, row, column));
}

// What a local copy holds: the server's archive (its id), the record size, its count of records and the
// change number it was brought up to. Kept beside the copy as one line of text.
struct CopyNote {
    std::int64_t id = -1;
    std::int64_t recordSize = 0;
    std::int64_t cards = 0;
    std::int64_t change = -1;
};

QString notePath(const QString& copy) {
    return copy + QStringLiteral(".stato");
}

CopyNote readNote(const QString& copy) {
    QFile f(notePath(copy));
    CopyNote note;
    if (!f.open(QIODevice::ReadOnly))
        return note;
    const QList<QByteArray> parts = f.readAll().trimmed().split(' ');
    if (parts.size() != 4)
        return note;
    bool ok[4];
    const CopyNote read{parts[0].toLongLong(&ok[0]), parts[1].toLongLong(&ok[1]), parts[2].toLongLong(&ok[2]),
                        parts[3].toLongLong(&ok[3])};
    return ok[0] && ok[1] && ok[2] && ok[3] ? read : note;
}

bool writeNote(const QString& copy, const CopyNote& note) {
    QSaveFile f(notePath(copy));
    return f.open(QIODevice::WriteOnly) &&
           f.write(QStringLiteral("%1 %2 %3 %4\n").arg(note.id).arg(note.recordSize).arg(note.cards).arg(note.change).toUtf8()) > 0 &&
           f.commit();
}

} // namespace

ServerArchive::ServerArchive(const ServerPlace& place)
    : connection_(place.connection), folder_(place.folder), name_(place.name) {}

ServerArchive::~ServerArchive() {
    Close();
}

bool ServerArchive::fail(const QString& what) {
    error_ = QStringLiteral("%1: %2").arg(what, path_);
    return false;
}

// The server refused a statement or the connection dropped: the transaction is lost on the server, so
// everything this operation wrote is gone; the archive is as it was.
bool ServerArchive::failServer(const QString& what) {
    const bool broken = db_ && db_->broken();
    lostConnection_ = broken;
    const QString cause = db_ ? db_->lastError() : QString();
    hint_ = serverProblemHint(db_ ? db_->sqlState() : QByteArray(), broken, name_);
    error_ = cause.isEmpty() ? QStringLiteral("%1: %2").arg(what, path_)
                             : QStringLiteral("%1: %2 (%3)").arg(what, path_, cause);
    abandon();
    return false;
}

void ServerArchive::abandon() {
    if (db_ && !db_->broken())
        db_->run("ROLLBACK");
    db_.reset();
    if (copyFd_ >= 0) {
        ::close(copyFd_);
        copyFd_ = -1;
    }
    dirty_ = false;
    count_ = openedCount_;
    buffer_.clear();
    bufferFirst_ = bufferCount_ = 0;
}

bool ServerArchive::OpenOrCreate(const QString& path, std::size_t recordSize, ArchiveAccess access) {
    Close();
    path_ = path;
    error_.clear();
    hint_.clear();
    recordSize_ = recordSize;
    access_ = access;
    position_ = count_ = openedCount_ = change_ = 0;
    archiveId_ = -1;
    dirty_ = false;
    bufferFirst_ = bufferCount_ = 0;
    if (recordSize == 0)
        return fail(QStringLiteral("dimensione del record errata"));
    for (int attempt = 0;; ++attempt) {
        QString why;
        db_ = ServerConnection::take(connection_, &why);
        if (!db_) {
            hint_ = why;
            error_ = QStringLiteral("server non raggiungibile: %1 (%2)").arg(path_, why);
            return false;
        }
        const bool kept = db_->kept();
        lostConnection_ = false;
        if (access == ArchiveAccess::Write ? openWrite() : openCopy())
            break;
        // A connection kept from an earlier operation may have been ended by the server since (a restart,
        // an idle timeout): nothing was done yet, so the open is tried once more on a new connection.
        if (attempt > 0 || !kept || !lostConnection_)
            return false;
        error_.clear();
        hint_.clear();
    }
    open_ = true;
    return true;
}

// Begins the transaction, takes the archive's row (the next writer waits until this operation ends;
// the row is made when the archive is new) and sets the savepoint Undo() goes back to: one round trip.
bool ServerArchive::openWrite() {
    const QByteArray select = "SELECT id, record_size, cards, changes FROM ombrisa_archives WHERE name = " +
                              db_->literal(name_) + " FOR UPDATE";
    const QByteArray begin = "BEGIN; SET LOCAL lock_timeout = " + QByteArray::number(Archive::LockTimeoutMs()) + "; ";
    std::optional<std::vector<ServerConnection::Result>> results = db_->script(begin + select + "; SAVEPOINT aperto");
    if (!results)
        return failServer(QStringLiteral("impossibile aprire l'archivio"));
    pg_result* row = (*results)[2].get();
    if (PQntuples(row) == 0) {
        if (!db_->run("INSERT INTO ombrisa_archives (name, record_size) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
                      {{name_.toUtf8()}, number(static_cast<long long>(recordSize_))}))
            return failServer(QStringLiteral("impossibile creare l'archivio"));
        results = db_->script(select + "; SAVEPOINT aperto");
        if (!results)
            return failServer(QStringLiteral("impossibile aprire l'archivio"));
        row = (*results)[0].get();
        if (PQntuples(row) != 1)
            return failServer(QStringLiteral("impossibile creare l'archivio"));
    }
    archiveId_ = QByteArray(PQgetvalue(row, 0, 0)).toLongLong();
    if (QByteArray(PQgetvalue(row, 0, 1)).toULongLong() != recordSize_) {
        abandon();
        return fail(QStringLiteral("dimensione del record errata"));
    }
    count_ = openedCount_ = QByteArray(PQgetvalue(row, 0, 2)).toLongLong();
    change_ = QByteArray(PQgetvalue(row, 0, 3)).toLongLong() + 1;
    return true;
}

// Brings the local copy up to date in one statement (one snapshot of the server) and opens it for
// reading. Another process of this workstation that reads or refreshes the same copy is waited for.
bool ServerArchive::openCopy() {
    const QString copy = QDir(folder_).filePath(kLocalCopyFolder + QLatin1Char('/') + name_);
    if (!QDir().mkpath(QFileInfo(copy).absolutePath())) {
        abandon();
        return fail(QStringLiteral("impossibile creare la copia locale dell'archivio"));
    }
    copyFd_ = ::open(QFile::encodeName(copy).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (copyFd_ < 0) {
        abandon();
        return fail(QStringLiteral("impossibile aprire la copia locale dell'archivio"));
    }
    const auto copyFailed = [this](const QString& what) {
        ::close(copyFd_);
        copyFd_ = -1;
        abandon();
        return fail(what);
    };
    if (lockWholeFile(copyFd_, true, Archive::LockTimeoutMs(), copy) != LockResult::Locked)
        return copyFailed(QStringLiteral("la copia locale dell'archivio è occupata"));
    CopyNote note = readNote(copy);
    if (note.recordSize != static_cast<std::int64_t>(recordSize_))
        note = CopyNote{};
    // The archive's row and, in the same statement, every record written since the copy's change number
    // (all of them when the copy is of another archive of that name, or has none).
    bool found = false;
    bool rewritten = false; // the copy is of another archive of that name, or longer: fetched whole
    bool touched = false;   // the copy's bytes are being changed
    std::int64_t cards = 0;
    std::int64_t change = 0;
    bool sizeMismatch = false;
    bool writeFailed = false;
    // Before the first byte of the copy changes, its note says it holds nothing: a process that dies
    // while bringing it up to date leaves a copy that the next open fetches whole.
    const auto touch = [&] {
        if (touched)
            return true;
        touched = true;
        return writeNote(copy, CopyNote{}) && (!rewritten || storageSyscalls().ftruncate(copyFd_, 0) == 0);
    };
    const bool ok = db_->stream(
        "SELECT a.id, a.record_size, a.cards, a.changes, r.card, r.bytes FROM ombrisa_archives a "
        "LEFT JOIN ombrisa_records r ON r.archive = a.id AND r.card <= a.cards "
        "AND r.change > (CASE WHEN a.id = $3 THEN $2 ELSE -1 END) "
        "WHERE a.name = $1",
        {{name_.toUtf8()}, number(note.change), number(note.id)}, [&](pg_result* r) {
            if (!found) {
                found = true;
                archiveId_ = int4At(r, 0, 0);
                if (int4At(r, 0, 1) != static_cast<std::int32_t>(recordSize_)) {
                    sizeMismatch = true;
                    return false;
                }
                cards = int8At(r, 0, 2);
                change = int8At(r, 0, 3);
                rewritten = note.id != archiveId_ || cards < note.cards;
                if (rewritten && !touch()) {
                    writeFailed = true;
                    return false;
                }
            }
            if (PQgetisnull(r, 0, 4))
                return true;
            const std::int64_t card = int8At(r, 0, 4);
            if (static_cast<std::size_t>(PQgetlength(r, 0, 5)) != recordSize_) {
                sizeMismatch = true;
                return false;
            }
            if (!touch() ||
                !pwriteAll(copyFd_, PQgetvalue(r, 0, 5), recordSize_, (card - 1) * static_cast<std::int64_t>(recordSize_))) {
                writeFailed = true;
                return false;
            }
            return true;
        });
    if (!ok && !sizeMismatch && !writeFailed) {
        ::close(copyFd_);
        copyFd_ = -1;
        return failServer(QStringLiteral("errore di lettura"));
    }
    if (sizeMismatch)
        return copyFailed(QStringLiteral("dimensione del record errata"));
    if (writeFailed)
        return copyFailed(QStringLiteral("impossibile aggiornare la copia locale dell'archivio"));
    if (found && (touched || cards != note.cards || change != note.change)) {
        const std::int64_t length = cards * static_cast<std::int64_t>(recordSize_);
        if (storageSyscalls().ftruncate(copyFd_, length) != 0 || storageSyscalls().fdatasync(copyFd_) != 0 ||
            !writeNote(copy, CopyNote{archiveId_, static_cast<std::int64_t>(recordSize_), cards, change}))
            return copyFailed(QStringLiteral("impossibile aggiornare la copia locale dell'archivio"));
    }
    // Nothing more is asked of the server: the copy is read under a shared lock.
    ServerConnection::giveBack(std::move(db_));
    if (lockWholeFile(copyFd_, false, Archive::LockTimeoutMs(), copy) != LockResult::Locked)
        return copyFailed(QStringLiteral("la copia locale dell'archivio è occupata"));
    count_ = openedCount_ = found ? cards : 0;
    change_ = change;
    return true;
}

// False, with the reason kept, once a failure has abandoned the operation (its transaction is gone).
bool ServerArchive::usable() {
    if (!open_)
        return fail(QStringLiteral("archivio non aperto"));
    return db_ != nullptr;
}

bool ServerArchive::Seek(std::int64_t index) {
    if (!open_)
        return fail(QStringLiteral("archivio non aperto"));
    if (index < 0 || index > count_)
        return fail(QStringLiteral("posizione %1 fuori dall'archivio di %2 schede").arg(index).arg(count_));
    position_ = index;
    return true;
}

bool ServerArchive::ReadRecord(void* buffer) {
    if (!open_)
        return fail(QStringLiteral("archivio non aperto"));
    if (position_ >= count_)
        return fail(QStringLiteral("lettura oltre la fine dell'archivio"));
    if (position_ < bufferFirst_ || position_ >= bufferFirst_ + bufferCount_) {
        const std::int64_t perChunk = std::max<std::int64_t>(1, kReadAheadBytes / static_cast<std::int64_t>(recordSize_));
        const std::int64_t wanted = std::min(perChunk, count_ - position_);
        buffer_.resize(static_cast<std::size_t>(wanted) * recordSize_);
        if (copyFd_ >= 0) {
            std::size_t done = 0;
            if (!preadAll(copyFd_, buffer_.data(), buffer_.size(), position_ * static_cast<std::int64_t>(recordSize_), done) ||
                done != buffer_.size())
                return fail(QStringLiteral("errore di lettura della copia locale dell'archivio"));
        } else {
            if (!db_)
                return false;
            const ServerConnection::Result rows = db_->exec(
                "SELECT bytes FROM ombrisa_records WHERE archive = $1 AND card BETWEEN $2 AND $3 ORDER BY card",
                {number(archiveId_), number(position_ + 1), number(position_ + wanted)}, true);
            if (!rows)
                return failServer(QStringLiteral("errore di lettura"));
            if (PQntuples(rows.get()) != wanted)
                return fail(QStringLiteral("l'archivio sul server non ha tutte le sue schede"));
            for (int i = 0; i < wanted; ++i) {
                if (static_cast<std::size_t>(PQgetlength(rows.get(), i, 0)) != recordSize_)
                    return fail(QStringLiteral("dimensione del record errata"));
                std::memcpy(buffer_.data() + static_cast<std::size_t>(i) * recordSize_, PQgetvalue(rows.get(), i, 0),
                            recordSize_);
            }
        }
        bufferFirst_ = position_;
        bufferCount_ = wanted;
    }
    std::memcpy(buffer, buffer_.data() + static_cast<std::size_t>(position_ - bufferFirst_) * recordSize_, recordSize_);
    ++position_;
    return true;
}

bool ServerArchive::WriteRecord(const void* buffer) {
    if (!usable())
        return false;
    if (access_ != ArchiveAccess::Write)
        return fail(QStringLiteral("archivio aperto in sola lettura"));
    const bool overwrites = position_ < count_;
    const bool ok =
        overwrites ? db_->run("UPDATE ombrisa_records SET bytes = $3, change = $4 WHERE archive = $1 AND card = $2",
                              {number(archiveId_), number(position_ + 1), bytes(buffer, recordSize_), number(change_)})
                   : db_->run("INSERT INTO ombrisa_records (archive, card, bytes, change) VALUES ($1, $2, $3, $4)",
                              {number(archiveId_), number(position_ + 1), bytes(buffer, recordSize_), number(change_)});
    if (!ok)
        return failServer(QStringLiteral("errore di scrittura"));
    dirty_ = true;
    if (position_ >= bufferFirst_ && position_ < bufferFirst_ + bufferCount_)
        std::memcpy(buffer_.data() + static_cast<std::size_t>(position_ - bufferFirst_) * recordSize_, buffer,
                    recordSize_);
    if (!overwrites)
        ++count_;
    ++position_;
    return true;
}

ArchiveUpdate ServerArchive::WriteRecordIfUnchanged(const void* loaded, const void* record) {
    if (!usable())
        return ArchiveUpdate::Failed;
    if (access_ != ArchiveAccess::Write) {
        fail(QStringLiteral("archivio aperto in sola lettura"));
        return ArchiveUpdate::Failed;
    }
    if (position_ >= count_)
        return ArchiveUpdate::ChangedMeanwhile; // the record is no longer there
    // The check and the write are one statement: it writes only while the record holds what was loaded.
    const ServerConnection::Result r = db_->exec(
        "UPDATE ombrisa_records SET bytes = $3, change = $5 WHERE archive = $1 AND card = $2 AND bytes = $4",
        {number(archiveId_), number(position_ + 1), bytes(record, recordSize_), bytes(loaded, recordSize_), number(change_)});
    if (!r) {
        failServer(QStringLiteral("errore di scrittura"));
        return ArchiveUpdate::Failed;
    }
    if (QByteArray(PQcmdTuples(r.get())) != "1")
        return ArchiveUpdate::ChangedMeanwhile;
    dirty_ = true;
    if (position_ >= bufferFirst_ && position_ < bufferFirst_ + bufferCount_)
        std::memcpy(buffer_.data() + static_cast<std::size_t>(position_ - bufferFirst_) * recordSize_, record,
                    recordSize_);
    ++position_;
    return ArchiveUpdate::Written;
}

// Appends `count` records, numbered from count_ + 1, in statements of at most kAppendBatch records.
bool ServerArchive::appendRun(const ArchiveChange* changes, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kAppendBatch, count - done);
        // An array of bytea in its binary form: header, then each element's length and bytes.
        QByteArray array;
        array.reserve(static_cast<qsizetype>(20 + n * (4 + recordSize_)));
        const auto put32 = [&array](std::uint32_t v) {
            char b[4];
            qToBigEndian(v, b);
            array.append(b, 4);
        };
        put32(1);  // one dimension
        put32(0);  // no nulls
        put32(17); // bytea
        put32(static_cast<std::uint32_t>(n));
        put32(1); // lower bound
        for (std::size_t i = 0; i < n; ++i) {
            put32(static_cast<std::uint32_t>(recordSize_));
            array.append(static_cast<const char*>(changes[done + i].record), static_cast<qsizetype>(recordSize_));
        }
        if (!db_->run("INSERT INTO ombrisa_records (archive, card, bytes, change) "
                      "SELECT $1, $2 + n, r, $4 FROM unnest($3::bytea[]) WITH ORDINALITY AS t (r, n)",
                      {number(archiveId_), number(count_), {array, true}, number(change_)}))
            return failServer(QStringLiteral("errore di scrittura"));
        count_ += static_cast<std::int64_t>(n);
        done += n;
    }
    dirty_ = true;
    return true;
}

ArchiveUpdate ServerArchive::WriteRecords(const std::vector<ArchiveChange>& changes, std::size_t* changed) {
    if (!usable())
        return ArchiveUpdate::Failed;
    if (access_ != ArchiveAccess::Write) {
        fail(QStringLiteral("archivio aperto in sola lettura"));
        return ArchiveUpdate::Failed;
    }
    // The indices are checked here; the bytes loaded, by each UPDATE below.
    const ChangeCheck check = checkArchiveChanges(changes, count_);
    if (check.result == ArchiveUpdate::ChangedMeanwhile && changed)
        *changed = check.changed;
    if (!check.invalid.isEmpty())
        fail(check.invalid);
    if (check.result != ArchiveUpdate::Written)
        return check.result;
    // The checks and the writes go in order inside a savepoint: a check that fails takes back the writes
    // made before it, so nothing is written.
    if (!db_->run("SAVEPOINT modifiche")) {
        failServer(QStringLiteral("errore di scrittura"));
        return ArchiveUpdate::Failed;
    }
    const std::int64_t countBefore = count_;
    const bool dirtyBefore = dirty_;
    for (std::size_t i = 0; i < changes.size();) {
        const ArchiveChange& c = changes[i];
        if (c.index == kAppendRecord) {
            std::size_t end = i + 1;
            while (end < changes.size() && changes[end].index == kAppendRecord)
                ++end;
            if (!appendRun(&changes[i], end - i))
                return ArchiveUpdate::Failed;
            i = end;
            continue;
        }
        const ServerConnection::Result r =
            c.loaded ? db_->exec("UPDATE ombrisa_records SET bytes = $3, change = $5 "
                                 "WHERE archive = $1 AND card = $2 AND bytes = $4",
                                 {number(archiveId_), number(c.index + 1), bytes(c.record, recordSize_),
                                  bytes(c.loaded, recordSize_), number(change_)})
                     : db_->exec("UPDATE ombrisa_records SET bytes = $3, change = $4 WHERE archive = $1 AND card = $2",
                                 {number(archiveId_), number(c.index + 1), bytes(c.record, recordSize_), number(change_)});
        if (!r) {
            failServer(QStringLiteral("errore di scrittura"));
            return ArchiveUpdate::Failed;
        }
        if (QByteArray(PQcmdTuples(r.get())) != "1") {
            if (!db_->run("ROLLBACK TO SAVEPOINT modifiche")) {
                failServer(QStringLiteral("errore di scrittura"));
                return ArchiveUpdate::Failed;
            }
            count_ = countBefore;
            dirty_ = dirtyBefore;
            if (changed)
                *changed = i;
            return ArchiveUpdate::ChangedMeanwhile;
        }
        dirty_ = true;
        ++i;
    }
    bufferFirst_ = bufferCount_ = 0;
    position_ = count_;
    return ArchiveUpdate::Written;
}

bool ServerArchive::Undo() {
    if (!open_ || access_ != ArchiveAccess::Write)
        return true;
    if (!db_)
        return false;
    if (!db_->run("ROLLBACK TO SAVEPOINT aperto"))
        return failServer(QStringLiteral("impossibile riportare l'archivio com'era"));
    count_ = openedCount_;
    position_ = std::min(position_, count_);
    dirty_ = false;
    bufferFirst_ = bufferCount_ = 0;
    return true;
}

bool ServerArchive::Close() {
    if (!open_)
        return true;
    if (copyFd_ >= 0) { // a read: the local copy's lock goes with its descriptor
        ::close(copyFd_);
        copyFd_ = -1;
        open_ = false;
        buffer_.clear();
        buffer_.shrink_to_fit();
        bufferFirst_ = bufferCount_ = 0;
        return true;
    }
    if (!db_) { // a failure abandoned the operation: nothing of it was kept
        open_ = false;
        return false;
    }
    // The archive's count and change number, and the commit, in one round trip.
    const QByteArray end = dirty_ ? "UPDATE ombrisa_archives SET cards = " + QByteArray::number(count_) +
                                        ", changes = " + QByteArray::number(change_) +
                                        " WHERE id = " + QByteArray::number(archiveId_) + "; COMMIT"
                                  : QByteArray("COMMIT");
    const std::optional<std::vector<ServerConnection::Result>> done = db_->script(end);
    // A commit whose answer never came may or may not have happened: it is reported as failed.
    if (!done) {
        failServer(QStringLiteral("impossibile salvare sul server"));
        open_ = false;
        return false;
    }
    if (QByteArray(PQcmdStatus(done->back().get())) != "COMMIT") {
        abandon();
        open_ = false;
        return fail(QStringLiteral("il server ha annullato l'operazione"));
    }
    open_ = false;
    dirty_ = false;
    openedCount_ = count_;
    buffer_.clear();
    buffer_.shrink_to_fit();
    bufferFirst_ = bufferCount_ = 0;
    ServerConnection::giveBack(std::move(db_));
    return true;
}

bool ServerArchive::Present(const QString& connection, const QString& name, QString* error) {
    auto db = ServerConnection::take(connection, error);
    if (!db)
        return true; // unknown: opening it will say what is wrong, never read it as empty
    const ServerConnection::Result r =
        db->exec("SELECT 1 FROM ombrisa_archives WHERE name = $1", {{name.toUtf8()}});
    if (!r) {
        if (error)
            *error = db->lastError();
        return true;
    }
    const bool present = PQntuples(r.get()) == 1;
    ServerConnection::giveBack(std::move(db));
    return present;
}

} // namespace ombrisa
