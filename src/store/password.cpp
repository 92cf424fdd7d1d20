#include "store/password.h"

#include <sodium.h>

#include "base/cp1252.h"
#include "base/error.h"

namespace store::password {

namespace {

void ensureSodium()
{
    if (sodium_init() < 0)
        throw base::Error(QStringLiteral("Impossibile inizializzare la libreria crittografica."));
}

} // namespace

QString hash(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw base::Error(QStringLiteral("Memoria insufficiente per cifrare la password."));
    return QString::fromLatin1(out);
}

bool isHashForm(const QString& stored)
{
    return stored.startsWith(QStringView(HASH_MARKER));
}

bool verify(const QString& typed, const QString& stored)
{
    if (isHashForm(stored)) {
        ensureSodium();
        const QByteArray hashText = stored.toLatin1();
        const QByteArray utf8 = typed.toUtf8();
        if (hashText.size() >= crypto_pwhash_STRBYTES)
            return false;
        return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(),
                                        static_cast<unsigned long long>(utf8.size())) == 0;
    }
    // An empty stored value reads back as the empty password, as older installations had it.
    return typed == decodeEarlierForm(stored);
}

QString decodeEarlierForm(const QString& stored)
{
    // The earlier form works on the bytes of the Windows code page.
    const QByteArray t = base::encodeCp1252(stored);
    const int length = static_cast<int>(t.size());
    QByteArray plain;
    plain.reserve(t.size());
    for (int i = 0; i < length; ++i) {
        const int code = static_cast<unsigned char>(t[i]);
        plain += static_cast<char>(((code - (length % 256) - i + 255) % 256 + 256) % 256);
    }
    return base::decodeCp1252(plain.mid(16, 256));
}

QString encodeEarlierForm(const QString& password, const QString& prefix16)
{
    const QByteArray s = base::encodeCp1252(prefix16 + password);
    const int length = static_cast<int>(s.size());
    QByteArray out;
    out.reserve(s.size());
    for (int i = 0; i < length; ++i) {
        const int code = static_cast<unsigned char>(s[i]);
        out += static_cast<char>((code + i + (length % 256) + 1) % 256);
    }
    return base::decodeCp1252(out);
}

} // namespace store::password
