#pragma once

#include <QByteArray>
#include <QString>

namespace app {

class FolderAccess;

/// The name the version history keeps a file under, from what a user names: a table by its
/// name or file name ("Tab1", "tab1.vts") or one of the two settings files ("ente.ini"),
/// whatever the letter case, spelt as the program names the file. Throws base::Error for a
/// name that cannot be a table's or a settings file's.
QString versionedFileName(const QString& given);

/// Whether `name` (as versionedFileName() gives it) is one of the two settings files.
bool isSettingsFileName(const QString& name);

/// Puts version `number` of the settings file `name`, whose bytes are `bytes`, back in the
/// folder as the program writes the file: the password now in force is kept (a version
/// never brings an old one back), the file owner-only where it holds the password, and the
/// write recorded as "Ripristino versione N". The access must write. Throws base::Error;
/// the file is then as it was.
void restoreSettingsVersion(FolderAccess& access, const QString& name, int number, const QByteArray& bytes);

/// "Ripristinata la versione N di NAME."
QString restoredVersionMessage(int number, const QString& name);

} // namespace app
