// ombrisa-tool migrate: an office's data to a database server and back, byte for byte, and the tool
// reading the archives from the server (dump/search --server). Needs OMBRISA_TEST_SERVER; without it the
// cases are skipped, except under CI where that is a failure.
#include "core/records/archivepaths.h"
#include "core/storage/presence.h"
#include "core/storage/serverhome.h"
#include "testsupport/testserver.h"
#include "testsupport/toolrun.h"
#include "testsupport/workstations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ombrisa;
using namespace ombrisa::test;

namespace {

// Every file under `folder`, relative, sorted.
QStringList filesUnder(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illeggibile>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What a folder holds, each file's name and bytes: a refused or failed command leaves it as it was.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> all;
    for (const QString& name : filesUnder(folder))
        all.insert(name, bytesOf(QDir(folder).filePath(name)));
    return all;
}

// Bytes that no encoding would keep as they are: every byte value, and more.
QByteArray binary(int size, int seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 131 + seed * 7 + i / 256) & 0xff);
    return b;
}

// The one line a refused command prints after its progress, with its exit code 2.
void expectRefusal(const ToolRun& r, const char* words) {
    EXPECT_EQ(r.code, 2) << r.err.toStdString();
    QStringList lines = QString::fromUtf8(r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("ombrisa-tool: migrazione al ")); });
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith('\n'));
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("ombrisa-tool: "))) << r.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8(words))) << r.err.toStdString();
}

class ToolMigrate : public ::testing::Test {
protected:
    void SetUp() override {
        OMBRISA_NEED_TEST_SERVER();
        ASSERT_TRUE(tmp.isValid());
        office = QDir(tmp.path()).filePath(QStringLiteral("ufficio"));
        const ToolRun g = runTool({"generate", "--dir", office, "--clients", "200", "--calls", "2000", "--agents", "3",
                                   "--works", "20"});
        ASSERT_EQ(g.code, 0) << g.err.toStdString();
        // What generate does not write: photos, attachments in a folder of their own, the password file,
        // the privacy register, the answers to a request for personal data.
        const QDir d(office);
        ASSERT_TRUE(writeFile(d.filePath(kAnagraficaFolder + "/Scheda_Dipendente_2.jpg"), binary(70000, 1)));
        ASSERT_TRUE(writeFile(d.filePath(kAllegatiFolder + "/Rossi Mario/contratto è firmato.pdf"), binary(5000, 2)));
        ASSERT_TRUE(writeFile(d.filePath(kAllegatiFolder + "/vuoto.txt"), QByteArray()));
        ASSERT_TRUE(writeFile(d.filePath(kPasswordFile), binary(64, 3)));
        ASSERT_TRUE(writeFile(d.filePath("Registro_Privacy.txt"), "01/02/2026;accesso;RSSMRA80A01H501U\r\n"));
        ASSERT_TRUE(writeFile(d.filePath("Richieste_dati_personali/RSSMRA80A01H501U/Indice.txt"), "indice\n"));
        // What belongs to one workstation or one moment, never the office's: it stays behind.
        ASSERT_TRUE(writeFile(d.filePath(kLocalCopyFolder + "/" + kClientiFile), binary(1000, 4)));
        ASSERT_TRUE(writeFile(d.filePath(kAnagraficaFolder + "/Scheda_Dipendente_2.jpg.nuovo"), "x"));
        ASSERT_TRUE(writeFile(d.filePath(kPresenceFile), binary(256, 5)));
        works = QDir(d.filePath(kLavoriFolder)).entryList({"Lavori_Dipendente_CF_*.pro"}, QDir::Files, QDir::Name);
        ASSERT_EQ(works.size(), 3);
        connection = freshSchema(testServer());
        ASSERT_FALSE(connection.isEmpty());
    }

    // Every archive's dump (the agents' registers by their code) from `where` (--dir D or --server URL).
    std::vector<std::pair<QString, ToolRun>> dumps(const QStringList& where) const {
        std::vector<std::pair<QString, ToolRun>> out;
        for (const char* archive : {"clienti", "chiamate", "dipendenti"})
            out.emplace_back(archive, runTool(QStringList{"dump", archive} + where));
        for (QString name : works) {
            const QString code = name.remove("Lavori_Dipendente_CF_").remove(".pro");
            out.emplace_back("lavori " + code, runTool(QStringList{"dump", "lavori", code} + where));
        }
        return out;
    }

    QTemporaryDir tmp;
    QString office;
    QString connection;
    QStringList works;
};

