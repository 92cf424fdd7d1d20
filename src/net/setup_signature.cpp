/*
 * Decodes keys, signatures and digests from hexadecimal, checks Ed25519 signatures with libsodium
 * and hashes files with Qt. Bad input and failures come back as an empty optional or false, not as
 * exceptions.
 */
#include "net/setup_signature.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace net {

namespace {

constexpr qsizetype PUBLIC_KEY_BYTES = crypto_sign_PUBLICKEYBYTES;
constexpr qsizetype SIGNATURE_BYTES = crypto_sign_BYTES;
constexpr qsizetype SHA256_BYTES = 32;

std::optional<QByteArray> parseHex(const QString& hex, qsizetype bytes)
{
    // QByteArray::fromHex skips what is not a digit; the text is checked whole first.
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]*$"));
    const QString text = hex.trimmed();
    // The exact length also rules out an empty text and an odd number of digits: 32 bytes need 64
    // digits.
    if (text.size() != 2 * bytes || !digits.match(text).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

std::optional<QByteArray> parsePublicKey(const QString& hex)
{
    return parseHex(hex, PUBLIC_KEY_BYTES);
}

std::optional<QByteArray> parseSignature(const QString& hex)
{
    return parseHex(hex, SIGNATURE_BYTES);
}

std::optional<QByteArray> parseSha256(const QString& hex)
{
    return parseHex(hex, SHA256_BYTES);
}

bool verifySignature(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    // libsodium gets bare pointers for the signature and the key and assumes their lengths, so a
    // shorter array would be read past its end.
    if (signature.size() != SIGNATURE_BYTES || publicKey.size() != PUBLIC_KEY_BYTES)
        return false;
    // May be called repeatedly: it returns 1 when the library is already set up, and only a
    // negative result is a failure.
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

std::optional<QByteArray> fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The hash reads from the device piece by piece, so a large setup is not loaded whole into
    // memory.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return hash.result();
}

} // namespace net
