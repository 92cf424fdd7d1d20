/*
 * Checks the two directions between a cell and what a user types: parseEntry turns typed text into
 * a kind with its number, text or formula, and entryText writes a cell as text that parses back to
 * the same content. Entries use a comma for decimals, a point for thousands and day/month/year
 * dates. The cell's number format takes part in both directions, since it can keep an entry as
 * text or decide whether a new format is proposed.
 */
#include <gtest/gtest.h>

#include "grid/entry_parser.h"
#include "grid_fixtures.h"

using namespace grid;
using Kind = ParsedEntry::Kind;

TEST(EntryParser, ReadsEntriesAsTyped)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* cellFormat;
        Kind kind;
        double number;
        // Holds the expected formula, without its equal sign, when the kind is Formula.
        const char* text;
        // Empty means that the parser proposes no format and the cell keeps its own.
        const char* newFormat;
    };
    // Percentages are stored as fractions, so "12,5 %" gives 0.125, and dates as day numbers:
    // 42370 for 1/1/2016 and 42735 for 31/12/2016, 365 days later in a leap year. An impossible
    // date falls back to text instead of failing.
    const Case cases[] = {
        {"blank", "   ", "", Kind::Empty, 0, "", ""},
        {"thousands and decimals", "1.234,5", "", Kind::Number, 1234.5, "", ""},
        {"negative", "-3", "#,##0", Kind::Number, -3, "", ""},
        {"blanks around", " 12 ", "", Kind::Number, 12, "", ""},
        {"percent", "12%", "", Kind::Number, 0.12, "", "0%"},
        {"percent with decimals", "12,5 %", "", Kind::Number, 0.125, "", "0.00%"},
        {"percent keeps a percent format", "12%", "0.00%", Kind::Number, 0.12, "", ""},
        {"date", "31/12/2016", "", Kind::Number, 42735, "", "dd/mm/yyyy"},
        {"date keeps a date format", "1/1/2016", "d/m/yy", Kind::Number, 42370, "", ""},
        {"impossible date", "31/02/2016", "", Kind::Text, 0, "31/02/2016", ""},
        {"dot as decimal is text", "12.5", "", Kind::Text, 0, "12.5", ""},
        {"quote keeps text", "'000061", "", Kind::Text, 0, "000061", ""},
        {"text format keeps text", "000061", "@", Kind::Text, 0, "000061", ""},
        {"formula", "=SUM(A1:A3)", "", Kind::Formula, 0, "SUM(A1:A3)", ""},
        {"lone equal sign", "=", "", Kind::Text, 0, "=", ""},
        {"words", "Dirigenti", "", Kind::Text, 0, "Dirigenti", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedEntry e = parseEntry(QString::fromUtf8(c.typed), QString::fromUtf8(c.cellFormat), true);
        EXPECT_EQ(e.kind, c.kind);
        // Only the member belonging to the kind is compared; the format is checked for each case,
        // blank entries included.
        if (c.kind == Kind::Number) {
            EXPECT_DOUBLE_EQ(e.number, c.number);
        } else if (c.kind == Kind::Text) {
            EXPECT_EQ(e.text, QString::fromUtf8(c.text));
        } else if (c.kind == Kind::Formula) {
            EXPECT_EQ(e.formula, QString::fromUtf8(c.text));
        }
        EXPECT_EQ(e.numberFormat, QString::fromUtf8(c.newFormat));
    }
}

TEST(EntryParser, FormulasAreTextWhenNotAllowed)
{
    // With formulas off, the equal sign stays in the text, whereas a parsed formula drops it.
    const ParsedEntry e = parseEntry(QStringLiteral("=A1"), QString(), false);
    EXPECT_EQ(e.kind, Kind::Text);
    EXPECT_EQ(e.text, QStringLiteral("=A1"));
}

TEST(EntryParser, EntryTextTypesBackToTheSameContent)
{
    auto cellOf = [](CellValue v, const char* format) {
        Cell c;
        c.value = v;
        c.numberFormat = QString::fromUtf8(format);
        return c;
    };
    struct Case
    {
        Cell cell;
        const char* entry;
    };
    // Carries a result as well as a formula, to show that the entry text comes from the formula
    // and not from the 6.
    Cell formula;
    formula.formula = QStringLiteral("SUM(A1:A3)");
    formula.value = CellValue::ofNumber(6);
    // An apostrophe is added where the text would otherwise parse as something else, as with
    // 000061, =1+1 or a date. A text that already starts with one gets a second, because parsing
    // strips the first. The "@" format and plain words need none.
    const Case cases[] = {
        {cellOf(CellValue::ofNumber(1234.5), "#,##0.00"), "1234,5"},
        {cellOf(CellValue::ofNumber(0.125), "0.00%"), "12,5%"},
        {cellOf(CellValue::ofNumber(42735), "dd/mm/yyyy"), "31/12/2016"},
        {cellOf(CellValue::ofText(QStringLiteral("000061")), ""), "'000061"},
        {cellOf(CellValue::ofText(QStringLiteral("000061")), "@"), "000061"},
        {cellOf(CellValue::ofText(QStringLiteral("'quoted")), ""), "''quoted"},
        {cellOf(CellValue::ofText(QStringLiteral("=1+1")), ""), "'=1+1"},
        {cellOf(CellValue::ofText(QStringLiteral("31/12/2016")), ""), "'31/12/2016"},
        {cellOf(CellValue::ofText(QStringLiteral("Totale")), ""), "Totale"},
        {formula, "=SUM(A1:A3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const QString entry = entryText(c.cell, true);
        EXPECT_EQ(entry, QString::fromUtf8(c.entry));
        // Parses with the cell's own format, which the unquoted 000061 relies on to remain text.
        const ParsedEntry back = parseEntry(entry, c.cell.numberFormat, true);
        // Must come first: the formula cell also holds a number and would otherwise be checked as
        // one.
        if (c.cell.hasFormula()) {
            EXPECT_EQ(back.formula, c.cell.formula);
        } else if (c.cell.value.kind == CellValue::Kind::Text) {
            EXPECT_EQ(back.kind, Kind::Text);
            EXPECT_EQ(back.text, c.cell.value.text);
        } else {
            EXPECT_EQ(back.kind, Kind::Number);
            EXPECT_DOUBLE_EQ(back.number, c.cell.value.number);
        }
    }
}