TEST_F(ToolMigrate, ToTheServerAndBackEveryArchiveAndFileAsTheyWere) {
    const QMap<QString, QByteArray> before = snapshot(office);
    const ToolRun to = runTool({"migrate", "--dir", office, "--to", connection});
    ASSERT_EQ(to.code, 0) << to.err.toStdString();
    EXPECT_TRUE(to.out.isEmpty());
    EXPECT_TRUE(to.err.contains("migrazione al 100%")) << to.err.toStdString();
    EXPECT_EQ(snapshot(office).keys(), before.keys()); // the folder is only read

    // The same code reads the archives from the server: every dump and a search are the folder's.
    const auto fromFolder = dumps({"--dir", office});
    const auto fromServer = dumps({"--server", connection});
    ASSERT_EQ(fromFolder.size(), fromServer.size());
    for (std::size_t i = 0; i < fromFolder.size(); ++i) {
        SCOPED_TRACE(fromFolder[i].first.toStdString());
        EXPECT_EQ(fromFolder[i].second.code, 0);
        EXPECT_EQ(fromServer[i].second.code, 0) << fromServer[i].second.err.toStdString();
        EXPECT_GT(fromFolder[i].second.out.count('\n'), 2);
        EXPECT_EQ(fromServer[i].second.out, fromFolder[i].second.out);
    }
    for (const char* archive : {"clienti", "chiamate", "dipendenti"}) {
        SCOPED_TRACE(archive);
        const ToolRun local = runTool({"search", archive, "--dir", office});
        const ToolRun remote = runTool({"search", archive, "--server", connection});
        EXPECT_EQ(remote.code, 0) << remote.err.toStdString();
        EXPECT_EQ(remote.out, local.out);
    }

    const QString back = QDir(tmp.path()).filePath(QStringLiteral("di nuovo"));
    const ToolRun from = runTool({"migrate", "--from", connection, "--dir", back});
    ASSERT_EQ(from.code, 0) << from.err.toStdString();
    // Every file of the office, byte for byte; nothing of one workstation or one moment.
    QStringList expected = before.keys();
    for (const QString& transient : {kPresenceFile, kLocalCopyFolder + "/" + kClientiFile,
                                     kAnagraficaFolder + "/Scheda_Dipendente_2.jpg.nuovo"})
        EXPECT_TRUE(expected.removeOne(transient)) << transient.toStdString();
    EXPECT_EQ(filesUnder(back), expected);
    for (const QString& name : expected) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(bytesOf(QDir(back).filePath(name)) == before.value(name));
    }
    // Nothing left beside it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"di nuovo", "ufficio"}));
    // An empty folder is taken as well as a missing one.
    const QString empty = QDir(tmp.path()).filePath(QStringLiteral("vuota"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const ToolRun intoEmpty = runTool({"migrate", "--from", connection, "--dir", empty});
    ASSERT_EQ(intoEmpty.code, 0) << intoEmpty.err.toStdString();
    EXPECT_EQ(filesUnder(empty), expected);
}

TEST_F(ToolMigrate, RefusalsAndFailuresWriteNothing) {
    const ToolRun first = runTool({"migrate", "--dir", office, "--to", connection});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const QString counts = QStringLiteral("SELECT (SELECT count(*) FROM ombrisa_archives) || ' ' || "
                                          "(SELECT count(*) FROM ombrisa_records) || ' ' || "
                                          "(SELECT count(*) FROM ombrisa_files)");
    const std::optional<QString> onServer = psql(connection, counts);
    ASSERT_TRUE(onServer.has_value());

    const QString occupied = QDir(tmp.path()).filePath(QStringLiteral("occupata"));
    ASSERT_TRUE(writeFile(QDir(occupied).filePath("appunti.txt"), "da tenere\n"));
    const QString hidden = QDir(tmp.path()).filePath(QStringLiteral("nascosto"));
    ASSERT_TRUE(writeFile(QDir(hidden).filePath(".profilo"), "x"));
    const QString aFile = QDir(tmp.path()).filePath(QStringLiteral("un file"));
    ASSERT_TRUE(writeFile(aFile, "x"));
    const QString emptyServer = freshSchema(testServer());
    ASSERT_FALSE(emptyServer.isEmpty());
    ASSERT_EQ(checkServer(emptyServer), QString()); // its tables, empty
    // A socket folder where no server listens: the connection fails at once.
    const QString noServer = "postgresql:///ombrisa?host=" + QDir(tmp.path()).filePath("nessun_server");
    ASSERT_TRUE(QDir().mkpath(QDir(tmp.path()).filePath("nessun_server")));
    const QString nowhere = QDir(tmp.path()).filePath(QStringLiteral("mai scritta"));

    const struct {
        const char* name;
        QStringList args;
        const char* words;
    } cases[] = {
        {"a server that already holds archives", {"migrate", "--dir", office, "--to", connection}, "server vuoto"},
        {"a folder with a file", {"migrate", "--from", connection, "--dir", occupied}, "non è vuota"},
        {"a folder with a hidden file", {"migrate", "--from", connection, "--dir", hidden}, "non è vuota"},
        {"a file, not a folder", {"migrate", "--from", connection, "--dir", aFile}, "non è vuota"},
        {"a server with nothing", {"migrate", "--from", emptyServer, "--dir", nowhere}, "non contiene"},
        {"no server to the server", {"migrate", "--dir", office, "--to", noServer}, "Impossibile collegarsi"},
        {"no server to a folder", {"migrate", "--from", noServer, "--dir", nowhere}, "Impossibile collegarsi"},
        {"no server to dump", {"dump", "clienti", "--server", noServer}, "Impossibile collegarsi"},
        {"no server to search", {"search", "clienti", "--server", noServer}, "Impossibile collegarsi"},
        {"both ways", {"migrate", "--dir", office, "--to", connection, "--from", connection}, "oppure"},
        {"no way", {"migrate", "--dir", office}, "oppure"},
        {"no folder", {"migrate", "--from", connection}, "--dir"},
        {"an empty address", {"migrate", "--dir", office, "--to", ""}, "indirizzo"},
        {"a word too many", {"migrate", "altro", "--dir", office, "--to", connection}, "troppi"},
        {"a folder that is not the program's", {"migrate", "--dir", occupied, "--to", emptyServer}, "non contiene"},
        {"server and folder at once", {"dump", "clienti", "--server", connection, "--dir", office}, "insieme"},
    };
    const QMap<QString, QByteArray> officeBefore = snapshot(office);
    const QMap<QString, QByteArray> occupiedBefore = snapshot(occupied);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = runTool(c.args);
        expectRefusal(r, c.words);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(psql(connection, counts), onServer);
        EXPECT_EQ(psql(emptyServer, "SELECT count(*) FROM ombrisa_archives").value_or("?"), "0");
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        EXPECT_EQ(snapshot(occupied), occupiedBefore);
        QMap<QString, QByteArray> office_now = snapshot(office);
        office_now.remove(kPresenceFile); // the commands that write hold a slot there while they run
        QMap<QString, QByteArray> office_then = officeBefore;
        office_then.remove(kPresenceFile);
        EXPECT_EQ(office_now, office_then);
        // No staging folder is left beside the target.
        for (const QString& name : QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            EXPECT_FALSE(name.contains(".migrazione-")) << name.toStdString();
    }
}

TEST_F(ToolMigrate, AnOfficeAtWorkOnAnotherWorkstationIsNotMoved) {
    OtherWorkstation other(office);
    ASSERT_TRUE(other.Register()) << other.ErrorString().toStdString();
    ASSERT_EQ(checkServer(connection), QString()); // its tables, empty
    const ToolRun r = runTool({"migrate", "--dir", office, "--to", connection});
    expectRefusal(r, "Impossibile spostare i dati sul server: la cartella dei dati è in uso anche dalla postazione "
                     "«UFFICIO-2» (utente marco, dal ");
    EXPECT_EQ(psql(connection, "SELECT count(*) FROM ombrisa_archives").value_or("?"), "0");
}

TEST_F(ToolMigrate, AServerThatCannotBeCopiedWholeLeavesNoFolder) {
    const ToolRun to = runTool({"migrate", "--dir", office, "--to", connection});
    ASSERT_EQ(to.code, 0) << to.err.toStdString();
    const QString nowhere = QDir(tmp.path()).filePath(QStringLiteral("mai scritta"));
    // Each case damages the server in its own schema, then the copy must fail whole.
    const struct {
        const char* name;
        const char* sql;
        const char* words;
    } cases[] = {
        {"a card missing in the middle",
         "DELETE FROM ombrisa_records WHERE card = 7 AND archive = (SELECT id FROM ombrisa_archives "
         "WHERE name = 'Registro_Chiamate.pro')",
         "incompleto"},
        {"a record of the wrong size",
         "UPDATE ombrisa_records SET bytes = '\\x00' WHERE card = 3 AND archive = (SELECT id FROM ombrisa_archives "
         "WHERE name = 'Contatti.pro')",
         "incompleto"},
        {"a file named outside the folder", "INSERT INTO ombrisa_files VALUES ('../fuori.txt', '\\x41')", "non ammesso"},
        {"an archive named from the root", "UPDATE ombrisa_archives SET name = '/tmp/x.pro' WHERE name = 'Contatti.pro'",
         "non ammessi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString damaged = freshSchema(testServer());
        ASSERT_FALSE(damaged.isEmpty());
        ASSERT_EQ(runTool({"migrate", "--dir", office, "--to", damaged}).code, 0);
        ASSERT_TRUE(psql(damaged, QString::fromUtf8(c.sql)).has_value());
        const ToolRun r = runTool({"migrate", "--from", damaged, "--dir", nowhere});
        expectRefusal(r, c.words);
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath("fuori.txt")));
        for (const QString& name : QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            EXPECT_FALSE(name.contains(".migrazione-")) << name.toStdString();
    }
}

} // namespace
