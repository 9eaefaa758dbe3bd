#pragma once

// The fields a column of an imported sheet can fill (the targets), the guesses from the headings, and
// the mappings remembered from one import of a sheet to the next.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace ombrisa {

struct CardField;

enum class ImportArchive { Clienti, Chiamate };

// A field a column can fill: its key (the card control's name, or a key of its own for a column that
// fills more than one field) and the caption the mapping list shows.
struct ImportTarget {
    QString key;
    QString caption;
};

// The targets of an archive, in the order of the card's boxes.
const std::vector<ImportTarget>& importTargets(ImportArchive archive);
// The caption of a target key ("Ignora" for an empty key).
QString importTargetCaption(ImportArchive archive, const QString& key);
inline const QString kIgnoreCaption = QStringLiteral("Ignora");

// The caption of a record field as the card shows it ("Codice fiscale" for CodFisc); the field's name for
// a field without a box.
QString importFieldCaption(ImportArchive archive, const char* field);

// The target guessed from a column heading (Italian and English synonyms, without regard to case,
// accents and punctuation); empty for "ignora".
QString guessTarget(ImportArchive archive, QStringView heading);
// The guesses for all headings; a target guessed for two columns keeps only the first.
QStringList guessMapping(ImportArchive archive, const QStringList& headings);
// The mapping chosen at the last import of a file with exactly these headings into this archive (kept
// in the data folder, so every workstation sees it), or the guesses when there was none.
QStringList rememberedMapping(ImportArchive archive, const QStringList& headings);
// Keeps `mapping` for the next import of these headings. False when it could not be written.
bool rememberMapping(ImportArchive archive, const QStringList& headings, const QStringList& mapping);
inline const QString kImportMappingsFile = QStringLiteral("Importazioni.ini");

// Why a mapping cannot be used (a field filled by two columns, an Italian sentence), empty when it can.
QString mappingProblem(ImportArchive archive, const QStringList& mapping);

// What the plan needs of the targets.
// Keys of the targets that fill more than one field.
inline const QString kComuneProvNasc = QStringLiteral("txtComuneProvNasc");
inline const QString kComuneProvRes = QStringLiteral("txtComuneProvRes");
inline const QString kDataChiamata = QStringLiteral("txtDataChiamata");
inline const QString kOraChiamata = QStringLiteral("txtOraChiamata");
// The record fields a target fills (none for an empty or unknown key).
QStringList importTargetFields(ImportArchive archive, const QString& key);
// The card box of a record field, nullptr for a field without one.
const CardField* importCardField(ImportArchive archive, QStringView field);
// A heading as the guesses compare it: lower case, without accents, every run of other characters than
// letters and digits one blank.
QString importHeadingForm(QStringView heading);

} // namespace ombrisa
