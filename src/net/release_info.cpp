/*
 * Turns the bytes of a release information file into a ReleaseInfo, or throws. The parse checks
 * each value's form first, rebuilds the signed text from the parsed values, verifies the signature
 * over it, and only then compares product and size with what this program accepts. Nothing is kept
 * between calls, so a ReleaseInfo that parse returns has passed all of these checks.
 */
#include "net/release_info.h"

// SimpleIni sees UTF-8 bytes only; Qt decodes the values.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QRegularExpression>
#include <QVersionNumber>

#include "base/error.h"
#include "net/net_texts.h"
#include "net/setup_signature.h"

namespace net {

namespace {

constexpr int MAX_VERSION_LENGTH = 32;

[[noreturn]] void invalid()
{
    throw base::Error(texts::invalidInformationFile());
}

QVersionNumber versionOf(const QString& text)
{
    // "12.05.0" is the same release as "12.05".
    return QVersionNumber::fromString(text).normalized();
}

} // namespace

bool ReleaseInfo::isVersionNumber(const QString& text)
{
    // At most nine digits a group keeps each number below the limit of a 32-bit int, which is how
    // QVersionNumber holds its segments.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})*$"));
    return text.size() <= MAX_VERSION_LENGTH && pattern.match(text).hasMatch();
}

bool ReleaseInfo::isNewer(const QString& candidate, const QString& current)
{
    Q_ASSERT(isVersionNumber(candidate) && isVersionNumber(current));
    // Without the normalizing, QVersionNumber would put 12.5.0 after 12.5 and offer the running
    // release as an update.
    return QVersionNumber::compare(versionOf(candidate), versionOf(current)) > 0;
}

QString ReleaseInfo::productName()
{
    return QStringLiteral("RUOLA") + QString::number(CA_SURVEY_YEAR);
}

QByteArray ReleaseInfo::signedText(const QString& product, const QString& version, const QString& setupFile,
                                   qint64 setupSize, const QByteArray& setupSha256)
{
    // These bytes must match what was signed, so any change of order, spelling or line ends makes
    // existing signatures fail. Size and digest are written afresh from their parsed values: "007"
    // in the file is signed as "7", and upper-case digest digits as lower-case.
    return "ContoAnnuale release 1\nProduct=" + product.toUtf8() + "\nVersion=" + version.toUtf8() +
           "\nSetupFile=" + setupFile.toUtf8() + "\nSetupSize=" + QByteArray::number(setupSize) +
           "\nSetupSha256=" + setupSha256.toHex() + "\n";
}

ReleaseInfo ReleaseInfo::parse(const QByteArray& bytes, const QUrl& address, qint64 maxSetupSize,
                               const QByteArray& publicKey)
{
    CSimpleIniA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
    if (ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
        invalid();
    // A missing key ends the parse here; a key with an empty value comes back as an empty string
    // and is left to the checks below.
    auto read = [&ini](const char* key) {
        const char* value = ini.GetValue("Release", key, nullptr);
        if (!value)
            invalid();
        return QString::fromUtf8(value).trimmed();
    };

    const QString product = read("Product");
    ReleaseInfo info;
    info.version = read("Version");
    if (!isVersionNumber(info.version))
        invalid();

    // A bare name in the folder of the information file: no other server, scheme or folder.
    static const QRegularExpression bareName(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$"));
    info.setupFile = read("SetupFile");
    if (!bareName.match(info.setupFile).hasMatch())
        invalid();
    info.setupUrl = address.resolved(QUrl(info.setupFile));

    bool ok = false;
    const QString sizeText = read("SetupSize");
    // toLongLong alone would also take a sign, such as "+5"; twelve digits always fit a qint64.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    info.setupSize = sizeText.toLongLong(&ok);
    if (!ok || !digits.match(sizeText).hasMatch())
        invalid();

    const std::optional<QByteArray> sha256 = parseSha256(read("SetupSha256"));
    const std::optional<QByteArray> signature = parseSignature(read("Signature"));
    if (!sha256 || !signature)
        invalid();
    info.setupSha256 = *sha256;

    // The product as read, not productName(), goes into the signed text. A correctly signed file
    // for another product therefore passes here and is refused below as invalid, not as untrusted.
    if (!verifySignature(signedText(product, info.version, info.setupFile, info.setupSize, info.setupSha256),
                         *signature, publicKey))
        throw base::Error(texts::untrustedInformation());

    // Signed, but not for this program, or beyond what this installation downloads.
    if (product != productName() || info.setupSize < 1 || info.setupSize > maxSetupSize)
        invalid();
    return info;
}

} // namespace net
