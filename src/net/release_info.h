#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace net {

/// What the update server says about the latest release, read from its release
/// information file (format in docs/update-format.md): the version, where its setup
/// program is, the setup's size in bytes and its Ed25519 signature.
struct ReleaseInfo
{
    QString version;
    QUrl setupUrl; // http or https
    qint64 setupSize = 0;
    QByteArray signature; // 64 bytes

    /// Reads the file's bytes. `address` is where the file was read from: a relative
    /// setup address is taken relative to it. Throws base::Error with the "not valid"
    /// message when a key is missing or malformed, the setup address is not http(s), or
    /// the size is not between 1 and `maxSetupSize`.
    static ReleaseInfo parse(const QByteArray& bytes, const QUrl& address, qint64 maxSetupSize);

    /// A version number: whole numbers separated by dots ("12.05").
    static bool isVersionNumber(const QString& text);
    /// Whether `candidate` is a later version than `current`, comparing the numbers
    /// between the dots one by one as whole numbers ("12.10" after "12.05", "12.5" the
    /// same as "12.05"). Both must be version numbers.
    static bool isNewer(const QString& candidate, const QString& current);
};

} // namespace net
