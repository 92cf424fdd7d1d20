#pragma once

#include <QByteArray>
#include <QString>

namespace history {

/// Whether `file` (a bare file name, letter case ignored) is the settings file that holds
/// the password hash, Ente.ini.
bool holdsPassword(const QString& file);

/// The bytes of the kept file `file` as the history keeps them. For Ente.ini: without the
/// line of the PASSWORD entry of section LOGIN (every such line, section and key found
/// without regard to letter case and blanks around them, as the settings reader finds
/// them), each other byte as it is. Any other file's bytes are returned as they are.
QByteArray withoutPassword(const QString& file, const QByteArray& bytes);

/// The bytes to write back when a kept version of `file` is restored, `current` being the
/// file as it is now (empty when missing). For Ente.ini: the version with the current
/// file's PASSWORD entry in its LOGIN section, at the place the current file has it (after
/// the same key, else first in the section; a section LOGIN is added at the end when the
/// version has none), so a restore never brings back an older password nor drops the one
/// in use; without a PASSWORD entry in `current`, the version without one. Any other
/// file's version is returned as it is.
QByteArray settingsVersionForRestore(const QString& file, const QByteArray& version, const QByteArray& current);

} // namespace history
