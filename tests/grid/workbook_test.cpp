/*
 * Pins down the behaviour of the in-memory workbook: how cells take and return values, formats,
 * protection, the active cell, merged ranges, shared styles, change notices and the parsing of A1
 * addresses. Each workbook test drives a fresh workbook through its public calls and reads the
 * result back, sometimes through the raw data to see what is really stored. Rows come before
 * columns in cell calls and in CellRange, and both count from 1. Numbers are typed and shown with
 * a decimal comma.
 */
#include <gtest/gtest.h>

#include "grid/workbook.h"
#include "grid_fixtures.h"

using namespace grid;

// Reads are lenient where writes are strict: row 0 or a row past the last one gives 0 here, while
// a write to such a place throws.
TEST(Workbook, EmptyTextAndErrorCellsReadAsZero)
{
    Workbook wb;
    EXPECT_EQ(wb.CellNumber(5, 5), 0.0);
    EXPECT_EQ(wb.CellType(5, 5), CELL_TYPE_EMPTY);
    EXPECT_EQ(wb.CellNumber(0, 0), 0.0);
    EXPECT_EQ(wb.CellNumber(MAX_ROWS + 1, 1), 0.0);
    wb.SetCellString(1, 1, QStringLiteral("abc"));
    wb.SetCellString(1, 2, QStringLiteral("1.234,5"));
    wb.SetCellFormula(1, 3, QStringLiteral("1/0"));
    EXPECT_EQ(wb.CellNumber(1, 1), 0.0);
    EXPECT_EQ(wb.CellNumber(1, 2), 0.0) << "a text stays a text, as in sums";
    EXPECT_EQ(wb.CellType(1, 2), CELL_TYPE_TEXT);
    EXPECT_EQ(wb.CellNumber(1, 3), 0.0);
}

// SetCellText recognises a number typed with a decimal comma but leaves a date as text;
// SetCellEntry is the call that also handles dates and percentages.
TEST(Workbook, SetCellTextStoresNumbersAsNumbers)
{
    Workbook wb;
    wb.SetCellText(1, 1, QStringLiteral("12,5"));
    wb.SetCellText(1, 2, QStringLiteral("12/05/2016"));
    EXPECT_EQ(wb.CellType(1, 1), CELL_TYPE_NUMBER);
    EXPECT_EQ(wb.CellNumber(1, 1), 12.5);
    EXPECT_EQ(wb.CellText(1, 1), QStringLiteral("12,5"));
    EXPECT_EQ(wb.CellType(1, 2), CELL_TYPE_TEXT);
    // An empty text removes the cell altogether when it has no style of its own, so the lookup
    // gives a null pointer and not an empty cell.
    wb.SetCellText(1, 1, QString());
    EXPECT_EQ(wb.cell(1, 1), nullptr) << "an emptied default cell is not kept";
}

TEST(Workbook, EntriesSetFormatsAndShowFormatted)
{
    Workbook wb;
    wb.SetCellEntry(1, 1, QStringLiteral("12%"));
    wb.SetCellEntry(2, 1, QStringLiteral("31/12/2016"));
    // A format set before the entry survives it: 1234,5 is shown as 1.234,50 while the plain text
    // and the entry stay 1234,5.
    wb.setNumberFormat(CellRange::cell(3, 1), QStringLiteral("#,##0.00"));
    wb.SetCellEntry(3, 1, QStringLiteral("1234,5"));
    // The text format has to be in place before the entry, since it is what the leading zeros of
    // 000061 are checked against.
    wb.setNumberFormat(CellRange::cell(4, 1), QStringLiteral("@"));
    wb.SetCellEntry(4, 1, QStringLiteral("000061"));
    EXPECT_EQ(wb.CellFormattedText(1, 1), QStringLiteral("12%"));
    EXPECT_EQ(wb.CellNumberFormat(1, 1), QStringLiteral("0%"));
    EXPECT_EQ(wb.CellFormattedText(2, 1), QStringLiteral("31/12/2016"));
    EXPECT_EQ(wb.CellFormattedText(3, 1), QStringLiteral("1.234,50"));
    EXPECT_EQ(wb.CellText(3, 1), QStringLiteral("1234,5"));
    EXPECT_EQ(wb.CellEntry(3, 1), QStringLiteral("1234,5"));
    EXPECT_EQ(wb.CellFormattedText(4, 1), QStringLiteral("000061"));
    EXPECT_EQ(wb.CellEntry(2, 1), QStringLiteral("31/12/2016"));
}

