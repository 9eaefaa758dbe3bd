// The database server home against the data folder on the ten-year data set of benchdata.h, in the same
// run: the call search with two filters, every call listed (the call register's list), and one card save
// (a lost-update-checked rewrite in its own operation) against one single-row UPDATE committed through
// libpq on the same server, the least a save on that server can cost.
// The server: OMBRISA_TEST_SERVER (scripts/test.sh starts a private one) or OMBRISA_BENCH_SERVER.
#include "benchdata.h"
#include "callboxes.h"
#include "core/records/records.h"
#include "core/search/searchrules.h"
#include "core/storage/archive.h"
#include "core/storage/archivereader.h"
#include "core/storage/serverhome.h"

#include <QProcess>
#include <QUuid>

#include <cstdio>
#include <cstring>
#include <libpq-fe.h>

using namespace ombrisa;

namespace {

QString serverConnection() {
    QString server = qEnvironmentVariable("OMBRISA_BENCH_SERVER");
    if (server.isEmpty())
        server = qEnvironmentVariable("OMBRISA_TEST_SERVER");
    return server;
}

// The data set's call register copied onto the server once, in a schema of this run's own; the folder
// whose archives the server holds. Reads on the server go through the workstation's local copy, brought
// up to date at every open: the first open, which fetches it whole, is made before the timing.
struct OnServer {
    QTemporaryDir home;
    QString connection;
    bool ok = false;
    OnServer() {
        const QString server = serverConnection();
        const QString schema = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
        if (QProcess::execute(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), server,
                                                       QStringLiteral("-c"), QStringLiteral("CREATE SCHEMA ") + schema}) != 0)
            return;
        connection = server + (server.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
                     QStringLiteral("options=-csearch_path%3D") + schema;
        useServerHome(home.path(), connection);
        // The workstation's local copy is made once, as it is at a workstation's first look.
        ok = copy(kChiamateFile, sizeof(TRecChiamata)) && countRecords(path(kChiamateFile), sizeof(TRecChiamata));
    }
    bool copy(const QString& name, std::size_t size) const {
        std::vector<std::uint8_t> bytes;
        std::int64_t count = 0;
        const ArchiveScan scan = readArchive(bench::dataFile(name), size, [&](const void* r, std::int64_t) {
            bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(r), static_cast<const std::uint8_t*>(r) + size);
            ++count;
            return true;
        });
        std::vector<Archive::Change> changes;
        for (std::int64_t i = 0; i < count; ++i)
            changes.push_back({Archive::kAppend, nullptr, bytes.data() + static_cast<std::size_t>(i) * size});
        Archive a;
        return scan.ok && a.OpenOrCreate(path(name), size) && a.WriteRecords(changes) == Archive::UpdateResult::Written &&
               a.Close();
    }
    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }
};

const OnServer& onServer() {
    static const OnServer server;
    return server;
}

QStringList twoFilters() {
    // The same two boxes as the search benchmark.
    return bench::callBoxesFrom(1000, {QStringLiteral("txtOggetto"), QStringLiteral("txtOperatore")});
}

void search(benchmark::State& state, const QString& path, const QStringList& boxes) {
    std::size_t found = 0;
    for (auto _ : state) {
        const CardListing listing = searchArchive(searchRules(SearchArchive::Chiamate), path, boxes);
        if (!listing.ok)
            state.SkipWithError("search");
        found = listing.lines.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["lines"] = static_cast<double>(found);
}

bool ready(benchmark::State& state) {
    if (!onServer().ok) {
        state.SkipWithError("no server, or the copy onto it failed");
        return false;
    }
    return true;
}

void BM_SearchCallsTwoFilters_Folder(benchmark::State& state) {
    if (ready(state))
        search(state, bench::dataFile(kChiamateFile), twoFilters());
}
BENCHMARK(BM_SearchCallsTwoFilters_Folder)->Unit(benchmark::kMillisecond);

void BM_SearchCallsTwoFilters_Server(benchmark::State& state) {
    if (ready(state))
        search(state, onServer().path(kChiamateFile), twoFilters());
}
BENCHMARK(BM_SearchCallsTwoFilters_Server)->Unit(benchmark::kMillisecond);

void BM_CallListEveryCall_Folder(benchmark::State& state) {
    if (ready(state))
        search(state, bench::dataFile(kChiamateFile), {});
}
BENCHMARK(BM_CallListEveryCall_Folder)->Unit(benchmark::kMillisecond);

void BM_CallListEveryCall_Server(benchmark::State& state) {
    if (ready(state))
        search(state, onServer().path(kChiamateFile), {});
}
BENCHMARK(BM_CallListEveryCall_Server)->Unit(benchmark::kMillisecond);

void BM_SaveCard_Server(benchmark::State& state) {
    if (!ready(state))
        return;
    TRecChiamata loaded;
    if (!readCard(onServer().path(kChiamateFile), sizeof loaded, 500, &loaded))
        return state.SkipWithError("read");
    TRecChiamata saved = loaded;
    for (auto _ : state) {
        // Alternate two texts so that every save changes the card.
        PutText(saved.Note, state.iterations() % 2 ? u"prima" : u"dopo");
        Archive a;
        if (!a.OpenOrCreate(onServer().path(kChiamateFile), sizeof loaded) || !a.Seek(499) ||
            a.WriteRecordIfUnchanged(&loaded, &saved) != Archive::UpdateResult::Written || !a.Close())
            return state.SkipWithError(qPrintable(a.ErrorString()));
        loaded = saved;
    }
}
BENCHMARK(BM_SaveCard_Server)->Unit(benchmark::kMicrosecond);

// The baseline: one single-row UPDATE of the same bytes, committed (autocommit), over one connection.
void BM_LibpqUpdateCommit(benchmark::State& state) {
    if (!ready(state))
        return;
    PGconn* conn = PQconnectdb(onServer().connection.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        PQfinish(conn);
        return state.SkipWithError("connect");
    }
    TRecChiamata rec;
    std::memset(&rec, 0, sizeof rec);
    const char* values[1] = {reinterpret_cast<const char*>(&rec)};
    const int lengths[1] = {static_cast<int>(sizeof rec)};
    const int formats[1] = {1};
    for (auto _ : state) {
        rec.Note.text[0] = static_cast<char>(state.iterations() % 2);
        PGresult* r = PQexecParams(conn,
                                   "UPDATE ombrisa_records SET bytes = $1 WHERE card = 501 AND archive = "
                                   "(SELECT id FROM ombrisa_archives WHERE name = 'Registro_Chiamate.pro')",
                                   1, nullptr, values, lengths, formats, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            return state.SkipWithError("update");
    }
    PQfinish(conn);
}
BENCHMARK(BM_LibpqUpdateCommit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (serverConnection().isEmpty()) {
        // Without a server there is nothing to compare; the tests' run always has one.
        std::fprintf(stderr, "server_bench: nessun server (OMBRISA_TEST_SERVER o OMBRISA_BENCH_SERVER)\n");
        return qEnvironmentVariable("CI") == QLatin1String("true") ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
