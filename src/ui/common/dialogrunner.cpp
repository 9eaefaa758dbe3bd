#include "ui/common/dialogrunner.h"

#include <QDialog>
#include <QPointer>

namespace ombrisa {
namespace {

class ExecRunner final : public DialogRunner {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};

ExecRunner gExecRunner;
DialogRunner* gRunner = nullptr;

} // namespace

DialogRunner& dialogRunner() {
    return gRunner ? *gRunner : gExecRunner;
}
void setDialogRunner(DialogRunner* runner) {
    gRunner = runner;
}

int execDialog(QDialog* dialog) {
    if (!dialog)
        return QDialog::Rejected;
    QPointer<QDialog> guard(dialog);
    const int result = dialogRunner().run(*dialog);
    delete guard.data(); // null when the owner already destroyed it
    return result;
}

} // namespace ombrisa
