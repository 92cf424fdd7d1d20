#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "grid/workbook.h"
#include "grid/workbook_listener.h"

namespace gridtest {

/// A workbook that uses every stored feature: numbers, texts, errors, formulas, number
/// formats, locked and hidden flags, styles with every attribute, widths, heights,
/// hidden rows and columns, merged ranges, default font, extent, view and print
/// properties, active cell and selection.
void buildRichWorkbook(grid::Workbook& wb);

/// Numbers in rows 2..rows+1 and columns 2..cols+1 (input cells unlocked), a SUM at the
/// end of each row and at the bottom of each column, and the grand total; protection on.
/// Returns the cell of the grand total.
grid::CellKey buildSumTable(grid::Workbook& wb, int rows, int cols);

/// Records every notification as one line ("cells B2", "format A1:C3", "layout", ...).
class RecordingListener : public grid::WorkbookListener
{
public:
    void cellsChanged(const grid::CellRange& range) override
    {
        m_log << QStringLiteral("cells ") + range.toString();
    }
    void formatChanged(const grid::CellRange& range) override
    {
        m_log << QStringLiteral("format ") + range.toString();
    }
    void layoutChanged() override { m_log << QStringLiteral("layout"); }
    void propertiesChanged() override { m_log << QStringLiteral("properties"); }
    void activeCellChanged(int row, int col) override
    {
        m_log << QStringLiteral("active ") + grid::cellName(row, col);
    }
    void selectionChanged(const grid::CellRange& range) override
    {
        m_log << QStringLiteral("selection ") + range.toString();
    }
    void scrollRequested(int row, int col) override
    {
        m_log << QStringLiteral("scroll ") + grid::cellName(row, col);
    }
    void workbookReset() override { m_log << QStringLiteral("reset"); }

    const QStringList& log() const { return m_log; }
    void clear() { m_log.clear(); }

private:
    QStringList m_log;
};

} // namespace gridtest
