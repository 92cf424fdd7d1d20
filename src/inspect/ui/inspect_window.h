#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "inspect/inspection_view.h"
#include "inspect/transmission_inspector.h"

class QLabel;
class QListWidget;
class QTableWidget;
class QTreeWidget;

namespace inspect::ui {

/// "Visualizza file": the findings on top, the sections of the files as a tree and the
/// named fields of the chosen section as a table. A double-click on a field that came
/// from a table cell asks to open that cell.
class InspectWindow : public QDialog
{
    Q_OBJECT
public:
    explicit InspectWindow(QWidget* parent = nullptr);

    /// Shows an inspection of the file at `path`.
    void showInspection(const QString& path, Inspection inspection);
    /// Called with the table (workbook stem), row and column of a double-clicked field.
    void setOpenCell(std::function<void(const QString& table, int row, int col)> open) { m_openCell = std::move(open); }

    QListWidget* findings() const { return m_findings; }
    QTreeWidget* sections() const { return m_tree; }
    QTableWidget* fields() const { return m_table; }

private:
    void showSection(int index);
    void activateRow(int row);

    Inspection m_inspection;
    std::vector<SectionEntry> m_entries;
    std::vector<FieldRow> m_rows;
    std::function<void(const QString&, int, int)> m_openCell;
    QLabel* m_title;
    QListWidget* m_findings;
    QTreeWidget* m_tree;
    QTableWidget* m_table;
};

} // namespace inspect::ui
