/*
 * Builds signed release information files for the update tests. A Release holds the fields,
 * produces the text to be signed through the program's own ReleaseInfo::signedText, and writes the
 * file with whatever signature it is given; KeyPair supplies that signature. Keeping signing and
 * writing apart lets a test pair a genuine signature with other fields.
 */
#pragma once

#include <sodium.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>

#include "net/release_info.h"

namespace nettest {

/// An Ed25519 key pair made for the test, standing for the maker's.
struct KeyPair
{
    // Both buffers need their full size beforehand, because libsodium writes straight into them.
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');

    KeyPair()
    {
        // sodium_init returns 1 when the library is already initialised, so several key pairs can
        // be made in one process; only a negative result is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }

    QByteArray sign(const QByteArray& bytes) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The length output is declined with a null pointer, since the buffer already has the
        // fixed signature size.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(bytes.constData()),
                             static_cast<unsigned long long>(bytes.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

/// The fields of a release information file, as the maker publishes them.
struct Release
{
    QByteArray product = net::ReleaseInfo::productName().toUtf8();
    QByteArray version = "12.06";
    QByteArray setupFile = "setup-12.06.bin";
    qint64 setupSize = 0;
    QByteArray setupSha256; // raw 32 bytes

    // Size and digest come from the same bytes and so agree. The file name keeps its default even
    // when another version is passed.
    static Release of(const QByteArray& setup, const QByteArray& version = "12.06")
    {
        Release r;
        r.version = version;
        r.setupSize = setup.size();
        r.setupSha256 = QCryptographicHash::hash(setup, QCryptographicHash::Sha256);
        return r;
    }

    QByteArray signedText() const
    {
        return net::ReleaseInfo::signedText(QString::fromUtf8(product), QString::fromUtf8(version),
                                            QString::fromUtf8(setupFile), setupSize, setupSha256);
    }

    /// The file with these fields and `signature` (raw 64 bytes).
    QByteArray file(const QByteArray& signature) const
    {
        // Fields are written without any check, which lets tests produce files that a reader has
        // to refuse.
        return "; Conto Annuale - ultima versione\r\n[Release]\r\nProduct=" + product + "\r\nVersion=" + version +
               "\r\nSetupFile=" + setupFile + "\r\nSetupSize=" + QByteArray::number(setupSize) +
               "\r\nSetupSha256=" + setupSha256.toHex() + "\r\nSignature=" + signature.toHex() + "\r\n";
    }

    /// The file signed by `key`.
    QByteArray signedFile(const KeyPair& key) const { return file(key.sign(signedText())); }
};

} // namespace nettest
