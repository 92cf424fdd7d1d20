#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace net {

/// What the update server says about the latest release, read from its release
/// information file (format in docs/update-format.md): the product and version, the
/// setup program's file name, size in bytes and SHA-256 digest, all of them covered by
/// one Ed25519 signature of the maker's. Nothing of it is believed before that signature
/// has been checked.
struct ReleaseInfo
{
    QString version;
    QString setupFile;  // a bare file name in the folder of the information file
    QUrl setupUrl;      // setupFile resolved against the information file's address
    qint64 setupSize = 0;
    QByteArray setupSha256; // 32 bytes

    /// The product the releases of this program are published for: "RUOLA" + the survey year.
    static QString productName();

    /// The exact bytes the maker signs for a release: the line "ContoAnnuale release 1"
    /// followed by "Product=", "Version=", "SetupFile=", "SetupSize=" and "SetupSha256="
    /// lines (the digest in lower-case hexadecimal), each ended by a line feed.
    static QByteArray signedText(const QString& product, const QString& version, const QString& setupFile,
                                 qint64 setupSize, const QByteArray& setupSha256);

    /// Reads the file's bytes and checks its signature with `publicKey` (32 bytes).
    /// `address` is where the file was read from; the setup lies in the same folder.
    /// Throws base::Error with texts::invalidInformationFile() when a key is missing or
    /// malformed, the product is another one or the size is not between 1 and
    /// `maxSetupSize`, and with texts::untrustedInformation() when the signature does not
    /// verify.
    static ReleaseInfo parse(const QByteArray& bytes, const QUrl& address, qint64 maxSetupSize,
                             const QByteArray& publicKey);

    /// A version number: whole numbers separated by dots ("12.05").
    static bool isVersionNumber(const QString& text);
    /// Whether `candidate` is a later version than `current`, comparing the numbers
    /// between the dots one by one as whole numbers ("12.10" after "12.05", "12.5" the
    /// same as "12.05"). Both must be version numbers.
    static bool isNewer(const QString& candidate, const QString& current);
};

} // namespace net
