#pragma once

#include <QAbstractTableModel>

#include "grid/workbook_listener.h"

namespace grid {
class Workbook;
}

namespace tables::ui {

/// A workbook as a Qt table model: one row and one column per row and column of the
/// sheet's extent (model row 0 is sheet row 1). It follows every change of the workbook
/// and passes on the changes a model cannot express (layout, display properties, active
/// cell, selection, scroll requests) as signals.
///
/// Roles: DisplayRole the value as the cell's number format shows it, EditRole the
/// content as typed, FontRole, BackgroundRole, ForegroundRole, TextAlignmentRole from the
/// cell's style, LockedRole. A cell is editable when the user may change it (inside the
/// extent and not locked while protection is on); setData() stores an entry as typed.
class SheetModel : public QAbstractTableModel, private grid::WorkbookListener
{
    Q_OBJECT

public:
    enum Role { LockedRole = Qt::UserRole + 1 };

    /// The workbook must outlive the model.
    explicit SheetModel(grid::Workbook &workbook, QObject *parent = nullptr);
    ~SheetModel() override;

    grid::Workbook &workbook() { return m_wb; }
    const grid::Workbook &workbook() const { return m_wb; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    /// Widths, heights, hidden rows or columns, merged ranges or the default font changed.
    void sheetLayoutChanged();
    /// Display properties (frozen panes, zoom, headings, grid lines, protection) changed.
    void sheetPropertiesChanged();
    void activeCellMoved(int row, int col);
    void selectionMoved();
    /// ScrollToActiveCell: the view should bring the cell into sight.
    void scrollToCell(int row, int col);

private:
    void cellsChanged(const grid::CellRange &range) override;
    void formatChanged(const grid::CellRange &range) override;
    void layoutChanged() override;
    void propertiesChanged() override;
    void activeCellChanged(int row, int col) override;
    void selectionChanged(const grid::CellRange &range) override;
    void scrollRequested(int row, int col) override;
    void workbookReset() override;

    void emitChanged(const grid::CellRange &range);
    /// Takes the extent of the workbook; a new extent resets the model.
    void followExtent();

    grid::Workbook &m_wb;
    int m_rows = 0;
    int m_cols = 0;
};

} // namespace tables::ui
