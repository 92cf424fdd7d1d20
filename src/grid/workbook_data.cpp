/*
 * Looks up cells and checks a whole sheet value before it is put to use. The check runs from the
 * sheet extent through fonts, sizes, merged ranges, styles and cells to view and print settings,
 * and stops at the first problem. Its order matters: the style list is known to be non-empty and
 * complete before cell style indexes are measured against it. Nothing is changed or repaired; the
 * caller gets a message fragment to build into its own error.
 */
#include "grid/workbook_data.h"

#include <cmath>

namespace grid {

const Cell* WorkbookData::findCell(int r, int c) const
{
    const auto it = cells.find(CellKey{r, c});
    return it == cells.end() ? nullptr : &it->second;
}

// With the default 10 point font, 10 * 1.275 * 4 = 51, and 51 / 4 gives 12.75 points. At 11
// points, 56.1 rounds to 56 and gives 14.
double WorkbookData::defaultRowHeight() const
{
    // A line of text and its leading, rounded to the quarter point as spreadsheets do.
    return std::round(defaultFont.size * 1.275 * 4.0) / 4.0;
}

} // namespace grid

namespace grid {

namespace {

// Both ends are included; NaN and the infinities fail.
bool inRange(double x, double low, double high)
{
    return std::isfinite(x) && x >= low && x <= high;
}

bool rowOk(int r)
{
    return r >= 1 && r <= MAX_ROWS;
}

bool colOk(int c)
{
    return c >= 1 && c <= MAX_COLS;
}

// Positions count from 1 while the numbers of frozen rows and columns may be 0, so the two kinds
// are tested against different lower bounds.
std::optional<QString> viewProblem(const SheetView& v)
{
    if (v.ViewScale < MIN_SCALE || v.ViewScale > MAX_SCALE)
        return QStringLiteral("scala di visualizzazione %1 non valida").arg(v.ViewScale);
    if (!rowOk(v.FixedRow) || v.FixedRows < 0 || v.FixedRows > MAX_ROWS || !rowOk(v.TopRow))
        return QStringLiteral("righe bloccate non valide");
    if (!colOk(v.FixedCol) || v.FixedCols < 0 || v.FixedCols > MAX_COLS || !colOk(v.LeftCol))
        return QStringLiteral("colonne bloccate non valide");
    return std::nullopt;
}

// Scale and page counts are both checked whatever PrintFitToPages says, so switching the mode
// later cannot bring an unchecked value into use. An absent print area is valid.
std::optional<QString> printProblem(const PrintSetup& p)
{
    for (const double m : {p.PrintLeftMargin, p.PrintRightMargin, p.PrintTopMargin, p.PrintBottomMargin,
                           p.PrintHeaderMargin, p.PrintFooterMargin}) {
        if (!inRange(m, 0.0, MAX_PRINT_MARGIN))
            return QStringLiteral("margini di stampa non validi");
    }
    if (p.PrintScale < MIN_SCALE || p.PrintScale > MAX_SCALE || p.PrintPagesWide < 0 ||
        p.PrintPagesWide > MAX_PRINT_PAGES || p.PrintPagesTall < 0 || p.PrintPagesTall > MAX_PRINT_PAGES)
        return QStringLiteral("adattamento di stampa non valido");
    if (p.PrintArea && !p.PrintArea->isWithinSheet())
        return QStringLiteral("area di stampa fuori dal foglio");
    if (p.PrintHeader.size() > MAX_PRINT_TEXT_LENGTH || p.PrintFooter.size() > MAX_PRINT_TEXT_LENGTH ||
        p.PrintDevMode.size() > MAX_PRINT_DEVMODE_SIZE)
        return QStringLiteral("impostazioni di stampa troppo lunghe");
    return std::nullopt;
}

} // namespace

std::optional<QString> WorkbookData::findProblem() const
{
    // The extent itself must fit the sheet limits. The row and column indexes below are tested
    // against those same limits, not against maxRow and maxCol, so a cell beyond the extent is
    // still valid.
    if (!rowOk(maxRow) || !colOk(maxCol))
        return QStringLiteral("estensione del foglio non valida");
    if (defaultFont.name.isEmpty() || defaultFont.name.size() > MAX_FONT_NAME_LENGTH ||
        !inRange(defaultFont.size, MIN_FONT_SIZE, MAX_FONT_SIZE))
        return QStringLiteral("carattere predefinito non valido");
    if (!inRange(defaultColumnWidth, 0.0, MAX_COLUMN_WIDTH))
        return QStringLiteral("larghezza predefinita delle colonne non valida");
    for (const auto& [c, w] : columnWidths) {
        if (!colOk(c) || !inRange(w, 0.0, MAX_COLUMN_WIDTH))
            return QStringLiteral("larghezza della colonna %1 non valida").arg(c);
    }
    for (const auto& [r, h] : rowHeights) {
        if (!rowOk(r) || !inRange(h, 0.0, MAX_ROW_HEIGHT))
            return QStringLiteral("altezza della riga %1 non valida").arg(r);
    }
    // A std::set is ordered, so if its first and last elements lie in the sheet, all those between
    // do too.
    if (!hiddenColumns.empty() && (!colOk(*hiddenColumns.begin()) || !colOk(*hiddenColumns.rbegin())))
        return QStringLiteral("colonna nascosta fuori dal foglio");
    if (!hiddenRows.empty() && (!rowOk(*hiddenRows.begin()) || !rowOk(*hiddenRows.rbegin())))
        return QStringLiteral("riga nascosta fuori dal foglio");
    for (std::size_t i = 0; i < mergedRanges.size(); ++i) {
        const CellRange& m = mergedRanges[i];
        if (!m.isWithinSheet() || m.row1 > m.row2 || m.col1 > m.col2)
            return QStringLiteral("celle unite fuori dal foglio");
        // Each range is compared with the earlier ones only, which covers every pair once. Those
        // earlier ranges have already passed the bounds and order test above.
        for (std::size_t j = 0; j < i; ++j) {
            if (mergedRanges[j].intersects(m))
                return QStringLiteral("celle unite sovrapposte: %1 e %2")
                    .arg(mergedRanges[j].toString(), m.toString());
        }
    }
    // Index 0 stands for cells that are not stored, so the plain style must be there. The empty
    // test comes first because front() on an empty vector is undefined.
    if (styles.empty() || !(styles.front() == Style()))
        return QStringLiteral("manca lo stile normale");
    for (const Style& s : styles) {
        // A size of exactly 0 is accepted besides the normal bounds, and so is an empty name,
        // which the default font may not have.
        if (s.fontName.size() > MAX_FONT_NAME_LENGTH ||
            !(s.fontSize == 0.0 || inRange(s.fontSize, MIN_FONT_SIZE, MAX_FONT_SIZE)))
            return QStringLiteral("stile con carattere non valido");
    }
    for (const auto& [key, cell] : cells) {
        if (!rowOk(key.row) || !colOk(key.col))
            return QStringLiteral("cella fuori dal foglio");
        // With three styles the valid indexes are 0 to 2. Code that indexes the style list
        // straight from a cell, such as Workbook::compactStyles, relies on this.
        if (cell.style < 0 || static_cast<std::size_t>(cell.style) >= styles.size())
            return QStringLiteral("la cella %1 usa uno stile inesistente").arg(cellName(key.row, key.col));
        if (cell.value.kind == CellValue::Kind::Number && !std::isfinite(cell.value.number))
            return QStringLiteral("numero non valido nella cella %1").arg(cellName(key.row, key.col));
        if (cell.value.text.size() > MAX_TEXT_LENGTH || cell.formula.size() > MAX_TEXT_LENGTH ||
            cell.numberFormat.size() > MAX_FORMAT_LENGTH)
            return QStringLiteral("testo troppo lungo nella cella %1").arg(cellName(key.row, key.col));
    }
    if (!rowOk(activeCell.row) || !colOk(activeCell.col) || !selection.isWithinSheet())
        return QStringLiteral("cella attiva fuori dal foglio");
    if (const std::optional<QString> p = viewProblem(view))
        return p;
    return printProblem(print);
}

} // namespace grid
