#include "core/storage/serverhome.h"

#include "core/storage/serverconnection.h"

#include <QDir>
#include <libpq-fe.h>
#include <mutex>
#include <utility>
#include <vector>

namespace ombrisa {

namespace {

struct Home {
    QString folder; // cleaned, without a trailing separator
    QString connection;
};

std::mutex homesMutex;
std::vector<Home>& homes() {
    static std::vector<Home> list;
    return list;
}

// This thread's idle connections, by connection string.
thread_local std::vector<std::unique_ptr<ServerConnection>> idle;
thread_local std::vector<QString> idleFor;

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ombrisa_schema (version integer NOT NULL)",
    "CREATE TABLE IF NOT EXISTS ombrisa_archives ("
    " id serial PRIMARY KEY, name text NOT NULL UNIQUE, record_size integer NOT NULL,"
    " cards bigint NOT NULL DEFAULT 0, changes bigint NOT NULL DEFAULT 0)",
    // `change`: the archive's change number of the operation that last wrote the record, so that a
    // workstation's local copy fetches only what changed since it was brought up to date.
    "CREATE TABLE IF NOT EXISTS ombrisa_records ("
    " archive integer NOT NULL REFERENCES ombrisa_archives (id), card bigint NOT NULL,"
    " bytes bytea NOT NULL, change bigint NOT NULL, PRIMARY KEY (archive, card))",
    "CREATE INDEX IF NOT EXISTS ombrisa_records_change ON ombrisa_records (archive, change)",
    // The office's other files (photos, attachments, the password file…) by their path relative to the
    // data folder, for a migration between the folder and the server (servermigration.h).
    "CREATE TABLE IF NOT EXISTS ombrisa_files (name text PRIMARY KEY, bytes bytea NOT NULL)",
};

// A statement's parameters as libpq takes them.
struct ParamArrays {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    explicit ParamArrays(const std::vector<ServerConnection::Param>& params) {
        for (const ServerConnection::Param& p : params) {
            values.push_back(p.value.constData());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
    }
    int count() const { return static_cast<int>(values.size()); }
};

// Serialises the creation of the schema between workstations that meet a new database together.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7346211)";

} // namespace

void useServerHome(const QString& folder, const QString& connection) {
    const QString clean = QDir::cleanPath(folder);
    std::lock_guard lock(homesMutex);
    std::erase_if(homes(), [&](const Home& h) { return h.folder == clean; });
    homes().push_back({clean, connection});
}

void leaveServerHome(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    std::lock_guard lock(homesMutex);
    std::erase_if(homes(), [&](const Home& h) { return h.folder == clean; });
}

std::optional<ServerPlace> serverPlaceOf(const QString& path) {
    std::lock_guard lock(homesMutex);
    if (homes().empty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(path);
    for (const Home& h : homes())
        if (clean.size() > h.folder.size() + 1 && clean.startsWith(h.folder) && clean[h.folder.size()] == u'/')
            return ServerPlace{h.connection, h.folder, clean.mid(h.folder.size() + 1)};
    return std::nullopt;
}

QString serverHoldingPath(const QString& path) {
    const std::optional<ServerPlace> place = serverPlaceOf(path);
    return place ? place->connection : QString();
}

QString checkServer(const QString& connection) {
    QString error;
    auto db = ServerConnection::take(connection, &error);
    if (!db)
        return error;
    ServerConnection::giveBack(std::move(db));
    return {};
}

// ---- ServerConnection

void ServerConnection::ResultDeleter::operator()(pg_result* r) const {
    PQclear(r);
}

ServerConnection::ServerConnection(QString connection, pg_conn* conn) : connection_(std::move(connection)), conn_(conn) {}

ServerConnection::~ServerConnection() {
    if (conn_)
        PQfinish(conn_);
}

std::unique_ptr<ServerConnection> ServerConnection::take(const QString& connection, QString* error) {
    for (std::size_t i = idle.size(); i-- > 0;) {
        if (idleFor[i] != connection)
            continue;
        std::unique_ptr<ServerConnection> db = std::move(idle[i]);
        idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(i));
        idleFor.erase(idleFor.begin() + static_cast<std::ptrdiff_t>(i));
        if (!db->broken()) {
            db->kept_ = true;
            return db;
        }
    }
    // Defaults first: what the connection string says wins over them.
    const QByteArray timeout = QByteArray::number(kServerConnectSeconds);
    const QByteArray dbname = connection.toUtf8();
    const char* keys[] = {"connect_timeout", "application_name", "keepalives_idle", "keepalives_interval",
                          "keepalives_count", "dbname", nullptr};
    const char* values[] = {timeout.constData(), "ombrisa", "10", "5", "3", dbname.constData(), nullptr};
    pg_conn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        if (error)
            *error = QStringLiteral("Impossibile collegarsi al server degli archivi: %1")
                         .arg(conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("memoria esaurita"));
        if (conn)
            PQfinish(conn);
        return nullptr;
    }
    std::unique_ptr<ServerConnection> db(new ServerConnection(connection, conn));
    const QByteArray statementTimeout =
        QByteArray("SET statement_timeout = ") + QByteArray::number(kServerStatementSeconds * 1000);
    if (!db->run(statementTimeout.constData()) || !db->run("SET client_min_messages = warning") ||
        !db->checkSchema()) {
        // A statement of the setup failed (the server shutting down just after it let us in, rights refused):
        // the server's own words go after the sentence of a failed connection, as when connecting fails.
        // The schema's sentences are the program's and stand alone.
        if (error)
            *error = db->broken() || !db->state_.isEmpty()
                         ? QStringLiteral("Impossibile collegarsi al server degli archivi: %1").arg(db->error_)
                         : db->error_;
        return nullptr;
    }
    return db;
}

