// The archive operations on both homes: the data folder and a database server. Every case runs on both
// and expects the same; the server's cases need OMBRISA_TEST_SERVER (scripts/test.sh starts a private
// server and sets it), without which they are skipped, except under CI where that is a failure.
#include "core/records/archivepaths.h"
#include "core/records/records.h"
#include "core/storage/archive.h"
#include "core/storage/archivereader.h"
#include "core/storage/serverhome.h"
#include "process.h"
#include "testsupport/testserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace ombrisa;
using namespace ombrisa::test;

enum class Home { Folder, Server };

// OMBRISA_STRESS=1 runs the concurrency cases at their full size; the default run stays short.
bool stress() {
    return qEnvironmentVariable("OMBRISA_STRESS") == QLatin1String("1");
}

// Waits for `pid` at most `seconds`; its exit code, -1 when it did not exit normally, or nullopt when it
// was still running (it is then killed: a hung process).
std::optional<int> waitProgramFor(pid_t pid, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    waitProgram(pid);
    return std::nullopt;
}

// A file for a helper's standard output; -1 when it cannot be made.
int outputFile(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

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
    const int kAppends = stress() ? 1000 : 200;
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
        EXPECT_EQ(waitProgramFor(pid, 600), std::optional<int>(0)) << "ended, and well";
    std::vector<QByteArray> records;
    const ArchiveScan scan = readArchive(file, 64, [&](const void* bytes, std::int64_t) {
        records.emplace_back(static_cast<const char*>(bytes), 64);
        return true;
    });
    ASSERT_TRUE(scan.ok) << scan.error.toStdString();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kProcesses * kAppends));
    std::vector<int> next(kProcesses, 0);
    QSet<QByteArray> seen;
    for (const QByteArray& r : records) {
        const qsizetype bar = r.indexOf('|');
        ASSERT_GT(bar, 2);
        const QList<QByteArray> head = r.left(bar).mid(1).split('-');
        const int p = head[0].toInt();
        ASSERT_TRUE(p >= 0 && p < kProcesses);
        EXPECT_EQ(r.mid(bar + 1), QByteArray(63 - bar, static_cast<char>('A' + p))) << "whole";
        EXPECT_EQ(head[1].toInt(), next[static_cast<std::size_t>(p)]++);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), kProcesses * kAppends);
}

// Processes that load a card, add one to its counter and save it through the lost-update check, loading
// again whenever another one saved it in between: the counters add up to the saves made, none lost.
TEST_P(ArchiveHomes, ConflictingSavesThroughTheLostUpdateCheckLoseNoUpdate) {
    constexpr int kProcesses = 5;
    constexpr int kCards = 3; // few cards: saves meet often
    const int kSaves = stress() ? 1000 : 80;
    const QString file = path("contatori.pro");
    {
        std::vector<Archive::Change> changes;
        char zero[64];
        std::memset(zero, '.', sizeof zero);
        std::memcpy(zero, "C0|", 3);
        for (int c = 0; c < kCards; ++c)
            changes.push_back({Archive::kAppend, nullptr, zero});
        Archive a;
        ASSERT_TRUE(a.OpenOrCreate(file, sizeof zero));
        ASSERT_EQ(a.WriteRecords(changes), Archive::UpdateResult::Written);
        ASSERT_TRUE(a.Close());
    }
    if (GetParam() == Home::Server)
        qputenv("OMBRISA_HELPER_SERVER", connection.toUtf8());
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const QString out = path(QStringLiteral("uscita%1.txt").arg(p).toUtf8().constData());
        const int fd = outputFile(out);
        ASSERT_GE(fd, 0);
        children.push_back(startProgram(
            kHelper, {QStringLiteral("increment"), file, QString::number(kSaves), QString::number(p)}, fd));
        ::close(fd);
        ASSERT_GT(children.back(), 0);
    }
    qunsetenv("OMBRISA_HELPER_SERVER");
    long saves = 0;
    long conflicts = 0;
    for (int p = 0; p < kProcesses; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(waitProgramFor(children[static_cast<std::size_t>(p)], 600), std::optional<int>(0))
            << "ended, and well";
        const QStringList said =
            readText(path(QStringLiteral("uscita%1.txt").arg(p).toUtf8().constData())).split(QLatin1Char(' '));
        ASSERT_EQ(said.size(), 2);
        saves += said[0].toLong();
        conflicts += said[1].trimmed().toLong();
    }
    EXPECT_EQ(saves, long{kProcesses} * kSaves);
    long counted = 0;
    int cards = 0;
    const ArchiveScan scan = readArchive(file, 64, [&](const void* bytes, std::int64_t) {
        const QByteArray r(static_cast<const char*>(bytes), 64);
        const qsizetype bar = r.indexOf('|');
        EXPECT_TRUE(r.startsWith('C') && bar > 1) << r.toStdString();
        EXPECT_EQ(r.mid(bar + 1), QByteArray(63 - bar, '.')) << "whole";
        counted += r.mid(1, bar - 1).toLong();
        ++cards;
        return true;
    });
    ASSERT_TRUE(scan.ok) << scan.error.toStdString();
    EXPECT_EQ(cards, kCards);
    EXPECT_EQ(counted, saves) << "every save counted once: no update lost";
    RecordProperty("saves", static_cast<int>(saves));
    RecordProperty("changedMeanwhile", static_cast<int>(conflicts));
    std::printf("%ld saves, %ld found the card changed meanwhile\n", saves, conflicts);
}

