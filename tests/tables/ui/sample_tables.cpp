/*
 * Builds three form-like sheets in memory for the user interface tests to load, each by a plain
 * function that fills a workbook passed in by the caller. A builder sets the extent first, then
 * headings, labels, input cells and formulas, and switches protection on last. Tables 1 and 4
 * share a grid in which category k stands on row 10 + k, so 44 categories fill rows 11 to 54 and
 * the totals fall on row 55. The tests rely on these fixed positions, so moving a row here changes
 * their expected numbers.
 */
#include "sample_tables.h"

namespace tabletest {

namespace {

grid::Style headingStyle()
{
    grid::Style s;
    s.bold = true;
    s.hAlign = grid::HAlign::Center;
    s.vAlign = grid::VAlign::Center;
    s.wrap = true;
    s.fillColor = 0xDCE6F1;
    return s;
}

// The code is a literal 0 followed by k padded to five digits, so k = 2 gives 000002. Table 4
// numbers its columns the same way, which lets a column be matched to a category row by its code.
void categories(grid::Workbook &wb, int firstRow, int count)
{
    for (int k = 1; k <= count; ++k) {
        const int r = firstRow + k - 1;
        wb.SetCellString(r, 1, QStringLiteral("Categoria %1 - posizione economica").arg(k));
        wb.SetCellString(r, 2, QStringLiteral("0%1").arg(k, 5, 10, QLatin1Char('0')));
    }
}

} // namespace

void buildSampleTab1(grid::Workbook &wb)
{
    // Rows 62 to 65 stay empty on purpose: the paging test needs a sheet that goes on past its
    // last used row, 61.
    wb.SetMaxRow(65);
    wb.SetMaxCol(13);
    wb.setColumnWidth(1, 1, 38);
    wb.setColumnWidth(2, 2, 9);
    wb.setColumnWidth(3, 13, 10);
    wb.range(QStringLiteral("A1:M1"))
        .merge()
        .setText(QStringLiteral("TABELLA 1 - PERSONALE IN SERVIZIO AL 31 DICEMBRE"));
    wb.modifyStyle(grid::CellRange(1, 1, 1, 13), [](grid::Style &s) {
        s.bold = true;
        s.fontSize = 12;
        s.hAlign = grid::HAlign::Center;
    });
    wb.setRowHeight(6, 10, 15);
    wb.range(QStringLiteral("A6:A10"))
        .merge()
        .setText(QStringLiteral("Qualifica / posizione economica / profilo"));
    wb.range(QStringLiteral("B6:B10")).merge().setText(QStringLiteral("Codice"));
    wb.range(QStringLiteral("C6:D8")).merge().setText(QStringLiteral("Presenti al 31.12.2015"));
    wb.range(QStringLiteral("E6:E10")).merge().setText(QStringLiteral("Dotazione organica"));
    wb.range(QStringLiteral("F6:K8")).merge().setText(QStringLiteral("Personale in part-time"));
    wb.range(QStringLiteral("L6:M8")).merge().setText(QStringLiteral("Presenti al 31.12.2016"));
    wb.setStyle(grid::CellRange(6, 1, 10, 13), headingStyle());
    wb.setAllBorders(grid::CellRange(6, 1, 10, 13), {grid::LineStyle::Thin, 0x404040});
    for (int c = 3; c <= 13; ++c)
        wb.SetCellString(9, c, c % 2 ? QStringLiteral("Uomini") : QStringLiteral("Donne"));
    categories(wb, 11, 44);
    wb.setAllBorders(grid::CellRange(11, 1, 55, 13), {grid::LineStyle::Thin, 0x909090});
    // Row 55 is left out, so the totals stay locked while the cells they add up can be typed in.
    wb.setLocked(grid::CellRange(11, 3, 54, 13), false);
    wb.setNumberFormat(grid::CellRange(11, 3, 55, 13), QStringLiteral("#,##0"));
    wb.SetCellString(55, 1, QStringLiteral("TOTALE"));
    // For c = 3 the letter is C and the cell receives SUM(C11:C54).
    for (int c = 3; c <= 13; ++c) {
        const QString letter = grid::columnName(c);
        wb.SetCellFormula(
            55, c, QStringLiteral("SUM(") + letter + QStringLiteral("11:") + letter + QStringLiteral("54)"));
    }
    // Only weight and fill are touched, so the totals keep the number format given above and show
    // 1234 as 1.234.
    wb.modifyStyle(grid::CellRange(55, 1, 55, 13), [](grid::Style &s) {
        s.bold = true;
        s.fillColor = 0xF2F2F2;
    });
    wb.SetCellString(
        57, 1, QStringLiteral("NOTE: Indicare il provvedimento di riferimento della dotazione organica"));
    // These four note cells are open for typing, and they make row 61 the end of the table for
    // Ctrl+End.
    wb.setLocked(grid::CellRange(58, 1, 61, 1), false);
    wb.SetEnableProtection(true);
}

void buildSampleTab4(grid::Workbook &wb)
{
    // 47 columns are two for labels, 44 for destinations and one for the row total.
    wb.SetMaxRow(57);
    wb.SetMaxCol(47);
    wb.setColumnWidth(1, 1, 30);
    wb.setColumnWidth(2, 2, 8);
    wb.setColumnWidth(3, 47, 6);
    wb.range(QStringLiteral("A1:T1")).merge().setText(QStringLiteral("TABELLA 4 - PASSAGGI DI QUALIFICA"));
    wb.modifyStyle(grid::CellRange(1, 1, 1, 20), [](grid::Style &s) { s.bold = true; });
    wb.setStyle(grid::CellRange(5, 1, 10, 47), headingStyle());
    // Column 3 is headed 000001 and column 46 is headed 000044, the same codes as rows 11 and 54.
    for (int c = 3; c <= 46; ++c)
        wb.SetCellString(9, c, QStringLiteral("0%1").arg(c - 2, 5, 10, QLatin1Char('0')));
    wb.SetCellString(9, 47, QStringLiteral("Totale"));
    categories(wb, 11, 44);
    wb.setLocked(grid::CellRange(11, 3, 54, 46), false);
    // One arg() call replaces both places marked %1: row 11 gets SUM(C11:AT11), AT being column
    // 46.
    for (int r = 11; r <= 54; ++r)
        wb.SetCellFormula(r, 47, QStringLiteral("SUM(C%1:AT%1)").arg(r));
    // Column 47 is included, so its cell on row 55 adds the row totals into a grand total.
    for (int c = 3; c <= 47; ++c)
        wb.SetCellFormula(55, c, QStringLiteral("SUM(%1%2:%1%3)").arg(grid::columnName(c)).arg(11).arg(54));
    wb.setAllBorders(grid::CellRange(11, 1, 55, 47), {grid::LineStyle::Thin, 0xA0A0A0});
    wb.SetEnableProtection(true);
}

void buildSampleTab18(grid::Workbook &wb)
{
    wb.SetMaxRow(77);
    wb.SetMaxCol(18);
    wb.setColumnWidth(1, 1, 8);
    wb.setColumnWidth(2, 2, 40);
    wb.setColumnWidth(3, 18, 9);
    wb.range(QStringLiteral("A1:R1"))
        .merge()
        .setText(QStringLiteral("TABELLA 18 - MODALITA' DI GESTIONE DEI SERVIZI"));
    wb.modifyStyle(grid::CellRange(1, 1, 1, 18), [](grid::Style &s) {
        s.bold = true;
        s.hAlign = grid::HAlign::Center;
    });
    wb.setStyle(grid::CellRange(5, 1, 6, 18), headingStyle());
    wb.SetCellString(5, 1, QStringLiteral("Codice"));
    wb.SetCellString(5, 2, QStringLiteral("Area di intervento"));
    for (int c = 3; c <= 17; ++c)
        wb.SetCellString(5, c, QStringLiteral("Modalità %1").arg(c - 2));
    wb.SetCellString(5, 18, QStringLiteral("Totale %"));
    // Row 8 becomes A01 and row 70 becomes A63; each row adds its own columns C to Q, and there is
    // no totals row.
    for (int r = 8; r <= 70; ++r) {
        wb.SetCellString(r, 1, QStringLiteral("A%1").arg(r - 7, 2, 10, QLatin1Char('0')));
        wb.SetCellString(r, 2, QStringLiteral("Area di intervento numero %1").arg(r - 7));
        wb.SetCellFormula(r, 18, QStringLiteral("SUM(C%1:Q%1)").arg(r));
    }
    wb.setLocked(grid::CellRange(8, 3, 70, 17), false);
    wb.setLocked(grid::CellRange(74, 1, 77, 1), false);
    wb.setAllBorders(grid::CellRange(8, 1, 70, 18), {grid::LineStyle::Thin, 0xA0A0A0});
    wb.SetCellString(73, 1, QStringLiteral("NOTE E CHIARIMENTI ALLA RELAZIONE"));
    wb.SetEnableProtection(true);
}

} // namespace tabletest
