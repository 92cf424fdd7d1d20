/*
 * Checks how numbers and dates are read and written in Italian form, and how a value is quoted for
 * a message. There are two number readers: a strict one for what users type, where a dot only
 * groups thousands, and a lenient one for stored decimals, which takes a comma or a dot. Dates
 * likewise have a plain reader and a more tolerant one for typed input. Refused input comes back
 * as an empty optional, so zero remains an ordinary value.
 */
#include <gtest/gtest.h>

#include "base/italian.h"
#include "base/typed_date.h"

using namespace base;

TEST(ItalianNumber, ReadsWhatAnItalianUserTypes)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::optional<double> value;
    };
    // A dot must be followed by a group of three digits. "1.5" and "12.34" are therefore refused
    // and not read as 15 or 1234.
    const Case cases[] = {
        {"plain integer", "1234", 1234.0},
        {"thousands dot", "1.234,50", 1234.5},
        {"two thousands groups", "-1.234.567", -1234567.0},
        {"decimal comma", "0,25", 0.25},
        {"comma without integer part", ",5", 0.5},
        {"blanks around", "  12 ", 12.0},
        {"plus sign", "+3", 3.0},
        {"swapped separators", "1,234.50", std::nullopt},
        {"dot as decimal separator", "1.5", std::nullopt},
        {"badly grouped thousands", "12.34", std::nullopt},
        {"text", "abc", std::nullopt},
        {"sign only", "-", std::nullopt},
        {"empty", "", std::nullopt},
        {"two commas", "1,2,3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseItalianNumber(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(ItalianNumber, StoredDecimalsReadWithCommaOrDot)
{
    EXPECT_EQ(parseDecimalNumber(QStringLiteral("12,5")), 12.5);
    // The strict reader above refuses a dot used this way; here it is the decimal separator.
    EXPECT_EQ(parseDecimalNumber(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(parseDecimalNumber(QStringLiteral("-3")), -3.0);
    EXPECT_EQ(parseDecimalNumber(QStringLiteral("1E20")), 1e20);
    EXPECT_EQ(parseDecimalNumber(QStringLiteral("dodici")), std::nullopt);
    EXPECT_EQ(parseDecimalNumber(QStringLiteral("")), std::nullopt);
}

TEST(ItalianNumber, FormatsWithCommaThousandsAndHalfAwayRounding)
{
    struct Case
    {
        double value;
        int decimals;
        bool thousands;
        const char* text;
    };
    // Halves go away from zero: -1234.5 without decimals gives -1.235, where rounding to even
    // would give -1.234. The double nearest 2.675 lies slightly below it, yet 2,68 is expected. A
    // value that rounds to zero loses its minus sign, and the carry in 999.999 opens a new
    // thousands group.
    const Case cases[] = {
        {1234.5, 2, true, "1.234,50"},   {1234567.0, 0, true, "1.234.567"}, {-1234.5, 0, true, "-1.235"},
        {2.675, 2, false, "2,68"},       {0.5, 0, false, "1"},               {-0.5, 0, false, "-1"},
        {-0.004, 2, false, "0,00"},      {999.999, 2, true, "1.000,00"},     {12.0, 0, false, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatItalianNumber(c.value, c.decimals, c.thousands), QString::fromUtf8(c.text));
    }
}

TEST(ItalianNumber, GeneralFormIsShortestWithComma)
{
    EXPECT_EQ(formatGeneralNumber(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(formatGeneralNumber(2.0), QStringLiteral("2"));
    EXPECT_EQ(formatGeneralNumber(0.0), QStringLiteral("0"));
    EXPECT_EQ(formatGeneralNumber(-0.1), QStringLiteral("-0,1"));
    // The text holds a limited number of digits, so reading it back gives the shortened value and
    // not exactly one third.
    EXPECT_EQ(parseDecimalNumber(formatGeneralNumber(1.0 / 3.0)).value(), 0.333333333333333);
}

TEST(ItalianDate, ReadsDayMonthYearAndRefusesTheRest)
{
    EXPECT_EQ(parseDate(QStringLiteral("15/03/2016")), QDate(2016, 3, 15));
    EXPECT_EQ(parseDate(QStringLiteral("1/2/2016")), QDate(2016, 2, 1));
    // 2015 is not a leap year, so the day does not exist and is refused, not moved to 1 March.
    EXPECT_EQ(parseDate(QStringLiteral("29/02/2015")), std::nullopt);
    EXPECT_EQ(parseDate(QStringLiteral("/  /")), std::nullopt);
    EXPECT_EQ(parseDate(QStringLiteral("2016-03-15")), std::nullopt);
    EXPECT_EQ(parseDate(QStringLiteral("")), std::nullopt);
}

TEST(ItalianDate, TakesTypedDatesWithShortYearsAndOtherSeparators)
{
    struct Case
    {
        const char *typed;
        QDate expected;
    };
    // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930. The separator may be a
    // slash, dash or dot but must be the same in both places, and the year has two or four digits,
    // so "1/2/016" is refused.
    const Case cases[] = {
        {"15/03/2016", QDate(2016, 3, 15)}, {"1/2/16", QDate(2016, 2, 1)},     {" 01-02-2016 ", QDate(2016, 2, 1)},
        {"1.2.16", QDate(2016, 2, 1)},      {"31/12/29", QDate(2029, 12, 31)}, {"1/1/30", QDate(1930, 1, 1)},
        {"29/02/16", QDate(2016, 2, 29)},   {"29/02/15", QDate()},             {"01/02-2016", QDate()},
        {"2016-02-01", QDate()},            {"1/2/016", QDate()},              {"1/2", QDate()},
        {"", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QDate> read = parseTypedDate(QString::fromLatin1(c.typed));
        // An invalid QDate in the table stands for refused input, which the parser reports as
        // nullopt.
        if (c.expected.isValid()) {
            EXPECT_EQ(read, c.expected);
        } else {
            EXPECT_EQ(read, std::nullopt);
        }
    }
}

TEST(ItalianDate, WritesTwoDigitDayAndMonthAndDayZeroForNoDate)
{
    EXPECT_EQ(formatDate(QDate(2016, 3, 5)), QStringLiteral("05/03/2016"));
    // An invalid date is still written as a full date, so a reader of the text cannot expect an
    // empty field.
    EXPECT_EQ(formatDate(QDate()), QStringLiteral("30/12/1899"));
    EXPECT_EQ(formatFileNameDate(QDate(2017, 4, 7)), QStringLiteral("07042017"));
}

TEST(QuotedValue, CutsLongValuesAndBlanksControlCharacters)
{
    struct Case
    {
        const char* name;
        QString value;
        QString quoted;
    };
    const QString eighty(80, QLatin1Char('a'));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // outside the basic plane
    // The limit of 80 counts UTF-16 units, without the quotes. With 81 units, 79 are kept and the
    // ellipsis makes 80. When 78 letters are followed by a surrogate pair, keeping 79 units would
    // split the pair, so the cut moves back to 78. A carriage return and a line feed become one
    // blank each.
    const Case cases[] = {
        {"short", QStringLiteral("H50"), QStringLiteral("\"H50\"")},
        {"empty", QString(), QStringLiteral("\"\"")},
        {"exactly the limit", eighty, QLatin1Char('"') + eighty + QLatin1Char('"')},
        {"one more", eighty + QLatin1Char('b'), QLatin1Char('"') + eighty.left(79) + QChar(0x2026) + QLatin1Char('"')},
        {"line breaks", QStringLiteral("a\r\nb\tc"), QStringLiteral("\"a  b c\"")},
        {"surrogate pair at the cut", QString(78, QLatin1Char('a')) + smile + eighty,
         QLatin1Char('"') + QString(78, QLatin1Char('a')) + QChar(0x2026) + QLatin1Char('"')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString q = base::quotedValue(c.value);
        EXPECT_EQ(q, c.quoted);
        // The two extra units are the surrounding quotes.
        EXPECT_LE(q.size(), base::MAX_QUOTED_LENGTH + 2);
    }
}
