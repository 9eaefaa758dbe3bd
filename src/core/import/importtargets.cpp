#include "core/import/importtargets.h"

#include "core/cards/callcard.h"
#include "core/cards/clientcard.h"
#include "core/storage/appfolder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>

namespace ombrisa {

namespace {

QString captionOf(const char* caption) {
    QString c = QString::fromUtf8(caption).trimmed();
    if (c.endsWith(u':'))
        c.chop(1);
    return c;
}

std::vector<ImportTarget> buildTargets(ImportArchive archive) {
    std::vector<ImportTarget> targets;
    if (archive == ImportArchive::Clienti) {
        for (const CardField& f : kClientCardFields) {
            const QString key = QString::fromLatin1(f.control);
            QString caption = captionOf(f.caption);
            if (key == u"txtProvNasc")
                caption = QStringLiteral("Provincia di nascita");
            else if (key == u"txtProvRes")
                caption = QStringLiteral("Provincia di residenza");
            targets.push_back({key, caption});
            if (key == u"txtComuneNasc")
                targets.push_back({kComuneProvNasc, QStringLiteral("Comune di nascita e provincia")});
            else if (key == u"txtComuneRes")
                targets.push_back({kComuneProvRes, QStringLiteral("Comune di residenza e provincia")});
        }
        return targets;
    }
    targets.push_back({kDataChiamata, QStringLiteral("Data chiamata (gg/mm/aaaa)")});
    targets.push_back({kOraChiamata, QStringLiteral("Ora chiamata (hh:mm)")});
    for (const CardField& f : kCallCardFields)
        if (f.kind != CardFieldKind::Hidden)
            targets.push_back({QString::fromLatin1(f.control), captionOf(f.caption)});
    return targets;
}

struct Synonyms {
    const char* key;
    std::vector<const char*> headings; // already in headingForm
};

const std::vector<Synonyms>& clientSynonyms() {
    static const std::vector<Synonyms> table{
        {"txtCliente", {"cognome e nome", "nome e cognome", "ragione sociale", "cliente", "nominativo",
                        "denominazione", "name", "full name", "company", "company name", "customer", "nome"}},
        {"txtDataNasc", {"data di nascita", "data nascita", "nato il", "nata il", "birth date", "date of birth",
                         "birthday", "dob"}},
        {"txtComuneProvNasc", {"comune stato estero di nascita", "comune di nascita", "luogo di nascita",
                               "nato a", "birthplace", "place of birth"}},
        {"txtProvNasc", {"provincia di nascita", "prov nascita", "prov di nascita"}},
        {"txtSesso", {"sesso", "genere", "sex", "gender"}},
        {"txtRecapito", {"tel preferenziale", "telefono preferenziale", "telefono", "tel", "recapito",
                         "recapito telefonico", "phone", "telephone", "phone number"}},
        {"txtIndirizzoRes", {"indirizzo di residenza", "indirizzo", "via", "residente in via piazza e numero civico",
                             "address", "street", "street address"}},
        {"txtProvRes", {"provincia", "prov", "pr", "provincia di residenza", "prov residenza", "province"}},
        {"txtComuneProvRes", {"comune di residenza", "comune", "citta", "localita", "city", "town"}},
        {"txtCapRes", {"cap", "codice postale", "zip", "zip code", "postal code", "postcode"}},
        {"txtEstremi", {"modalita di pagamento", "pagamento", "payment", "payment method"}},
        {"txtTelCasa", {"tel casa", "telefono casa", "telefono abitazione", "home phone"}},
        {"txtTelUff", {"tel ufficio", "telefono ufficio", "work phone", "office phone", "business phone"}},
        {"txtTelCel", {"tel cellulare", "cellulare", "cell", "mobile", "mobile phone", "cellphone", "cell phone"}},
        {"txtFax", {"pec", "posta elettronica certificata", "indirizzo pec"}},
        {"txtEmail", {"e mail", "email", "mail", "indirizzo e mail", "posta elettronica", "e mail address",
                      "email address"}},
        {"txtCodFisc", {"codice fiscale", "cf", "c f", "cod fisc", "cod fiscale", "tax code", "fiscal code"}},
        {"txtCarta", {"carta di credito n", "carta di credito", "numero carta", "credit card", "card number"}},
        {"txtScadeCarta", {"scadenza", "scadenza carta", "expiry", "expiration date"}},
        {"txtPartitaIva", {"partita iva", "partita i v a", "p iva", "p i v a", "piva", "part iva", "vat", "vat number", "vat id"}},
        {"txtIban", {"iban", "codice iban"}},
        {"txtDocumento", {"estremi documento", "documento", "document"}},
        {"txtOccupazione", {"occupazione", "professione", "occupation", "job", "job title"}},
        {"txtCivile", {"stato civile", "marital status"}},
        {"txtTitoli", {"titoli e qualifiche", "titoli", "qualifiche", "titolo di studio"}},
        {"txtProdotti", {"prodotti e servizi di interesse", "prodotti o servizi di interesse", "prodotti",
                         "interessi"}},
        {"txtZona", {"zona", "zona di appartenenza", "area", "zone"}},
        {"txtQuestioni", {"questioni in sospeso", "questioni", "in sospeso"}},
        {"txtNote", {"note", "notes", "comments", "osservazioni", "annotazioni"}},
    };
    return table;
}

const std::vector<Synonyms>& callSynonyms() {
    static const std::vector<Synonyms> table{
        {"txtDataChiamata", {"data chiamata", "data della chiamata", "data", "date", "call date"}},
        {"txtOraChiamata", {"ora chiamata", "ora della chiamata", "ora", "orario", "time", "call time"}},
        {"txtGiornoRit", {"giorno", "day"}},
        {"txtMeseRit", {"mese", "month"}},
        {"lblAnnoRit", {"anno", "year"}},
        {"txtOreRit", {"ore", "hour", "hours"}},
        {"txtMinutiRit", {"minuti", "minute", "minutes"}},
        {"txtTipo", {"tipo chiamata", "tipo", "direzione", "type", "direction"}},
        {"txtOggetto", {"oggetto", "subject", "motivo"}},
        {"txtEsito", {"esito", "outcome", "result"}},
        {"txtGrado", {"grado soddisfazione", "grado di soddisfazione", "soddisfazione", "satisfaction"}},
        {"txtDurata", {"durata", "duration"}},
        {"txtCliente", {"cognome e nome cliente", "cliente", "cognome e nome", "nome e cognome", "nominativo",
                        "ragione sociale", "customer", "name"}},
        {"txtCodFisc", {"codice fiscale", "cf", "c f", "cod fisc", "cod fiscale", "tax code", "fiscal code"}},
        {"txtZona", {"zona di appartenenza", "zona", "area", "zone"}},
        {"txtRecapito", {"tel preferenziale", "telefono preferenziale", "telefono", "tel", "recapito", "phone"}},
        {"txtTelCel", {"tel cellulare", "cellulare", "cell", "mobile", "mobile phone"}},
        {"txtEmail", {"indirizzo e mail", "e mail", "email", "mail", "posta elettronica"}},
        {"txtNote", {"note", "notes", "comments", "osservazioni"}},
        {"txtOperatore", {"operatore agente", "operatore o agente", "operatore", "agente", "operator", "agent"}},
    };
    return table;
}

} // namespace

QString importHeadingForm(QStringView heading) {
    const QString decomposed = heading.toString().normalized(QString::NormalizationForm_KD);
    QString out;
    bool blank = false;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (!c.isLetterOrNumber()) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c.toLower();
    }
    return out;
}

