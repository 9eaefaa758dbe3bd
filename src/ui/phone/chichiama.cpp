#include "ui/phone/chichiama.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ombrisa {

TfrmChiChiama::TfrmChiChiama(const QString& number, const std::vector<Row>& rows, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmChiChiama"));
    setWindowTitle(QStringLiteral("Chi sta chiamando?"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Il numero %1 è in %2 schede clienti. Scegliere chi sta chiamando:")
                                 .arg(number)
                                 .arg(rows.size()),
                             this);
    intro->setObjectName(QStringLiteral("lblNumero"));
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);
    lstClienti = new QTreeWidget(this);
    lstClienti->setObjectName(QStringLiteral("lstClienti"));
    lstClienti->setRootIsDecorated(false);
    lstClienti->setHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Scheda n."), QStringLiteral("Numero in"),
                                 QStringLiteral("Ultima chiamata")});
    for (const Row& r : rows) {
        auto* item = new QTreeWidgetItem(lstClienti, {r.name, QString::number(r.card), r.field, r.lastCall});
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(r.card));
    }
    lstClienti->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstClienti->setCurrentItem(lstClienti->topLevelItem(0));
    layout->addWidget(lstClienti);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnulla);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstClienti, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(640, 300);
}

std::int64_t TfrmChiChiama::chosenCard() const {
    const QTreeWidgetItem* item = lstClienti->currentItem();
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

} // namespace ombrisa
