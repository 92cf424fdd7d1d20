// The staff tables: one row per staff category (Tables 1, 3 to 13), men and women in
// pairs of columns.

#include <algorithm>
#include <functional>

#include "staff_sheet.h"
#include "table_builders.h"

namespace templates {

namespace {

constexpr int CATEGORY_COUNT = 44;
const QString ROWS_HEADING = QStringLiteral("QUALIFICA / POSIZIONE ECONOMICA / PROFILO");

int lastDataRow(int firstRow)
{
    return firstRow + CATEGORY_COUNT - 1;
}

/// The rows of the column headings: the frozen rows of the catalogue, which end just
/// above the first category.
int headingTop(const SheetBuilder &b)
{
    return b.layout().frozenFirstRow;
}

void headingHeights(SheetBuilder &b, int top, int bottom, double total)
{
    const int rows = bottom - top + 1;
    b.rowHeight(top, bottom, std::max(12.75, total / rows));
}

ColumnBlock totalPair(int first, const QString &label)
{
    ColumnBlock t;
    t.first = first;
    t.last = first + 1;
    t.label = label;
    t.total = true;
    return t;
}

ColumnBlock totalColumn(int col, const QString &label)
{
    ColumnBlock t;
    t.first = t.last = col;
    t.label = label;
    t.total = true;
    return t;
}

/// Writes the notes block of a staff table: a heading line and `lines` rows of free text
/// across the table, each one cell of column 1 merged to the right.
void notesBlock(SheetBuilder &b, int headingRow, int firstLine, int lines, const QString &heading)
{
    const int lastCol = b.layout().lastCol;
    b.block(headingRow, 1, headingRow, lastCol, heading, look::section());
    for (int r = firstLine; r < firstLine + lines; ++r) {
        b.block(r, 1, r, lastCol, QString(), look::note());
        b.range(r, 1, r, lastCol).unlock().setNumberFormat(QStringLiteral("@"));
    }
    b.rowHeight(firstLine, firstLine + lines - 1, 27);
}

/// A table of categories with pairs of columns (men, women) typed by the user, read
/// from `columnsFile`, and optional formula columns after them.
struct PairTable
{
    QString columnsFile;
    int firstRow;
    bool codeRow;
    bool sexTotals;  // the two columns after the pairs: men and women totals
    bool grandTotal; // one more column: men + women
    QString format = WHOLE_FORMAT;
};

void buildPairTable(SheetBuilder &b, const TemplateSources &src, const PairTable &t)
{
    std::vector<ColumnBlock> blocks = src.columns(t.columnsFile);
    int next = blocks.back().last + 1;
    if (t.sexTotals) {
        blocks.push_back(totalPair(next, QStringLiteral("TOTALE")));
        next += 2;
    }
    if (t.grandTotal)
        blocks.push_back(totalColumn(next++, QStringLiteral("TOTALE UOMINI E DONNE")));
    const int lastCol = next - 1;
    const int first = t.firstRow;
    const int last = lastDataRow(first);

    accountTitle(b, src);
    const int top = headingTop(b);
    columnHeadings(b, top, first - 1, blocks, t.codeRow, ROWS_HEADING);
    headingHeights(b, top + 1, first - (t.codeRow ? 3 : 2), 60);
    categoryRows(b, first, src.categories());

    int inputEnd = 2;
    for (const ColumnBlock &c : blocks) {
        if (!c.total)
            inputEnd = c.last;
    }
    b.inputs(first, 3, last, inputEnd, t.format);
    if (t.sexTotals)
        pairTotals(b, first, last, blocks, inputEnd + 1, t.format);
    if (t.grandTotal) {
        for (int r = first; r <= last; ++r)
            b.formula(r, lastCol, QStringLiteral("%1+%2").arg(ref(r, lastCol - 2), ref(r, lastCol - 1)),
                      t.format);
    }
    groupLines(b, first, src.categories(), lastCol);
    totalsRow(b, last + 1, first, last, 3, lastCol, t.format);
    staffWidths(b, b.layout().lastCol);
}

} // namespace

void buildTab1(SheetBuilder &b, const TemplateSources &src)
{
    std::vector<ColumnBlock> blocks = src.columns(QStringLiteral("tab01_colonne.csv"));
    blocks.push_back(totalPair(12, withYears(QStringLiteral("TOTALE PRESENTI AL 31.12.{ANNO}"))));
    const int first = 11;
    const int last = lastDataRow(first);

    accountTitle(b, src);
    columnHeadings(b, headingTop(b), first - 1, blocks, false, ROWS_HEADING);
    headingHeights(b, 7, 9, 54);
    categoryRows(b, first, src.categories());
    // Columns 3 and 4 are also written by the previous-year import, so they stay open.
    b.inputs(first, 3, last, 11);
    for (int r = first; r <= last; ++r) {
        b.formula(r, 12, QStringLiteral("SUM(%1,%2,%3)").arg(ref(r, 6), ref(r, 8), ref(r, 10)));
        b.formula(r, 13, QStringLiteral("SUM(%1,%2,%3)").arg(ref(r, 7), ref(r, 9), ref(r, 11)));
    }
    groupLines(b, first, src.categories(), 13);
    totalsRow(b, 55, first, last, 3, 13);
    notesBlock(b, 57, 58, 4,
               QStringLiteral("NOTE: Indicare il provvedimento di riferimento della dotazione organica"));
    staffWidths(b, 13);
}

void buildTab3(SheetBuilder &b, const TemplateSources &src)
{
    buildPairTable(b, src, {QStringLiteral("tab03_colonne.csv"), 11, false, false, false});
}

void buildTab5(SheetBuilder &b, const TemplateSources &src)
{
    buildPairTable(b, src, {QStringLiteral("tab05_colonne.csv"), 12, true, true, false});
}

void buildTab6(SheetBuilder &b, const TemplateSources &src)
{
    buildPairTable(b, src, {QStringLiteral("tab06_colonne.csv"), 12, true, true, false});
}

void buildTab7(SheetBuilder &b, const TemplateSources &src)
{
    buildPairTable(b, src, {QStringLiteral("tab07_colonne.csv"), 11, true, true, false});
}

void buildTab8(SheetBuilder &b, const TemplateSources &src)
{
    buildPairTable(b, src, {QStringLiteral("tab08_colonne.csv"), 11, true, true, true});
}

void buildTab9(SheetBuilder &b, const TemplateSources &src)
{
    buildPairTable(b, src, {QStringLiteral("tab09_colonne.csv"), 10, true, true, false});
}

void buildTab10(SheetBuilder &b, const TemplateSources &src)
{
    buildPairTable(b, src, {QStringLiteral("tab10_colonne.csv"), 11, true, true, false});
}

void buildTab11(SheetBuilder &b, const TemplateSources &src)
{
    buildPairTable(b, src, {QStringLiteral("tab11_colonne.csv"), 12, true, true, false});
}

namespace {

/// Tables 12 and 13: one column per spending item, a total column after them.
void buildItemTable(SheetBuilder &b, const TemplateSources &src, const QString &columnsFile,
                    const std::function<QString(int row)> &totalFormula)
{
    std::vector<ColumnBlock> blocks = src.columns(columnsFile);
    const int totalCol = blocks.back().last + 1;
    blocks.push_back(totalColumn(totalCol, QStringLiteral("TOTALE")));
    const int first = 11;
    const int last = lastDataRow(first);

    accountTitle(b, src);
    columnHeadings(b, headingTop(b), first - 1, blocks, true, ROWS_HEADING);
    headingHeights(b, 7, 9, 70);
    categoryRows(b, first, src.categories());
    b.inputs(first, 3, last, totalCol - 1);
    for (int r = first; r <= last; ++r)
        b.formula(r, totalCol, totalFormula(r));
    groupLines(b, first, src.categories(), totalCol);
    totalsRow(b, last + 1, first, last, 3, totalCol);
    staffWidths(b, totalCol, 11);
}

} // namespace

void buildTab12(SheetBuilder &b, const TemplateSources &src)
{
    // The total adds the salary items of columns 4 to 9 and takes away the recoveries of
    // column 10; the months of column 3 are not an amount.
    buildItemTable(b, src, QStringLiteral("tab12_colonne.csv"),
                   [](int r) { return QStringLiteral("%1-%2").arg(sumRow(r, 4, 9), ref(r, 10)); });
    b.range(11, 3, 54, 3).setNumberFormat(DECIMAL_FORMAT);
    b.range(55, 3, 55, 3).setNumberFormat(DECIMAL_FORMAT);
    // The special supplement was merged into the salary of non-managerial staff: its cells
    // stay open (typing there shows why it is refused) but are greyed out.
    for (const auto &[r1, r2] : {std::pair{14, 17}, std::pair{20, 54}})
        b.range(r1, 5, r2, 5).modifyStyle([](grid::Style &s) { s.fillColor = look::blocked().fillColor; });
}

void buildTab13(SheetBuilder &b, const TemplateSources &src)
{
    buildItemTable(b, src, QStringLiteral("tab13_colonne.csv"), [](int r) { return sumRow(r, 3, 23); });
}

void buildTab4(SheetBuilder &b, const TemplateSources &src)
{
    const std::vector<Category> &cats = src.categories();
    const int first = 11;
    const int last = lastDataRow(first);
    const int firstCol = 3;
    const int lastCol = firstCol + CATEGORY_COUNT - 1; // 46
    const int totalCol = lastCol + 1;                  // 47
    const grid::Style h = look::heading();

    accountTitle(b, src);
    // Rows 5 to 10: the category of arrival of each column; its code in row 10, where the
    // D04 records take the item codes from.
    b.block(5, 1, 10, 1, QStringLiteral("QUALIFICA DI PARTENZA"), h);
    b.block(5, 2, 10, 2, QStringLiteral("CODICE"), h);
    b.block(5, firstCol, 5, lastCol, QStringLiteral("QUALIFICA DI ARRIVO"), h);
    b.block(5, totalCol, 10, totalCol, QStringLiteral("TOTALE USCITI"), h);
    grid::Style small = h;
    small.fontSize = 6.5;
    small.bold = false;
    for (std::size_t i = 0; i < cats.size();) {
        std::size_t j = i;
        while (j + 1 < cats.size() && cats[j + 1].group == cats[i].group)
            ++j;
        b.block(6, firstCol + static_cast<int>(i), 6, firstCol + static_cast<int>(j), cats[i].group, small);
        i = j + 1;
    }
    for (std::size_t k = 0; k < cats.size(); ++k) {
        const int c = firstCol + static_cast<int>(k);
        b.block(7, c, 9, c, cats[k].label, small);
        b.text(10, c, cats[k].code, h);
    }
    b.rowHeight(5, 5, 14);
    b.rowHeight(6, 6, 40);
    b.rowHeight(7, 9, 22);

    categoryRows(b, first, cats);
    b.inputs(first, firstCol, last, lastCol);
    // Nobody moves from a category to the same category.
    for (int k = 0; k < CATEGORY_COUNT; ++k)
        b.range(first + k, firstCol + k, first + k, firstCol + k).setStyle(look::blocked()).lock();
    for (int r = first; r <= last; ++r)
        b.formula(r, totalCol, sumRow(r, firstCol, lastCol));
    groupLines(b, first, cats, totalCol);
    b.block(55, 1, 55, 2, QStringLiteral("TOTALE ENTRATI"), look::total());
    for (int c = firstCol; c <= totalCol; ++c)
        b.formula(55, c, sumColumn(c, first, last));
    staffWidths(b, totalCol, 8);
}

} // namespace templates
