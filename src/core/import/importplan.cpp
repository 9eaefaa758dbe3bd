#include "core/import/importplan.h"

#include "core/cards/callcard.h"
#include "core/cards/clientcard.h"
#include "core/cards/duplicates.h"
#include "core/dates/dates.h"
#include "core/italy/provinces.h"
#include "core/records/archivepaths.h"
#include "core/records/records.h"
#include "core/storage/appfolder.h"
#include "core/storage/archivereader.h"
#include "core/storage/codepage.h"
#include "core/storage/textfield.h"
#include "core/validators/codicefiscale.h"
#include "core/validators/iban.h"
#include "core/validators/partitaiva.h"

#include <QHash>
#include <QRegularExpression>
#include <array>
#include <cstring>

namespace ombrisa {

namespace {

// What the card's box would hold after the user typed `text` into it, into `out` (reusing its memory: the
// plan does this for every cell of the sheet).
void filterInto(QString& out, const CardField* f, QStringView text) {
    const QStringView trimmed = trimView(text);
    out.resize(0);
    const CardFilter filter = f ? f->filter : CardFilter::None;
    switch (filter) {
    case CardFilter::TrimUpper:
    case CardFilter::Upper:
    case CardFilter::UpperOnKeyRelease:
        out.append(trimmed);
        out = std::move(out).toUpper(); // in place
        return;
    case CardFilter::Digits:
        for (const QChar c : trimmed)
            if (c >= u'0' && c <= u'9')
                out.append(c);
        return;
    default:
        out.append(trimmed);
        return;
    }
}

bool isProvinceCode(QStringView text) {
    // Every code is two capital letters: a table of the 26 x 26 pairs, made once.
    static const std::array<bool, 26 * 26> codes = [] {
        std::array<bool, 26 * 26> table{};
        for (const char* code : kProvinceCodes)
            table[static_cast<std::size_t>((code[0] - 'A') * 26 + (code[1] - 'A'))] = true;
        return table;
    }();
    if (text.size() != 2 || text[0] < u'A' || text[0] > u'Z' || text[1] < u'A' || text[1] > u'Z')
        return false;
    return codes[static_cast<std::size_t>((text[0].unicode() - u'A') * 26 + (text[1].unicode() - u'A'))];
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A number of one or two digits within [min, max] as two digits; the text as it is otherwise (the card's
// checks then judge it).
QString twoDigitNumber(const QString& text, int min, int max) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && text.size() <= 2 && n >= min && n <= max)
        return twoDigits(n);
    return text;
}

QString monthName(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 1 && n <= 12)
        return kMonthNames[static_cast<std::size_t>(n - 1)];
    const QString lower = importHeadingForm(text);
    for (const QString& name : kMonthNames)
        if (lower == importHeadingForm(name) || (lower.size() == 3 && importHeadingForm(name).startsWith(lower)))
            return name;
    return text;
}

std::optional<QDate> parseImportDate(const QString& text) {
    if (auto d = parseDate(text))
        return d;
    // A spreadsheet's own form of a date.
    for (const char* format : {"yyyy-MM-dd", "d-M-yyyy", "d.M.yyyy", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<QTime> parseImportTime(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    return t.isValid() ? std::optional(t) : std::nullopt;
}

QString cleanMessage(QString message) {
    if (message.startsWith(QLatin1String("Attenzione: ")))
        message.remove(0, 12);
    message.replace(QLatin1String("\n\r\n\r"), QLatin1String(" "));
    message.replace(QLatin1String("\r\n\r\n"), QLatin1String(" "));
    return message;
}

QString callKey(const TRecChiamata& r) {
    return GetText(r.DataRit) + u'\n' + GetText(r.OraRit) + u'\n' + comparableCode(GetText(r.CodFisc)) + u'\n' +
           comparableName(GetText(r.Oggetto));
}

// Reads the archive the plan is made against: every record to `each` with its card number, all of
// them into `fingerprint`. A missing archive is an empty one.
template <class Each> bool scanArchive(ImportArchive archive, ArchiveFingerprint& fingerprint, QString* error,
                                       Each each) {
    fingerprint = {};
    const std::size_t size = importRecordSize(archive);
    const ArchiveScan scan =
        readArchive(appPath(importArchiveFile(archive)), size, [&](const void* record, std::int64_t number) {
            addToFingerprint(fingerprint, record, size);
            each(static_cast<const std::uint8_t*>(record), number);
            return true;
        });
    if (!scan.ok && error)
        *error = scan.error;
    return scan.ok;
}

} // namespace

std::size_t importRecordSize(ImportArchive archive) {
    return archive == ImportArchive::Clienti ? sizeof(TRecCliente) : sizeof(TRecChiamata);
}

QString importArchiveFile(ImportArchive archive) {
    return archive == ImportArchive::Clienti ? kClientiFile : kChiamateFile;
}

namespace {

// The work a column's cells need.
enum class Column { Ignored, TownAndProvince, CallDate, CallTime, Day, Hours, Minutes, Month, Direction, Plain };

// What one column of the sheet fills, worked out once rather than for every cell.
struct ColumnTarget {
    Column kind = Column::Ignored;
    bool birth = false;              // a town with its province: the birth place, not the residence
    int field = -1;                  // the record field of a target of one field, by index
    const CardField* card = nullptr; // that field's card box, whose filter its cells go through
};

// The column indices: what each column of `mapping` (a target key per column, empty to ignore) fills.
std::vector<ColumnTarget> columnTargets(ImportArchive archive, FieldTable fields, const QStringList& mapping) {
    std::vector<ColumnTarget> columns(static_cast<std::size_t>(mapping.size()));
    for (qsizetype c = 0; c < mapping.size(); ++c) {
        const QString& key = mapping[c];
        ColumnTarget& column = columns[static_cast<std::size_t>(c)];
        if (key.isEmpty())
            column.kind = Column::Ignored;
        else if (key == kComuneProvNasc || key == kComuneProvRes)
            column.kind = Column::TownAndProvince;
        else if (key == kDataChiamata)
            column.kind = Column::CallDate;
        else if (key == kOraChiamata)
            column.kind = Column::CallTime;
        column.birth = key == kComuneProvNasc;
        const QStringList target = importTargetFields(archive, key);
        if (target.size() == 1) {
            const QString& field = target.front();
            column.field = fieldIndex(fields, field);
            column.card = importCardField(archive, field);
            if (column.kind == Column::Ignored && !key.isEmpty())
                column.kind = field == u"GiornoRit"   ? Column::Day
                              : field == u"OreRit"    ? Column::Hours
                              : field == u"MinutiRit" ? Column::Minutes
                              : field == u"MeseRit"   ? Column::Month
                              : field == u"Tipo"      ? Column::Direction
                                                      : Column::Plain;
        }
    }
    return columns;
}

// The record fields a row's plan fills or checks by name, by index (-1 for a field the archive lacks).
struct NamedFields {
    explicit NamedFields(FieldTable fields) : table(fields) {}
    int indexOf(QStringView name) const { return fieldIndex(table, name); }

    FieldTable table;
    const int ricontatta = indexOf(QString::fromLatin1(kRicontattaField));
    const int comuneNasc = indexOf(u"ComuneNasc"), provNasc = indexOf(u"ProvNasc");
    const int comuneRes = indexOf(u"ComuneRes"), provRes = indexOf(u"ProvRes");
    const int giornoRit = indexOf(u"GiornoRit"), meseRit = indexOf(u"MeseRit"), annoRit = indexOf(u"AnnoRit");
    const int oreRit = indexOf(u"OreRit"), minutiRit = indexOf(u"MinutiRit");
    const int tipo = indexOf(u"Tipo"), dataRit = indexOf(u"DataRit"), oraRit = indexOf(u"OraRit");
    const int codFisc = indexOf(u"CodFisc"), partitaIva = indexOf(u"PartitaIva");
    const int iban = indexOf(u"Iban");
};

// The first error of a row is its reason.
void failRow(PlannedRow& planned, const QString& reason) {
    if (planned.verdict != RowVerdict::Error) {
        planned.verdict = RowVerdict::Error;
        planned.reason = reason;
    }
}

bool blankRow(const SheetRow& row) {
    for (qsizetype c = 0; c < row.size(); ++c)
        if (!trimView(row.cell(c)).isEmpty())
            return false;
    return true;
}

// One row's plan: the card the row makes, as the card's boxes would hold it and as the archive would
// store it, with the errors and warnings of the card's own checks. The row's texts are held by the
// index of their record field, in buffers reused from row to row.
class RowPlanner {
public:
    RowPlanner(ImportArchive archive, const QStringList& mapping)
        : archive_(archive), clients_(archive == ImportArchive::Clienti),
          fields_(clients_ ? FieldTable(kClienteFields) : FieldTable(kChiamataFields)), named_(fields_),
          columns_(columnTargets(archive, fields_, mapping)), clientRules_(clients_ ? clientCardRules() : CardRules{}),
          values_(fields_.size()) {
        // The card's box -> record field, for its save checks.
        for (const CardField& f :
             clients_ ? std::span<const CardField>(kClientCardFields) : std::span<const CardField>(kCallCardFields))
            if (!fieldOfControl_.contains(QLatin1String(f.control)))
                fieldOfControl_.insert(QString::fromLatin1(f.control), named_.indexOf(QString::fromLatin1(f.field)));
    }

    // The archive's record fields.
    FieldTable fields() const { return fields_; }

    // Plans `row` into `planned` and its card, whole, into `record` (the archive's record size).
    void plan(const SheetRow& row, std::uint8_t* record, std::size_t recordSize, PlannedRow& planned) {
        planned.line = row.line;
        std::memset(record, 0, recordSize);
        for (QString& v : values_)
            v.resize(0); // keeps the memory for the next row
        readCells(row, planned);
        addCardDefaults();
        checkCard(planned);
        storeCard(record, planned);
    }

private:
    const QString& valueOf(int index) const { return index < 0 ? none_ : values_[static_cast<std::size_t>(index)]; }
    void setValue(int index, QString text) {
        if (index >= 0)
            values_[static_cast<std::size_t>(index)] = std::move(text);
    }

    // The row's cells into the texts of the fields their columns fill.
    void readCells(const SheetRow& row, PlannedRow& planned) {
        const qsizetype columns = static_cast<qsizetype>(columns_.size());
        // A row cut short (a line break inside a cell that was not quoted, a row pasted half) would fill
        // only its first fields: said as what it is, not as the first missing field.
        if (row.size() < columns)
            failRow(planned,
                    QStringLiteral("%1 invece di %2").arg(importCount(row.size(), "cella", "celle")).arg(columns));
        for (qsizetype c = columns; c < row.size(); ++c)
            if (!trimView(row.cell(c)).isEmpty()) {
                failRow(planned, QStringLiteral("la riga ha più celle dell'intestazione (%1 invece di %2)")
                                     .arg(row.size())
                                     .arg(columns));
                break;
            }
        for (qsizetype c = 0; c < columns; ++c) {
            const ColumnTarget& column = columns_[static_cast<std::size_t>(c)];
            if (column.kind != Column::Ignored)
                readCell(column, trimView(row.cell(c)), planned);
        }
    }

    void readCell(const ColumnTarget& column, QStringView text, PlannedRow& planned) {
        switch (column.kind) {
        case Column::Ignored:
            return;
        case Column::Plain:
            if (column.field >= 0)
                filterInto(values_[static_cast<std::size_t>(column.field)], column.card, text);
            return;
        case Column::TownAndProvince: {
            QStringView town = text;
            QStringView province;
            const qsizetype space = text.lastIndexOf(u' ');
            if (space > 0 && isProvinceCode(text.mid(space + 1))) {
                province = text.mid(space + 1);
                town = trimView(text.left(space));
            }
            setValue(column.birth ? named_.comuneNasc : named_.comuneRes, town.toString());
            setValue(column.birth ? named_.provNasc : named_.provRes, province.toString());
            return;
        }
        case Column::CallDate: {
            if (text.isEmpty())
                return;
            const std::optional<QDate> d = parseImportDate(text.toString());
            if (!d) {
                failRow(planned, QStringLiteral("la data \"%1\" non è una data").arg(text));
                return;
            }
            setValue(named_.giornoRit, twoDigits(d->day()));
            setValue(named_.meseRit, kMonthNames[static_cast<std::size_t>(d->month() - 1)]);
            setValue(named_.annoRit, QStringLiteral("%1").arg(d->year(), 4, 10, QLatin1Char('0')));
            return;
        }
        case Column::CallTime: {
            if (text.isEmpty())
                return;
            const std::optional<QTime> t = parseImportTime(text.toString());
            if (!t) {
                failRow(planned, QStringLiteral("l'ora \"%1\" non è un'ora").arg(text));
                return;
            }
            setValue(named_.oreRit, twoDigits(t->hour()));
            setValue(named_.minutiRit, twoDigits(t->minute()));
            return;
        }
        case Column::Day:
        case Column::Hours:
        case Column::Minutes:
        case Column::Month:
        case Column::Direction:
            break;
        }
        QString value;
        filterInto(value, column.card, text);
        if (column.kind == Column::Day)
            value = twoDigitNumber(value, 1, 31);
        else if (column.kind == Column::Hours)
            value = twoDigitNumber(value, 0, 23);
        else if (column.kind == Column::Minutes)
            value = twoDigitNumber(value, 0, 59);
        else if (column.kind == Column::Month)
            value = monthName(value);
        else if (column.kind == Column::Direction) {
            const QString form = importHeadingForm(value);
            if (form == u"in entrata" || form == u"entrata" || form == u"in" || form == u"inbound")
                value = kTipoEntrata;
            else if (form == u"in uscita" || form == u"uscita" || form == u"out" || form == u"outbound")
                value = kTipoUscita;
        }
        setValue(column.field, std::move(value));
    }

    // What a new card puts in its boxes by itself.
    void addCardDefaults() {
        if (clients_) {
            // What a new card saved on the client card holds in its recontact box.
            setValue(named_.ricontatta, kRicontattaNo);
        } else {
            // A new call card proposes the first direction; a sheet without one gets it too.
            if (valueOf(named_.tipo).isEmpty())
                setValue(named_.tipo, kTipoEntrata);
            setValue(named_.dataRit,
                     callDateText(valueOf(named_.giornoRit), valueOf(named_.meseRit), valueOf(named_.annoRit)));
            setValue(named_.oraRit, callTimeText(valueOf(named_.oreRit), valueOf(named_.minutiRit)));
        }
    }

    // The card's own save checks, on what its boxes would hold; then the code checks, whose failure is a
    // warning, as on the cards.
    void checkCard(PlannedRow& planned) const {
        const auto textOf = [&](const QString& control) {
            const auto it = fieldOfControl_.constFind(control);
            return it == fieldOfControl_.constEnd() ? QString() : valueOf(*it);
        };
        if (clients_) {
            if (const auto missing = firstMissingField(clientRules_.mandatory, textOf))
                failRow(planned, cleanMessage(clientRules_.mandatory[*missing].warning));
        } else {
            const CallSaveVerdict verdict = checkCallCard(textOf);
            if (!verdict.passed())
                failRow(planned, cleanMessage(verdict.message));
        }

        const QString& codFisc = valueOf(named_.codFisc);
        if (!codFisc.isEmpty() && checkCodiceFiscale(codFisc).verdict != CheckVerdict::Valid)
            planned.warnings << QStringLiteral("il codice fiscale %1 non è corretto").arg(codFisc);
        const QString& piva = valueOf(named_.partitaIva);
        if (!piva.isEmpty() && checkPartitaIva(piva).verdict != CheckVerdict::Valid)
            planned.warnings << QStringLiteral("la partita IVA %1 non è corretta").arg(piva);
        const QString& iban = valueOf(named_.iban);
        if (!iban.isEmpty() && checkIban(iban).verdict != CheckVerdict::Valid)
            planned.warnings << QStringLiteral("l'IBAN %1 non è corretto").arg(iban);
    }

    // The card as stored: each text cut to its field, characters the archive cannot hold replaced.
    void storeCard(std::uint8_t* record, PlannedRow& planned) const {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const FieldDef& f = fields_[i];
            const QString* const it = &values_[i];
            if (it->isEmpty())
                continue;
            // Plain ASCII is stored as it is: only other texts need the code page's round trip.
            bool ascii = true;
            for (const QChar c : *it)
                ascii = ascii && c.unicode() < 128;
            const QByteArray bytes = ascii ? QByteArray() : toCp1252(*it);
            const qsizetype stored = ascii ? it->size() : bytes.size();
            if (!ascii && fromCp1252(bytes) != *it)
                planned.warnings << QStringLiteral("\"%1\": caratteri che l'archivio non può contenere sostituiti")
                                        .arg(importFieldCaption(archive_, f.name));
            if (static_cast<std::size_t>(stored) > f.capacity)
                planned.warnings << QStringLiteral("\"%1\" tagliato a %2 caratteri")
                                        .arg(importFieldCaption(archive_, f.name))
                                        .arg(f.capacity);
            PutText(record, f, *it);
        }
    }

    const ImportArchive archive_;
    const bool clients_;
    const FieldTable fields_;
    const NamedFields named_;
    const std::vector<ColumnTarget> columns_;
    const CardRules clientRules_;
    QHash<QString, int> fieldOfControl_;
    std::vector<QString> values_; // every text of the row by the index of its record field
    const QString none_;          // the text of index -1, which names no field
};

// The duplicate rule over the archive's cards and the rows planned before: the same client or call as
// a card of the archive, or else as an earlier row of the file.
class DuplicateFinder {
public:
    explicit DuplicateFinder(bool clients) : clients_(clients) {}

    // Card number `card` of the archive.
    void addArchiveCard(const std::uint8_t* record, std::int64_t card) {
        if (clients_) {
            identity_.read(*reinterpret_cast<const TRecCliente*>(record));
            archiveClients_.add(identity_, card);
        } else {
            const QString key = callKey(*reinterpret_cast<const TRecChiamata*>(record));
            if (!archiveCalls_.contains(key))
                archiveCalls_.insert(key, card);
        }
    }

    void reserveRows(std::size_t rows) {
        if (clients_)
            fileClients_.reserve(rows);
    }

    // Marks `planned` a duplicate when its card `record` is one, and keeps the row for the rows after it.
    void check(const std::uint8_t* record, PlannedRow& planned) {
        std::optional<std::int64_t> inArchive;
        std::optional<std::int64_t> inFile;
        if (clients_) {
            identity_.read(*reinterpret_cast<const TRecCliente*>(record));
            const std::optional<std::int64_t> earlier = fileClients_.findAndAdd(identity_, planned.line);
            inArchive = archiveClients_.find(identity_);
            if (!inArchive)
                inFile = earlier;
        } else {
            const QString key = callKey(*reinterpret_cast<const TRecChiamata*>(record));
            if (const auto it = archiveCalls_.constFind(key); it != archiveCalls_.constEnd())
                inArchive = *it;
            else if (const auto f = fileCalls_.constFind(key); f != fileCalls_.constEnd())
                inFile = *f;
            if (!fileCalls_.contains(key))
                fileCalls_.insert(key, planned.line);
        }
        if (inArchive) {
            planned.verdict = RowVerdict::Duplicate;
            planned.duplicateCard = *inArchive;
            planned.reason = QStringLiteral("doppione della scheda n. %1 dell'archivio").arg(*inArchive);
        } else if (inFile) {
            planned.verdict = RowVerdict::Duplicate;
            planned.duplicateLine = static_cast<int>(*inFile);
            planned.reason = QStringLiteral("doppione della riga %1 del file").arg(*inFile);
        }
    }

private:
    const bool clients_;
    ClientIdentity identity_; // read again for every card and row
    ClientIndex archiveClients_;
    ClientIndex fileClients_;
    QHash<QString, std::int64_t> archiveCalls_;
    QHash<QString, std::int64_t> fileCalls_;
};

// Adds a row's card to the plan in its short form: only its filled fields.
void addShortCard(ImportPlan& plan, FieldTable fields, const std::uint8_t* record, std::size_t sheetRows) {
    // After a few rows, room for the rest as long as those were, rather than growing again and again.
    if (plan.cardStart.size() == 64)
        plan.cards.reserve(plan.cards.size() / 64 * sheetRows * 5 / 4);
    plan.cardStart.push_back(plan.cards.size());
    for (const FieldDef& f : fields) {
        const std::uint8_t length = record[f.offset];
        if (length == 0)
            continue;
        plan.cards.push_back(static_cast<std::uint8_t>(f.offset & 0xFF));
        plan.cards.push_back(static_cast<std::uint8_t>(f.offset >> 8));
        plan.cards.insert(plan.cards.end(), record + f.offset, record + f.offset + 1 + length);
    }
}

} // namespace

bool makeImportPlan(ImportArchive archive, const SheetTable& table, const QStringList& mapping, ImportPlan& plan,
                    QString* error) {
    plan = ImportPlan{};
    plan.archive = archive;
    const bool clients = archive == ImportArchive::Clienti;
    DuplicateFinder duplicates(clients);
    if (!scanArchive(archive, plan.fingerprint, error,
                     [&](const std::uint8_t* record, std::int64_t n) { duplicates.addArchiveCard(record, n); }))
        return false;

    RowPlanner planner(archive, mapping);
    const std::size_t size = importRecordSize(archive);
    duplicates.reserveRows(table.rows.size());
    plan.recordSize = size;
    plan.rows.reserve(table.rows.size());
    plan.cardStart.reserve(table.rows.size() + 1);
    std::vector<std::uint8_t> scratch(size); // the row's card, whole
    for (const SheetRow& row : table.rows) {
        if (blankRow(row))
            continue;
        PlannedRow planned;
        planner.plan(row, scratch.data(), size, planned);
        if (planned.verdict != RowVerdict::Error)
            duplicates.check(scratch.data(), planned);
        addShortCard(plan, planner.fields(), scratch.data(), table.rows.size());
        switch (planned.verdict) {
        case RowVerdict::Ready:
            ++plan.ready;
            break;
        case RowVerdict::Duplicate:
            ++plan.duplicates;
            break;
        case RowVerdict::Error:
            ++plan.errors;
            break;
        }
        plan.rows.push_back(std::move(planned));
    }
    plan.cardStart.push_back(plan.cards.size());
    return true;
}

// The short form of a card names each field by an offset of two bytes.
static_assert(sizeof(TRecCliente) <= 0xFFFF && sizeof(TRecChiamata) <= 0xFFFF);

void ImportPlan::record(std::size_t row, std::uint8_t* out) const {
    std::memset(out, 0, recordSize);
    const std::uint8_t* p = cards.data() + cardStart[row];
    const std::uint8_t* const end = cards.data() + cardStart[row + 1];
    while (p < end) {
        const std::size_t offset = p[0] | static_cast<std::size_t>(p[1]) << 8;
        const std::size_t length = p[2];
        std::memcpy(out + offset, p + 2, 1 + length);
        p += 3 + length;
    }
}

std::vector<std::uint8_t> ImportPlan::record(std::size_t row) const {
    std::vector<std::uint8_t> out(recordSize);
    record(row, out.data());
    return out;
}

ImportResult runImport(const ImportPlan& plan, bool importDuplicates, const AppendProgress& progress) {
    ImportResult result;
    result.cardOf.assign(plan.rows.size(), 0);
    const std::size_t size = importRecordSize(plan.archive);
    // The chosen rows, whose cards are made from the plan a step at a time as they are written.
    std::vector<std::size_t> chosen;
    chosen.reserve(static_cast<std::size_t>(plan.ready + (importDuplicates ? plan.duplicates : 0)));
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlannedRow& row = plan.rows[i];
        if (row.verdict == RowVerdict::Ready || (row.verdict == RowVerdict::Duplicate && importDuplicates))
            chosen.push_back(i);
        else if (row.verdict == RowVerdict::Duplicate)
            ++result.duplicatesSkipped;
    }
    const AppendOutcome outcome = appendAllOrNothing(
        appPath(importArchiveFile(plan.archive)), size, static_cast<std::int64_t>(chosen.size()),
        [&](std::int64_t index, std::uint8_t* out) { plan.record(chosen[static_cast<std::size_t>(index)], out); },
        &plan.fingerprint, progress, &result.firstCard, &result.error);
    switch (outcome) {
    case AppendOutcome::Appended:
        result.outcome = ImportOutcome::Written;
        break;
    case AppendOutcome::Changed:
        result.outcome = ImportOutcome::ArchiveChanged;
        result.error = QStringLiteral("l'archivio è stato modificato da un'altra postazione dopo l'anteprima");
        return result;
    case AppendOutcome::Cancelled:
        result.outcome = ImportOutcome::Cancelled;
        return result;
    case AppendOutcome::Failed:
        result.outcome = ImportOutcome::Failed;
        return result;
    }
    std::int64_t next = result.firstCard;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlannedRow& row = plan.rows[i];
        if (row.verdict == RowVerdict::Ready || (row.verdict == RowVerdict::Duplicate && importDuplicates))
            result.cardOf[i] = next++;
    }
    result.written = static_cast<qsizetype>(next - result.firstCard);
    return result;
}

