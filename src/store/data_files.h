#pragma once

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

} // namespace store