// Every card the churn wrote is whole, and no card holds a generation above card 1's, which every
// operation writes last: a half-done operation would leave a card ahead of it.
void expectWholeCardsAndNoHalfOperation(const QString& file, std::int64_t* cards) {
    QList<unsigned long> generations;
    const ArchiveScan scan = readArchive(file, sizeof(TRecCliente), [&](const void* bytes, std::int64_t at) {
        TRecCliente card;
        std::memcpy(&card, bytes, sizeof card);
        EXPECT_TRUE(wholeCard(card)) << "card " << at;
        generations << GetText(static_cast<const std::uint8_t*>(bytes), kClienteFields[0]).mid(1).toULong();
        return true;
    });
    ASSERT_TRUE(scan.ok) << "the archive reads: " << scan.error.toStdString();
    for (qsizetype i = 1; i < generations.size(); ++i)
        EXPECT_LE(generations[i], generations[0]) << "card " << i + 1 << " is ahead of card 1: half an operation";
    *cards = generations.size();
}

TEST_P(ArchiveHomes, AWriterKilledAtRandomMomentsLeavesWholeCardsAndNeverHalfAnOperation) {
    const int kMoments = stress() ? 200 : 20;
    std::mt19937 random(20261212);
    const QString file = path("Contatti.pro");
    ASSERT_EQ(file, folder + QLatin1Char('/') + kClientiFile);
    if (GetParam() == Home::Server)
        qputenv("OMBRISA_HELPER_SERVER", connection.toUtf8());
    std::int64_t cards = 0;
    for (int moment = 0; moment < kMoments; ++moment) {
        SCOPED_TRACE(moment);
        const pid_t pid = startProgram(kHelper, {QStringLiteral("churn"), folder, QString::number(moment)});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 130));
        ::kill(pid, SIGKILL);
        EXPECT_EQ(waitProgramFor(pid, 60), std::optional<int>(-1)) << "killed, not ended by itself";
        expectWholeCardsAndNoHalfOperation(file, &cards);
        if (HasFatalFailure())
            break;
    }
    qunsetenv("OMBRISA_HELPER_SERVER");
    EXPECT_GT(cards, 1) << "the churn wrote";
    // Nothing of a killed writer holds the archive: the next save goes through at once.
    const int saved = Archive::LockTimeoutMs();
    Archive::SetLockTimeoutMs(2000);
    Archive a;
    TRecCliente card;
    EXPECT_TRUE(a.OpenOrCreate(file, sizeof card) && a.Seek(0) && a.ReadRecord(card) && a.Seek(1) &&
                a.WriteRecord(card) && a.Close())
        << a.ErrorString().toStdString();
    Archive::SetLockTimeoutMs(saved);
    RecordProperty("cards", static_cast<int>(cards));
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