QStringList importReportLines(const ImportPlan& plan, const ImportResult& result, bool importDuplicates) {
    QStringList lines;
    const bool written = result.outcome == ImportOutcome::Written;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const PlannedRow& row = plan.rows[i];
        const std::int64_t card = i < result.cardOf.size() ? result.cardOf[i] : 0;
        QString line = QStringLiteral("riga %1: ").arg(row.line);
        if (row.verdict == RowVerdict::Error) {
            lines << line + row.reason;
        } else if (row.verdict == RowVerdict::Duplicate && !importDuplicates) {
            lines << line + row.reason + QStringLiteral(", saltata");
        } else if (!row.warnings.isEmpty() || row.verdict == RowVerdict::Duplicate) {
            QStringList parts;
            if (written && card > 0)
                parts << QStringLiteral("scheda n. %1").arg(card);
            if (row.verdict == RowVerdict::Duplicate)
                parts << row.reason;
            parts << row.warnings;
            lines << line + parts.join(QStringLiteral("; "));
        }
    }
    lines << importSummaryLine(plan, result);
    return lines;
}

QString importCount(qsizetype n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

QString importCounts(qsizetype cards, qsizetype duplicatesSkipped, qsizetype errors) {
    return QStringLiteral("%1, %2, %3")
        .arg(importCount(cards, "scheda", "schede"),
             importCount(duplicatesSkipped, "duplicato saltato", "duplicati saltati"),
             importCount(errors, "riga con errori", "righe con errori"));
}

QString importSummaryLine(const ImportPlan& plan, const ImportResult& result) {
    return (result.written == 1 ? QStringLiteral("Importata ") : QStringLiteral("Importate ")) +
           importCounts(result.written, result.duplicatesSkipped, plan.errors);
}

} // namespace ombrisa
