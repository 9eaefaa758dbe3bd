#pragma once

// What a data folder holds of the office's data: the archives (files of fixed-size records) and the other
// files the program keeps there (photos, attached documents, the password file, the privacy register and
// the answers to requests for personal data, the import column choices). Not what belongs to one
// workstation or one moment: the presence file, journals (set aside or not), a switch's journal and
// staging files, a server home's local copies, temporary files.
#include <QList>
#include <QString>
#include <cstddef>

namespace ombrisa {

struct OfficeFile {
    QString name;               // relative to the data folder, with '/'
    std::size_t recordSize = 0; // an archive's record size; 0 for any other file
};

// The record size of the archive at `name` (relative to the data folder); 0 when `name` is not an archive.
std::size_t officeArchiveRecordSize(const QString& name);

// The office's files present in `folder`, archives first (the fixed ones, then the work registers by name),
// then the other files by name.
QList<OfficeFile> officeFiles(const QString& folder);

} // namespace ombrisa