// Cells start out locked, but the lock counts only once protection is on, and only for
// UserSetCellEntry. A1 therefore goes from 7 to 8, refuses 9, and still takes 10 from
// SetCellNumber.
TEST(Workbook, ProtectionRefusesUserEditsOfLockedCellsOnly)
{
    Workbook wb;
    wb.SetMaxRow(10);
    wb.SetMaxCol(5);
    wb.range(QStringLiteral("B2:C3")).unlock();
    wb.SetCellNumber(1, 1, 7);

    EXPECT_TRUE(wb.UserSetCellEntry(1, 1, QStringLiteral("8"))) << "protection is off";
    wb.SetEnableProtection(true);
    EXPECT_FALSE(wb.UserSetCellEntry(1, 1, QStringLiteral("9")));
    EXPECT_EQ(wb.CellNumber(1, 1), 8.0);
    EXPECT_TRUE(wb.UserSetCellEntry(2, 2, QStringLiteral("5")));
    EXPECT_FALSE(wb.UserSetCellEntry(2, 6, QStringLiteral("5"))) << "outside the extent";
    wb.SetCellNumber(1, 1, 10); // the program's own write
    EXPECT_EQ(wb.CellNumber(1, 1), 10.0);

    wb.MoveActiveCell(2, 3);
    // Both start as true so that the two false results below prove the call wrote to them.
    bool locked = true;
    bool hidden = true;
    wb.GetCellProtection(locked, hidden);
    EXPECT_FALSE(locked);
    EXPECT_FALSE(hidden);
    wb.MoveActiveCell(1, 1);
    wb.GetCellProtection(locked, hidden);
    EXPECT_TRUE(locked);
}

TEST(Workbook, ActiveCellPropertiesWorkOnTheActiveCell)
{
    Workbook wb;
    wb.SetMaxRow(20);
    wb.MoveActiveCell(30, 2);
    EXPECT_EQ(wb.Row(), 20) << "kept inside the extent";
    EXPECT_EQ(wb.Col(), 2);
    wb.SetNumber(3.5);
    // The format changes how the number is displayed, not Text(), which still gives 3,5 and not
    // 3,50.
    wb.SetNumberFormat(QStringLiteral("0.00"));
    EXPECT_EQ(wb.CellNumber(20, 2), 3.5);
    EXPECT_EQ(wb.Text(), QStringLiteral("3,5"));
    EXPECT_EQ(wb.NumberFormat(), QStringLiteral("0.00"));
    wb.SetText(QStringLiteral("abc"));
    EXPECT_EQ(wb.Number(), 0.0);
}

TEST(Workbook, WritesOutsideTheSheetThrow)
{
    Workbook wb;
    EXPECT_THROW(wb.SetCellNumber(0, 1, 1), WorkbookError);
    EXPECT_THROW(wb.SetCellEntry(1, MAX_COLS + 1, QStringLiteral("1")), WorkbookError);
    EXPECT_THROW(wb.range(QStringLiteral("A0:B2")), WorkbookError);
    EXPECT_THROW(wb.setColumnWidth(0, 3, 10), WorkbookError);
    // A refused write must leave nothing behind, not even an empty cell.
    EXPECT_TRUE(wb.data().cells.empty());
}

