#include "net/setup_signature.h"

#include <sodium.h>

#include <QFile>
#include <QRegularExpression>

namespace net {

namespace {

constexpr qsizetype PUBLIC_KEY_BYTES = crypto_sign_PUBLICKEYBYTES;
constexpr qsizetype SIGNATURE_BYTES = crypto_sign_BYTES;

std::optional<QByteArray> parseHex(const QString& hex, qsizetype bytes)
{
    // QByteArray::fromHex skips what is not a digit; the text is checked whole first.
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]*$"));
    const QString text = hex.trimmed();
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

bool verifyFileSignature(const QString& path, const QByteArray& signature, const QByteArray& publicKey)
{
    if (signature.size() != SIGNATURE_BYTES || publicKey.size() != PUBLIC_KEY_BYTES)
        return false;
    if (sodium_init() < 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const auto* sig = reinterpret_cast<const unsigned char*>(signature.constData());
    const auto* key = reinterpret_cast<const unsigned char*>(publicKey.constData());
    if (size == 0) {
        const unsigned char nothing = 0;
        return crypto_sign_verify_detached(sig, &nothing, 0, key) == 0;
    }
    // The setup program is read through a mapping, not copied into memory.
    uchar* bytes = file.map(0, size);
    if (!bytes)
        return false;
    const bool valid = crypto_sign_verify_detached(sig, bytes, static_cast<unsigned long long>(size), key) == 0;
    file.unmap(bytes);
    return valid;
}

} // namespace net
