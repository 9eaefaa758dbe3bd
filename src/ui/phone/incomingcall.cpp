#include "ui/phone/incomingcall.h"

#include "core/cards/callcard.h"
#include "core/dates/dates.h"
#include "core/records/archivepaths.h"
#include "core/records/records.h"
#include "core/search/searchrules.h"
#include "core/storage/appfolder.h"
#include "core/storage/archive.h"
#include "core/storage/textfield.h"
#include "ui/cards/cardbinding.h"
#include "ui/cards/cardscreen.h"
#include "ui/common/dialogrunner.h"
#include "ui/common/messageservice.h"
#include "ui/common/workareas.h"
#include "ui/phone/chichiama.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <utility>
#include <vector>

namespace ombrisa {

namespace {

constexpr int kWorkAreaClienti = 1;
constexpr int kWorkAreaChiamate = 2;
const QString kCreateClientAction = QStringLiteral("actCreaCliente");

void bringToFront(QWidget* w) {
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    w->raise();
    w->activateWindow();
}

QLineEdit* box(const CardScreen& card, const char* name) {
    return qobject_cast<QLineEdit*>(card.field(QString::fromLatin1(name)));
}

// The card screen registered for `tile` when it is the card over `archive`, else nullptr.
CardScreen* cardArea(int tile, const QString& archive) {
    auto* card = qobject_cast<CardScreen*>(workArea(tile));
    return card && card->navigator().rules().archiveFile == archive ? card : nullptr;
}

void fillFromClient(CardScreen& calls, const TRecCliente& rec) {
    for (const auto& [fieldName, control] : kClientToCall) {
        const int index = fieldIndex(kClienteFields, QString::fromLatin1(fieldName));
        if (QWidget* w = calls.field(QString::fromLatin1(control)); w && index >= 0)
            setControlText(w, GetText(&rec, kClienteFields[static_cast<std::size_t>(index)]));
    }
}

void offerCreateClient(CardScreen& calls, bool offer);

// The action on the call card's name box that creates the client card (in the box only for a number
// nobody has); made once per call card.
QAction* createClientAction(CardScreen& calls) {
    if (auto* existing = calls.findChild<QAction*>(kCreateClientAction))
        return existing;
    QLineEdit* name = box(calls, "txtCliente");
    auto* action = new QAction(QIcon(QStringLiteral(":/phone/art/nuovocliente.svg")),
                               QStringLiteral("Crea la scheda del cliente con questo numero"), name);
    action->setObjectName(kCreateClientAction);
    action->setToolTip(action->text());
    QObject::connect(action, &QAction::triggered, &calls, [&calls] {
        CardScreen* clients = cardArea(kWorkAreaClienti, kClientiFile);
        if (!clients)
            return;
        const QString typedName = box(calls, "txtCliente")->text().trimmed();
        const QString number = box(calls, "txtRecapito") ? box(calls, "txtRecapito")->text() : QString();
        if (clients->isVisible())
            clients->navigator().newCard();
        else
            clients->show(); // showing the screen starts a new card
        if (QLineEdit* n = box(*clients, "txtCliente"))
            n->setText(typedName);
        if (QLineEdit* r = box(*clients, "txtRecapito"))
            r->setText(number);
        offerCreateClient(calls, false);
        bringToFront(clients);
    });
    // Once the card names a client, or shows another call, the action goes away.
    QObject::connect(box(calls, "txtCodFisc"), &QLineEdit::textChanged, action,
                     [&calls] { offerCreateClient(calls, false); });
    return action;
}

void offerCreateClient(CardScreen& calls, bool offer) {
    // The action is in the name box only while offered (a hidden action would still leave its place).
    QAction* action = createClientAction(calls);
    QLineEdit* name = box(calls, "txtCliente");
    const bool present = name->actions().contains(action);
    if (offer && !present)
        name->addAction(action, QLineEdit::TrailingPosition);
    else if (!offer && present)
        name->removeAction(action);
}

} // namespace

IncomingCalls::IncomingCalls(QObject* parent) : QObject(parent) {}

void IncomingCalls::signedIn(WorkAreaOpener openWorkArea) {
    signedIn_ = true;
    openWorkArea_ = std::move(openWorkArea);
    if (waiting_.isEmpty())
        return;
    // After the start menu has shown itself.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QString number = std::exchange(waiting_, QString());
            if (!number.isEmpty())
                show(number);
        },
        Qt::QueuedConnection);
}

