/*
 * Checks the conversions between clipboard text and cells, without a table or its entry rules.
 * Pasted text is split into rows and cells, and each number is then rewritten in the form a user
 * would type. In the other direction, cells become tabbed text or an HTML table. The two
 * directions must fit together, so copied text is also parsed again. The last test covers the
 * message that sums up a finished paste.
 */
#include <gtest/gtest.h>

#include "grid/workbook.h"
#include "tables/cell_block.h"

using tables::TextBlock;

namespace {

/// A block written as rows of UTF-8 texts.
TextBlock rows(std::initializer_list<std::initializer_list<const char *>> texts)
{
    // A row written as {""} is one empty cell, which is not the same as a block without rows.
    TextBlock block;
    for (const auto &row : texts) {
        QStringList cells;
        for (const char *cell : row)
            cells << QString::fromUtf8(cell);
        block.push_back(cells);
    }
    return block;
}

// Clipboard text and the block it must be split into.
struct ParseCase
{
    const char *name;
    QString text;
    TextBlock block;
};

} // namespace

// A line end closes a row and does not open another, so "1\t2\r\n3\t4\r\n" gives two rows, the
// same as without the final line end. Tabs separate cells, so "\t\t" gives three empty ones. A
// quote is special only at the start of a cell and when a matching quote closes that cell; inside
// such a cell, tabs and line breaks are text and a doubled quote stands for one. An opening quote
// that is never closed stays as text, and the tab after it still separates.
TEST(ClipboardText, ReadsTheBlocksSpreadsheetsPutOnTheClipboard)
{
    const ParseCase cases[] = {
        {"LibreOffice: CR LF after every row", QStringLiteral("1\t2\r\n3\t4\r\n"),
         rows({{"1", "2"}, {"3", "4"}})},
        {"LF only, no line end after the last row", QStringLiteral("1\t2\n3\t4"),
         rows({{"1", "2"}, {"3", "4"}})},
        {"lone CR", QStringLiteral("a\rb\r"), rows({{"a"}, {"b"}})},
        {"empty cells keep their place", QStringLiteral("\t5\t\r\n\t\t\r\n"),
         rows({{"", "5", ""}, {"", "", ""}})},
        {"an empty row in the middle", QStringLiteral("1\r\n\r\n2\r\n"), rows({{"1"}, {""}, {"2"}})},
        {"quoted cell with a line break, a tab and doubled quotes",
         QStringLiteral("\"riga 1\nriga 2\"\t\"a\tb\"\t\"detto \"\"così\"\"\"\r\n"),
         rows({{"riga 1\nriga 2", "a\tb", "detto \"così\""}})},
        {"a quote that does not close a cell is text", QStringLiteral("\"pollici\t5\r\n"),
         rows({{"\"pollici", "5"}})},
        {"a quote inside a cell is text", QStringLiteral("12\"\t3\r\n"), rows({{"12\"", "3"}})},
        {"nothing at all", QString(), TextBlock{}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tables::parseClipboardText(c.text), c.block);
    }
}

// The result has a decimal comma, no thousands separators and no needless zeros. With both
// separators present, the last one is the decimal: "1,234.5" gives "1234,5". A lone dot before
// exactly three digits marks thousands, so "1.234" gives 1234, while "0.5" gives "0,5". A lone
// comma is already the Italian decimal, so "1,234" stays. Text that fits no number form, such as
// "1.23.4" or "12%", comes back unchanged, which leaves the decision to the rules of the cell.
TEST(ClipboardText, NumbersInTheFormsSpreadsheetsCopyAreTypedPlainly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1.234,5", "1234,5"},
        {"1234,5", "1234,5"},
        {"1234.5", "1234,5"},
        {"1,234.5", "1234,5"},
        {"1.234", "1234"},
        {"1.234.567", "1234567"},
        {"0.5", "0,5"},
        {"12.50", "12,5"},
        {" 7 ", "7"},
        {"-3", "-3"},
        {"0012", "12"},
        {"+4", "4"},
        {"12%", "12%"},
        {"1,234", "1,234"},
        {"1.23.4", "1.23.4"},
        {"31/12/2016", "31/12/2016"},
        {"s", "s"},
        {"", ""},
        {"1.234,5,6", "1.234,5,6"},
        {"abc", "abc"},
    };
    for (const auto &[pasted, typed] : cases) {
        SCOPED_TRACE(pasted);
        EXPECT_EQ(tables::typedFromPasted(QString::fromUtf8(pasted)), QString::fromUtf8(typed));
    }
}

