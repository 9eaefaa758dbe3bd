#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace ombrisa {

// A connection to the archives' server, for storage's own use. Connections are kept per thread and
// handed to one operation at a time (take / giveBack): an operation is a transaction, and a thread may
// have several archives open at once.
class ServerConnection {
public:
    struct ResultDeleter {
        void operator()(pg_result* r) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    // A statement's parameter: text, or binary bytes (a record for a bytea column).
    struct Param {
        QByteArray value;
        bool binary = false;
    };

    // A connection of this thread's that is free, or a new one (connected, schema checked). Null on
    // failure, with the Italian reason in `*error`.
    static std::unique_ptr<ServerConnection> take(const QString& connection, QString* error);
    // Keeps a healthy connection with no transaction open for this thread's next operation.
    static void giveBack(std::unique_ptr<ServerConnection> db);

    ~ServerConnection();

    // Runs one statement; null when it failed (lastError() says why, sqlState() its code).
    Result exec(const char* sql, const std::vector<Param>& params = {}, bool binaryResult = false);
    // Runs one statement that returns no rows; false on failure.
    bool run(const char* sql, const std::vector<Param>& params = {});
    // Runs several statements without parameters in one round trip; every statement's result, or nothing
    // when one failed (the statements after it did not run).
    std::optional<std::vector<Result>> script(const QByteArray& sql);
    // Runs one statement and hands its rows one at a time as they arrive (binary results), without
    // holding the whole result in memory; false on failure or when `row` returned false.
    bool stream(const char* sql, const std::vector<Param>& params, const std::function<bool(pg_result* row)>& row);
    // Runs a COPY ... FROM STDIN: `produce` hands the data to `send` (any number of calls, false when the
    // server refused it) and returns false to abandon the copy; false on failure or abandon.
    bool copyIn(const char* sql, const std::function<bool(const std::function<bool(const QByteArray&)>& send)>& produce);
    // `text` as an SQL string literal, quoted and escaped for this connection.
    QByteArray literal(const QString& text) const;
    QString lastError() const { return error_; }
    QByteArray sqlState() const { return state_; }
    bool broken() const;
    // The connection was kept from an earlier operation of this thread (the server may have ended it).
    bool kept() const { return kept_; }

    static QByteArray number(long long n) { return QByteArray::number(n); }

private:
    ServerConnection(QString connection, pg_conn* conn);
    bool checkSchema();
    void noteFailure(pg_result* r);
    bool settle(bool ok);

    QString connection_;
    pg_conn* conn_ = nullptr;
    QString error_;
    QByteArray state_;
    bool kept_ = false;
};

// Where the archive at `path` lives when a server home holds it: the server, the home's folder and the
// archive's name on the server (its path relative to the folder).
struct ServerPlace {
    QString connection;
    QString folder;
    QString name;
};
std::optional<ServerPlace> serverPlaceOf(const QString& path);

// An Italian sentence for what went wrong with the server, for ErrorHint(): a dropped connection or one
// that could not be made, a busy archive, rights refused, a full disk.
QString serverProblemHint(const QByteArray& sqlState, bool broken, const QString& archiveName);

} // namespace ombrisa