TEST(Workbook, MergedRangesMayNotOverlap)
{
    Workbook wb;
    wb.mergeCells(CellRange(1, 1, 2, 3));
    // The two ranges share one cell, row 2 column 3, and that is enough to refuse the merge. The
    // next range starts in row 3, so it only touches the first and is accepted.
    EXPECT_THROW(wb.mergeCells(CellRange(2, 3, 4, 4)), WorkbookError);
    wb.mergeCells(CellRange(3, 1, 3, 3));
    EXPECT_EQ(wb.mergedRangeAt(2, 2), CellRange(1, 1, 2, 3));
    // Naming a single cell of a merged range dissolves the whole range.
    wb.unmergeCells(CellRange::cell(1, 1));
    EXPECT_EQ(wb.mergedRanges(), std::vector<CellRange>{CellRange(3, 1, 3, 3)});
}

TEST(Workbook, StylesAreSharedAndUnusedOnesDropped)
{
    Workbook wb;
    wb.range(QStringLiteral("A1:B2")).bold().fill(0xFFFF00);
    wb.range(QStringLiteral("C1")).bold().fill(0xFFFF00);
    // The outline puts lines only on the outer edges and keeps the other properties: A1 gets a top
    // line, B2 inside gets none, and C1 stays bold.
    wb.range(QStringLiteral("A1:C3")).setOutline({LineStyle::Thin});
    EXPECT_TRUE(wb.CellStyle(1, 3).bold);
    EXPECT_EQ(wb.CellStyle(1, 1).top.line, LineStyle::Thin);
    EXPECT_EQ(wb.CellStyle(2, 2).top.line, LineStyle::None);
    EXPECT_EQ(wb.CellStyle(3, 3).right.line, LineStyle::Thin);
    std::vector<int> used(wb.data().styles.size(), 0);
    for (const auto& [key, cell] : wb.data().cells)
        used[static_cast<std::size_t>(cell.style)] = 1;
    // Starts at 1 because style 0 is the default, which stays in the list even when no cell uses
    // it.
    for (std::size_t i = 1; i < used.size(); ++i)
        EXPECT_EQ(used[i], 1) << "style " << i << " is not used";
    // Going back to the default style leaves these cells with neither content nor style, so they
    // are dropped along with the styles they used.
    wb.setStyle(CellRange(1, 1, 3, 3), Style());
    EXPECT_EQ(wb.data().styles.size(), 1u);
    EXPECT_TRUE(wb.data().cells.empty());
}

TEST(Workbook, ListenersHearEveryChange)
{
    Workbook wb;
    gridtest::RecordingListener listener;
    wb.addListener(&listener);
    wb.SetCellNumber(1, 1, 2);
    wb.SetCellFormula(1, 2, QStringLiteral("A1*2"));
    listener.clear();

    wb.SetCellNumber(1, 1, 3);
    EXPECT_EQ(listener.log(), QStringList({QStringLiteral("cells A1"), QStringLiteral("cells B1")}));
    listener.clear();
    // Writing the same value again still reports A1, but the dependent B1 is reported only if its
    // result differs.
    wb.SetCellNumber(1, 1, 3);
    EXPECT_EQ(listener.log(), QStringList({QStringLiteral("cells A1")})) << "B1's result did not change";
    listener.clear();

    wb.range(QStringLiteral("A1:B1")).bold();
    wb.setColumnWidth(1, 1, 20);
    wb.SetEnableProtection(true);
    wb.SelectRange(2, 2, 3, 3);
    wb.ScrollToActiveCell();
    wb.clear();
    // Six calls give seven entries because SelectRange reports the active cell first and then the
    // selection. Clearing reports a single reset instead of one notice per cell.
    EXPECT_EQ(listener.log(), QStringList({QStringLiteral("format A1:B1"), QStringLiteral("layout"),
                                           QStringLiteral("properties"), QStringLiteral("active B2"),
                                           QStringLiteral("selection B2:C3"), QStringLiteral("scroll B2"),
                                           QStringLiteral("reset")}));
    wb.removeListener(&listener);
    listener.clear();
    wb.SetCellNumber(1, 1, 1);
    EXPECT_TRUE(listener.log().isEmpty());
}

