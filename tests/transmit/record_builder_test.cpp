/*
 * Pins down the character-level rules of RecordBuilder: rounding, zero filling, signs, overflow,
 * cutting and padding.
 */
#include <gtest/gtest.h>

#include "transmit/record_builder.h"

using transmit::RecordBuilder;

// The sign comes on top of the digits, so -1 in 12 digits takes 13 characters, while -0.4 rounds
// to zero and shows no sign.
TEST(RecordBuilder, NumbersAreZeroFilledAndOverflowTheirField)
{
    struct Case
    {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {123, 5, "00123"},       {0, 12, "000000000000"}, {2.5, 3, "003"},    {2.4999, 3, "002"},
        {-1, 12, "-000000000001"}, {123456, 5, "123456"},  {99999, 5, "99999"}, {-0.4, 2, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecordBuilder().number(c.value, c.digits).record(), QString::fromLatin1(c.text));
    }
}

// Rounding carries into the integer part: 99.995 gives 100,00.
TEST(RecordBuilder, DecimalsHaveACommaAndTwoDigits)
{
    struct Case
    {
        double value;
        int intDigits;
        const char* text;
    };
    const Case cases[] = {{25.5, 3, "025,50"}, {0, 3, "000,00"}, {99.995, 3, "100,00"},
                          {1000, 3, "1000,00"}, {12.344, 8, "00000012,34"}, {-3.5, 3, "-003,50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecordBuilder().decimal(c.value, c.intDigits).record(), QString::fromLatin1(c.text));
    }
}

TEST(RecordBuilder, TextsAreCutAndPaddedChoicesAreLetters)
{
    // The constructor text opens the record. Choices other than 0 and 1 give a blank, so the
    // lengths add up as 1 + 6 + 6 + 4 + 2 + 3 + 1 = 23.
    RecordBuilder r(QStringLiteral("D"));
    r.text(QStringLiteral("ROMA"), 6).text(QStringLiteral("COMUNE DI ROMA"), 6).choice(0).choice(1).choice(2).choice(-1);
    r.blanks(2).zeros(3).literal("X");
    EXPECT_EQ(r.record(), QStringLiteral("DROMA  COMUNESN    000X"));
    EXPECT_EQ(r.length(), 23);
}