// A number is copied with the digits it shows, but without thousands dots, percent sign or
// currency symbol, so that it can be pasted into a cell that accepts numbers only. The shown
// digits count, not the stored ones: 1234.6 under "#,##0" gives 1235, and 0.5 under "0%" gives 50.
// Under the literal format the stored 50 stays 50. A date keeps its full text; day number 42735 is
// 31/12/2016.
TEST(ClipboardText, CopiedCellsShowTheirDigitsWithoutThousandsDots)
{
    struct Case
    {
        const char *name;
        const char *format;
        double value;
        const char *copied;
    };
    const Case cases[] = {
        {"thousands dots dropped, decimals kept", "#,##0.00", 1234567.5, "1234567,50"},
        {"rounded as shown", "#,##0", 1234.6, "1235"},
        {"general", "", 0.25, "0,25"},
        {"negative", "#,##0", -1500, "-1500"},
        {"a literal percent sign", "0\\%", 50, "50"},
        {"a scaling percentage as shown", "0%", 0.5, "50"},
        {"currency", "\"€\" #,##0.00", 12.5, "12,50"},
        {"a date as shown", "dd/mm/yyyy", 42735, "31/12/2016"},
    };
    grid::Workbook wb;
    // Each case gets a row of its own, so the format of one cannot affect the next.
    int row = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wb.setNumberFormat(grid::CellRange::cell(row, 1), QString::fromUtf8(c.format));
        wb.SetCellNumber(row, 1, c.value);
        EXPECT_EQ(tables::copiedCellText(wb, row, 1), QString::fromUtf8(c.copied));
        ++row;
    }
}

// Covers the characters that need care in each form: tabs, line breaks and quotes in the text, and
// angle brackets and quotes in the HTML.
TEST(ClipboardText, ABlockIsCopiedAsTabsAndRowsAndAsAnHtmlTable)
{
    grid::Workbook wb;
    wb.SetCellString(1, 1, QStringLiteral("Dirigenti <a tempo>"));
    wb.setNumberFormat(grid::CellRange::cell(1, 2), QStringLiteral("#,##0"));
    wb.SetCellNumber(1, 2, 1500);
    wb.SetCellString(2, 1, QStringLiteral("due\nrighe"));
    wb.SetCellString(2, 2, QStringLiteral("\"citato\""));
    // Column 3 is empty but inside the block, so each row ends with a tab and an empty last cell.
    // Without it, pasting back would leave that column untouched instead of clearing it.
    const tables::CellBlock block{1, 1, 2, 3};
    const QString text = tables::copiedText(wb, block);
    // Only cells with a line break or a quote are quoted here; the angle brackets need nothing.
    // "citato" already has quotes, so each is doubled and a further pair encloses the cell.
    EXPECT_EQ(text,
              QStringLiteral("Dirigenti <a tempo>\t1500\t\r\n\"due\nrighe\"\t\"\"\"citato\"\"\"\t\r\n"));
    // Whatever is copied reads back as the same cells.
    EXPECT_EQ(tables::parseClipboardText(text),
              rows({{"Dirigenti <a tempo>", "1500", ""}, {"due\nrighe", "\"citato\"", ""}}));

    const QString html = tables::copiedHtml(wb, block);
    // Numbers are aligned to the right and appear without the thousands dot, as in the text form.
    // Angle brackets are escaped so that they do not read as a tag.
    EXPECT_TRUE(
        html.contains(QStringLiteral("<tr><td>Dirigenti &lt;a tempo&gt;</td><td align=\"right\">1500</td>"
                                     "<td></td></tr>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<td>due<br>righe</td><td>&quot;citato&quot;</td>")))
        << html.toStdString();
}

// Refusals are grouped by reason in order of first appearance. A group names its first three cells
// and counts the rest, so five give three names and "e altre 2". The total line adds the groups, 5
// + 1 = 6, and singular and plural forms follow the counts.
TEST(ClipboardText, TheSummaryCountsNamesAndGroupsTheRefusals)
{
    tables::BlockResult result;
    result.pasted = 7;
    const QString locked = QStringLiteral("La cella è protetta.");
    const QString numbers = QStringLiteral("Inserire solo valori Numerici.");
    for (int r = 11; r <= 15; ++r)
        result.refused.push_back({r, 2, QStringLiteral("x"), locked});
    result.refused.push_back({12, 5, QStringLiteral("abc"), numbers});
    result.rowsCut = 2;
    result.colsCut = 1;
    EXPECT_EQ(
        tables::blockSummary(result),
        QStringLiteral("Celle incollate: 7.\n"
                       "Celle rifiutate: 6; hanno mantenuto il valore precedente.\n"
                       "- La cella è protetta. (5 celle): riga 11, colonna 2; riga 12, colonna 2; riga 13, "
                       "colonna 2 e altre 2\n"
                       "- Inserire solo valori Numerici. (1 cella): riga 12, colonna 5\n"
                       "Il blocco supera il bordo della tabella ed è stato tagliato al bordo (fuori "
                       "tabella: 2 righe, 1 colonna)."));

    // Without refusals or cuts just the first line remains. The second argument replaces the word
    // for what was done, so that clearing cells can use the same summary.
    tables::BlockResult clean;
    clean.pasted = 3;
    EXPECT_EQ(tables::blockSummary(clean, QStringLiteral("cancellate")),
              QStringLiteral("Celle cancellate: 3."));
}
