#pragma once

#include <QString>
#include <vector>

#include "sheet_builder.h"
#include "template_sources.h"

namespace templates {

/// "C11" for (11, 3).
QString ref(int r, int c);
/// "SUM(C11:C54)" for a column, "SUM(C11:T11)" for a row.
QString sumColumn(int c, int r1, int r2);
QString sumRow(int r, int c1, int c2);

/// The column headings of a staff-like table in rows `top` to `bottom`: column 1
/// (`rowsHeading`) and column 2 ("CODICE") over all the rows; for each block its group
/// in `top` (consecutive blocks of one group share a merged heading; a block without a
/// group takes that row too), its label below, "UOMINI" and "DONNE" under a pair, and
/// its code in `bottom` when `codeRow` is set.
void columnHeadings(SheetBuilder &b, int top, int bottom, const std::vector<ColumnBlock> &blocks,
                    bool codeRow, const QString &rowsHeading);

/// The 44 categories from `firstRow` on: label in column 1, code in column 2, both
/// locked.
void categoryRows(SheetBuilder &b, int firstRow, const std::vector<Category> &categories);
/// A firmer line where a group of categories begins, across columns 1 to `lastCol`
/// (drawn last, over the looks of the data cells).
void groupLines(SheetBuilder &b, int firstRow, const std::vector<Category> &categories, int lastCol);

/// Row `row`: "TOTALE" over columns 1 and 2 and the sum of rows `firstRow` to
/// `lastRow` in every column from `firstCol` to `lastCol`.
void totalsRow(SheetBuilder &b, int row, int firstRow, int lastRow, int firstCol, int lastCol,
               const QString &format = WHOLE_FORMAT);

/// For every row from `firstRow` to `lastRow`: the men total (sum of the first columns
/// of the pairs) in `menCol` and the women total in `menCol` + 1, over the pairs of
/// `blocks` that are not totals.
void pairTotals(SheetBuilder &b, int firstRow, int lastRow, const std::vector<ColumnBlock> &blocks,
                int menCol, const QString &format = WHOLE_FORMAT);

/// The usual widths: column 1 for labels, column 2 for codes, data columns after them.
void staffWidths(SheetBuilder &b, int lastCol, double dataWidth = 10);

/// The heading rows of a table with title, subtitle and entity heading: title in row 1,
/// the survey and sector in row 2 (left of the entity heading), subtitle in row 3.
void accountTitle(SheetBuilder &b, const TemplateSources &src);

} // namespace templates
