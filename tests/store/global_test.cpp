/*
 * Checks small text and choice helpers against fixed inputs and results: fitting text to a width,
 * flattening line breaks, recognising a missing date and encoding a choice index.
 */
#include <gtest/gtest.h>

#include "store/global.h"

using namespace store;

TEST(Global, FitTextCutsAndPadsOnTheRight)
{
    EXPECT_EQ(FitText(QStringLiteral("ROMA"), 6), QStringLiteral("ROMA  "));
    EXPECT_EQ(FitText(QStringLiteral("COMUNE DI ROMA"), 6), QStringLiteral("COMUNE"));
    EXPECT_EQ(FitText(QString(), 3), QStringLiteral("   "));
    EXPECT_EQ(FitText(QStringLiteral("X"), 0), QString());
}

TEST(Global, FlattenLineBreaksTurnsEachBreakIntoOneBlank)
{
    // CR and LF are replaced one by one, so the CRLF after a leaves two blanks and the text keeps
    // its length.
    EXPECT_EQ(FlattenLineBreaks(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a  b c d"));
}

TEST(Global, IsDateMissing)
{
    struct Case
    {
        const char* text;
        bool missing;
    };
    // 31/02/2016 is missing because there is no such day, 30/12/1899 although it is a real one;
    // the day after it already counts as a date.
    const Case cases[] = {{"", true},          {"   ", true},         {"/  /", true},
                          {"31/02/2016", true}, {"30/12/1899", true}, {"31/12/1899", false},
                          {"15/03/2016", false}, {" 15/03/2016 ", false}, {"marzo", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsDateMissing(QString::fromLatin1(c.text)), c.missing) << c.text;
}

TEST(Global, ChoiceEncodings)
{
    EXPECT_EQ(ChoiceToSN(0), QStringLiteral("S"));
    EXPECT_EQ(ChoiceToSN(1), QStringLiteral("N"));
    EXPECT_EQ(ChoiceToSN(2), QStringLiteral(" "));
    EXPECT_EQ(ChoiceToSN(-1), QStringLiteral(" "));

    EXPECT_EQ(ChoiceIndexShown(2, 2), 1); // a yes/no group shows "no answer yet" on its last item
    EXPECT_EQ(ChoiceIndexShown(2, 3), 2);
    EXPECT_EQ(ChoiceIndexShown(0, 2), 0);
    EXPECT_EQ(ChoiceIndexShown(-1, 2), -1);
}
