#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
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
    QString lastError() const { return error_; }
    QByteArray sqlState() const { return state_; }
    bool broken() const;

    static QByteArray number(long long n) { return QByteArray::number(n); }

private:
    ServerConnection(QString connection, pg_conn* conn);
    bool checkSchema();

    QString connection_;
    pg_conn* conn_ = nullptr;
    QString error_;
    QByteArray state_;
};

// The name on the server of the archive at `path` (relative to its home's folder); empty when none holds it.
QString serverArchiveName(const QString& path);

// An Italian sentence for what went wrong with the server, for ErrorHint(): a dropped connection or one
// that could not be made, a busy archive, rights refused, a full disk.
QString serverProblemHint(const QByteArray& sqlState, bool broken, const QString& archiveName);

} // namespace ombrisa
