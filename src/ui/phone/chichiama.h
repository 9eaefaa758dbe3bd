#pragma once

// Who is calling, when the caller's number is on several client cards (incomingcall.h): the cards'
// names, numbers, the telephone field that matched and the last call, to choose one.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace ombrisa {

class TfrmChiChiama : public QDialog {
    Q_OBJECT
public:
    struct Row {
        std::int64_t card;
        QString name;
        QString field;    // caption of the telephone field that matched
        QString lastCall; // "gg/mm/aaaa" or "nessuna"
    };
    TfrmChiChiama(const QString& number, const std::vector<Row>& rows, QWidget* parent);

    // The card of the line chosen (0 before a choice).
    std::int64_t chosenCard() const;

    QTreeWidget* lstClienti;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
};

} // namespace ombrisa
