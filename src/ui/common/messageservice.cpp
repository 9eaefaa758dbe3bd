#include "ui/common/messageservice.h"

#include "ui/common/dialoglook.h"

#include <QMessageBox>

namespace ombrisa {
namespace {

QMessageBox::StandardButton standardButton(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Ok:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

class BoxMessages final : public MessageService {
public:
    MsgAnswer show(QWidget* parent, MsgKind kind, MsgButtons buttons, const QString& text,
                   MsgAnswer defaultButton) override {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title = QStringLiteral("Ombrisa");
        switch (kind) {
        case MsgKind::Warning:
            icon = QMessageBox::Warning;
            title = QStringLiteral("Attenzione");
            break;
        case MsgKind::Information:
            icon = QMessageBox::Information;
            title = QStringLiteral("Informazione");
            break;
        case MsgKind::Error:
            icon = QMessageBox::Critical;
            title = QStringLiteral("Errore");
            break;
        case MsgKind::Confirmation:
            icon = QMessageBox::Question;
            title = QStringLiteral("Conferma");
            break;
        case MsgKind::Plain:
            break;
        }
        QMessageBox::StandardButtons set = QMessageBox::Ok;
        if (buttons == MsgButtons::OkCancel)
            set = QMessageBox::Ok | QMessageBox::Cancel;
        else if (buttons == MsgButtons::YesNo)
            set = QMessageBox::Yes | QMessageBox::No;
        else if (buttons == MsgButtons::YesNoCancel)
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        QMessageBox box(icon, title, text, set, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(standardButton(defaultButton));
        applyMessageBoxLook(box);
        switch (box.exec()) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        default:
            return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
        }
    }
};

BoxMessages gBoxMessages;
MessageService* gMessages = nullptr;

} // namespace

MsgButtons buttonsOf(MsgKind kind) {
    switch (kind) {
    case MsgKind::Confirmation:
        return MsgButtons::YesNo;
    case MsgKind::Warning:
        return MsgButtons::OkCancel;
    default:
        return MsgButtons::Ok;
    }
}

MessageService& messageService() {
    return gMessages ? *gMessages : gBoxMessages;
}
void setMessageService(MessageService* service) {
    gMessages = service;
}

void showWarning(QWidget* parent, const QString& text) {
    messageService().show(parent, MsgKind::Warning, buttonsOf(MsgKind::Warning), text, MsgAnswer::Ok);
}
void showInformation(QWidget* parent, const QString& text) {
    messageService().show(parent, MsgKind::Information, buttonsOf(MsgKind::Information), text, MsgAnswer::Ok);
}
void showError(QWidget* parent, const QString& text) {
    messageService().show(parent, MsgKind::Error, buttonsOf(MsgKind::Error), text, MsgAnswer::Ok);
}
bool confirm(QWidget* parent, const QString& text) {
    return messageService().show(parent, MsgKind::Confirmation, buttonsOf(MsgKind::Confirmation), text,
                                 MsgAnswer::Yes) == MsgAnswer::Yes;
}
bool confirmDestructive(QWidget* parent, const QString& text) {
    return messageService().show(parent, MsgKind::Confirmation, buttonsOf(MsgKind::Confirmation), text,
                                 MsgAnswer::No) == MsgAnswer::Yes;
}
void showPlain(QWidget* parent, const QString& text) {
    messageService().show(parent, MsgKind::Plain, buttonsOf(MsgKind::Plain), text, MsgAnswer::Ok);
}
MsgAnswer askYesNoCancel(QWidget* parent, const QString& text) {
    return messageService().show(parent, MsgKind::Confirmation, MsgButtons::YesNoCancel, text, MsgAnswer::Yes);
}

} // namespace ombrisa
