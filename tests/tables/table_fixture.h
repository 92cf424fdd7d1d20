#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "grid/workbook.h"
#include "store/catalogue.h"
#include "store/survey_state.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"
#include "tables/table_window_logic.h"
#include "tables/text_box.h"

namespace tabletest {

/// The catalogue entry of a table, by stem ("Tab1", "TabXX18", "TabRiconciliazione").
inline const store::TableDef &def(const QString &stem)
{
    const store::TableDef *table = store::catalogue::byTableName(stem);
    EXPECT_NE(table, nullptr) << stem.toStdString();
    return *table;
}

/// Writes the workbook of table `stem` into the folder: the table's extent, a locked label
/// in (1, 1), every other cell open for input, protection on; `fill` adds what a test needs
/// (values, formulas, locked cells, formats) before it is written.
inline void writeTable(const testsupport::TempProgramFolder &tmp, const QString &stem,
                       const std::function<void(grid::Workbook &)> &fill = {})
{
    const store::TableDef &table = def(stem);
    grid::Workbook wb;
    wb.SetMaxRow(table.lastRow);
    wb.SetMaxCol(table.lastCol);
    wb.setLocked(grid::CellRange(1, 1, table.lastRow, table.lastCol), false);
    wb.setLocked(grid::CellRange::cell(1, 1), true);
    wb.SetCellString(1, 1, QStringLiteral("TABELLA"));
    if (fill)
        fill(wb);
    wb.SetEnableProtection(true);
    wb.WriteWorkbook(tmp.path(table.fileName), grid::FILE_TYPE_VTS);
}

/// A locked SUM of `col` over rows r1..r2 at (row, col).
inline void lockedSum(grid::Workbook &wb, int row, int col, int r1, int r2)
{
    const QString letters = grid::columnName(col);
    wb.SetCellFormula(row, col, QStringLiteral("SUM(%1%2:%1%3)").arg(letters).arg(r1).arg(r2));
    wb.setLocked(grid::CellRange::cell(row, col), true);
}

/// The text window: records what it was shown and answers with `reply`, or gives the text
/// back unchanged when no reply is set.
class FakeTextWindow : public tables::TextWindow
{
public:
    QString editText(const tables::TextBoxContent &content) override
    {
        ++calls;
        last = content;
        return reply ? *reply : content.text;
    }

    std::optional<QString> reply;
    tables::TextBoxContent last;
    int calls = 0;
};

/// A program folder with the logic of the table window over it.
struct TableFixture : public ::testing::Test
{
    testsupport::TempProgramFolder tmp;
    testsupport::ScriptedPrompter prompter;
    store::SurveyState state;
    FakeTextWindow textWindow;
    tables::TableWindowLogic logic{prompter, state, tmp.folder(), textWindow};
    int closedCalls = 0;
    std::vector<int> opened;

    TableFixture()
    {
        state.setText(QStringLiteral("ENTE"), QStringLiteral("Comune di Prova"));
        state.setText(QStringLiteral("IGOP"), QStringLiteral("123456"));
        logic.hooks().closed = [this] { ++closedCalls; };
        logic.hooks().openItem = [this](int code) { opened.push_back(code); };
    }

    /// Opens the table as the main window does: hand-over, then load.
    bool open(const QString &stem)
    {
        logic.setTable(def(stem));
        return logic.load();
    }

    /// The saved workbook of a table.
    std::unique_ptr<grid::Workbook> stored(const QString &fileName) const
    {
        auto wb = std::make_unique<grid::Workbook>();
        wb->ReadWorkbook(tmp.path(fileName));
        return wb;
    }

    QStringList shownTexts() const { return prompter.texts(); }
};

} // namespace tabletest
