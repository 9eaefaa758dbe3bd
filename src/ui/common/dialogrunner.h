#pragma once

// Modal dialogs: how they are run, and the one way the program opens one.

class QDialog;

namespace ombrisa {

// Production: QDialog::exec(). Tests install TestDialogs (tests/uisupport/fakes.h) with
// setDialogRunner(): the dialog is shown without a nested event loop and the test's own steps act on
// it. nullptr puts production back.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    virtual int run(QDialog& dialog) = 0;
};
DialogRunner& dialogRunner();
void setDialogRunner(DialogRunner* runner);

// The one way the program opens a dialog: the caller creates it with its owner as parent
// (`new TfrmGuida(this)`) and prepares it; execDialog shows it modally, destroys it when it closes
// and returns its result (QDialog::Accepted / Rejected).
int execDialog(QDialog* dialog);

} // namespace ombrisa
