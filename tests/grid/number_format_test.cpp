/*
 * Turns values into shown text through format codes and compares the result with what an Italian
 * user expects: a comma for decimals, points between thousands, Italian day and month names. The
 * codes themselves keep the English signs, so "#,##0.00" shows 1234.5 as "1.234,50". Numbers go
 * through formatNumber, and formatValue adds texts, errors and empty cells.
 */
#include <gtest/gtest.h>

#include "grid/number_format.h"
#include "grid_fixtures.h"

using namespace grid;

TEST(NumberFormat, ShowsNumbersWithItalianSeparators)
{
    struct Case
    {
        const char* format;
        double value;
        const char* shown;
    };
    // Halves round away from zero on the decimal digits: 2.675 gives 2,68 although its binary
    // value lies just below, and -1234.5 gives -1.235. A result that rounds to zero loses its
    // minus sign. Sections after ";" serve negatives and zero, and a negative shown by its own
    // section gets no extra minus. A comma at the end divides by 1000, so 1234567 shows as 1.235.
    const Case cases[] = {
        {"", 1234.5, "1234,5"},
        {"General", -0.25, "-0,25"},
        {"0", 1234.5, "1235"},
        {"0", -0.4, "0"},
        {"0.00", 2.675, "2,68"},
        {"0.00", -3, "-3,00"},
        {"#,##0", 1234567.4, "1.234.567"},
        {"#,##0", -1234.5, "-1.235"},
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 0, "0,00"},
        {"0%", 0.125, "13%"},
        {"0.00%", 0.125, "12,50%"},
        {"0.00%", -0.5, "-50,00%"},
        {"000000", 61, "000061"},
        {"#.##", 0.5, ",5"},
        {"0.0#", 2.5, "2,5"},
        {"#,##0;(#,##0)", -1234, "(1.234)"},
        {"#,##0;-#,##0;\"-\"", 0, "-"},
        {"[Red]#,##0", 5, "5"},
        {"\"€ \"#,##0.00", 1500, "€ 1.500,00"},
        {"#,##0,", 1234567, "1.235"},
        {"@", 12.5, "12,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown));
    }
}

TEST(NumberFormat, ShowsDatesAndTimesFromDayNumbers)
{
    const double lastDay2016 = dateToSerial(QDate(2016, 12, 31));
    EXPECT_EQ(lastDay2016, 42735.0); // as spreadsheets number it
    struct Case
    {
        const char* format;
        double value;
        const char* shown;
    };
    // "mm" is the month after "dd" but the minutes after "hh". Half a day plus 1/1440 of a day is
    // 12:01, and a negative day number shows as a row of #.
    const Case cases[] = {
        {"dd/mm/yyyy", lastDay2016, "31/12/2016"},
        {"d/m/yy", 42430.0, "1/3/16"},
        {"dd mmmm yyyy", lastDay2016, "31 dicembre 2016"},
        {"dddd", lastDay2016, "sabato"},
        {"dd/mm/yyyy hh:mm", lastDay2016 + 0.5 + 1.0 / 1440.0, "31/12/2016 12:01"},
        {"dd/mm/yyyy", -5.0, "###########"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(serialToDate(lastDay2016), QDate(2016, 12, 31));
}

TEST(NumberFormat, KnowsTheKindOfAFormat)
{
    EXPECT_TRUE(isDateFormat(QStringLiteral("dd/mm/yyyy")));
    // Letters inside quotes are literal text and do not make a date format.
    EXPECT_FALSE(isDateFormat(QStringLiteral("\"dd\"0")));
    EXPECT_FALSE(isDateFormat(QStringLiteral("General")));
    EXPECT_TRUE(isPercentFormat(QStringLiteral("0.00%")));
    EXPECT_FALSE(isPercentFormat(QStringLiteral("#,##0")));
    EXPECT_TRUE(isTextFormat(QStringLiteral("@")));
}

TEST(NumberFormat, ShowsTextsAndErrors)
{
    EXPECT_EQ(formatValue(CellValue::ofText(QStringLiteral("abc")), QStringLiteral("0.00")),
              QStringLiteral("abc"));
    // The fourth section is for texts, with @ standing for the text. A format without it leaves
    // texts as they are.
    EXPECT_EQ(formatValue(CellValue::ofText(QStringLiteral("abc")), QStringLiteral("0;-0;0;\"<\"@\">\"")),
              QStringLiteral("<abc>"));
    EXPECT_EQ(formatValue(CellValue::ofError(ErrorValue::Div0), QString()), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(formatValue(CellValue::ofError(ErrorValue::Ref), QString()), QStringLiteral("#RIF!"));
    EXPECT_EQ(formatValue(CellValue(), QStringLiteral("0.00")), QString());
}
