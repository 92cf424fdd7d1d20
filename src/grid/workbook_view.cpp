/*
 * Keeps the active cell, the selection, the sheet's extent, the default font and the view and
 * print properties in m_data, and tells the listeners once the new values are stored. SetRow and
 * SetCol go through MoveActiveCell, and partial print changes go through modifyPrint into
 * SetPrint, which stays silent when nothing changed. Number and Text with their setters act on the
 * active cell, whereas SetNumberFormat acts on the selection.
 */
#include <algorithm>

#include "grid/workbook.h"
#include "grid/workbook_listener.h"

namespace grid {

void Workbook::notifyProperties()
{
    for (WorkbookListener* l : m_listeners)
        l->propertiesChanged();
}

void Workbook::SetEnableProtection(bool on)
{
    if (m_data.enableProtection == on)
        return;
    m_data.enableProtection = on;
    notifyProperties();
}

void Workbook::GetCellProtection(bool& locked, bool& hidden) const
{
    locked = CellLocked(Row(), Col());
    hidden = CellHidden(Row(), Col());
}

void Workbook::SetRow(int r)
{
    MoveActiveCell(r, Col());
}

void Workbook::SetCol(int c)
{
    MoveActiveCell(Row(), c);
}

// Clamps to the current extent and collapses the selection to the one cell: with maxRow 50, row 80
// becomes 50 and row 0 becomes 1.
void Workbook::MoveActiveCell(int r, int c)
{
    const CellKey active{std::clamp(r, 1, m_data.maxRow), std::clamp(c, 1, m_data.maxCol)};
    const CellRange selection = CellRange::cell(active.row, active.col);
    // Both comparisons need the old values, so they come before the assignments. Moving to the
    // cell that is already active can still shrink a wider selection, hence two separate flags.
    const bool moved = active != m_data.activeCell;
    const bool reselected = !(selection == m_data.selection);
    m_data.activeCell = active;
    m_data.selection = selection;
    if (moved) {
        for (WorkbookListener* l : m_listeners)
            l->activeCellChanged(active.row, active.col);
    }
    if (reselected) {
        for (WorkbookListener* l : m_listeners)
            l->selectionChanged(selection);
    }
}

void Workbook::ScrollToActiveCell()
{
    for (WorkbookListener* l : m_listeners)
        l->scrollRequested(Row(), Col());
}

double Workbook::Number() const
{
    return CellNumber(Row(), Col());
}

void Workbook::SetNumber(double x)
{
    SetCellNumber(Row(), Col(), x);
}

QString Workbook::Text() const
{
    return CellText(Row(), Col());
}

void Workbook::SetText(const QString& s)
{
    SetCellText(Row(), Col(), s);
}

QString Workbook::NumberFormat() const
{
    return CellNumberFormat(Row(), Col());
}

void Workbook::SetNumberFormat(const QString& format)
{
    setNumberFormat(m_data.selection, format);
}

void Workbook::SelectRange(int r1, int c1, int r2, int c2)
{
    // The bounds here are the largest possible sheet, not maxRow and maxCol as in MoveActiveCell,
    // so a selection may reach past the current extent.
    const CellRange wanted(std::clamp(r1, 1, MAX_ROWS), std::clamp(c1, 1, MAX_COLS),
                           std::clamp(r2, 1, MAX_ROWS), std::clamp(c2, 1, MAX_COLS));
    const CellKey active{wanted.row1, wanted.col1};
    if (active != m_data.activeCell) {
        m_data.activeCell = active;
        for (WorkbookListener* l : m_listeners)
            l->activeCellChanged(active.row, active.col);
    }
    if (!(wanted == m_data.selection)) {
        m_data.selection = wanted;
        for (WorkbookListener* l : m_listeners)
            l->selectionChanged(wanted);
    }
}

void Workbook::SelectionToPrintArea()
{
    modifyPrint([&](PrintSetup& p) { p.PrintArea = m_data.selection; });
}

void Workbook::SetPrintFit(int percent, bool fit, int pagesA, int pagesB)
{
    // The bounds equal MIN_SCALE, MAX_SCALE and MAX_PRINT_PAGES and have to follow them. A percent
    // of 5 becomes 10 and 300 pages become 255; 0 pages stays valid and leaves that direction
    // unlimited in the Excel export.
    modifyPrint([&](PrintSetup& p) {
        p.PrintScale = std::clamp(percent, 10, 400);
        p.PrintFitToPages = fit;
        p.PrintPagesWide = std::clamp(pagesA, 0, 255);
        p.PrintPagesTall = std::clamp(pagesB, 0, 255);
    });
}

void Workbook::SetMaxRow(int rows)
{
    const int value = std::clamp(rows, 1, MAX_ROWS);
    if (value == m_data.maxRow)
        return;
    m_data.maxRow = value;
    notifyLayout();
}

void Workbook::SetMaxCol(int cols)
{
    const int value = std::clamp(cols, 1, MAX_COLS);
    if (value == m_data.maxCol)
        return;
    m_data.maxCol = value;
    notifyLayout();
}

void Workbook::GetDefaultCellFont(QString& name, double& size) const
{
    name = m_data.defaultFont.name;
    size = m_data.defaultFont.size;
}

void Workbook::SetDefaultCellFont(const QString& name, double size)
{
    // An empty name falls back to the built-in font. Listeners are told even when name and size
    // stay the same.
    m_data.defaultFont.name = name.isEmpty() ? DefaultFont().name : name;
    m_data.defaultFont.size = std::clamp(size, 1.0, 409.0);
    notifyLayout();
}

void Workbook::SetView(const SheetView& view)
{
    if (view == m_data.view)
        return;
    m_data.view = view;
    notifyProperties();
}

void Workbook::modifyView(const std::function<void(SheetView&)>& change)
{
    // The change is made on a copy because SetView compares it with m_data.view: edited in place,
    // both would be equal and no listener would hear of it.
    SheetView view = m_data.view;
    change(view);
    SetView(view);
}

void Workbook::SetPrint(const PrintSetup& print)
{
    if (print == m_data.print)
        return;
    m_data.print = print;
    notifyProperties();
}

void Workbook::modifyPrint(const std::function<void(PrintSetup&)>& change)
{
    PrintSetup print = m_data.print;
    change(print);
    SetPrint(print);
}

} // namespace grid
