#pragma once

// Private to the archive file: what recordfile.cpp (the archive) and recordjournal.cpp (its rollback
// journal) both use. Nothing else includes this header; TRecordFile's interface is recordfile.h.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace ombrisa::recordio {

// Makes a new file's name (a journal, an archive) durable in its folder.
void syncFolderOf(const QByteArray& path);
// Something is at `path`: a file, a folder, a symbolic link even when broken.
bool exists(const QByteArray& path);
// A journal at `path` that could put something back: an emptied one (a finished save whose removal
// failed) counts as absent.
bool journalHoldsBytes(const QByteArray& path);

} // namespace ombrisa::recordio
