#pragma once

#include <QString>

namespace store::password {

/// Stored form of the program's password. New values are argon2id hashes (libsodium) with
/// a fresh random salt and the work factor inside: one printable line that starts with
/// HASH_MARKER. A value without the marker is in the earlier reversible form of older
/// installations, still accepted so that their users can log in once and be upgraded.
inline constexpr char16_t HASH_MARKER[] = u"$argon2id$";

/// The hash form of a password. Throws base::Error when the hash cannot be made (out of
/// memory).
QString hash(const QString& password);

bool isHashForm(const QString& stored);

/// Whether the typed password matches the stored value (either form); letter case counts.
bool verify(const QString& typed, const QString& stored);

/// Reads a value of the earlier form back into the password it encodes.
QString decodeEarlierForm(const QString& stored);

/// Makes a value of the earlier form from a password and its 16-character prefix; only
/// needed to test that older values are still read.
QString encodeEarlierForm(const QString& password, const QString& prefix16);

} // namespace store::password
