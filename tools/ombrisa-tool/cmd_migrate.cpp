// migrate: an office's data from its data folder to a database server, or from the server to a folder.
#include "commands.h"
#include "options.h"

#include "core/records/officefiles.h"
#include "core/storage/appfolder.h"
#include "core/storage/servermigration.h"

#include <QTextStream>

namespace tool {

namespace {

// Progress on standard error: a line at every tenth of the work.
ombrisa::MigrationProgress progressLines() {
    return [last = -1](qint64 done, qint64 total, const QString&) mutable {
        const int tenth = total > 0 ? static_cast<int>(done * 10 / total) : 10;
        if (tenth != last) {
            last = tenth;
            QTextStream(stderr) << "ombrisa-tool: migrazione al " << tenth * 10 << "%\n";
        }
    };
}

} // namespace

int migrate(const QStringList& args) {
    Options o = Options::parse(args, {QStringLiteral("dir"), QStringLiteral("to"), QStringLiteral("from")}, {});
    if (!o.error.isEmpty())
        return usageError(o.error);
    if (!o.words.isEmpty())
        return usageError(QStringLiteral("troppi argomenti per migrate"));
    const bool toServer = o.values.contains(QStringLiteral("to"));
    const bool fromServer = o.values.contains(QStringLiteral("from"));
    if (toServer == fromServer)
        return usageError(QStringLiteral("migrate vuole --to SERVER (dalla cartella al server) oppure --from SERVER "
                                         "(dal server alla cartella)"));
    const QString server = o.values.value(toServer ? QStringLiteral("to") : QStringLiteral("from"));
    if (server.isEmpty())
        return usageError(QStringLiteral("--%1 vuole l'indirizzo del server").arg(toServer ? "to" : "from"));
    QString error;
    if (toServer) {
        if (const QString e = useDataFolder(o); !e.isEmpty())
            return usageError(e);
        QList<ombrisa::MigrationFile> files;
        for (const ombrisa::OfficeFile& f : ombrisa::officeFiles(ombrisa::appFolder()))
            files.push_back({f.name, f.recordSize});
        if (!ombrisa::migrateFolderToServer(ombrisa::appFolder(), files, server, progressLines(), &error))
            return usageError(error);
        QTextStream(stderr) << "ombrisa-tool: " << files.size() << " file copiati sul server\n";
        return 0;
    }
    const QString dir = o.values.value(QStringLiteral("dir"));
    if (dir.isEmpty())
        return usageError(QStringLiteral("manca --dir CARTELLA"));
    if (!ombrisa::migrateServerToFolder(server, dir, progressLines(), &error))
        return usageError(error);
    QTextStream(stderr) << "ombrisa-tool: archivi del server copiati in " << dir << '\n';
    return 0;
}

} // namespace tool
