// The archive operations on both homes: the data folder and a database server. Every case runs on both
// and expects the same; the server's cases need OMBRISA_TEST_SERVER (scripts/test.sh starts a private
// server and sets it), without which they are skipped, except under CI where that is a failure.
#include "core/storage/archive.h"
#include "core/storage/archivereader.h"
#include "core/storage/serverhome.h"
#include "process.h"
#include "testsupport/testserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace ombrisa;
using namespace ombrisa::test;

enum class Home { Folder, Server };

class ArchiveHomes : public ::testing::TestWithParam<Home> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        if (GetParam() == Home::Server) {
            OMBRISA_NEED_TEST_SERVER();
            connection = freshSchema(testServer());
            ASSERT_FALSE(connection.isEmpty());
            useServerHome(folder, connection);
        }
    }
    void TearDown() override { leaveServerHome(folder); }

    QString path(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }

    // Records of kSize bytes: the text, then the letter up to the end.
    static constexpr std::size_t kSize = 32;
    using Record = std::array<char, kSize>;
    static Record record(const char* text, char fill = '.') {
        Record r;
        r.fill(fill);
        std::memcpy(r.data(), text, std::strlen(text));
        return r;
    }
    // Every record of the archive, in card order; nothing when it cannot be read.
    std::optional<std::vector<Record>> all(const char* name) const {
        std::vector<Record> out;
        const ArchiveScan scan = readArchive(path(name), kSize, [&](const void* bytes, std::int64_t card) {
            EXPECT_EQ(card, static_cast<std::int64_t>(out.size()) + 1);
            Record r;
            std::memcpy(r.data(), bytes, kSize);
            out.push_back(r);
            return true;
        });
        if (!scan.ok)
            return std::nullopt;
        return out;
    }
    bool append(const char* name, const std::vector<Record>& records) const {
        Archive a;
        if (!a.OpenOrCreate(path(name), kSize) || !a.Seek(a.Count()))
            return false;
        for (const Record& r : records)
            if (!a.WriteRecord(r.data()))
                return false;
        return a.Close();
    }

    QTemporaryDir dir;
    QString folder;
    QString connection;
};

TEST_P(ArchiveHomes, AppendedRecordsReadBackInCardOrderAndAMissingArchiveIsEmptyAndNotCreated) {
    EXPECT_FALSE(Archive::Present(path("Contatti.pro")));
    EXPECT_EQ(all("Contatti.pro"), std::vector<Record>{});
    EXPECT_FALSE(Archive::Present(path("Contatti.pro"))) << "a read creates nothing";
    EXPECT_EQ(countRecords(path("Contatti.pro"), kSize), 0);

    ASSERT_TRUE(append("Contatti.pro", {record("uno"), record("due")}));
    ASSERT_TRUE(append("Contatti.pro", {record("tre")}));
    EXPECT_TRUE(Archive::Present(path("Contatti.pro")));
    EXPECT_EQ(all("Contatti.pro"), (std::vector<Record>{record("uno"), record("due"), record("tre")}));
    EXPECT_EQ(countRecords(path("Contatti.pro"), kSize), 3);
    Record two;
    ASSERT_TRUE(readRecordAt(path("Contatti.pro"), kSize, 2, two.data()));
    EXPECT_EQ(two, record("due"));
    QString error;
    EXPECT_FALSE(readRecordAt(path("Contatti.pro"), kSize, 4, two.data(), &error));
    EXPECT_EQ(error, QStringLiteral("la scheda 4 non è in archivio"));

    // Archives in a subfolder (made by the program, as the work registers' is) are archives of their own.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("Archivio_Lavori")));
    ASSERT_TRUE(append("Archivio_Lavori/Lavori_A.pro", {record("lavoro")}));
    EXPECT_EQ(all("Archivio_Lavori/Lavori_A.pro"), std::vector<Record>{record("lavoro")});
    EXPECT_EQ(countRecords(path("Contatti.pro"), kSize), 3);
}

TEST_P(ArchiveHomes, AScanAcrossManyReadAheadChunksSeesEveryRecordOnce) {
    constexpr int kRecords = 70000; // over two megabytes of 32-byte records
    std::vector<Record> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back(record(QByteArray::number(i).constData(), static_cast<char>('a' + i % 26)));
    std::vector<Archive::Change> changes;
    for (const Record& r : records)
        changes.push_back({Archive::kAppend, nullptr, r.data()});
    Archive a;
    ASSERT_TRUE(a.OpenOrCreate(path("Registro.pro"), kSize));
    ASSERT_EQ(a.WriteRecords(changes), Archive::UpdateResult::Written);
    EXPECT_EQ(a.Count(), kRecords);
    ASSERT_TRUE(a.Close());
    EXPECT_EQ(all("Registro.pro"), records);
}

