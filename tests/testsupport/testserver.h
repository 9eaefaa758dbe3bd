#pragma once

// The test database server: OMBRISA_TEST_SERVER (a libpq URI, set by scripts/test.sh, which starts a
// private cluster with scripts/pgcluster.sh), psql on it, and a schema of its own for each test.
#include <QProcess>
#include <QString>
#include <QUuid>
#include <optional>

#include <gtest/gtest.h>

namespace ombrisa::test {

inline QString testServer() {
    return qEnvironmentVariable("OMBRISA_TEST_SERVER");
}

// Without a test server the server's cases are skipped, except under CI where that is a failure.
#define OMBRISA_NEED_TEST_SERVER()                                                                             \
    do {                                                                                                       \
        if (::ombrisa::test::testServer().isEmpty()) {                                                         \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                           \
                FAIL() << "OMBRISA_TEST_SERVER is not set: scripts/test.sh starts the test server";            \
            GTEST_SKIP() << "no test server (OMBRISA_TEST_SERVER)";                                            \
        }                                                                                                      \
    } while (false)

// Runs `sql` on the test server with psql; its standard output, or nothing when it failed.
inline std::optional<QString> psql(const QString& connection, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-tA"),
                                     QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), connection,
                                     QStringLiteral("-c"), sql});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "psql: " << sql.toStdString() << ": " << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A server connection whose tables live in a schema of their own, so that every test starts empty.
inline QString freshSchema(const QString& server) {
    const QString schema = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
    if (!psql(server, QStringLiteral("CREATE SCHEMA %1").arg(schema)).has_value())
        return {};
    return server + (server.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
           QStringLiteral("options=-csearch_path%3D") + schema;
}

} // namespace ombrisa::test
