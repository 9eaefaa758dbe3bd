#include "core/storage/serverarchive.h"

#include "core/storage/archive.h"
#include "core/storage/serverconnection.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <libpq-fe.h>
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

} // namespace

ServerArchive::ServerArchive(QString connection, QString name)
    : connection_(std::move(connection)), name_(std::move(name)) {}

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
    position_ = count_ = openedCount_ = 0;
    archiveId_ = -1;
    dirty_ = false;
    bufferFirst_ = bufferCount_ = 0;
    if (recordSize == 0)
        return fail(QStringLiteral("dimensione del record errata"));
    QString why;
    db_ = ServerConnection::take(connection_, &why);
    if (!db_) {
        hint_ = why;
        error_ = QStringLiteral("server non raggiungibile: %1 (%2)").arg(path_, why);
        return false;
    }
    const QByteArray lockTimeout = QByteArray("SET LOCAL lock_timeout = ") + QByteArray::number(Archive::LockTimeoutMs());
    const bool write = access == ArchiveAccess::Write;
    if (!db_->run(write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY") ||
        !db_->run(lockTimeout.constData()))
        return failServer(QStringLiteral("impossibile aprire l'archivio"));
    const QByteArray name = name_.toUtf8();
    if (write && !db_->run("INSERT INTO ombrisa_archives (name, record_size) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
                           {{name}, number(static_cast<long long>(recordSize))}))
        return failServer(QStringLiteral("impossibile creare l'archivio"));
    // Writers take the archive's row: the next writer waits until this operation ends.
    const ServerConnection::Result row =
        db_->exec(write ? "SELECT id, record_size, cards FROM ombrisa_archives WHERE name = $1 FOR UPDATE"
                        : "SELECT id, record_size, cards FROM ombrisa_archives WHERE name = $1",
                  {{name}});
    if (!row)
        return failServer(QStringLiteral("impossibile aprire l'archivio"));
    if (PQntuples(row.get()) == 1) {
        archiveId_ = QByteArray(PQgetvalue(row.get(), 0, 0)).toLongLong();
        if (QByteArray(PQgetvalue(row.get(), 0, 1)).toULongLong() != recordSize) {
            abandon();
            return fail(QStringLiteral("dimensione del record errata"));
        }
        count_ = openedCount_ = QByteArray(PQgetvalue(row.get(), 0, 2)).toLongLong();
    }
    if (write && !db_->run("SAVEPOINT aperto"))
        return failServer(QStringLiteral("impossibile aprire l'archivio"));
    open_ = true;
    return true;
}

// False, with the reason kept, once a failure has abandoned the operation (its transaction is gone).
bool ServerArchive::usable() {
    if (!open_)
        return fail(QStringLiteral("archivio non aperto"));
    return db_ != nullptr;
}

bool ServerArchive::Seek(std::int64_t index) {
    if (!usable())
        return false;
    if (index < 0 || index > count_)
        return fail(QStringLiteral("posizione %1 fuori dall'archivio di %2 schede").arg(index).arg(count_));
    position_ = index;
    return true;
}

bool ServerArchive::ReadRecord(void* buffer) {
    if (!usable())
        return false;
    if (position_ >= count_)
        return fail(QStringLiteral("lettura oltre la fine dell'archivio"));
    if (position_ < bufferFirst_ || position_ >= bufferFirst_ + bufferCount_) {
        const std::int64_t perChunk = std::max<std::int64_t>(1, kReadAheadBytes / static_cast<std::int64_t>(recordSize_));
        const std::int64_t wanted = std::min(perChunk, count_ - position_);
        const ServerConnection::Result rows =
            db_->exec("SELECT bytes FROM ombrisa_records WHERE archive = $1 AND card BETWEEN $2 AND $3 ORDER BY card",
                      {number(archiveId_), number(position_ + 1), number(position_ + wanted)}, true);
        if (!rows)
            return failServer(QStringLiteral("errore di lettura"));
        if (PQntuples(rows.get()) != wanted)
            return fail(QStringLiteral("l'archivio sul server non ha tutte le sue schede"));
        buffer_.resize(static_cast<std::size_t>(wanted) * recordSize_);
        for (int i = 0; i < wanted; ++i) {
            if (static_cast<std::size_t>(PQgetlength(rows.get(), i, 0)) != recordSize_)
                return fail(QStringLiteral("dimensione del record errata"));
            std::memcpy(buffer_.data() + static_cast<std::size_t>(i) * recordSize_, PQgetvalue(rows.get(), i, 0),
                        recordSize_);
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
    const bool ok = overwrites ? db_->run("UPDATE ombrisa_records SET bytes = $3 WHERE archive = $1 AND card = $2",
                                          {number(archiveId_), number(position_ + 1), bytes(buffer, recordSize_)})
                               : db_->run("INSERT INTO ombrisa_records (archive, card, bytes) VALUES ($1, $2, $3)",
                                          {number(archiveId_), number(position_ + 1), bytes(buffer, recordSize_)});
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
    const ServerConnection::Result r =
        db_->exec("UPDATE ombrisa_records SET bytes = $3 WHERE archive = $1 AND card = $2 AND bytes = $4",
                  {number(archiveId_), number(position_ + 1), bytes(record, recordSize_), bytes(loaded, recordSize_)});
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
        if (!db_->run("INSERT INTO ombrisa_records (archive, card, bytes) "
                      "SELECT $1, $2 + n, r FROM unnest($3::bytea[]) WITH ORDINALITY AS t (r, n)",
                      {number(archiveId_), number(count_), {array, true}}))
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
    std::int64_t count = count_; // with the records appended by the changes before this one
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const ArchiveChange& c = changes[i];
        if (c.record != nullptr && c.loaded != nullptr && c.index >= count_) {
            if (changed)
                *changed = i;
            return ArchiveUpdate::ChangedMeanwhile; // the record is no longer there
        }
        if (c.record == nullptr || c.index < kAppendRecord || c.index >= count) {
            fail(QStringLiteral("modifica %1 non valida (scheda %2 di %3)").arg(i).arg(c.index).arg(count));
            return ArchiveUpdate::Failed;
        }
        if (c.index == kAppendRecord)
            ++count;
    }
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
            c.loaded ? db_->exec("UPDATE ombrisa_records SET bytes = $3 WHERE archive = $1 AND card = $2 AND bytes = $4",
                                 {number(archiveId_), number(c.index + 1), bytes(c.record, recordSize_),
                                  bytes(c.loaded, recordSize_)})
                     : db_->exec("UPDATE ombrisa_records SET bytes = $3 WHERE archive = $1 AND card = $2",
                                 {number(archiveId_), number(c.index + 1), bytes(c.record, recordSize_)});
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
    if (!db_) { // a failure abandoned the operation: nothing of it was kept
        open_ = false;
        return false;
    }
    if (dirty_ && !db_->run("UPDATE ombrisa_archives SET cards = $2, changes = changes + 1 WHERE id = $1",
                            {number(archiveId_), number(count_)}))
        return failServer(QStringLiteral("impossibile salvare sul server"));
    const ServerConnection::Result done = db_->exec("COMMIT");
    // A commit whose answer never came may or may not have happened: it is reported as failed.
    if (!done)
        return failServer(QStringLiteral("impossibile salvare sul server"));
    if (QByteArray(PQcmdStatus(done.get())) != "COMMIT") {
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