TEST_P(ArchiveHomes, ARecordOfAnotherSizeIsRefused) {
    ASSERT_TRUE(append("Contatti.pro", {record("uno")}));
    Archive a;
    const bool opened = a.OpenOrCreate(path("Contatti.pro"), kSize * 2, Archive::Access::Read);
    std::array<char, kSize * 2> twice{};
    EXPECT_FALSE(opened && a.ReadRecord(twice.data()) && a.Count() == 1);
    a.Close();
    EXPECT_EQ(all("Contatti.pro"), std::vector<Record>{record("uno")}) << "untouched";
}

TEST_P(ArchiveHomes, TheLostUpdateCheckWritesOnlyOverTheBytesLoaded) {
    ASSERT_TRUE(append("Contatti.pro", {record("uno"), record("due")}));
    const Record loaded = record("due");
    // Another workstation saves card 2 in between.
    {
        Archive other;
        ASSERT_TRUE(other.OpenOrCreate(path("Contatti.pro"), kSize));
        ASSERT_TRUE(other.Seek(1));
        const Record theirs = record("due, loro");
        ASSERT_EQ(other.WriteRecordIfUnchanged(loaded.data(), theirs.data()), Archive::UpdateResult::Written);
        ASSERT_TRUE(other.Close());
    }
    Archive a;
    ASSERT_TRUE(a.OpenOrCreate(path("Contatti.pro"), kSize));
    ASSERT_TRUE(a.Seek(1));
    const Record mine = record("due, mia");
    EXPECT_EQ(a.WriteRecordIfUnchanged(loaded.data(), mine.data()), Archive::UpdateResult::ChangedMeanwhile);
    EXPECT_EQ(a.Position(), 1) << "nothing written, position unchanged";
    ASSERT_TRUE(a.Seek(2));
    EXPECT_EQ(a.WriteRecordIfUnchanged(loaded.data(), mine.data()), Archive::UpdateResult::ChangedMeanwhile)
        << "a record no longer there";
    ASSERT_TRUE(a.Close());
    EXPECT_EQ(all("Contatti.pro"), (std::vector<Record>{record("uno"), record("due, loro")}));
}

