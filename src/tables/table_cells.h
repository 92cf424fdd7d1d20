#pragma once

#include "store/catalogue.h"

namespace tables {

/// The cells of the table templates that the table window reads or writes by position,
/// one namespace per table. Rows and columns count from 1. Everything the entry rules,
/// the notes, the closing checks and the carries rely on is here, so that it can be
/// checked against the templates in one place.

using store::CellPos;

/// A rectangle of cells, both corners included.
struct CellBlock
{
    int row1;
    int col1;
    int row2;
    int col2;

    constexpr bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
};

/// Any column of the sheet.
constexpr int ANY_COL_LAST = 256;

namespace tags {
inline QString tab1()
{
    return QStringLiteral("Tab1");
}
inline QString tab2()
{
    return QStringLiteral("Tab2");
}
inline QString tab4()
{
    return QStringLiteral("Tab4");
}
inline QString tab5()
{
    return QStringLiteral("Tab5");
}
inline QString tab12()
{
    return QStringLiteral("Tab12");
}
inline QString tab13()
{
    return QStringLiteral("Tab13");
}
inline QString tab14()
{
    return QStringLiteral("Tab14");
}
inline QString tab15_1()
{
    return QStringLiteral("Tab15_1");
}
inline QString tab15_2()
{
    return QStringLiteral("Tab15_2");
}
inline QString tabRic()
{
    return QStringLiteral("TabRic");
}
inline QString tabSici1()
{
    return QStringLiteral("TabSici1");
}
inline QString tabSici2()
{
    return QStringLiteral("TabSici2");
}
inline QString tab18()
{
    return QStringLiteral("Tab 18");
}
inline QString tab19()
{
    return QStringLiteral("Tab 19");
}
inline QString tab20()
{
    return QStringLiteral("Tab 20");
}
inline QString tab2A()
{
    return QStringLiteral("Tab 2A");
}
} // namespace tags

/// Table 1: staff in service.
namespace tab1 {
constexpr CellPos ESTABLISHMENT_TOTAL{55, 5}; ///< "dotazione organica"
constexpr CellPos MEN_TOTAL{55, 12};          ///< present at year end
constexpr CellPos WOMEN_TOTAL{55, 13};
constexpr CellBlock NOTES_TRIGGER{58, 1, 61, ANY_COL_LAST};
constexpr CellBlock NOTES_CELLS{58, 1, 61, 1};
constexpr CellPos AFTER_NOTES{33, 3};
} // namespace tab1

/// Table 2: staff kinds of row 19, two columns (men, women) each.
namespace tab2 {
constexpr int KINDS_ROW = 19;
/// First column of kind k = 1..4; the second is the next one.
constexpr int kindFirstColumn(int k)
{
    return 2 * k + 1;
}
} // namespace tab2

/// Table 4: transfers between categories. Row r is the category left, column c the one
/// entered, described in row c + 8.
namespace tab4 {
constexpr int CATEGORY_OF_COLUMN_ROW_OFFSET = 8;
} // namespace tab4

/// Table 12: yearly salaries.
namespace tab12 {
constexpr CellPos TOTAL{55, 11};
constexpr int IIS_COLUMN = 5; ///< "Indennità Integrativa Speciale": refused for most categories
constexpr int IIS_REFUSED_ROWS1_FIRST = 14;
constexpr int IIS_REFUSED_ROWS1_LAST = 17;
constexpr int IIS_REFUSED_ROWS2_FIRST = 20;
constexpr int POSITIVE_WHOLE_COLUMN = 10;
} // namespace tab12

/// Table 13: accessory pay.
namespace tab13 {
constexpr CellPos TOTAL{55, 24};
} // namespace tab13

/// Table 14: other spending.
namespace tab14 {
constexpr int AMOUNT_COLUMN = 3;
/// Rows carried one by one into the reconciliation table (rows 11 onwards there).
constexpr int CARRIED_FIRST = 9;
constexpr int CARRIED_LAST = 29;
constexpr int SUMMED_INTO_32_FIRST = 30;
constexpr int SUMMED_INTO_32_LAST = 31;
constexpr int SUMMED_INTO_34_FIRST = 32;
constexpr int SUMMED_INTO_34_LAST = 34;
/// Spending rows of the four staff kinds of Table 2 (P015, P016, P062, P065).
constexpr int KIND_ROWS[4] = {21, 22, 28, 29};
constexpr CellBlock FREE_TEXT{35, 1, 38, ANY_COL_LAST};
constexpr CellBlock PAID_NOTES{38, 1, 41, 1};
constexpr CellBlock RECEIVED_NOTES{45, 1, 48, 1};
constexpr CellPos AFTER_NOTES{34, 3};
} // namespace tab14

/// Table 15: the integrative fund, managers (15_1) and non-managers (15_2).
namespace tab15_1 {
constexpr CellPos FUND_OF_THE_YEAR{42, 3};
constexpr CellPos RESOURCES_TOTAL{46, 3};
constexpr CellPos USES_TOTAL{46, 7};
} // namespace tab15_1
namespace tab15_2 {
constexpr CellPos FUND_OF_THE_YEAR{43, 3};
constexpr CellPos RESOURCES_TOTAL{47, 3};
constexpr CellPos USES_TOTAL{47, 7};
} // namespace tab15_2

/// Report table 18: shares of each area.
namespace tab18 {
constexpr CellPos OTHER_TOTAL{67, 17}; ///< total of the column "ALTRO"
constexpr int UNION_REFUSED_COLUMN = 13;
constexpr int MAX_VALUE = 100;
constexpr CellBlock NOTES_TRIGGER{74, 1, 77, ANY_COL_LAST};
constexpr CellBlock NOTES_CELLS{74, 1, 77, 1};
constexpr int NOTES_LIMIT = 500;
constexpr CellPos AFTER_NOTES{69, 3};
} // namespace tab18

/// Report table 19: hours by area.
namespace tab19 {
constexpr int WHOLE_FIRST_COLUMN = 3;
constexpr int WHOLE_LAST_COLUMN = 14;
constexpr CellPos CONTRACT_CODE{4, 7};
constexpr CellPos CONTRACT_DESCRIPTION{4, 8};
/// Where the selection goes when the contract cells are clicked.
constexpr CellPos AFTER_CONTRACT_GUARD{12, 7};
} // namespace tab19

/// Contract-information tables SICI(1) and SICI(2): every row carries its kind in
/// column 3 and its item code in column 2.
namespace sici {
constexpr int CODE_COLUMN = 2;
constexpr int KIND_COLUMN = 3;
constexpr CellBlock FIRST_NOTES{65, 4, 70, 4};
constexpr CellBlock SECOND_NOTES{73, 4, 78, 4};
constexpr int NOTES_LIMIT = 1500;
inline QString contractDateCode()
{
    return QStringLiteral("GEN196");
}
} // namespace sici

/// The reconciliation table as the carries fill it (column 2) and as its own window
/// checks it (columns 3 to 5).
namespace tabRic {
constexpr int CARRIED_COLUMN = 2;
constexpr int TAB12_ROW = 9;
constexpr int TAB13_ROW = 10;
constexpr int TAB14_FIRST_ROW = 11; ///< Table 14 row r - 2
constexpr int TAB14_LAST_ROW = 31;
constexpr int TAB14_SUM_30_31_ROW = 32;
constexpr int TOTAL_ROW = 33; ///< sum of rows 9 to 32
constexpr int TAB14_SUM_32_34_ROW = 34;
constexpr int NET_ROW = 35;      ///< row 33 - row 34
constexpr int BUDGET_COLUMN = 3; ///< "IMPORTO BILANCIO"
constexpr int NOTE_COLUMN = 4;
constexpr int SIOPE_COLUMN = 5; ///< "DATI SIOPE"
constexpr int NOTES_CHECK_FIRST_ROW = 11;
constexpr int NOTES_CHECK_LAST_ROW = 34;
/// Cells the cursor may not rest on; a click there moves to row 11.
constexpr CellBlock CURSOR_GUARD{9, 3, 10, 5};
constexpr int CURSOR_GUARD_TARGET_ROW = 11;
inline QString fileName()
{
    return QStringLiteral("TabRiconciliazione.vts");
}
} // namespace tabRic

} // namespace tables
