// A small program over the storage layer that the storage tests start several times at once or kill at
// random moments.
//   append FILE N P     N appends of 64-byte records, each its own operation; record i of process P is
//                       "P<P>-<i>" followed by the letter 'A' + P up to the end
//   appendack FILE P STOP  appends record i = 0, 1, ... of process P (as append) until the file STOP exists
//                       or the test that started it has gone; after each one prints "ok <i>" when Close()
//                       acknowledged it, otherwise "fail <i>" and the ErrorHint() on the next line
//   increment FILE N P  N saves, each its own operation over the 64-byte records ("C<counter>|" then
//                       dots): reads a card chosen at random, then writes it back with the counter one
//                       higher through the lost-update check, reading again when another process changed it
//                       meanwhile; prints "<saves> <conflicts>"
//   churn FOLDER SEED [PAUSE_US]  until killed, pausing PAUSE_US microseconds after each operation: appends and
//   in-place updates of client cards in FOLDER/Contatti.pro;
//                       every field of a card written holds the same generation text "G<n>". Each
//                       operation takes its generation as one above card 1's, writes one to three other
//                       cards and perhaps appends one, and writes card 1 last: no card may ever hold a
//                       generation above card 1's. Every other operation goes as one WriteRecords.
//   present FOLDER S    takes a slot in FOLDER's presence file and beats once a second for S seconds,
//                       printing each warning about a workstation whose locks do not reach this one
// With OMBRISA_HELPER_SERVER set (a connection string), append, appendack, increment and churn work on that
// server instead, the file's folder being the server home's folder.
//   abandon FILE        in one operation on 8-byte records, rewrites record 1 with "NNNNNNNN" and appends
//                       "ZZZZZZZZ", then ends without closing: the state a crash after the writes leaves
#include "core/records/archivepaths.h"
#include "core/records/records.h"
#include "core/storage/presence.h"
#include "core/storage/archive.h"
#include "core/storage/recordfile.h"
#include "core/storage/serverhome.h"

#include <QFileInfo>

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>
#include <vector>

using namespace ombrisa;

namespace {

constexpr std::size_t kSize = 64;

// With OMBRISA_HELPER_SERVER set, the folder holding `file` is a home on that server.
void useServerIfAsked(const QString& folder) {
    if (const char* server = std::getenv("OMBRISA_HELPER_SERVER"); server && *server)
        useServerHome(QFileInfo(folder).absoluteFilePath(), QString::fromUtf8(server));
}

// Record `i` of process `process`: "P<process>-<i>|", then the process's letter up to the end.
void appendRecord(char (&record)[kSize], int process, long i) {
    std::memset(record, 'A' + process, kSize);
    const int head = std::snprintf(record, kSize, "P%d-%ld", process, i);
    record[head] = '|';
}

bool appendOne(Archive& f, const QString& file, int process, long i) {
    char record[kSize];
    appendRecord(record, process, i);
    const bool ok = f.OpenOrCreate(file, kSize) && f.Seek(f.Count()) && f.WriteRecord(record) && f.Close();
    if (!ok)
        f.Close();
    return ok;
}

int append(const char* file, long n, int process) {
    const QString path = QString::fromLocal8Bit(file);
    useServerIfAsked(QFileInfo(path).absolutePath());
    Archive f;
    for (long i = 0; i < n; ++i)
        if (!appendOne(f, path, process, i)) {
            std::fprintf(stderr, "%s\n", qPrintable(f.ErrorString()));
            return 1;
        }
    return 0;
}

int appendAcknowledged(const char* file, int process, const char* stop) {
    const QString path = QString::fromLocal8Bit(file);
    useServerIfAsked(QFileInfo(path).absolutePath());
    const pid_t parent = ::getppid();
    Archive f;
    for (long i = 0; !QFileInfo::exists(QString::fromLocal8Bit(stop)) && ::getppid() == parent; ++i) {
        if (appendOne(f, path, process, i))
            std::printf("ok %ld\n", i);
        else
            std::printf("fail %ld\n%s\n", i, f.ErrorHint().simplified().toUtf8().constData());
        std::fflush(stdout);
        ::usleep(2000);
    }
    return 0;
}

int increment(const char* file, long n, int process) {
    const QString path = QString::fromLocal8Bit(file);
    useServerIfAsked(QFileInfo(path).absolutePath());
    std::mt19937 random(static_cast<unsigned>(process) + 1);
    long conflicts = 0;
    const auto failed = [](const Archive& f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.ErrorString()));
        return 1;
    };
    for (long saves = 0; saves < n;) {
        char loaded[kSize];
        std::int64_t card = 0;
        {
            Archive reader;
            if (!reader.OpenOrCreate(path, kSize, Archive::Access::Read) || reader.Count() == 0)
                return failed(reader);
            card = static_cast<std::int64_t>(random() % static_cast<unsigned>(reader.Count()));
            if (!reader.Seek(card) || !reader.ReadRecord(loaded) || !reader.Close())
                return failed(reader);
        }
        char record[kSize];
        std::memset(record, '.', kSize);
        const int head = std::snprintf(record, kSize, "C%ld", std::atol(loaded + 1) + 1);
        record[head] = '|';
        Archive writer;
        if (!writer.OpenOrCreate(path, kSize) || !writer.Seek(card))
            return failed(writer);
        const Archive::UpdateResult result = writer.WriteRecordIfUnchanged(loaded, record);
        if (result == Archive::UpdateResult::Failed || !writer.Close())
            return failed(writer);
        if (result == Archive::UpdateResult::Written)
            ++saves;
        else
            ++conflicts;
    }
    std::printf("%ld %ld\n", n, conflicts);
    return 0;
}