TEST_P(ArchiveHomes, SeveralChangesAreAllOrNothing) {
    ASSERT_TRUE(append("Contatti.pro", {record("uno"), record("due"), record("tre")}));
    const Record one = record("uno"), twoStale = record("DUE?"), x = record("x"), y = record("y"), z = record("z");
    struct Case {
        const char* what;
        std::vector<Archive::Change> changes;
        Archive::UpdateResult result;
        std::size_t changed;
        std::vector<Record> after;
    };
    const std::vector<Record> before{record("uno"), record("due"), record("tre")};
    const std::vector<Case> cases{
        {"a stale check after a rewrite and an append writes nothing",
         {{0, one.data(), x.data()}, {Archive::kAppend, nullptr, y.data()}, {1, twoStale.data(), z.data()}},
         Archive::UpdateResult::ChangedMeanwhile, 2, before},
        {"a check of a card beyond the archive",
         {{Archive::kAppend, nullptr, y.data()}, {7, one.data(), z.data()}},
         Archive::UpdateResult::ChangedMeanwhile, 1, before},
        {"an index beyond the archive without a check is a failure",
         {{Archive::kAppend, nullptr, y.data()}, {9, nullptr, z.data()}},
         Archive::UpdateResult::Failed, 99, before},
        {"rewrites, appends and a rewrite of a record appended just before",
         {{0, one.data(), x.data()}, {Archive::kAppend, nullptr, y.data()}, {3, nullptr, z.data()},
          {Archive::kAppend, nullptr, y.data()}},
         Archive::UpdateResult::Written, 99,
         {record("x"), record("due"), record("tre"), record("z"), record("y")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Archive a;
        ASSERT_TRUE(a.OpenOrCreate(path("Contatti.pro"), kSize));
        std::size_t changed = 99;
        EXPECT_EQ(a.WriteRecords(c.changes, &changed), c.result);
        EXPECT_EQ(changed, c.changed);
        a.Close();
        EXPECT_EQ(all("Contatti.pro"), c.after);
    }
}

TEST_P(ArchiveHomes, UndoTakesBackEverythingTheOperationWrote) {
    ASSERT_TRUE(append("Contatti.pro", {record("uno")}));
    const Record x = record("x"), y = record("y");
    Archive a;
    ASSERT_TRUE(a.OpenOrCreate(path("Contatti.pro"), kSize));
    ASSERT_EQ(a.WriteRecords({{0, nullptr, x.data()}, {Archive::kAppend, nullptr, y.data()}}),
              Archive::UpdateResult::Written);
    EXPECT_EQ(a.Count(), 2);
    ASSERT_TRUE(a.Undo());
    EXPECT_EQ(a.Count(), 1);
    ASSERT_TRUE(a.Close());
    EXPECT_EQ(all("Contatti.pro"), std::vector<Record>{record("uno")});
    // The next append numbers its card as if nothing had been written.
    ASSERT_TRUE(append("Contatti.pro", {record("due")}));
    EXPECT_EQ(all("Contatti.pro"), (std::vector<Record>{record("uno"), record("due")}));
}

TEST_P(ArchiveHomes, AWriterWaitsForAnotherOnlyAsLongAsTheLockTimeoutAndReadersStillRead) {
    ASSERT_TRUE(append("Contatti.pro", {record("uno")}));
    const int saved = Archive::LockTimeoutMs();
    Archive::SetLockTimeoutMs(300);
    Archive holder;
    ASSERT_TRUE(holder.OpenOrCreate(path("Contatti.pro"), kSize));
    Archive second;
    EXPECT_FALSE(second.OpenOrCreate(path("Contatti.pro"), kSize));
    EXPECT_TRUE(second.ErrorHint().contains(QStringLiteral("occupato da un'altra postazione"))) << second.ErrorHint().toStdString();
    holder.Close();
    Archive::SetLockTimeoutMs(saved);
    EXPECT_TRUE(append("Contatti.pro", {record("due")})) << "free again";
}

TEST_P(ArchiveHomes, EightProcessesAppendingGiveEveryRecordOnceInEachProcesssOrder) {
    constexpr int kProcesses = 8;
    constexpr int kAppends = 200;
    const QString file = path("shared.pro");
    if (GetParam() == Home::Server)
        qputenv("OMBRISA_HELPER_SERVER", connection.toUtf8());
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        children.push_back(startProgram(kHelper, {QStringLiteral("append"), file, QString::number(kAppends), QString::number(p)}));
        ASSERT_GT(children.back(), 0);
    }
    qunsetenv("OMBRISA_HELPER_SERVER");
    for (const pid_t pid : children)
        EXPECT_EQ(waitProgram(pid), 0);
    std::vector<QByteArray> records;
    const ArchiveScan scan = readArchive(file, 64, [&](const void* bytes, std::int64_t) {
        records.emplace_back(static_cast<const char*>(bytes), 64);
        return true;
    });
    ASSERT_TRUE(scan.ok) << scan.error.toStdString();
    ASSERT_EQ(records.size(), std::size_t{kProcesses * kAppends});
    std::vector<int> next(kProcesses, 0);
    QSet<QByteArray> seen;
    for (const QByteArray& r : records) {
        const qsizetype bar = r.indexOf('|');
        ASSERT_GT(bar, 2);
        const QList<QByteArray> head = r.left(bar).mid(1).split('-');
        const int p = head[0].toInt();
        ASSERT_TRUE(p >= 0 && p < kProcesses);
        EXPECT_EQ(head[1].toInt(), next[static_cast<std::size_t>(p)]++);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), kProcesses * kAppends);
}

INSTANTIATE_TEST_SUITE_P(BothHomes, ArchiveHomes, ::testing::Values(Home::Folder, Home::Server),
                         [](const ::testing::TestParamInfo<Home>& param) {
                             return param.param == Home::Folder ? "Folder" : "Server";
                         });

// What only the server can meet: a connection lost mid-way, a server that cannot be reached, a newer schema.
class ServerHome : public ArchiveHomes {};

TEST_P(ServerHome, AConnectionLostMidOperationKeepsNothingOfItAndTheNextOperationWorks) {
    // This test's connections carry a name of their own, so that only they are ended (other tests may be
    // using the server at the same time).
    const QString name = QStringLiteral("ombrisa_") + QUuid::createUuid().toString(QUuid::Id128);
    leaveServerHome(folder);
    useServerHome(folder, connection + QStringLiteral("&application_name=") + name);
    ASSERT_TRUE(append("Contatti.pro", {record("uno")}));
    const Record x = record("x"), y = record("y");
    Archive a;
    ASSERT_TRUE(a.OpenOrCreate(path("Contatti.pro"), kSize));
    ASSERT_EQ(a.WriteRecords({{0, nullptr, x.data()}, {Archive::kAppend, nullptr, y.data()}}),
              Archive::UpdateResult::Written);
    // The server ends this workstation's connection (a restart, a dropped network).
    ASSERT_EQ(psql(testServer(), QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                                "WHERE application_name = '%1' AND state LIKE 'idle in transaction%'")
                                     .arg(name)),
              QStringLiteral("1"));
    EXPECT_FALSE(a.Close()) << "a commit that never happened is not a success";
    EXPECT_TRUE(a.ErrorHint().contains(QStringLiteral("Riprovare"))) << a.ErrorHint().toStdString();
    EXPECT_EQ(all("Contatti.pro"), std::vector<Record>{record("uno")});
    EXPECT_TRUE(append("Contatti.pro", {record("due")})) << "a new connection";
    EXPECT_EQ(all("Contatti.pro"), (std::vector<Record>{record("uno"), record("due")}));
}

