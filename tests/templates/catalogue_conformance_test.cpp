/*
 * Compares the template files with the catalogue that describes them and checks rules the
 * templates have in common. The first test walks the catalogue and matches size, frozen panes,
 * opening cell and heading cell. The second goes through the stored cells of the stems in
 * allStems(), and the third covers the label and code columns of the staff tables. A change to a
 * template's size or panes must be made in the catalogue too.
 */
#include <QFileInfo>

#include <gtest/gtest.h>

#include "store/catalogue.h"
#include "template_fixture.h"

using namespace templatetest;

TEST(TemplateCatalogue, EveryCatalogueTableHasItsTemplateLaidOutAsTheCatalogueSays)
{
    int tables = 0;
    for (const store::TableDef &def : store::catalogue::items()) {
        if (!def.isTable())
            continue;
        ++tables;
        const QString stem = def.stem();
        SCOPED_TRACE(stem.toStdString());
        // The file is looked for before shipped() reads it; a missing one ends the whole test
        // here.
        ASSERT_TRUE(QFileInfo::exists(shippedPath(stem)));
        const grid::Workbook &wb = shipped(stem);
        EXPECT_EQ(wb.MaxRow(), def.lastRow);
        EXPECT_EQ(wb.MaxCol(), def.lastCol);
        EXPECT_EQ(wb.View().FixedRow, def.frozenFirstRow);
        EXPECT_EQ(wb.View().FixedRows, def.frozenRowCount);
        EXPECT_EQ(wb.View().FixedCol, def.frozenFirstCol);
        EXPECT_EQ(wb.View().FixedCols, def.frozenColCount);
        EXPECT_EQ(wb.Row(), def.openingCell.row);
        EXPECT_EQ(wb.Col(), def.openingCell.col);
        EXPECT_TRUE(wb.EnableProtection());
        // The table window writes the entity heading there when the table opens.
        EXPECT_EQ(wb.CellText(def.headingCell.row, def.headingCell.col), QString());
        // A merged heading must start at the heading cell, so that this cell is the top left one
        // of its range. An unmerged cell is accepted too.
        const auto merged = wb.mergedRangeAt(def.headingCell.row, def.headingCell.col);
        if (merged) {
            EXPECT_EQ(merged->row1, def.headingCell.row);
            EXPECT_EQ(merged->col1, def.headingCell.col);
        }
    }
    // The fixed count catches a table dropped from the catalogue or added to it, and must be
    // updated along with it.
    EXPECT_EQ(tables, 22);
    EXPECT_TRUE(QFileInfo::exists(shippedPath(QStringLiteral("Tab10"))));
}

TEST(TemplateCatalogue, FormulasAreLockedAndOpenCellsHoldNoFormula)
{
    for (const QString &stem : allStems()) {
        SCOPED_TRACE(stem.toStdString());
        const grid::Workbook &wb = shipped(stem);
        int open = 0;
        int formulas = 0;
        for (const auto &[key, cell] : wb.data().cells) {
            EXPECT_LE(key.row, wb.MaxRow()) << at(stem, key.row, key.col).toStdString();
            EXPECT_LE(key.col, wb.MaxCol()) << at(stem, key.row, key.col).toStdString();
            if (cell.hasFormula()) {
                ++formulas;
                // An open cell with a formula fails here, so a user cannot type over a
                // calculation.
                EXPECT_TRUE(cell.locked) << at(stem, key.row, key.col).toStdString();
                EXPECT_NE(cell.value.kind, grid::CellValue::Kind::Error)
                    << at(stem, key.row, key.col).toStdString();
            }
            if (!cell.locked) {
                ++open;
                EXPECT_TRUE(cell.value.isEmpty()) << at(stem, key.row, key.col).toStdString();
            }
        }
        EXPECT_GT(open, 0);
        // These three stems may be without formulas, but like the others they must have at least
        // one open cell.
        if (stem != u"TabSici1" && stem != u"TabSici2" && stem != u"TabXX20") {
            EXPECT_GT(formulas, 0);
        }
    }
}

TEST(TemplateCatalogue, LabelsAndCodesOfStaffTablesAreLocked)
{
    for (const StaffTable &t : staffTables()) {
        const QString stem = QString::fromLatin1(t.stem);
        const grid::Workbook &wb = shipped(stem);
        // With a first row of 11 this covers rows 11 to 54, one for each of the 44 categories.
        for (int row = t.firstRow; row < t.firstRow + 44; ++row) {
            EXPECT_TRUE(wb.CellLocked(row, 1)) << at(stem, row, 1).toStdString();
            EXPECT_TRUE(wb.CellLocked(row, 2)) << at(stem, row, 2).toStdString();
        }
    }
}
