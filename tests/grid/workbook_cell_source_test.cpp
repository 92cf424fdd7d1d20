#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "base/program_folder.h"
#include "grid/workbook_cell_source.h"

using namespace grid;

namespace {

/// Writes a small table into `dir`/Tab9.vts: a code stored as text, a number, a date, a
/// formula and a number-like text.
void writeTable(const QTemporaryDir &dir)
{
    Workbook wb;
    wb.SetCellString(10, 2, QStringLiteral("000061"));
    wb.SetCellNumber(10, 3, 1234.5);
    wb.setNumberFormat(CellRange::cell(11, 5), QStringLiteral("dd/mm/yyyy"));
    wb.SetCellEntry(11, 5, QStringLiteral("31/12/2016"));
    wb.SetCellFormula(10, 4, QStringLiteral("C10*2"));
    wb.SetCellString(10, 6, QStringLiteral("40"));
    wb.SetCellString(10, 7, QStringLiteral("quaranta"));
    wb.SetCellFormula(10, 8, QStringLiteral("\"12\""));
    wb.SetCellFormula(10, 9, QStringLiteral("1/0"));
    wb.WriteWorkbook(dir.filePath(QStringLiteral("Tab9.vts")), FILE_TYPE_VTS);
}

} // namespace

TEST(WorkbookCellSource, ReadsCellsAsTheChecksAndWritersExpect)
{
    QTemporaryDir dir;
    writeTable(dir);
    const base::WorkbookLoader load = workbookLoader(base::ProgramFolder(dir.path()));
    const std::unique_ptr<base::CellSource> sheet = load(QStringLiteral("Tab9.vts"));

    EXPECT_EQ(sheet->text(10, 2), QStringLiteral("000061"));
    EXPECT_EQ(sheet->number(10, 2), 61.0); // a text that reads as a number counts as one
    EXPECT_EQ(sheet->number(10, 3), 1234.5);
    EXPECT_EQ(sheet->number(10, 4), 2469.0);
    EXPECT_EQ(sheet->number(10, 6), 40.0);
    // Any other text, a formula's text result and an error read 0.
    EXPECT_EQ(sheet->number(10, 7), 0.0);
    EXPECT_EQ(sheet->text(10, 8), QStringLiteral("12"));
    EXPECT_EQ(sheet->number(10, 8), 0.0);
    EXPECT_EQ(sheet->number(10, 9), 0.0);
    EXPECT_EQ(sheet->formattedText(11, 5), QStringLiteral("31/12/2016"));
    EXPECT_EQ(sheet->text(1, 1), QString());
    EXPECT_EQ(sheet->number(1, 1), 0.0);
}

TEST(WorkbookCellSource, MissingWorkbookThrowsNamingTheFile)
{
    QTemporaryDir dir;
    const base::WorkbookLoader load = workbookLoader(base::ProgramFolder(dir.path()));
    try {
        load(QStringLiteral("Tab5.vts"));
        FAIL() << "no error for a missing workbook";
    } catch (const WorkbookError &e) {
        EXPECT_TRUE(e.userText().contains(QStringLiteral("Tab5.vts"))) << e.userText().toStdString();
    }
}