QStringList importTargetFields(ImportArchive archive, const QString& key) {
    if (key == kComuneProvNasc)
        return {QStringLiteral("ComuneNasc"), QStringLiteral("ProvNasc")};
    if (key == kComuneProvRes)
        return {QStringLiteral("ComuneRes"), QStringLiteral("ProvRes")};
    if (key == kDataChiamata)
        return {QStringLiteral("GiornoRit"), QStringLiteral("MeseRit"), QStringLiteral("AnnoRit")};
    if (key == kOraChiamata)
        return {QStringLiteral("OreRit"), QStringLiteral("MinutiRit")};
    if (archive == ImportArchive::Clienti) {
        for (const CardField& f : kClientCardFields)
            if (key == QLatin1String(f.control))
                return {QString::fromLatin1(f.field)};
    } else {
        for (const CardField& f : kCallCardFields)
            if (key == QLatin1String(f.control))
                return {QString::fromLatin1(f.field)};
    }
    return {};
}

const CardField* importCardField(ImportArchive archive, QStringView field) {
    if (archive == ImportArchive::Clienti) {
        for (const CardField& f : kClientCardFields)
            if (field == QLatin1String(f.field))
                return &f;
    } else {
        for (const CardField& f : kCallCardFields)
            if (field == QLatin1String(f.field))
                return &f;
    }
    return nullptr;
}

const std::vector<ImportTarget>& importTargets(ImportArchive archive) {
    static const std::vector<ImportTarget> clients = buildTargets(ImportArchive::Clienti);
    static const std::vector<ImportTarget> calls = buildTargets(ImportArchive::Chiamate);
    return archive == ImportArchive::Clienti ? clients : calls;
}

QString importTargetCaption(ImportArchive archive, const QString& key) {
    if (key.isEmpty())
        return kIgnoreCaption;
    for (const ImportTarget& t : importTargets(archive))
        if (t.key == key)
            return t.caption;
    return key;
}

