#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "base/safe_file.h"

namespace store {

/// The file of the program folder that keeps the versions of its tables and settings files.
inline QString historyFileName() { return QStringLiteral("Storico.db"); }

/// Who may read a data file of the program folder, by its bare name (letter case ignored):
/// the entity's settings file and the version history hold the password hash, and are the
/// owner's alone; every other file follows the user's umask. Every writer of such a file
/// takes its access from here.
base::FileAccess dataFileAccess(const QString& fileName);

/// Ente.ini as the transmission archive stores it: read and written again by the settings
/// reader (store::IniFile), so in UTF-8 as the program writes Ente.ini itself, without the
/// PASSWORD entry of the section LOGIN whatever its letter case, blanks, line ends or
/// byte-order mark; every other section, key, value and comment is kept. A file the
/// program wrote comes out as on disk but for that one line. Throws base::Error when the
/// bytes cannot be read as a settings file.
QByteArray withoutPassword(const QByteArray& enteIni);

/// The stored PASSWORD of an Ente.ini's bytes, or nothing when it has none. A file
/// damaged by zero characters is read without them, so that the password in force can be
/// kept when an earlier version replaces it.
std::optional<QString> storedPassword(const QByteArray& enteIni);

/// The bytes of an Ente.ini with `stored` as its PASSWORD entry.
QByteArray withPassword(const QByteArray& enteIni, const QString& stored);

} // namespace store
