#include "ui/privacy/conservazione.h"

#include "core/dates/dates.h"
#include "core/records/archivepaths.h"
#include "core/search/searchrules.h"
#include "core/storage/appfolder.h"
#include "core/storage/archive.h"
#include "core/storage/textfield.h"
#include "ui/common/conventions.h"
#include "ui/common/dialoglook.h"
#include "core/dates/clock.h"
#include "ui/common/messageservice.h"
#include "ui/privacy/privacy.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrisa {

TfrmConservazione::TfrmConservazione(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConservazione"));
    setWindowTitle(QStringLiteral(" Clienti da non conservare"));
    applyDialogLook(this);

    auto* intro = new QLabel(
        QStringLiteral("Clienti senza chiamate né modifiche della scheda negli ultimi anni: candidati all'oblio. "
                       "Spuntare quelli da dimenticare."),
        this);
    intro->setWordWrap(true);
    txtAnni = new QSpinBox(this);
    txtAnni->setObjectName(QStringLiteral("txtAnni"));
    txtAnni->setRange(1, 100);
    txtAnni->setValue(10);
    txtAnni->setSuffix(QStringLiteral(" anni"));
    btnAggiorna = new QPushButton(QStringLiteral("Aggiorna"), this);
    btnAggiorna->setObjectName(QStringLiteral("btnAggiorna"));
    lstClienti = new QTableWidget(0, 4, this);
    lstClienti->setObjectName(QStringLiteral("lstClienti"));
    lstClienti->setHorizontalHeaderLabels({QStringLiteral("Scheda n."), QStringLiteral("Cognome e nome"),
                                           QStringLiteral("Ultima chiamata"), QStringLiteral("Ultima modifica")});
    lstClienti->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lstClienti->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lstClienti->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    lstClienti->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    lstClienti->setWordWrap(false);
    lstClienti->verticalHeader()->hide();
    lstClienti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstClienti->setSelectionBehavior(QAbstractItemView::SelectRows);
    lblConteggio = new QLabel(this);
    lblConteggio->setObjectName(QStringLiteral("lblConteggio"));
    btnDimentica = new QPushButton(QStringLiteral("Dimentica i clienti spuntati"), this);
    btnDimentica->setObjectName(QStringLiteral("btnDimentica"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    for (QPushButton* b : {btnAggiorna, btnDimentica, btnChiudi}) {
        b->setAutoDefault(false);
        makeClickable(b);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Nessuna chiamata negli ultimi"), this));
    top->addWidget(txtAnni);
    top->addWidget(btnAggiorna);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblConteggio, 1);
    bottom->addWidget(btnDimentica);
    bottom->addWidget(btnChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(top);
    layout->addWidget(lstClienti, 1);
    layout->addLayout(bottom);
    resize(720, 520);

    connect(btnAggiorna, &QPushButton::clicked, this, &TfrmConservazione::refresh);
    connect(btnDimentica, &QPushButton::clicked, this, &TfrmConservazione::forgetChosen);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

void TfrmConservazione::refresh() {
    const RetentionList list = retentionCandidates(txtAnni->value(), clock().today());
    lstClienti->setRowCount(0);
    shown_.clear();
    if (!list.ok) {
        lblConteggio->setText(QString());
        showWarning(this, kArchiveMessage);
        return;
    }
    shown_ = list.candidates;
    lstClienti->setRowCount(static_cast<int>(shown_.size()));
    for (int row = 0; row < lstClienti->rowCount(); ++row) {
        const RetentionCandidate& c = shown_[static_cast<std::size_t>(row)];
        auto* number = new QTableWidgetItem(QString::number(c.card));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        number->setCheckState(Qt::Unchecked);
        lstClienti->setItem(row, 0, number);
        lstClienti->setItem(row, 1, new QTableWidgetItem(c.name));
        lstClienti->setItem(
            row, 2,
            new QTableWidgetItem(c.lastCall.isValid() ? formatDate(c.lastCall) : QStringLiteral("nessuna chiamata")));
        // A card written before the program kept its dates: when it last changed is not known.
        lstClienti->setItem(
            row, 3,
            new QTableWidgetItem(c.lastChange.isValid() ? formatDate(c.lastChange) : QStringLiteral("sconosciuta")));
    }
    lblConteggio->setText(QStringLiteral("Clienti elencati: %1").arg(shown_.size()));
}

void TfrmConservazione::forgetChosen() {
    std::vector<PrivacySubject> chosen;
    for (int row = 0; row < lstClienti->rowCount(); ++row) {
        if (lstClienti->item(row, 0)->checkState() != Qt::Checked)
            continue;
        // The card as stored now: its code, or its name when it has none.
        TRecCliente card;
        QString error;
        const RetentionCandidate& c = shown_[static_cast<std::size_t>(row)];
        if (!readCard(appPath(kClientiFile), sizeof card, c.card, &card, &error)) {
            showWarning(this, kArchiveMessage);
            return;
        }
        PrivacySubject subject{trimText(GetText(card.CodFisc)), QString()};
        if (subject.codFisc.isEmpty())
            subject.name = trimText(GetText(card.Cliente));
        if (!subject.empty())
            chosen.push_back(subject);
    }
    if (chosen.empty()) {
        showInformation(this, QStringLiteral("Spuntare nell'elenco i clienti da dimenticare."));
        return;
    }
    if (!confirmDestructive(this, (chosen.size() == 1 ? QStringLiteral("Sarà reso anonimo 1 cliente, con le sue "
                                                                       "chiamate, i documenti allegati e le cartelle "
                                                                       "dei dati raccolti su sua richiesta.")
                                                      : QStringLiteral("Saranno resi anonimi %1 clienti, con le loro "
                                                                       "chiamate, i documenti allegati e le cartelle "
                                                                       "dei dati raccolti su loro richiesta.")
                                                            .arg(chosen.size())) +
                                      forgetQuestionEnd(forgetWhileOthersPresent(Presence::Others(appFolder())))))
        return;
    std::size_t clients = 0;
    std::size_t calls = 0;
    for (const PrivacySubject& subject : chosen) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ForgetReport report = forgetSubject(subject, clock().now());
        QApplication::restoreOverrideCursor();
        clients += report.clientsDone.size();
        calls += report.callsDone.size();
        if (!report.ok || !report.filesFailed.isEmpty()) {
            showWarning(this, report.summary());
            refresh();
            return;
        }
    }
    showInformation(
        this, QStringLiteral("Schede cliente anonimizzate: %1; chiamate anonimizzate: %2.").arg(clients).arg(calls));
    refresh();
}

} // namespace ombrisa