void ServerConnection::giveBack(std::unique_ptr<ServerConnection> db) {
    if (!db || db->broken() || PQtransactionStatus(db->conn_) != PQTRANS_IDLE)
        return;
    idleFor.push_back(db->connection_);
    idle.push_back(std::move(db));
}

bool ServerConnection::broken() const {
    return !conn_ || PQstatus(conn_) != CONNECTION_OK;
}

ServerConnection::Result ServerConnection::exec(const char* sql, const std::vector<Param>& params, bool binaryResult) {
    const ParamArrays arrays(params);
    Result r(PQexecParams(conn_, sql, arrays.count(), nullptr, arrays.values.data(), arrays.lengths.data(),
                          arrays.formats.data(), binaryResult ? 1 : 0));
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        error_.clear();
        state_.clear();
        return r;
    }
    noteFailure(r.get());
    return nullptr;
}

bool ServerConnection::run(const char* sql, const std::vector<Param>& params) {
    return exec(sql, params) != nullptr;
}

void ServerConnection::noteFailure(pg_result* r) {
    state_ = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
    error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    if (error_.isEmpty())
        error_ = QStringLiteral("errore del server");
}

// The end of a statement whose results were all read: `ok` when none failed. A connection that ended
// meanwhile fails it too (noted); a success clears the last failure.
bool ServerConnection::settle(bool ok) {
    if (ok && broken()) {
        noteFailure(nullptr);
        return false;
    }
    if (ok) {
        error_.clear();
        state_.clear();
    }
    return ok;
}

std::optional<std::vector<ServerConnection::Result>> ServerConnection::script(const QByteArray& sql) {
    if (!PQsendQuery(conn_, sql.constData())) {
        noteFailure(nullptr);
        return std::nullopt;
    }
    std::vector<Result> results;
    bool failed = false;
    while (pg_result* raw = PQgetResult(conn_)) {
        Result r(raw);
        const ExecStatusType status = PQresultStatus(raw);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            if (!failed)
                noteFailure(raw);
            failed = true;
        }
        results.push_back(std::move(r));
    }
    if (!settle(!failed))
        return std::nullopt;
    return results;
}

bool ServerConnection::stream(const char* sql, const std::vector<Param>& params,
                              const std::function<bool(pg_result* row)>& row) {
    const ParamArrays arrays(params);
    if (!PQsendQueryParams(conn_, sql, arrays.count(), nullptr, arrays.values.data(), arrays.lengths.data(),
                           arrays.formats.data(), 1) ||
        !PQsetSingleRowMode(conn_)) {
        noteFailure(nullptr);
        while (pg_result* rest = PQgetResult(conn_))
            PQclear(rest);
        return false;
    }
    bool ok = true;
    bool wanted = true;
    while (pg_result* raw = PQgetResult(conn_)) {
        Result r(raw);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_SINGLE_TUPLE) {
            if (wanted && !row(raw))
                wanted = false; // the rest is read and dropped: the connection must end the statement
        } else if (status != PGRES_TUPLES_OK && ok) {
            noteFailure(raw);
            ok = false;
        }
    }
    return settle(ok) && wanted;
}

