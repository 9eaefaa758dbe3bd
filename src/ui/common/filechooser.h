#pragma once

// File choosers: the service through which screens ask for a file to open or to write. Production: the
// program's QFileDialog (filedialogs.h); tests install TestFileChooser (tests/uisupport) with
// setFileChooser(), and nullptr puts production back.

#include <QString>

class QWidget;

namespace ombrisa {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path, or an empty text when the user cancels. `filter` as in QFileDialog. A name chosen
    // without an extension that is not an existing file stands for the name with `defaultSuffix`
    // ("jpg", without the dot): see withDefaultSuffixToOpen (filedialogs.h).
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                             const QString& defaultSuffix = QString()) = 0;
    // As openFile, for a file to write: `suggested` is the proposed name (or path). A name chosen without
    // an extension gets `defaultSuffix` ("jpg", without the dot) before the chooser asks whether to
    // replace an existing file, so the path returned is the file that will be written.
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                             const QString& defaultSuffix = QString()) = 0;
};
FileChooser& fileChooser();
void setFileChooser(FileChooser* chooser);
// The save choosers' rule for a name chosen without an extension: when the last part of `path` has no
// ".", it gets "." + `suffix`. An empty path or suffix leaves the path as it is.
QString withDefaultSuffix(const QString& path, const QString& suffix);

} // namespace ombrisa
