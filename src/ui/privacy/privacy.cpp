#include "ui/privacy/privacy.h"

#include "core/cards/cardnavigator.h"
#include "core/dates/clock.h"
#include "core/dates/dates.h"
#include "core/records/archivepaths.h"
#include "core/search/searchrules.h"
#include "core/storage/appfolder.h"
#include "core/storage/textfield.h"
#include "report/layouts/personaldata.h"
#include "ui/cards/cardscreen.h"
#include "ui/common/conventions.h"
#include "ui/common/dialoglook.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/messageservice.h"
#include "ui/common/misc.h"
#include "ui/common/misc.h"
#include "ui/privacy/conservazione.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace ombrisa {

namespace {

QString boxText(const CardScreen* card, const char* name) {
    const auto* box = qobject_cast<const QLineEdit*>(card->field(QString::fromLatin1(name)));
    return box ? trimText(box->text()) : QString();
}

// Appends the operation to the register; a failure is said, never hidden.
void record(QWidget* parent, const QString& operation, const std::vector<std::int64_t>& clients,
            const std::vector<std::int64_t>& calls) {
    QString error;
    if (!appendPrivacyRegister(privacyRegisterLine(clock().now(), workstationUser(), operation, clients, calls),
                               &error))
        showWarning(parent, QStringLiteral("Attenzione: l'operazione non è stata annotata nel registro %1 (%2).")
                                .arg(kPrivacyRegisterFile, error));
}

// `text` followed by an empty line, or nothing when it is empty.
QString paragraph(const QString& text) {
    return text.isEmpty() ? QString() : text + QStringLiteral("\n\n");
}

// Forgets `subject` and says how it went. True when every record was anonymised.
bool forgetAndReport(QWidget* parent, const PrivacySubject& subject) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ForgetReport report = forgetSubject(subject, clock().now());
    QApplication::restoreOverrideCursor();
    if (report.ok && report.filesFailed.isEmpty())
        showInformation(parent, report.summary());
    else
        showWarning(parent, report.summary());
    return report.ok;
}

} // namespace

PrivacySubject subjectOfCard(const CardScreen* card) {
    PrivacySubject subject;
    subject.codFisc = boxText(card, "txtCodFisc");
    if (subject.codFisc.isEmpty())
        subject.name = boxText(card, "txtCliente");
    return subject;
}

QString exportPersonalData(CardScreen* card) {
    const PrivacySubject subject = subjectOfCard(card);
    if (subject.empty()) {
        showWarning(card, QStringLiteral("Per raccogliere i dati di un cliente la scheda deve riportarne il codice "
                                         "fiscale o il cognome e nome."));
        return {};
    }
    const QDateTime now = clock().now();
    const QString folder = appPath(kPersonalDataFolder + QLatin1Char('/') + personalDataFolderName(subject, now));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const report::AccessResult result = report::writePersonalDataFolder(subject, folder, now);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        showWarning(card, QStringLiteral("Attenzione: non è stato possibile raccogliere i dati del cliente.\n\n%1")
                              .arg(result.error));
        return {};
    }
    record(card, kOperationAccess, result.findings.clients, result.findings.calls);
    QString text = QStringLiteral("I dati del cliente sono stati raccolti nella cartella:\n%1\n\n"
                                  "Schede cliente: %2; chiamate: %3; documenti allegati: %4.")
                       .arg(QDir::toNativeSeparators(folder))
                       .arg(result.findings.clients.size())
                       .arg(result.findings.calls.size())
                       .arg(result.findings.attachments.size() - result.missingFiles.size());
    if (!result.missingFiles.isEmpty())
        text += QStringLiteral("\nDocumenti nominati dalle schede ma assenti dall'archivio: %1.")
                    .arg(result.missingFiles.join(QStringLiteral(", ")));
    if (confirm(card, text + QStringLiteral("\n\nSi vuole aprire la cartella?")))
        TMisc::Open(QLatin1Char('"') + folder + QLatin1Char('"'), card);
    return folder;
}

QString forgetQuestion(const PrivacyFindings& found, const QString& notice, qsizetype requestFolders) {
    const QString folders =
        requestFolders == 0 ? QString()
        : requestFolders == 1
            ? QStringLiteral(" Sarà eliminata anche la cartella con i dati raccolti su sua richiesta (%1).")
                  .arg(kPersonalDataFolder)
            : QStringLiteral(" Saranno eliminate anche le %1 cartelle con i dati raccolti su sua richiesta (%2).")
                  .arg(requestFolders)
                  .arg(kPersonalDataFolder);
    return QStringLiteral("Il cliente sarà reso anonimo: cambieranno %1 schede cliente e %2 chiamate, e saranno "
                          "eliminati %3 documenti allegati.%4")
               .arg(found.clients.size())
               .arg(found.calls.size())
               .arg(found.attachments.size())
               .arg(folders) +
           forgetQuestionEnd(notice);
}

QString forgetQuestionEnd(const QString& notice) {
    return QStringLiteral("\n\nL'operazione non può essere annullata.\n\n%1Procedere?").arg(paragraph(notice));
}

bool forgetClientOnCard(CardScreen* card) {
    const PrivacySubject subject = subjectOfCard(card);
    if (subject.empty()) {
        showWarning(card, QStringLiteral("Per dimenticare un cliente la scheda deve riportarne il codice fiscale o "
                                         "il cognome e nome."));
        return false;
    }
    const PrivacyFindings found = findSubject(subject);
    if (!found.ok) {
        showWarning(card, kArchiveMessage);
        return false;
    }
    if (found.clients.empty() && found.calls.empty()) {
        showInformation(card, QStringLiteral("Nell'archivio non ci sono schede né chiamate di questo cliente."));
        return false;
    }
    if (!confirmDestructive(card, forgetQuestion(found, forgetWhileOthersPresent(Presence::Others(appFolder())),
                                                 personalDataFolders(subject).size())))
        return false;
    const bool done = forgetAndReport(card, subject);
    // The card on screen shows what is stored now.
    if (const std::optional<std::int64_t> number = parseCardNumber(card->lblPosizione->text()))
        card->navigator().showCard(*number);
    return done;
}

void connectPrivacyMenu(CardScreen* card, QToolButton* button) {
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("mnuPrivacy"));
    menu->addAction(QStringLiteral("Tutti i dati del cliente…"), card, [card] { exportPersonalData(card); })
        ->setObjectName(QStringLiteral("actDatiPersonali"));
    menu->addAction(QStringLiteral("Dimentica il cliente…"), card, [card] { forgetClientOnCard(card); })
        ->setObjectName(QStringLiteral("actDimentica"));
    menu->addAction(QStringLiteral("Clienti da non conservare…"), card,
                    [card] { execDialog(new TfrmConservazione(card)); })
        ->setObjectName(QStringLiteral("actConservazione"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
}

} // namespace ombrisa
