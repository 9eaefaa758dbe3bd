#pragma once

// Who is calling: a number handed over by a telephone system (on the command line or through the
// channel of a running copy) opens the call register on a new card, once the user has signed in:
//  - one client card holds the number: the card's six client fields, today's date and the current
//    time, direction "In entrata", the cursor in the subject;
//  - several: TfrmChiChiama lists them (name, card number, which number matched, last call) and the
//    one chosen fills the card; none chosen leaves the number alone in the preferred telephone;
//  - none: the number in the preferred telephone, and the action "Crea la scheda del cliente" beside
//    the client's name opens the client archive on a new card with the number and the name typed.
// A number that arrives before the sign-in waits for it; the last one wins.
// The flow knows the two cards only as card screens (CardScreen: navigator, field table) registered as
// work areas 1 and 2 (common/workareas.h), and the start menu only as the function that opens a work area,
// so the telephone includes no screen that includes it.

#include "core/phone/phoneindex.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace ombrisa {

// Shows the work area of a start-menu tile and hides the start menu until the area closes
// (TfrmAvvio::openWorkArea).
using WorkAreaOpener = std::function<void(int tile)>;

// Asked when a call arrives while the call card shows a new call with a subject, not yet saved.
inline const QString kUnsavedCallQuestion =
    QStringLiteral("È in arrivo una chiamata dal numero %1, ma la chiamata in corso di scrittura non è stata "
                   "salvata.\n\nLasciarla senza salvarla e aprire una nuova scheda per la chiamata in arrivo?");

class IncomingCalls : public QObject {
    Q_OBJECT
public:
    explicit IncomingCalls(QObject* parent = nullptr);

    // The window to bring to the front while nobody has signed in (the password screen).
    void setSignInWindow(QWidget* window) { signInWindow_ = window; }
    // The user has signed in: `openWorkArea` (the start menu's) opens the call register; a waiting
    // number is shown.
    void signedIn(WorkAreaOpener openWorkArea);

    // A caller's number, as given.
    void receive(const QString& number);

private:
    void show(const QString& number);

    std::optional<PhoneIndex> index_;
    QWidget* signInWindow_ = nullptr;
    bool signedIn_ = false;
    WorkAreaOpener openWorkArea_;
    QString waiting_;
};

} // namespace ombrisa