void fill(TRecCliente& card, const QString& generation) {
    std::memset(&card, 0, sizeof card);
    for (const FieldDef& field : kClienteFields)
        PutText(reinterpret_cast<std::uint8_t*>(&card) + field.offset, field.capacity, generation);
}

int churn(const char* folder, unsigned seed, long pauseMicroseconds) {
    useServerIfAsked(QString::fromLocal8Bit(folder));
    const QString path = QString::fromLocal8Bit(folder) + QLatin1Char('/') + kClientiFile;
    std::mt19937 random(seed);
    TRecCliente card;
    for (;;) {
        Archive f;
        if (!f.OpenOrCreate(path, sizeof(TRecCliente)))
            return 1;
        const std::int64_t count = f.Count();
        unsigned long generation = 1;
        if (count > 0) {
            TRecCliente first;
            if (!f.Seek(0) || !f.ReadRecord(first))
                return 1;
            generation = GetText(reinterpret_cast<const std::uint8_t*>(&first), kClienteFields[0]).mid(1).toULong() + 1;
        }
        fill(card, QStringLiteral("G%1").arg(generation));
        // Mostly updates of one to three cards in one operation, sometimes an append as well; card 1 last.
        std::vector<Archive::Change> changes;
        const int updates = count <= 1 ? 0 : 1 + static_cast<int>(random() % 3);
        for (int u = 0; u < updates; ++u)
            changes.push_back(
                {1 + static_cast<std::int64_t>(random() % static_cast<unsigned>(count - 1)), nullptr, &card});
        if (count == 0 || random() % 4 == 0)
            changes.push_back({Archive::kAppend, nullptr, &card});
        if (count > 0)
            changes.push_back({0, nullptr, &card});
        if (generation % 2 == 0) {
            if (f.WriteRecords(changes) != Archive::UpdateResult::Written)
                return 1;
        } else {
            for (const Archive::Change& c : changes)
                if (!f.Seek(c.index == Archive::kAppend ? f.Count() : c.index) || !f.WriteRecord(card))
                    return 1;
        }
        if (!f.Close())
            return 1;
        // Like a person saving cards: readers get their turn between two saves.
        if (pauseMicroseconds > 0)
            ::usleep(static_cast<useconds_t>(pauseMicroseconds));
    }
}

int abandon(const char* file) {
    TRecordFile f;
    if (!f.OpenOrCreate(QString::fromLocal8Bit(file), 8) || !f.Seek(1) ||
        !f.WriteRecord(static_cast<const void*>("NNNNNNNN")) || !f.Seek(f.Count()) ||
        !f.WriteRecord(static_cast<const void*>("ZZZZZZZZ"))) {
        std::fprintf(stderr, "%s\n", qPrintable(f.ErrorString()));
        return 1;
    }
    std::_Exit(0);
}

int present(const char* folder, long seconds) {
    Presence p(QString::fromLocal8Bit(folder));
    if (!p.Register()) {
        std::fprintf(stderr, "%s\n", qPrintable(p.ErrorString()));
        return 1;
    }
    for (long s = 0; s < seconds; ++s) {
        ::sleep(1);
        if (const QString warning = p.Beat(); !warning.isEmpty())
            std::printf("%s\n", warning.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "append") == 0)
        return append(argv[2], std::atol(argv[3]), std::atoi(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], "appendack") == 0)
        return appendAcknowledged(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc == 5 && std::strcmp(argv[1], "increment") == 0)
        return increment(argv[2], std::atol(argv[3]), std::atoi(argv[4]));
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "churn") == 0)
        return churn(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                     argc == 5 ? std::atol(argv[4]) : 0);
    if (argc == 3 && std::strcmp(argv[1], "abandon") == 0)
        return abandon(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "present") == 0)
        return present(argv[2], std::atol(argv[3]));
    std::fputs("uso: ombrisa-storage-helper append FILE N P | appendack FILE P STOP | increment FILE N P | churn "
               "FOLDER SEED [PAUSE_US] | abandon FILE | present "
               "FOLDER S\n",
               stderr);
    return 2;
}
