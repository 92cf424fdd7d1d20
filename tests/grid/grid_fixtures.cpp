/*
 * Fills workbooks that the tests then save, damage or recalculate. One builder sets cells, styles,
 * sizes, view and print settings to values away from the plain ones, so that a setting lost on the
 * way to a file and back shows up in a comparison. The other lays out a table of numbers with sums
 * along two sides. Both work on the workbook passed in, set its extent and end with protection
 * switched on.
 */
#include "grid_fixtures.h"

namespace gridtest {

void buildRichWorkbook(grid::Workbook& wb)
{
    using namespace grid;
    wb.SetDefaultCellFont(QStringLiteral("Times New Roman"), 9.0);
    wb.SetMaxRow(40);
    wb.SetMaxCol(12);
    Style heading;
    heading.fontName = QStringLiteral("Arial");
    heading.fontSize = 12.0;
    heading.bold = true;
    heading.italic = true;
    heading.underline = true;
    heading.textColor = 0x1F3A93;
    heading.fillColor = 0xC0C0C0;
    heading.hAlign = HAlign::Center;
    heading.vAlign = VAlign::Top;
    heading.wrap = true;
    heading.left = {LineStyle::Thin, 0xFF0000};
    // A border given without a colour keeps the default one, so both forms get stored.
    heading.top = {LineStyle::Medium};
    heading.right = {LineStyle::Dashed, 0x00FF00};
    heading.bottom = {LineStyle::Double};
    wb.range(QStringLiteral("A1:F1"))
        .merge()
        .setStyle(heading)
        .setText(QStringLiteral("Tabella di prova\nseconda riga"));
    wb.range(QStringLiteral("A2:A3")).merge();
    wb.SetCellString(2, 1, QStringLiteral("Qualifica àèìòù €"));
    // Set as a string, so the leading zeros stay; as a number it would be 61.
    wb.SetCellString(4, 1, QStringLiteral("000061"));
    wb.range(QStringLiteral("B4:D6"))
        .unlock()
        .setNumberFormat(QStringLiteral("#,##0.00"))
        .setAllBorders({LineStyle::Thin});
    wb.SetCellNumber(4, 2, 1234.5);
    wb.SetCellNumber(5, 2, -0.1);
    // A tiny value that survives only if numbers are stored with their full precision and
    // exponent.
    wb.SetCellNumber(6, 2, 1e-300);
    wb.SetCellNumber(4, 3, 0.125);
    wb.setNumberFormat(CellRange::cell(4, 3), QStringLiteral("0.00%"));
    wb.SetCellEntry(5, 3, QStringLiteral("31/12/2016"));
    // The fill shifts the rows, so E5 holds SUM(B5:D5) and E6 holds SUM(B6:D6).
    wb.range(QStringLiteral("E4:E6"))
        .fillFormula(QStringLiteral("SUM(B4:D4)"))
        .hideFormula()
        .setOutline({LineStyle::Thick});
    wb.SetCellFormula(7, 5, QStringLiteral("E4/0"));
    wb.SetCellFormula(8, 5, QStringLiteral("\"x\"&A4"));
    wb.SetCellFormula(9, 5, QStringLiteral("$B$4*2"));
    // F4:F9 get a format but no content, so cells that are empty yet formatted have to be kept
    // too.
    wb.setNumberFormat(CellRange(4, 6, 9, 6), QStringLiteral("@"));
    wb.setColumnWidth(1, 1, 40.5);
    wb.setColumnWidth(3, 4, 12.0);
    wb.setColumnHidden(11, 11, true);
    wb.setRowHeight(1, 1, 30.0);
    wb.setRowHidden(20, 22, true);
    wb.modifyView([](SheetView& v) {
        v.FixedRows = 3;
        v.FixedCols = 1;
        v.ViewScale = 85;
        v.ShowGridLines = false;
        v.ShowRowHeading = false;
        v.AllowFormulas = false;
    });
    // SelectionToPrintArea takes the current selection, so the range has to be selected first.
    wb.SelectRange(1, 1, 30, 6);
    wb.SelectionToPrintArea();
    wb.SetPrintFit(80, true, 1, 2);
    wb.modifyPrint([](PrintSetup& p) {
        p.PrintLandscape = true;
        p.PrintHCenter = true;
        p.PrintHeader = QStringLiteral("Conto annuale & Tabella");
        p.PrintFooter = QStringLiteral("Pagina");
        p.PrintLeftMargin = 0.4;
        // The length is passed because the data starts with a zero byte, at which a plain C string
        // would end.
        p.PrintDevMode = QByteArray("\x00\x01printer\xff", 11);
    });
    wb.MoveActiveCell(4, 2);
    wb.SetEnableProtection(true);
}

grid::CellKey buildSumTable(grid::Workbook& wb, int rows, int cols)
{
    using namespace grid;
    const int lastRow = rows + 1;
    const int lastCol = cols + 1;
    wb.range(CellRange(2, 2, lastRow, lastCol)).unlock();
    for (int r = 2; r <= lastRow; ++r) {
        for (int c = 2; c <= lastCol; ++c)
            wb.SetCellNumber(r, c, r * 100 + c);
    }
    // For 3 rows and 4 columns this is SUM(B2:E2) in F2, which becomes SUM(B3:E3) in F3 and so on.
    wb.range(CellRange(2, lastCol + 1, lastRow, lastCol + 1))
        .fillFormula(QStringLiteral("SUM(%1)").arg(CellRange(2, 2, 2, lastCol).toString()));
    // The fill goes one column past the inputs. For 3 rows and 4 columns, SUM(B2:B4) in B5 becomes
    // SUM(F2:F4) in F5, the sum of the row totals and so the grand total.
    wb.range(CellRange(lastRow + 1, 2, lastRow + 1, lastCol + 1))
        .fillFormula(QStringLiteral("SUM(%1)").arg(CellRange(2, 2, lastRow, 2).toString()));
    wb.SetMaxRow(lastRow + 1);
    wb.SetMaxCol(lastCol + 1);
    wb.SetEnableProtection(true);
    return CellKey{lastRow + 1, lastCol + 1};
}

} // namespace gridtest
