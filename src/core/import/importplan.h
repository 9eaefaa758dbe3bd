#pragma once

// Importing client and call cards from a sheet: the plan that both the preview and the import use,
// every row as it would be stored with its verdict, and the import itself. The fields a column can fill
// and the guesses from the headings are importtargets.h.

#include "core/import/appendall.h"
#include "core/import/importtargets.h"
#include "core/import/sheettable.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace ombrisa {

enum class RowVerdict { Ready, Duplicate, Error };

struct PlannedRow {
    int line = 0;
    RowVerdict verdict = RowVerdict::Ready;
    QString reason;                  // the error, or the duplicate's description
    QStringList warnings;            // failed code checks, texts cut or changed to fit the archive
    std::int64_t duplicateCard = 0;  // a duplicate of this card of the archive
    int duplicateLine = 0;           // or of the row at this line of the file
};

struct ImportPlan {
    ImportArchive archive = ImportArchive::Clienti;
    std::vector<PlannedRow> rows;
    std::size_t recordSize = 0;
    // Every row's card as it would be stored, kept short: for each filled text field its offset (two
    // bytes, low first), then its length byte and text. Row i's fields start at cardStart[i].
    std::vector<std::uint8_t> cards;
    std::vector<std::size_t> cardStart;
    ArchiveFingerprint fingerprint; // the archive the verdicts were made against
    qsizetype ready = 0;
    qsizetype duplicates = 0;
    qsizetype errors = 0;

    // The card of row `row` as it would be stored, into `out` (recordSize bytes).
    void record(std::size_t row, std::uint8_t* out) const;
    std::vector<std::uint8_t> record(std::size_t row) const;
};

// The record size and the archive file of an archive.
std::size_t importRecordSize(ImportArchive archive);
QString importArchiveFile(ImportArchive archive);

// Makes the plan for `table` with `mapping` (a target key per column, empty to ignore) against the
// archive in the program's folder. False with `error` when the archive cannot be read.
bool makeImportPlan(ImportArchive archive, const SheetTable& table, const QStringList& mapping, ImportPlan& plan,
                    QString* error);

enum class ImportOutcome { Written, ArchiveChanged, Cancelled, Failed };

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Failed;
    std::int64_t firstCard = 0;        // the number of the first written card
    std::vector<std::int64_t> cardOf;  // per plan row: the card number written, 0 when left out
    qsizetype written = 0;
    qsizetype duplicatesSkipped = 0;
    QString error;
};

// Writes the plan's ready rows, and its duplicates when `importDuplicates`, as one operation: all or
// nothing. ArchiveChanged (nothing written) when the archive is no longer the one the plan was made
// against: make the plan again and show it.
ImportResult runImport(const ImportPlan& plan, bool importDuplicates, const AppendProgress& progress = {});

// "1 scheda", "3 schede": a count with its noun in the singular or the plural (UTF-8 nouns).
QString importCount(qsizetype n, const char* one, const char* many);
// "N schede, M duplicati saltati, K righe con errori", each in the singular for 1.
QString importCounts(qsizetype cards, qsizetype duplicatesSkipped, qsizetype errors);

// The report of an import: the cards written and every row left out with its line and reason, then
// the closing line "Importate N schede, M duplicati saltati, K righe con errori" (importCounts, and
// "Importata 1 scheda, ...").
QStringList importReportLines(const ImportPlan& plan, const ImportResult& result, bool importDuplicates);
QString importSummaryLine(const ImportPlan& plan, const ImportResult& result);

} // namespace ombrisa