TEST_P(ServerHome, AConnectionWhoseSetupTheServerRefusesIsAFailedConnectionInItsWords) {
    // A user of the server with no rights on the schema: the connection is made, its setup refused.
    ASSERT_TRUE(psql(testServer(), QStringLiteral("DO $$ BEGIN CREATE ROLE ombrisa_ospite LOGIN; "
                                                  "EXCEPTION WHEN duplicate_object THEN NULL; END $$"))
                    .has_value());
    QString guest = connection;
    ASSERT_TRUE(guest.contains(QStringLiteral("user=ombrisa&")));
    guest.replace(QStringLiteral("user=ombrisa&"), QStringLiteral("user=ombrisa_ospite&"));
    QString message;
    std::thread([&] { message = checkServer(guest); }).join();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Impossibile collegarsi al server degli archivi: ")))
        << message.toStdString();
    leaveServerHome(folder);
    useServerHome(folder, guest);
    Archive a;
    EXPECT_FALSE(a.OpenOrCreate(path("Contatti.pro"), kSize));
    EXPECT_TRUE(a.ErrorHint().startsWith(QStringLiteral("Impossibile collegarsi al server degli archivi: ")))
        << a.ErrorHint().toStdString() << " / " << a.ErrorString().toStdString();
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

// The server restarted (a fast shutdown ends every connection) while processes append: every append
// Close() acknowledged is there once, every other one was answered with a failure that says what happened,
// nobody hangs, and appends go through again once the server is back.
TEST_P(ServerHome, AServerRestartedDuringAppendsKeepsEveryAcknowledgedAppendAndAppendsResume) {
    // The restart ends every connection to its server, so this test restarts a server of its own, made
    // with the script that made the test server (whose folder OMBRISA_TEST_CLUSTER names): the tests that
    // ctest runs beside it keep theirs.
    if (qEnvironmentVariable("OMBRISA_TEST_CLUSTER").isEmpty())
        GTEST_SKIP() << "no test cluster (OMBRISA_TEST_CLUSTER): no server of its own can be made here";
    // The repository's scripts folder, beside the tests' folder.
    const QString script = QDir::cleanPath(QStringLiteral(OMBRISA_TEST_DATA "/../../scripts/pgcluster.sh"));
    ASSERT_TRUE(QFileInfo::exists(script));
    QProcess start;
    start.start(QStringLiteral("bash"), {script, QStringLiteral("start")});
    ASSERT_TRUE(start.waitForFinished(120000) && start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0)
        << start.readAllStandardError().toStdString();
    QString cluster;
    QString server;
    for (const QString& line : QString::fromUtf8(start.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^export (OMBRISA_TEST_\\w+)='(.*)'$")).match(line);
        if (m.hasMatch())
            (m.captured(1) == QLatin1String("OMBRISA_TEST_CLUSTER") ? cluster : server) = m.captured(2);
    }
    // Whatever happens below, the helpers end and the server of this test is stopped and removed.
    struct Cleanup {
        std::vector<pid_t> children;
        QString stopServer;
        ~Cleanup() {
            for (const pid_t pid : children)
                if (pid > 0 && ::kill(pid, SIGKILL) == 0)
                    waitProgram(pid);
            if (!stopServer.isEmpty())
                runShell(stopServer);
        }
    } cleanup{{}, cluster.isEmpty() ? QString() : QStringLiteral("bash %1 stop %2").arg(shellQuote(script), shellQuote(cluster))};
    ASSERT_FALSE(cluster.isEmpty() || server.isEmpty()) << "the script says where its server is";
    const QString restart = QStringLiteral("bash %1 restart %2 >&2").arg(shellQuote(script), shellQuote(cluster));
    leaveServerHome(folder);
    useServerHome(folder, server);
    constexpr int kProcesses = 4;
    constexpr int kAfter = 10; // appends acknowledged by each process before and after the restart
    const QString file = path("shared.pro");
    const QString stop = path("basta");
    const auto output = [&](int p) { return path(QStringLiteral("uscita%1.txt").arg(p).toUtf8().constData()); };
    qputenv("OMBRISA_HELPER_SERVER", server.toUtf8());
    for (int p = 0; p < kProcesses; ++p) {
        const int fd = outputFile(output(p));
        ASSERT_GE(fd, 0);
        cleanup.children.push_back(
            startProgram(kHelper, {QStringLiteral("appendack"), file, QString::number(p), stop}, fd));
        ::close(fd);
        ASSERT_GT(cleanup.children.back(), 0);
    }
    qunsetenv("OMBRISA_HELPER_SERVER");
    const auto acknowledged = [&](int p) {
        return static_cast<int>(
            readText(output(p)).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^ok "))).size());
    };
    // Waits (at most 60 seconds) until every process has `counts[p]` acknowledged appends.
    const auto waitForAcknowledged = [&](const std::vector<int>& counts) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int p = 0; p < kProcesses; ++p)
            while (acknowledged(p) < counts[static_cast<std::size_t>(p)]) {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        return true;
    };
    ASSERT_TRUE(waitForAcknowledged(std::vector<int>(kProcesses, kAfter))) << "appends before the restart";
    ASSERT_EQ(runShell(restart), 0) << "the server restarted";
    std::vector<int> after;
    for (int p = 0; p < kProcesses; ++p)
        after.push_back(acknowledged(p) + kAfter);
    EXPECT_TRUE(waitForAcknowledged(after)) << "appends go through again after the restart";
    QFile(stop).open(QIODevice::WriteOnly);
    for (pid_t& pid : cleanup.children) {
        EXPECT_EQ(waitProgramFor(pid, 60), std::optional<int>(0)) << "ended when asked, never hung";
        pid = -1;
    }
    // What each process was told, and what the archive holds.
    const QString interrupted = QStringLiteral("Il collegamento con il server degli archivi si è interrotto: "
                                               "l'operazione non è stata eseguita. Riprovare.");
    std::vector<QSet<int>> ok(kProcesses), failed(kProcesses);
    for (int p = 0; p < kProcesses; ++p) {
        const QStringList lines = readText(output(p)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList word = lines[i].split(QLatin1Char(' '));
            if (word[0] == QLatin1String("ok")) {
                ok[static_cast<std::size_t>(p)].insert(word[1].toInt());
            } else {
                ASSERT_EQ(word[0], QStringLiteral("fail")) << lines[i].toStdString();
                failed[static_cast<std::size_t>(p)].insert(word[1].toInt());
                ASSERT_LT(i + 1, lines.size());
                const QString hint = lines[++i];
                EXPECT_TRUE(hint == interrupted ||
                            hint.startsWith(QStringLiteral("Impossibile collegarsi al server degli archivi: ")))
                    << "the hint says what happened: " << hint.toStdString();
            }
        }
    }
    std::vector<int> next(kProcesses, -1);
    QSet<QByteArray> seen;
    int records = 0;
    int failedButKept = 0;
    const ArchiveScan scan = readArchive(file, 64, [&](const void* bytes, std::int64_t) {
        const QByteArray r(static_cast<const char*>(bytes), 64);
        ++records;
        seen.insert(r);
        const qsizetype bar = r.indexOf('|');
        const QList<QByteArray> head = r.left(bar).mid(1).split('-');
        const int p = head.value(0).toInt();
        const int i = head.value(1).toInt();
        EXPECT_TRUE(bar > 2 && p >= 0 && p < kProcesses) << r.toStdString();
        if (!(p >= 0 && p < kProcesses))
            return true;
        const auto at = static_cast<std::size_t>(p);
        EXPECT_GT(i, next[at]) << "each process's appends in its order";
        next[at] = i;
        // A commit whose answer was lost in the restart may have happened: such an append was reported
        // as failed and may be there, once.
        if (!ok[at].remove(i)) {
            EXPECT_TRUE(failed[at].contains(i)) << "an append nobody made: " << r.toStdString();
            ++failedButKept;
        }
        return true;
    });
    ASSERT_TRUE(scan.ok) << scan.error.toStdString();
    EXPECT_EQ(seen.size(), records) << "none twice";
    int failures = 0;
    for (int p = 0; p < kProcesses; ++p) {
        EXPECT_TRUE(ok[static_cast<std::size_t>(p)].isEmpty())
            << "acknowledged but lost: " << ok[static_cast<std::size_t>(p)].size();
        failures += static_cast<int>(failed[static_cast<std::size_t>(p)].size());
    }
    {
        QByteArray last(64, '.');
        last.replace(0, 5, "dopo|");
        Archive a;
        EXPECT_TRUE(a.OpenOrCreate(file, 64) && a.Seek(a.Count()) && a.WriteRecord(last.constData()) && a.Close())
            << "this process appends too: " << a.ErrorString().toStdString();
    }
    RecordProperty("appends", records);
    RecordProperty("failedAppends", failures);
    RecordProperty("failedButKept", failedButKept);
    std::printf("%d appends kept, %d failed during the restart (%d of them kept all the same)\n", records, failures,
                failedButKept);
}

INSTANTIATE_TEST_SUITE_P(OnlyTheServer, ServerHome, ::testing::Values(Home::Server),
                         [](const ::testing::TestParamInfo<Home>&) { return "Server"; });

} // namespace