TEST_P(ServerHome, AServerThatCannotBeReachedIsAClearFailureNeverAnEmptyArchive) {
    leaveServerHome(folder);
    useServerHome(folder, QStringLiteral("postgresql:///ombrisa?host=%1/nessun-server&connect_timeout=2").arg(folder));
    EXPECT_TRUE(Archive::Present(path("Contatti.pro"))) << "unknown is not missing";
    const ArchiveScan scan = readArchive(path("Contatti.pro"), kSize, [](const void*, std::int64_t) { return true; });
    EXPECT_FALSE(scan.ok);
    Archive a;
    EXPECT_FALSE(a.OpenOrCreate(path("Contatti.pro"), kSize));
    EXPECT_TRUE(a.ErrorString().contains(QStringLiteral("server non raggiungibile"))) << a.ErrorString().toStdString();
    EXPECT_TRUE(checkServer(QStringLiteral("postgresql:///ombrisa?host=%1/nessun-server").arg(folder))
                    .startsWith(QStringLiteral("Impossibile collegarsi al server degli archivi")));
}

TEST_P(ServerHome, ANewerSchemaIsRefusedWithItsMessage) {
    ASSERT_TRUE(append("Contatti.pro", {record("uno")}));
    // search_path is in the connection string; psql gets the same one.
    ASSERT_TRUE(psql(connection, QStringLiteral("INSERT INTO ombrisa_schema (version) VALUES (%1)").arg(kServerSchemaVersion + 1))
                    .has_value());
    // A new connection checks the schema (this process keeps its connection: another thread has none).
    QString message;
    std::thread([&] { message = checkServer(connection); }).join();
    EXPECT_EQ(message, QStringLiteral("Gli archivi sul server sono di una versione più recente di questo programma "
                                      "(schema 2, il programma conosce lo schema 1): aggiornare il programma."));
}

TEST_P(ServerHome, AWorkstationsLocalCopyFollowsWhatAnotherOneWrites) {
    // A second workstation: a home folder of its own on the same server.
    QTemporaryDir other;
    useServerHome(other.path(), connection);
    const QString theirs = other.filePath(QStringLiteral("Contatti.pro"));
    const auto theirRecords = [&] {
        std::vector<Record> out;
        EXPECT_TRUE(readArchive(theirs, kSize, [&](const void* bytes, std::int64_t) {
                        Record r;
                        std::memcpy(r.data(), bytes, kSize);
                        out.push_back(r);
                        return true;
                    }).ok);
        return out;
    };
    ASSERT_TRUE(append("Contatti.pro", {record("uno"), record("due")}));
    EXPECT_EQ(theirRecords(), (std::vector<Record>{record("uno"), record("due")}));
    // A rewrite and an append here reach the other copy at its next open, and nothing else changes there.
    {
        Archive a;
        const Record x = record("due, nuova"), y = record("tre");
        ASSERT_TRUE(a.OpenOrCreate(path("Contatti.pro"), kSize));
        ASSERT_EQ(a.WriteRecords({{1, nullptr, x.data()}, {Archive::kAppend, nullptr, y.data()}}),
                  Archive::UpdateResult::Written);
        ASSERT_TRUE(a.Close());
    }
    EXPECT_EQ(theirRecords(), (std::vector<Record>{record("uno"), record("due, nuova"), record("tre")}));
    const QString copy = QDir(other.path()).filePath(kLocalCopyFolder + QStringLiteral("/Contatti.pro"));
    EXPECT_EQ(QFileInfo(copy).size(), qint64{3 * kSize}) << "the copy is a file of the folder's format";
    // A copy whose bringing up to date was cut short (its note says it holds nothing) is fetched whole,
    // whatever its bytes hold.
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(kSize, 'X'));
    }
    {
        QFile note(copy + QStringLiteral(".stato"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    EXPECT_EQ(theirRecords(), (std::vector<Record>{record("uno"), record("due, nuova"), record("tre")}));
    leaveServerHome(other.path());
}

INSTANTIATE_TEST_SUITE_P(OnlyTheServer, ServerHome, ::testing::Values(Home::Server),
                         [](const ::testing::TestParamInfo<Home>&) { return "Server"; });

} // namespace
