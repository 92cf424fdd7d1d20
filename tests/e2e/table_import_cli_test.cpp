/*
 * Imports a spreadsheet and a CSV file into Table 1 through the command line, each with one
 * refused cell and one valid change. For each format, the test builds the file from the stored
 * table, runs the import, and compares the messages and the saved cells. Both formats work on the
 * same folder, so the second starts from what the first saved.
 */
#include <QDir>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "grid/cell_range.h"
#include "grid/workbook.h"
#include "support/cli_run.h"
#include "support/sheet_files.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"
#include "tables/table_texts.h"

using namespace importtest;

namespace {

class TableImportCli : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::writeSurveyDataset(tmp.folder()); }

    // Reads the file again on each call, so the checks see what the program saved and not an
    // earlier copy in memory.
    std::unique_ptr<grid::Workbook> stored() const
    {
        auto wb = std::make_unique<grid::Workbook>();
        wb->ReadWorkbook(tmp.path(QStringLiteral("Tab1.vts")));
        return wb;
    }

    testsupport::TempProgramFolder tmp;
};

} // namespace

TEST_F(TableImportCli, ATextInANumberCellExitsOneNamingTheCellAndTheCellKeepsItsValue)
{
    // Men present at the start of the year in the first category, and women beside them.
    constexpr int ROW = 11;
    constexpr int REFUSED = 3;
    constexpr int CHANGED = 4;
    const double kept = stored()->CellNumber(ROW, REFUSED);
    const double before = stored()->CellNumber(ROW, CHANGED);
    // A positive value makes a refused cell that was emptied or zeroed visible in the later
    // comparison.
    ASSERT_GT(kept, 0);
    const QString refused = grid::cellName(ROW, REFUSED);

    struct Case
    {
        const char *file;
        // A plain function pointer is enough because the lambdas below capture nothing.
        QByteArray (*write)(const Cells &);
    };
    const Case cases[] = {{"tab1.xlsx", [](const Cells &c) { return openpyxlXlsx(c); }},
                          {"tab1.csv", [](const Cells &c) { return csvOf(c); }}};
    // Makes each import a real change: if the cell holds 5, the first file sets 6 and the second
    // 7. Writing the same value twice would leave no change to report.
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ++round;
        Cells cells = cellsOf(*stored());
        cells[{ROW, REFUSED}] = Cell::str(QStringLiteral("abc"));
        cells[{ROW, CHANGED}] = Cell::num(before + round);
        tmp.writeFile(QString::fromLatin1(c.file), c.write(cells));
        const QString path = tmp.path(QString::fromLatin1(c.file));

        const testsupport::CliRun run = testsupport::runCli(
            tmp, {QStringLiteral("cells"), QStringLiteral("Tab1"), QStringLiteral("import"), path});
        // The refused cell gives the findings status, yet the valid change in the same file is
        // still saved, as the last check shows.
        EXPECT_EQ(run.code, cli::EXIT_FINDINGS) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators(path) + QStringLiteral(", cella ") + refused +
                                     QStringLiteral(" («abc»): ") + tables::texts::onlyNumbers()))
            << run.err.toStdString();
        // Only the accepted cell is listed, with its old and new value. The old one is before +
        // round - 1, left there by the previous round.
        EXPECT_EQ(run.out, grid::cellName(ROW, CHANGED) + QLatin1Char('\t') +
                               QString::number(before + round - 1) + QLatin1Char('\t') +
                               QString::number(before + round) + QLatin1Char('\n'));
        EXPECT_EQ(stored()->CellNumber(ROW, REFUSED), kept);
        EXPECT_EQ(stored()->CellNumber(ROW, CHANGED), before + round);
    }
}