void IncomingCalls::receive(const QString& number) {
    if (!signedIn_) {
        waiting_ = number;
        bringToFront(signInWindow_);
        return;
    }
    show(number);
}

void IncomingCalls::show(const QString& number) {
    CardScreen* calls = cardArea(kWorkAreaChiamate, kChiamateFile);
    if (!calls)
        return;
    QLineEdit* subject = box(*calls, "txtOggetto");
    if (calls->isVisible()) {
        // A call being written and not yet saved is not thrown away without asking.
        const bool writing = calls->lblPosizione->text().isEmpty() && !subject->text().trimmed().isEmpty();
        bringToFront(calls);
        if (writing && !confirmDestructive(calls, kUnsavedCallQuestion.arg(number)))
            return;
        calls->navigator().newCard();
    } else if (openWorkArea_)
        openWorkArea_(kWorkAreaChiamate); // showing the screen starts a new card
    else
        calls->show();
    bringToFront(calls);
    offerCreateClient(*calls, false);
    if (auto* direction = qobject_cast<QComboBox*>(calls->field(QStringLiteral("txtTipo"))))
        direction->setCurrentText(kTipoEntrata);

    const std::optional<GivenNumber> given = phoneFromArgument(number);
    std::vector<PhoneMatch> matches;
    if (given) {
        // One index for the run, made again when the data folder is another one.
        const QString path = appPath(kClientiFile);
        if (!index_ || index_->path() != path)
            index_.emplace(path);
        QString error;
        if (!index_->find(given->comparable, &matches, &error)) {
            showError(calls, kArchiveMessage);
            matches.clear();
        }
    }
    std::int64_t card = matches.size() == 1 ? matches.front().card : 0;
    if (matches.size() > 1) {
        QStringList codes;
        std::vector<TRecCliente> records(matches.size());
        for (std::size_t i = 0; i < matches.size(); ++i) {
            readCard(appPath(kClientiFile), sizeof(TRecCliente), matches[i].card, &records[i]);
            codes << GetText(records[i].CodFisc);
        }
        std::vector<QDate> last;
        if (!lastCallDates(appPath(kChiamateFile), codes, &last))
            last.assign(matches.size(), QDate());
        std::vector<TfrmChiChiama::Row> rows;
        for (std::size_t i = 0; i < matches.size(); ++i)
            rows.push_back({matches[i].card, matches[i].name,
                            QString::fromUtf8(kClientPhoneFields[static_cast<std::size_t>(matches[i].field)].caption),
                            last[i].isValid() ? formatDate(last[i]) : QStringLiteral("nessuna")});
        auto* chooser = new TfrmChiChiama(number, rows, calls);
        std::int64_t chosen = 0;
        QObject::connect(chooser, &QDialog::accepted, calls, [&chosen, chooser] { chosen = chooser->chosenCard(); });
        execDialog(chooser);
        card = chosen;
        // The chooser had the keyboard: without a window manager nobody gives it back, and the subject
        // box would take the typing without its focus frame and cursor.
        bringToFront(calls);
    }
    TRecCliente rec;
    if (card > 0 && readCard(appPath(kClientiFile), sizeof rec, card, &rec)) {
        fillFromClient(*calls, rec);
    } else if (QLineEdit* recapito = box(*calls, "txtRecapito")) {
        recapito->setText(number);
        offerCreateClient(*calls, matches.empty());
    }
    subject->setFocus();
}

} // namespace ombrisa