QString importFieldCaption(ImportArchive archive, const char* field) {
    const CardField* card = importCardField(archive, QString::fromLatin1(field));
    if (!card || !*card->caption)
        return QString::fromLatin1(field);
    const QString key = QString::fromLatin1(card->control);
    for (const ImportTarget& t : importTargets(archive))
        if (t.key == key)
            return t.caption;
    return captionOf(card->caption);
}

QString guessTarget(ImportArchive archive, QStringView heading) {
    const QString form = importHeadingForm(heading);
    if (form.isEmpty())
        return {};
    for (const Synonyms& s : archive == ImportArchive::Clienti ? clientSynonyms() : callSynonyms())
        for (const char* h : s.headings)
            if (form == QLatin1String(h))
                return QString::fromLatin1(s.key);
    // The export's own headings and the card's captions, whatever their punctuation.
    for (const ImportTarget& t : importTargets(archive))
        if (form == importHeadingForm(t.caption))
            return t.key;
    return {};
}

namespace {

// A town column guessed as "town and province" when the sheet has a column for that province too: the
// province column fills the province and the town column only the town.
void separateTownsWithTheirProvinceColumn(QStringList& guesses) {
    static const struct {
        const QString& both;
        QString town;
        QString province;
    } towns[] = {
        {kComuneProvNasc, QStringLiteral("txtComuneNasc"), QStringLiteral("txtProvNasc")},
        {kComuneProvRes, QStringLiteral("txtComuneRes"), QStringLiteral("txtProvRes")},
    };
    for (const auto& t : towns)
        if (guesses.contains(t.province))
            for (QString& key : guesses)
                if (key == t.both)
                    key = t.town;
}

} // namespace

QStringList guessMapping(ImportArchive archive, const QStringList& headings) {
    QStringList guesses;
    for (const QString& heading : headings)
        guesses << guessTarget(archive, heading);
    separateTownsWithTheirProvinceColumn(guesses);
    QStringList mapping;
    QSet<QString> filled;
    for (QString key : guesses) {
        for (const QString& field : importTargetFields(archive, key))
            if (filled.contains(field))
                key.clear();
        for (const QString& field : importTargetFields(archive, key))
            filled.insert(field);
        mapping << key;
    }
    return mapping;
}

namespace {

QString mappingKey(ImportArchive archive, const QStringList& headings) {
    const QByteArray digest =
        QCryptographicHash::hash(headings.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex();
    return (archive == ImportArchive::Clienti ? QStringLiteral("clienti/") : QStringLiteral("chiamate/")) +
           QString::fromLatin1(digest);
}

} // namespace

QStringList rememberedMapping(ImportArchive archive, const QStringList& headings) {
    QStringList guessed = guessMapping(archive, headings);
    if (!QFileInfo::exists(appPath(kImportMappingsFile)))
        return guessed;
    const QSettings ini(appPath(kImportMappingsFile), QSettings::IniFormat);
    const QStringList kept = ini.value(mappingKey(archive, headings)).toStringList();
    if (kept.size() != headings.size())
        return guessed;
    for (const QString& key : kept) {
        bool known = key.isEmpty();
        for (const ImportTarget& t : importTargets(archive))
            known = known || t.key == key;
        if (!known)
            return guessed;
    }
    return mappingProblem(archive, kept).isEmpty() ? kept : guessed;
}

bool rememberMapping(ImportArchive archive, const QStringList& headings, const QStringList& mapping) {
    QSettings ini(appPath(kImportMappingsFile), QSettings::IniFormat);
    ini.setValue(mappingKey(archive, headings), mapping);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QString mappingProblem(ImportArchive archive, const QStringList& mapping) {
    QHash<QString, QString> byField; // field -> key that fills it
    for (const QString& key : mapping) {
        if (key.isEmpty())
            continue;
        const QStringList fields = importTargetFields(archive, key);
        if (fields.isEmpty())
            return QStringLiteral("Il campo \"%1\" non esiste nella scheda.").arg(key);
        for (const QString& field : fields) {
            if (byField.contains(field)) {
                const QString other = byField.value(field);
                return other == key
                           ? QStringLiteral("Il campo \"%1\" è stato scelto per due colonne: ogni campo può "
                                            "ricevere una sola colonna.")
                                 .arg(importTargetCaption(archive, key))
                           : QStringLiteral("I campi \"%1\" e \"%2\" riempiono la stessa parte della scheda: "
                                            "sceglierne uno solo.")
                                 .arg(importTargetCaption(archive, other), importTargetCaption(archive, key));
            }
            byField.insert(field, key);
        }
    }
    if (byField.isEmpty())
        return QStringLiteral("Nessuna colonna è stata associata a un campo della scheda.");
    return {};
}

} // namespace ombrisa