bool ServerConnection::copyIn(const char* sql,
                              const std::function<bool(const std::function<bool(const QByteArray&)>& send)>& produce) {
    Result start(PQexec(conn_, sql));
    if (!start || PQresultStatus(start.get()) != PGRES_COPY_IN) {
        noteFailure(start.get());
        while (pg_result* rest = PQgetResult(conn_))
            PQclear(rest);
        return false;
    }
    bool sent = true;
    const bool produced = produce([&](const QByteArray& data) {
        if (sent && PQputCopyData(conn_, data.constData(), static_cast<int>(data.size())) != 1)
            sent = false;
        return sent;
    });
    PQputCopyEnd(conn_, produced && sent ? nullptr : "copia interrotta");
    bool ok = produced && sent;
    bool noted = false;
    while (pg_result* raw = PQgetResult(conn_)) {
        Result r(raw);
        if (PQresultStatus(raw) != PGRES_COMMAND_OK && !noted) {
            noteFailure(raw);
            noted = true;
            ok = false;
        }
    }
    if (!settle(ok) && !noted) {
        noteFailure(nullptr);
    }
    return ok;
}

QByteArray ServerConnection::literal(const QString& text) const {
    const QByteArray utf8 = text.toUtf8();
    char* quoted = PQescapeLiteral(conn_, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (!quoted)
        return QByteArrayLiteral("NULL");
    QByteArray out(quoted);
    PQfreemem(quoted);
    return out;
}

bool ServerConnection::checkSchema() {
    // A failed statement's reason outlives the ROLLBACK after it (which, succeeding, would clear it and
    // leave the failure without a word).
    const auto failed = [this] {
        const QString error = error_;
        const QByteArray state = state_;
        run("ROLLBACK");
        error_ = error;
        state_ = state;
        return false;
    };
    if (!run("BEGIN") || !run(kSchemaLock))
        return false;
    for (const char* statement : kSchema)
        if (!run(statement))
            return failed();
    Result version = exec("SELECT max(version) FROM ombrisa_schema");
    if (!version)
        return failed();
    if (PQgetisnull(version.get(), 0, 0)) {
        if (!run("INSERT INTO ombrisa_schema (version) VALUES ($1)", {{number(kServerSchemaVersion)}}))
            return failed();
    } else if (const int found = QByteArray(PQgetvalue(version.get(), 0, 0)).toInt(); found > kServerSchemaVersion) {
        run("ROLLBACK");
        error_ = QStringLiteral("Gli archivi sul server sono di una versione più recente di questo programma "
                                "(schema %1, il programma conosce lo schema %2): aggiornare il programma.")
                     .arg(found)
                     .arg(kServerSchemaVersion);
        return false;
    }
    Result done = exec("COMMIT");
    if (!done)
        return false;
    if (QByteArray(PQcmdStatus(done.get())) != "COMMIT") {
        error_ = QStringLiteral("il server non ha accettato lo schema degli archivi");
        return false;
    }
    return true;
}

QString serverProblemHint(const QByteArray& sqlState, bool broken, const QString& archiveName) {
    if (broken)
        return QStringLiteral("Il collegamento con il server degli archivi si è interrotto: l'operazione non è stata "
                              "eseguita. Riprovare.");
    if (sqlState == "55P03" || sqlState == "40P01" || sqlState == "40001")
        return QStringLiteral("L'archivio %1 è occupato da un'altra postazione: riprovare tra qualche istante.")
            .arg(archiveName);
    if (sqlState == "57014")
        return QStringLiteral("Il server degli archivi non ha risposto in tempo: l'operazione non è stata eseguita. "
                              "Riprovare.");
    if (sqlState == "42501")
        return QStringLiteral("L'utente del server non ha i permessi per l'archivio %1: rivolgersi "
                              "all'amministratore del server.")
            .arg(archiveName);
    if (sqlState == "53100")
        return QStringLiteral("Il disco del server degli archivi è pieno: l'operazione non è stata eseguita.");
    if (sqlState.startsWith("08") || sqlState.startsWith("57P"))
        return QStringLiteral("Il collegamento con il server degli archivi si è interrotto: l'operazione non è stata "
                              "eseguita. Riprovare.");
    return {};
}

} // namespace ombrisa
