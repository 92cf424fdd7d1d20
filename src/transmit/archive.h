#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "base/program_folder.h"

namespace transmit {

/// The files the transmission archive carries, in order: the account file and the
/// report file when given (empty: left out), every workbook of the program folder whose
/// name starts with "t" (any case), every settings file "*.ini" (but the installation's
/// own settings, which hold the initial password), and "Pi2.dat", "Pi2.idx", "Pi3.dat",
/// "Pi3.idx" where present.
QStringList transmissionArchiveFiles(const base::ProgramFolder& folder, const QString& accountFile,
                                     const QString& reportFile);

/// Ente.ini as the archive stores it: read and written again by the settings reader
/// (store::IniFile), so in UTF-8 as the program writes Ente.ini itself, without the
/// PASSWORD entry of the section LOGIN whatever its letter case, blanks, line ends or
/// byte-order mark; every other section, key, value and comment is kept. A file the
/// program wrote comes out as on disk but for that one line.
QByteArray entitySettingsWithoutPassword(const QByteArray& enteIni);

/// Writes the archive (compression level 9, bare names); Ente.ini is stored through
/// entitySettingsWithoutPassword, the file on disk is not touched. Returns the number
/// of files stored. Throws base::Error.
int writeTransmissionArchive(const QString& archivePath, const QStringList& files);

} // namespace transmit
