#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "base/safe_file.h"

namespace store {

/// Who may read a data file of the program folder: the files that hold the password hash,
/// or copies of them (Ente.ini, the version history), are the owner's alone; the others
/// follow the user's umask. `fileName` is a bare name; letter case is ignored.
base::FileAccess dataFileAccess(const QString& fileName);

/// The bytes of an Ente.ini without its PASSWORD entry (section LOGIN), everything else
/// as the settings reader writes it. Throws base::Error when the bytes cannot be read as
/// a settings file.
QByteArray withoutPassword(const QByteArray& enteIni);

/// The stored PASSWORD of an Ente.ini's bytes, or nothing when it has none. A file
/// damaged by zero characters is read without them, so that the password in force can be
/// kept when an earlier version replaces it.
std::optional<QString> storedPassword(const QByteArray& enteIni);

/// The bytes of an Ente.ini with `stored` as its PASSWORD entry.
QByteArray withPassword(const QByteArray& enteIni, const QString& stored);

} // namespace store
