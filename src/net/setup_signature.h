#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace net {

/// An Ed25519 public key written as 64 hexadecimal digits; nothing for any other text.
std::optional<QByteArray> parsePublicKey(const QString& hex);
/// An Ed25519 signature written as 128 hexadecimal digits; nothing for any other text.
std::optional<QByteArray> parseSignature(const QString& hex);

/// Whether `signature` (64 bytes) is the Ed25519 signature, by the holder of
/// `publicKey` (32 bytes), of the whole content of the file. False also when the file
/// cannot be read.
bool verifyFileSignature(const QString& path, const QByteArray& signature, const QByteArray& publicKey);

} // namespace net
