#pragma once

#include <QByteArray>
#include <QString>
#include <QList>
#include <QStringList>
#include <utility>
#include <memory>

#include "base/deflate_ahead.h"
#include "base/program_folder.h"

namespace transmit {

/// The files the transmission archive carries, in order: the account file and the
/// report file when given (empty: left out), every workbook of the program folder whose
/// name starts with "t" (any case), every settings file "*.ini" (but the installation's
/// own settings, which hold the initial password), and "Pi2.dat", "Pi2.idx", "Pi3.dat",
/// "Pi3.idx" where present.
QStringList transmissionArchiveFiles(const base::ProgramFolder& folder, const QString& accountFile,
                                     const QString& reportFile);

/// Starts compressing, on a thread of its own, the files of the folder the archive will
/// carry as they are now (all but the two transmission files, written last, and Ente.ini,
/// stored changed), for a writeTransmissionArchive() to come.
std::unique_ptr<base::DeflateAhead> compressArchiveFilesAhead(const base::ProgramFolder& folder);

/// Writes the archive (compression level 9, bare names); Ente.ini is stored without its
/// password (store::withoutPassword), the file on disk is not touched. The entries `ahead`
/// compressed with the same bytes are taken from it. A file of `written` (path, bytes) is
/// stored from those bytes, which the caller has just written and synced to that path,
/// instead of being read back. Returns the number of files stored. Throws base::Error.
int writeTransmissionArchive(const QString& archivePath, const QStringList& files,
                             const base::DeflateAhead* ahead = nullptr,
                             const QList<std::pair<QString, QByteArray>>& written = {});

} // namespace transmit
