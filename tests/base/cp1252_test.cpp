/*
 * Checks the conversions between Windows-1252 bytes and Qt strings, the flag that reports a lossy
 * encoding, and the fallback from UTF-8.
 */
#include <gtest/gtest.h>

#include "base/cp1252.h"

using namespace base;

TEST(Cp1252, EveryByteRoundTrips)
{
    // Bytes that Windows-1252 leaves undefined, such as 0x81, have to survive the round trip too.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    bool ok = false;
    EXPECT_EQ(encodeCp1252(decodeCp1252(all), &ok), all);
    EXPECT_TRUE(ok);
}

TEST(Cp1252, MapsAccentsAndTheEuroSign)
{
    EXPECT_EQ(decodeCp1252("Citt\xe0 \x80"), QStringLiteral("Città €"));
    EXPECT_EQ(encodeCp1252(QStringLiteral("Comunità €")), QByteArray("Comunit\xe0 \x80"));
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    bool ok = true;
    EXPECT_EQ(encodeCp1252(QStringLiteral("a\u4e2db"), &ok), QByteArray("a?b"));
    EXPECT_FALSE(ok);
}

TEST(Cp1252, SettingsTextIsUtf8UnlessItIsNotValid)
{
    EXPECT_EQ(decodeUtf8OrCp1252("Citt\xc3\xa0"), QStringLiteral("Città"));
    // A lone 0xE0 is a truncated UTF-8 sequence, so the text is read as Windows-1252.
    EXPECT_EQ(decodeUtf8OrCp1252("Citt\xe0"), QStringLiteral("Città"));
}
