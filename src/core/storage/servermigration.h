#pragma once

// Moving an office's data between a data folder and a database server (serverhome.h), whole or not at all.
//
// To the server: every archive goes over with its exact records and card numbers, every other file of the
// office into the server's table of files (ombrisa_files), in one transaction on a server that holds no
// archive and no file yet. To a folder: into a folder that does not exist or is empty, written into a
// staging folder beside it, flushed, and given the folder's name by one rename once everything is there.
// A failure leaves the target as it was.
#include <QList>
#include <QString>
#include <cstddef>
#include <functional>

namespace ombrisa {

// One file of the folder: its name relative to the folder ('/' separated) and, for an archive, its
// record size (0: any other file, moved byte for byte).
struct MigrationFile {
    QString name;
    std::size_t recordSize = 0;
};

// Called as the work goes on (about once per mebibyte, and once per file) with the bytes done and the
// bytes in all, and the file being moved.
using MigrationProgress = std::function<void(qint64 done, qint64 total, const QString& file)>;

// Copies `files` of `folder` to the server at `connection`. Each archive is read under its shared lock;
// whole records only (the bytes of a cut-off write at an archive's end are not a record). Refused when
// the server already holds any archive or file, or while the program is open on another workstation
// (Presence::Others). False with one Italian sentence in `error`; nothing is
// written on the server then.
bool migrateFolderToServer(const QString& folder, const QList<MigrationFile>& files, const QString& connection,
                           const MigrationProgress& progress, QString* error);

// Copies every archive and file of the server at `connection` into `folder`, which must be missing or
// empty, through a staging folder beside it ("." + its name + ".migrazione-<process>"). Refused when the
// server holds nothing. False with one Italian sentence in `error`; `folder` is then as it was and no
// staging folder is left.
bool migrateServerToFolder(const QString& connection, const QString& folder, const MigrationProgress& progress,
                           QString* error);

} // namespace ombrisa
