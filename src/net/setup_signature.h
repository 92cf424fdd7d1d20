#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace net {

/// An Ed25519 public key written as 64 hexadecimal digits; nothing for any other text.
std::optional<QByteArray> parsePublicKey(const QString& hex);
/// An Ed25519 signature written as 128 hexadecimal digits; nothing for any other text.
std::optional<QByteArray> parseSignature(const QString& hex);
/// A SHA-256 digest written as 64 hexadecimal digits; nothing for any other text.
std::optional<QByteArray> parseSha256(const QString& hex);

/// Whether `signature` (64 bytes) is the Ed25519 signature of `message` by the holder of
/// `publicKey` (32 bytes).
bool verifySignature(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

/// The SHA-256 digest (32 bytes) of the whole content of the file; nothing when it cannot
/// be read.
std::optional<QByteArray> fileSha256(const QString& path);

} // namespace net
