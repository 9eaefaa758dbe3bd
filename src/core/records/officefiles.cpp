#include "core/records/officefiles.h"

#include "core/import/importtargets.h"
#include "core/privacy/privacy.h"
#include "core/records/archivepaths.h"
#include "core/records/carddates.h"
#include "core/records/records.h"
#include "core/storage/archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace ombrisa {

namespace {

const QString kWorkRegisterPrefix = QStringLiteral("Lavori_Dipendente_CF_");
const QString kWorkRegisterSuffix = QStringLiteral(".pro");

// Files left beside an archive by one save or one replacement, never the office's data.
bool transient(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".journal")) || fileName.contains(QLatin1String(".journal.scartato-")) ||
           fileName.endsWith(QLatin1String(".nuovo"));
}

} // namespace

std::size_t officeArchiveRecordSize(const QString& name) {
    if (name == kClientiFile)
        return kClienteArchive.recordSize;
    if (name == kChiamateFile)
        return kChiamataArchive.recordSize;
    if (name == kDipendentiFile)
        return kDipendenteArchive.recordSize;
    if (name == kClientDatesFile)
        return kCardDatesRecordSize;
    const QString inWorks = kLavoriFolder + QLatin1Char('/');
    if (name.startsWith(inWorks)) {
        const QString file = name.mid(inWorks.size());
        if (!file.contains(QLatin1Char('/')) && file.startsWith(kWorkRegisterPrefix) &&
            file.endsWith(kWorkRegisterSuffix) && file.size() > kWorkRegisterPrefix.size() + kWorkRegisterSuffix.size())
            return kLavoroArchive.recordSize;
    }
    return 0;
}

QList<OfficeFile> officeFiles(const QString& folder) {
    QList<OfficeFile> files;
    const QDir dir(folder);
    for (const QString& name : {kClientiFile, kChiamateFile, kDipendentiFile, kClientDatesFile})
        if (Archive::Present(dir.filePath(name)))
            files.push_back({name, officeArchiveRecordSize(name)});
    for (const QString& name : QDir(dir.filePath(kLavoriFolder))
                                   .entryList({kWorkRegisterPrefix + QLatin1Char('*') + kWorkRegisterSuffix},
                                              QDir::Files, QDir::Name)) {
        const QString relative = kLavoriFolder + QLatin1Char('/') + name;
        if (const std::size_t size = officeArchiveRecordSize(relative))
            files.push_back({relative, size});
    }
    QStringList plain;
    for (const QString& sub : {kAnagraficaFolder, kAllegatiFolder, kPersonalDataFolder}) {
        QDirIterator it(dir.filePath(sub), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!transient(QFileInfo(path).fileName()))
                plain << dir.relativeFilePath(path);
        }
    }
    for (const QString& name : {kPasswordFile, kPrivacyRegisterFile, kImportMappingsFile})
        if (QFileInfo(dir.filePath(name)).isFile())
            plain << name;
    plain.sort();
    for (const QString& name : plain)
        files.push_back({name, 0});
    return files;
}

} // namespace ombrisa
