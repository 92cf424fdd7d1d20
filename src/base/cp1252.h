#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace base {

/// Windows-1252, the code page of the transmission files and of settings files written
/// by older installations. The five bytes that the code page leaves undefined map to the
/// control characters of the same number, so every byte round-trips.
QString decodeCp1252(QByteArrayView bytes);

/// Encodes text into Windows-1252. A character the code page cannot hold becomes "?" and
/// clears `*ok` when given.
QByteArray encodeCp1252(const QString& text, bool* ok = nullptr);

/// Settings files are UTF-8; a file that is not valid UTF-8 comes from an older
/// installation and is read as Windows-1252 so that its accents survive.
QString decodeUtf8OrCp1252(QByteArrayView bytes);

} // namespace base
