#include "core/storage/servermigration.h"

#include "core/storage/archive.h"
#include "core/storage/folderswitch.h"
#include "core/storage/presence.h"
#include "core/storage/serverconnection.h"
#include "core/storage/serverhome.h"
#include "core/storage/syscalls.h"
#include "core/storage/syserror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace ombrisa {

namespace {

constexpr qint64 kChunk = 1 << 20;

// The server's words on one line, for a message of one sentence.
QString serverSays(const ServerConnection& db) {
    return db.lastError().simplified();
}

QByteArray lockTimeout() {
    return "SET LOCAL lock_timeout = " + QByteArray::number(Archive::LockTimeoutMs());
}

template <class T>
void appendBigEndian(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// A name the server holds, fit to be a path inside the folder: relative, no empty, "." or ".." part.
bool safeName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

struct Progress {
    const MigrationProgress* callback = nullptr;
    qint64 total = 0;
    qint64 done = 0;
    qint64 said = -1;
    void add(qint64 bytes, const QString& file, bool force = false) {
        done += bytes;
        if (*callback && (force || done - said >= kChunk || done == total)) {
            said = done;
            (*callback)(done, total, file);
        }
    }
};

} // namespace

bool migrateFolderToServer(const QString& folder, const QList<MigrationFile>& files, const QString& connection,
                           const MigrationProgress& progress, QString* error) {
    // A program open on another workstation would go on saving while the archives are copied one after
    // another: the server would get some archives from before its saves and some from after.
    if (const std::vector<Workstation> others = Presence::Others(folder); !others.empty()) {
        *error = Presence::InUseByOthers(QStringLiteral("Impossibile spostare i dati sul server"), others);
        return false;
    }
    const QDir dir(folder);
    Progress said{&progress};
    for (const MigrationFile& f : files)
        said.total += QFileInfo(dir.filePath(f.name)).size();

    QString why;
    std::unique_ptr<ServerConnection> db = ServerConnection::take(connection, &why);
    if (!db) {
        *error = why.simplified();
        return false;
    }
    const auto fail = [&](const QString& what) {
        if (!db->broken())
            db->run("ROLLBACK");
        *error = QStringLiteral("%1. Nessun dato è stato scritto sul server.").arg(what);
        return false;
    };
    const auto failServer = [&](const QString& what) {
        return fail(QStringLiteral("%1 (%2)").arg(what, serverSays(*db)));
    };
    if (!db->run("BEGIN") || !db->run(lockTimeout().constData()) ||
        !db->run("LOCK TABLE ombrisa_archives, ombrisa_records, ombrisa_files IN EXCLUSIVE MODE"))
        return failServer(QStringLiteral("Impossibile riservare gli archivi del server"));
    {
        ServerConnection::Result held =
            db->exec("SELECT (SELECT count(*) FROM ombrisa_archives) + (SELECT count(*) FROM ombrisa_files)");
        if (!held)
            return failServer(QStringLiteral("Impossibile leggere gli archivi del server"));
        if (QByteArray(PQgetvalue(held.get(), 0, 0)).toLongLong() > 0)
            return fail(QStringLiteral("Il server contiene già archivi o file: la migrazione si fa solo verso un "
                                       "server vuoto"));
    }

    std::vector<char> buffer;
    for (const MigrationFile& f : files) {
        const QString path = dir.filePath(f.name);
        said.add(0, f.name, true);
        if (f.recordSize == 0) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("Impossibile leggere il file %1 (%2)").arg(path, file.errorString()));
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                return fail(QStringLiteral("Impossibile leggere il file %1 (%2)").arg(path, file.errorString()));
            if (!db->run("INSERT INTO ombrisa_files (name, bytes) VALUES ($1, $2)", {{f.name.toUtf8()}, {bytes, true}}))
                return failServer(QStringLiteral("Impossibile copiare sul server il file %1").arg(f.name));
            said.add(bytes.size(), f.name);
            continue;
        }
        Archive archive;
        if (!archive.OpenOrCreate(path, f.recordSize, Archive::Access::Read))
            return fail(QStringLiteral("Impossibile leggere l'archivio %1 (%2)").arg(path, archive.ErrorString()));
        const std::int64_t cards = archive.Count();
        ServerConnection::Result id =
            db->exec("INSERT INTO ombrisa_archives (name, record_size, cards, changes) VALUES ($1, $2, $3, $4) "
                     "RETURNING id",
                     {{f.name.toUtf8()},
                      {ServerConnection::number(static_cast<long long>(f.recordSize))},
                      {ServerConnection::number(cards)},
                      {ServerConnection::number(cards > 0 ? 1 : 0)}});
        if (!id)
            return failServer(QStringLiteral("Impossibile creare sul server l'archivio %1").arg(f.name));
        const qint32 archiveId = QByteArray(PQgetvalue(id.get(), 0, 0)).toInt();
        // Binary COPY: the header, one tuple per record (archive, card, bytes, change), the trailer.
        QString readError;
        const bool copied = db->copyIn(
            "COPY ombrisa_records (archive, card, bytes, change) FROM STDIN (FORMAT binary)",
            [&](const std::function<bool(const QByteArray&)>& send) {
                QByteArray out("PGCOPY\n\xff\r\n\0", 11);
                appendBigEndian<qint32>(out, 0);
                appendBigEndian<qint32>(out, 0);
                buffer.resize(f.recordSize);
                for (std::int64_t card = 1; card <= cards; ++card) {
                    if (!archive.ReadRecord(static_cast<void*>(buffer.data()))) {
                        readError = archive.ErrorString();
                        return false;
                    }
                    appendBigEndian<qint16>(out, 4);
                    appendBigEndian<qint32>(out, 4);
                    appendBigEndian<qint32>(out, archiveId);
                    appendBigEndian<qint32>(out, 8);
                    appendBigEndian<qint64>(out, card);
                    appendBigEndian<qint32>(out, static_cast<qint32>(f.recordSize));
                    out.append(buffer.data(), static_cast<qsizetype>(f.recordSize));
                    appendBigEndian<qint32>(out, 8);
                    appendBigEndian<qint64>(out, 1);
                    if (out.size() >= kChunk) {
                        if (!send(out))
                            return false;
                        out.clear();
                    }
                    said.add(static_cast<qint64>(f.recordSize), f.name);
                }
                appendBigEndian<qint16>(out, -1);
                return send(out);
            });
        if (!readError.isEmpty())
            return fail(QStringLiteral("Impossibile leggere l'archivio %1 (%2)").arg(path, readError));
        if (!copied)
            return failServer(QStringLiteral("Impossibile copiare sul server l'archivio %1").arg(f.name));
        archive.Close();
    }
    ServerConnection::Result done = db->exec("COMMIT");
    if (!done || QByteArray(PQcmdStatus(done.get())) != "COMMIT")
        return failServer(QStringLiteral("Il server non ha accettato la migrazione"));
    said.add(0, QString(), true);
    ServerConnection::giveBack(std::move(db));
    return true;
}

