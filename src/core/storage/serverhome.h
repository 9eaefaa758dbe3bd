#pragma once

#include <QString>

namespace ombrisa {

// The database server as a home for archives. A server home is tied to a local folder: every archive
// whose path lies inside that folder (the program's data folder while it works on a server) lives on the
// server, named by its path relative to the folder ("Contatti.pro", "Archivio_Lavori/Lavori_X.pro"), and
// keeps there its exact bytes and its card numbers. `connection` is a libpq connection URI or
// "service=NAME" (libpq's password and service files apply).
//
// Reads go through a local copy of each archive, kept in kLocalCopyFolder inside the home's folder and
// brought up to date by the archive's change number at every open (serverarchive.h).
inline const QString kLocalCopyFolder = QStringLiteral("Copia_locale_server");

// Every server wait is bounded: connecting gives up after kServerConnectSeconds, a busy archive after
// Archive::LockTimeoutMs(), any statement after kServerStatementSeconds; a dropped connection fails the
// operation, which the server then takes back whole, and the next operation connects again.
inline constexpr int kServerConnectSeconds = 10;
inline constexpr int kServerStatementSeconds = 60;

// The schema this program writes and reads; a server holding a newer one is refused.
inline constexpr int kServerSchemaVersion = 1;

// Archives inside `folder` live on the server at `connection` from now on (in this process).
void useServerHome(const QString& folder, const QString& connection);
// Archives inside `folder` are files again.
void leaveServerHome(const QString& folder);
// The connection of the server home holding `path`, or empty when a file holds it.
QString serverHoldingPath(const QString& path);

// Connects, creates the schema when the database has none and checks its version. Empty when the server
// can be used; otherwise the Italian sentence to show.
QString checkServer(const QString& connection);

} // namespace ombrisa
