#pragma once

// The retention list, from the client card's privacy menu (privacy.h): the clients with no call and no
// change of their card in the last N years, to choose and forget.

#include "core/privacy/privacy.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ombrisa {

class TfrmConservazione : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConservazione(QWidget* parent);

    QSpinBox* txtAnni;
    QPushButton* btnAggiorna;
    QTableWidget* lstClienti;
    QLabel* lblConteggio;
    QPushButton* btnDimentica;
    QPushButton* btnChiudi;

    void refresh();
    void forgetChosen();

private:
    std::vector<RetentionCandidate> shown_;
};

} // namespace ombrisa