bool migrateServerToFolder(const QString& connection, const QString& folder, const MigrationProgress& progress,
                           QString* error) {
    const QFileInfo target(folder);
    if (target.exists() || target.isSymLink()) {
        if (!target.isDir() || target.isSymLink() ||
            !QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) {
            *error = QStringLiteral("La cartella %1 non è vuota: la migrazione dal server si fa solo in una cartella "
                                    "vuota o che non esiste. Nessun file è stato scritto.")
                         .arg(folder);
            return false;
        }
    }
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent)) {
        *error = QStringLiteral("Impossibile creare la cartella %1. Nessun file è stato scritto.").arg(parent);
        return false;
    }

    QString why;
    std::unique_ptr<ServerConnection> db = ServerConnection::take(connection, &why);
    if (!db) {
        *error = why.simplified();
        return false;
    }
    const QString staging = QDir(parent).filePath(QStringLiteral(".%1.migrazione-%2")
                                                      .arg(target.fileName())
                                                      .arg(QCoreApplication::applicationPid()));
    bool stagingMade = false;
    const auto fail = [&](const QString& what) {
        if (!db->broken())
            db->run("ROLLBACK");
        if (stagingMade)
            QDir(staging).removeRecursively();
        *error = QStringLiteral("%1. La cartella %2 non è stata scritta.").arg(what, folder);
        return false;
    };
    const auto failServer = [&](const QString& what) {
        return fail(QStringLiteral("%1 (%2)").arg(what, serverSays(*db)));
    };
    // One snapshot for everything: a workstation writing meanwhile changes nothing of what is copied.
    if (!db->run("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY") || !db->run(lockTimeout().constData()))
        return failServer(QStringLiteral("Impossibile leggere gli archivi del server"));

    struct Stored {
        qint64 id = 0;
        QString name;
        std::size_t recordSize = 0;
        std::int64_t cards = 0;
    };
    std::vector<Stored> archives;
    QStringList fileNames;
    Progress said{&progress};
    {
        ServerConnection::Result list =
            db->exec("SELECT id, name, record_size, cards FROM ombrisa_archives ORDER BY name");
        ServerConnection::Result sizes = list ? db->exec("SELECT name, octet_length(bytes) FROM ombrisa_files "
                                                         "ORDER BY name")
                                              : nullptr;
        if (!list || !sizes)
            return failServer(QStringLiteral("Impossibile leggere gli archivi del server"));
        for (int i = 0; i < PQntuples(list.get()); ++i) {
            Stored a{QByteArray(PQgetvalue(list.get(), i, 0)).toLongLong(),
                     QString::fromUtf8(PQgetvalue(list.get(), i, 1)),
                     static_cast<std::size_t>(QByteArray(PQgetvalue(list.get(), i, 2)).toLongLong()),
                     QByteArray(PQgetvalue(list.get(), i, 3)).toLongLong()};
            if (!safeName(a.name) || a.recordSize == 0 || a.cards < 0)
                return fail(QStringLiteral("Il server ha un archivio dal nome o dalla forma non ammessi (\"%1\")")
                                .arg(a.name));
            said.total += a.cards * static_cast<qint64>(a.recordSize);
            archives.push_back(a);
        }
        for (int i = 0; i < PQntuples(sizes.get()); ++i) {
            const QString name = QString::fromUtf8(PQgetvalue(sizes.get(), i, 0));
            if (!safeName(name))
                return fail(QStringLiteral("Il server ha un file dal nome non ammesso (\"%1\")").arg(name));
            said.total += QByteArray(PQgetvalue(sizes.get(), i, 1)).toLongLong();
            fileNames << name;
        }
    }
    if (archives.empty() && fileNames.isEmpty())
        return fail(QStringLiteral("Il server non contiene archivi né file da copiare"));

    if (QFileInfo::exists(staging))
        QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        return fail(QStringLiteral("Impossibile creare la cartella %1").arg(staging));
    stagingMade = true;
    QSet<QString> folders{staging};
    const auto place = [&](const QString& name, StagedFile& file) {
        const QString path = QDir(staging).filePath(name);
        const QString in = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(in))
            return false;
        for (QString up = in; up.size() > staging.size(); up = QFileInfo(up).absolutePath())
            folders.insert(up);
        return file.create(path);
    };

    for (const Stored& a : archives) {
        said.add(0, a.name, true);
        StagedFile file;
        if (!place(a.name, file))
            return fail(file.ErrorString().isEmpty() ? QStringLiteral("Impossibile creare l'archivio %1").arg(a.name)
                                                     : file.ErrorString());
        QByteArray out;
        std::int64_t next = 1;
        QString problem;
        const bool read = db->stream(
            "SELECT card, bytes FROM ombrisa_records WHERE archive = $1 AND card <= $2 ORDER BY card",
            {{ServerConnection::number(a.id)}, {ServerConnection::number(a.cards)}}, [&](pg_result* row) {
                const qint64 card = qFromBigEndian<qint64>(PQgetvalue(row, 0, 0));
                if (card != next || static_cast<std::size_t>(PQgetlength(row, 0, 1)) != a.recordSize) {
                    problem = QStringLiteral("L'archivio %1 sul server è incompleto (scheda %2)").arg(a.name).arg(next);
                    return false;
                }
                ++next;
                out.append(PQgetvalue(row, 0, 1), static_cast<qsizetype>(a.recordSize));
                if (out.size() >= kChunk) {
                    if (!file.write(out.constData(), out.size())) {
                        problem = file.ErrorString();
                        return false;
                    }
                    out.clear();
                }
                said.add(static_cast<qint64>(a.recordSize), a.name);
                return true;
            });
        if (!problem.isEmpty())
            return fail(problem);
        if (!read)
            return failServer(QStringLiteral("Impossibile leggere dal server l'archivio %1").arg(a.name));
        if (next != a.cards + 1)
            return fail(QStringLiteral("L'archivio %1 sul server è incompleto (scheda %2)").arg(a.name).arg(next));
        if ((!out.isEmpty() && !file.write(out.constData(), out.size())) || !file.finish())
            return fail(file.ErrorString());
    }

    QString problem;
    int index = 0;
    const bool read = db->stream("SELECT name, bytes FROM ombrisa_files ORDER BY name", {}, [&](pg_result* row) {
        const QString name = QString::fromUtf8(PQgetvalue(row, 0, 0), PQgetlength(row, 0, 0));
        if (index >= fileNames.size() || name != fileNames[index++]) {
            problem = QStringLiteral("I file del server sono cambiati durante la copia");
            return false;
        }
        said.add(0, name, true);
        StagedFile file;
        const qint64 size = PQgetlength(row, 0, 1);
        if (!place(name, file) || !file.write(PQgetvalue(row, 0, 1), size) || !file.finish()) {
            problem = file.ErrorString().isEmpty() ? QStringLiteral("Impossibile creare il file %1").arg(name)
                                                   : file.ErrorString();
            return false;
        }
        said.add(size, name);
        return true;
    });
    if (!problem.isEmpty())
        return fail(problem);
    if (!read)
        return failServer(QStringLiteral("Impossibile leggere dal server i file"));
    if (index != fileNames.size())
        return fail(QStringLiteral("I file del server sono cambiati durante la copia"));
    db->run("COMMIT");

    // Every name flushed in its folder, the deepest first, before the staging folder takes the name.
    QStringList flush(folders.begin(), folders.end());
    std::sort(flush.begin(), flush.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& f : flush)
        if (QString why2; !syncFolder(f, &why2))
            return fail(why2);
    // rename() takes the place of an empty folder as well as of a missing one.
    if (storageSyscalls().rename(QFile::encodeName(staging).constData(), QFile::encodeName(folder).constData()) != 0) {
        const int err = errno;
        return fail(QStringLiteral("Impossibile dare il nome %1 alla cartella copiata (%2)")
                        .arg(folder, systemErrorText(err)));
    }
    stagingMade = false;
    if (QString why2; !syncFolder(parent, &why2)) {
        *error = why2;
        return false;
    }
    said.add(0, QString(), true);
    ServerConnection::giveBack(std::move(db));
    return true;
}

} // namespace ombrisa
