#include "ui/common/filechooser.h"

#include "ui/common/filedialogs.h"

#include <QFileDialog>

namespace ombrisa {
namespace {

class DialogChooser final : public FileChooser {
public:
    QString openFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                     const QString& defaultSuffix) override {
        return chooseFileToOpen(parent, caption, folder, filter, defaultSuffix);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                     const QString& defaultSuffix) override {
        QFileDialog dialog(parent, caption, suggested, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(defaultSuffix); // added before the question about replacing a file
        italianiseFileDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // The dialog applies the rule itself; a platform dialog may not.
        return withDefaultSuffix(dialog.selectedFiles().constFirst(), defaultSuffix);
    }
};

DialogChooser gDialogChooser;
FileChooser* gChooser = nullptr;

} // namespace

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    const QStringView name = QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (path.isEmpty() || suffix.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

FileChooser& fileChooser() {
    return gChooser ? *gChooser : gDialogChooser;
}
void setFileChooser(FileChooser* chooser) {
    gChooser = chooser;
}

} // namespace ombrisa
