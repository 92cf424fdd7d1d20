/*
 * Draws the parts that staff tables share onto a SheetBuilder: titles, column headings, category
 * rows, total formulas, group lines and widths. Column 1 holds labels, column 2 codes, and data
 * starts at column 3. The functions keep no state between calls, so the table builder has to pass
 * matching row and column numbers to each. It writes titles, headings and categories first, then
 * inputs and formulas, and calls the group lines after those because they alter styles already
 * set.
 */
#include "staff_sheet.h"

#include "grid/cell_range.h"

namespace templates {

QString ref(int r, int c)
{
    return grid::cellName(r, c);
}

QString sumColumn(int c, int r1, int r2)
{
    return QStringLiteral("SUM(%1:%2)").arg(ref(r1, c), ref(r2, c));
}

QString sumRow(int r, int c1, int c2)
{
    return QStringLiteral("SUM(%1:%2)").arg(ref(r, c1), ref(r, c2));
}

void columnHeadings(SheetBuilder &b, int top, int bottom, const std::vector<ColumnBlock> &blocks,
                    bool codeRow, const QString &rowsHeading)
{
    const grid::Style h = look::heading();
    b.block(top, 1, bottom, 1, rowsHeading, h);
    b.block(top, 2, bottom, 2, QStringLiteral("CODICE"), h);
    // Row 0 stands for "no code row", which works because sheet rows start at 1. With top 5,
    // bottom 10 and a code row, codes go in row 10, UOMINI/DONNE in row 9, and a grouped pair's
    // label fills rows 6 to 8.
    const int codeLine = codeRow ? bottom : 0;
    const int sexLine = codeRow ? bottom - 1 : bottom;
    for (std::size_t i = 0; i < blocks.size();) {
        std::size_t j = i;
        // Only neighbouring blocks are merged: a group name that comes back after another group
        // gets a second heading, and blocks with an empty group stay separate.
        while (j + 1 < blocks.size() && !blocks[i].group.isEmpty() && blocks[j + 1].group == blocks[i].group)
            ++j;
        const bool grouped = !blocks[i].group.isEmpty();
        if (grouped)
            b.block(top, blocks[i].first, top, blocks[j].last, blocks[i].group, h);
        for (std::size_t k = i; k <= j; ++k) {
            const ColumnBlock &c = blocks[k];
            const int labelTop = grouped ? top + 1 : top;
            const int labelBottom = c.pair() ? sexLine - 1 : (codeRow ? bottom - 1 : bottom);
            b.block(labelTop, c.first, labelBottom, c.last, c.label, h);
            if (c.pair()) {
                b.text(sexLine, c.first, QStringLiteral("UOMINI"), h);
                b.text(sexLine, c.last, QStringLiteral("DONNE"), h);
            }
            if (codeLine)
                b.block(codeLine, c.first, codeLine, c.last, c.code, h);
        }
        i = j + 1;
    }
}

void categoryRows(SheetBuilder &b, int firstRow, const std::vector<Category> &categories)
{
    for (std::size_t k = 0; k < categories.size(); ++k) {
        const int row = firstRow + static_cast<int>(k);
        b.text(row, 1, categories[k].label, look::label());
        b.text(row, 2, categories[k].code, look::code());
    }
}

void groupLines(SheetBuilder &b, int firstRow, const std::vector<Category> &categories, int lastCol)
{
    // Starts at 1 because each category is compared with the one before it; the first gets no
    // line.
    for (std::size_t k = 1; k < categories.size(); ++k) {
        if (categories[k].group == categories[k - 1].group)
            continue;
        const int row = firstRow + static_cast<int>(k);
        // Changes the top border alone, so the fill and number format of the data cells survive.
        b.range(row, 1, row, lastCol).modifyStyle([](grid::Style &s) {
            s.top = {grid::LineStyle::Medium, 0x404040};
        });
    }
}

void totalsRow(SheetBuilder &b, int row, int firstRow, int lastRow, int firstCol, int lastCol,
               const QString &format)
{
    b.block(row, 1, row, 2, QStringLiteral("TOTALE"), look::total());
    for (int c = firstCol; c <= lastCol; ++c)
        b.formula(row, c, sumColumn(c, firstRow, lastRow), format);
}

void pairTotals(SheetBuilder &b, int firstRow, int lastRow, const std::vector<ColumnBlock> &blocks,
                int menCol, const QString &format)
{
    for (int r = firstRow; r <= lastRow; ++r) {
        QStringList men;
        QStringList women;
        for (const ColumnBlock &c : blocks) {
            // A total pair is left out because its own cells would otherwise be part of their sum,
            // a circular reference. Single columns have no split by sex.
            if (c.pair() && !c.total) {
                men << ref(r, c.first);
                women << ref(r, c.last);
            }
        }
        // Men and women alternate, so a range would mix them; pairs 3-4 and 5-6 give SUM(C11,E11)
        // and SUM(D11,F11) in row 11.
        b.formula(r, menCol, QStringLiteral("SUM(%1)").arg(men.join(QLatin1Char(','))), format);
        b.formula(r, menCol + 1, QStringLiteral("SUM(%1)").arg(women.join(QLatin1Char(','))), format);
    }
}

void staffWidths(SheetBuilder &b, int lastCol, double dataWidth)
{
    b.columnWidth(1, 1, 44);
    b.columnWidth(2, 2, 9);
    b.columnWidth(3, lastCol, dataWidth);
}

void accountTitle(SheetBuilder &b, const TemplateSources &src)
{
    const SheetLayout &l = b.layout();
    b.titleBlock(src.title(l.stem), src.subtitle(l.stem), 3);
    // When the entity heading starts in row 2, this merged cell stops one column before it so the
    // two don't overlap.
    const int end = l.heading.row == 2 ? l.heading.col - 1 : l.lastCol;
    b.block(2, 1, 2, end,
            QStringLiteral("CONTO ANNUALE %1 - COMPARTO REGIONI ED AUTONOMIE LOCALI").arg(CA_SURVEY_YEAR),
            look::subtitle());
    b.entityHeading();
}

} // namespace templates
