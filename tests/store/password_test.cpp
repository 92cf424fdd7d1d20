/*
 * Checks the two stored forms of a password: the salted hash and the earlier reversible form,
 * which must still be read back and verified. Values go from hash or encodeEarlierForm to verify,
 * which has to accept both forms, and an empty stored value for the empty password.
 */
#include <gtest/gtest.h>

#include "base/cp1252.h"
#include "store/password.h"

using namespace store;

TEST(Password, HashFormVerifiesOnlyTheSamePasswordWithTheSameCase)
{
    const QString stored = password::hash(QStringLiteral("Segreta2016!"));
    EXPECT_TRUE(password::isHashForm(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Segreta")));
    EXPECT_FALSE(stored.contains(QLatin1Char('\n')));
    EXPECT_TRUE(password::verify(QStringLiteral("Segreta2016!"), stored));
    EXPECT_FALSE(password::verify(QStringLiteral("segreta2016!"), stored));
    EXPECT_FALSE(password::verify(QString(), stored));
    // A fresh salt each time.
    EXPECT_NE(password::hash(QStringLiteral("Segreta2016!")), stored);
}

TEST(Password, EarlierFormIsReadBackAndVerified)
{
    const QString prefix = QStringLiteral("0123456789ABCDEF");
    // The last one, of 300 characters, shows that the earlier form keeps the first 256.
    for (const QString& p : {QStringLiteral("pippo"), QStringLiteral("Città2015"), QString(QLatin1Char('x')).repeated(300)}) {
        SCOPED_TRACE(p.left(20).toStdString());
        const QString stored = password::encodeEarlierForm(p, prefix);
        EXPECT_FALSE(password::isHashForm(stored));
        EXPECT_EQ(password::decodeEarlierForm(stored), p.left(256));
        EXPECT_TRUE(password::verify(p.left(256), stored));
        EXPECT_FALSE(password::verify(p.toUpper() + QStringLiteral("1"), stored));
    }
}

TEST(Password, EarlierFormDecodesByHand)
{
    // s = 16 blanks + "ab", L = 18: byte i becomes code + i + 18 + 1.
    QByteArray bytes;
    const QByteArray s = QByteArray(16, ' ') + "ab";
    for (int i = 0; i < s.size(); ++i)
        bytes += static_cast<char>(s[i] + i + 19);
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 98 + 17 + 19);
    // The sums can pass 127, for example 97 + 16 + 19 = 132 for the a, so the bytes go through
    // Windows-1252 to become the text that is decoded. The first 16 characters are a prefix and
    // are dropped.
    EXPECT_EQ(password::decodeEarlierForm(base::decodeCp1252(bytes)), QStringLiteral("ab"));
}

TEST(Password, EmptyStoredValueIsTheEmptyPassword)
{
    EXPECT_TRUE(password::verify(QString(), QString()));
    EXPECT_FALSE(password::verify(QStringLiteral("x"), QString()));
}