TEST(Workbook, DefaultFontAndExtent)
{
    Workbook wb;
    wb.SetDefaultCellFont(QStringLiteral("Courier New"), 12);
    QString name;
    double size = 0;
    wb.GetDefaultCellFont(name, size);
    EXPECT_EQ(name, QStringLiteral("Courier New"));
    EXPECT_EQ(size, 12.0);
    // The default row height follows from the default font, so it changes with the 12 point size
    // set above.
    EXPECT_EQ(wb.rowHeight(1), 15.25);
    wb.SetMaxRow(MAX_ROWS + 10);
    EXPECT_EQ(wb.MaxRow(), MAX_ROWS);
    wb.SetMaxCol(0);
    EXPECT_EQ(wb.MaxCol(), 1);
}

TEST(CellRange, ParsesAndNamesA1References)
{
    EXPECT_EQ(CellRange::parse(QStringLiteral("b3")), CellRange::cell(3, 2));
    EXPECT_EQ(CellRange::parse(QStringLiteral("$C$10:A1")), CellRange(1, 1, 10, 3));
    // IV is 9 * 26 + 22 = 256, the last column, and 65536 is the last row; IW would be column 257
    // and is refused.
    EXPECT_EQ(CellRange::parse(QStringLiteral("IV65536")), CellRange::cell(MAX_ROWS, MAX_COLS));
    EXPECT_EQ(CellRange::parse(QStringLiteral("IW1")), std::nullopt);
    EXPECT_EQ(CellRange::parse(QStringLiteral("A0")), std::nullopt);
    EXPECT_EQ(CellRange::parse(QStringLiteral("A1:B2:C3")), std::nullopt);
    // 28 is 1 * 26 + 2, hence A followed by B.
    EXPECT_EQ(columnName(28), QStringLiteral("AB"));
    EXPECT_EQ(CellRange(1, 1, 2, 28).toString(), QStringLiteral("A1:AB2"));
}

TEST(CellRange, ReadsEveryFormOfAddressAndRefusesTheRest)
{
    struct Case
    {
        const char* text;
        std::optional<CellRange> expected;
    };
    // A null result means the whole text is refused, even if one half of a range is good. The
    // number of digits counts as well as the value: AA00010 is row 10 of column 27, but seven
    // digits are refused although they also spell 10. Corners may come in either order and are
    // sorted.
    const Case cases[] = {
        {"A1", CellRange::cell(1, 1)},
        {"  $a$1  ", CellRange::cell(1, 1)},
        {"A$7", CellRange::cell(7, 1)},
        {"$Z9", CellRange::cell(9, 26)},
        {"AA0000010", std::nullopt},   // seven digits
        {"AA0000010:B1", std::nullopt}, // seven digits in the first part
        {"AA00010", CellRange::cell(10, 27)},
        {"B2:A1", CellRange(1, 1, 2, 2)},
        {"A1\n", CellRange::cell(1, 1)},         // a closing line feed has always been read
        {"A1\n:B2", CellRange(1, 1, 2, 2)},
        {"A\n1", std::nullopt},
        {"A1\n\n:B2", std::nullopt},
        {"AAAA1", std::nullopt},
        {"IV0", std::nullopt},
        {"A65537", std::nullopt},
        {"$$A1", std::nullopt},
        {"A$$1", std::nullopt},
        {"1A", std::nullopt},
        {"A", std::nullopt},
        {"7", std::nullopt},
        {"", std::nullopt},
        {":", std::nullopt},
        {"A1:", std::nullopt},
        {":A1", std::nullopt},
        {"A1 :B2", std::nullopt},
        {"A1-B2", std::nullopt},
        {"A1B2", std::nullopt},
        {"Foglio1!A1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellRange::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Letters and digits of other scripts are not A1 addresses.
    EXPECT_EQ(CellRange::parse(QStringLiteral("Ä1")), std::nullopt);
    // QChar::isDigit accepts this character, so the parser has to compare with the plain digits 0
    // to 9.
    EXPECT_EQ(CellRange::parse(QStringLiteral("A\u0661")), std::nullopt); // Arabic-Indic one
}
