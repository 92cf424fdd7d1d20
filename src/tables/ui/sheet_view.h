#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>
#include <optional>

#include "tables/ui/sheet_geometry.h"
#include "tables/ui/sheet_model.h"

class QLineEdit;

namespace tables::ui {

/// A cell of the sheet, rows and columns counted from 1.
struct SheetCell
{
    int row = 0;
    int col = 0;
    friend bool operator==(const SheetCell &, const SheetCell &) = default;
};

/// The grid widget over a SheetModel: paints the workbook with its styles, merged ranges
/// and number formats, keeps its frozen rows and columns (everything above and left of the
/// end of the workbook's fixed panes) in view while the rest scrolls, honours the zoom,
/// headings, grid lines and scroll bar properties of the workbook's view, and lets the
/// user move and type as in a spreadsheet: arrows, Tab, Enter, Page keys, typing to
/// replace a cell, F2 or a double click to edit it, Escape to drop the edit, Delete to
/// empty it. The active cell and the selection are the workbook's own.
///
/// The grid's events come as signals, with the values a handler may change: startEdit
/// (cancel refuses the edit), endEdit (the entry may be replaced, or cancel drops it),
/// clicked, rightClicked and selectionChanged. Locked cells never start an edit.
///
/// The clipboard and history keys are told as requests for the window to carry out:
/// Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and Delete on a selection of more
/// than one cell.
class SheetView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit SheetView(QWidget *parent = nullptr);
    ~SheetView() override;

    /// The model must outlive the view, or be replaced first.
    void setModel(SheetModel *model);
    SheetModel *model() const { return m_model; }

    bool isEditing() const { return m_editing; }
    /// Starts editing the active cell, with `initial` replacing its content or, without
    /// it, with the content as typed. Returns false when the cell is locked or the edit
    /// was refused.
    bool beginEdit(const std::optional<QString> &initial = std::nullopt);
    /// Ends the edit in progress keeping the value (its end-of-edit handling runs).
    /// Returns false when the end-of-edit handling refused the entry: the active cell then
    /// stays where it is.
    bool commitEdit();
    /// Ends the edit in progress dropping the value.
    void cancelEdit();
    QLineEdit *editor() const { return m_editor; }

    /// Rows and columns kept in view (0 for none).
    int frozenRows() const { return m_frozenRows; }
    int frozenCols() const { return m_frozenCols; }
    /// Where the cell (or its merged range) is shown on the viewport now; empty when it is
    /// out of sight.
    QRect visualCellRect(int row, int col) const;
    /// The cell under a viewport point, if any.
    std::optional<SheetCell> cellAt(const QPoint &viewportPos) const;
    /// Scrolls so that the cell is in sight; frozen rows and columns need no scrolling.
    void scrollToCell(int row, int col);
    const SheetGeometry &geometry() const { return m_geometry; }
    /// Cells (x the column, y the row) shown on a highlight colour, such as the cells an
    /// earlier version changes; an empty set clears the highlight.
    void setHighlightedCells(const QSet<QPoint> &cells);
    const QSet<QPoint> &highlightedCells() const { return m_highlighted; }

signals:
    /// `typed` is the key that started the edit ("" for F2, a double click, Backspace or
    /// Delete).
    void startEdit(int row, int col, const QString &typed, bool *cancel);
    /// `refused` says the entry was refused (a message was shown): the cursor stays.
    void endEdit(int row, int col, QString *entry, bool *cancel, bool *refused);
    void clicked(int row, int col);
    void rightClicked(int row, int col);
    void selectionChanged();
    void copyRequested();
    void pasteRequested();
    /// Delete with more than one cell selected.
    void clearRequested();
    void undoRequested();
    void redoRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Pane
    {
        QRect area;    // on the viewport
        QPoint origin; // where the sheet's (0, 0) lies on the viewport
        int r1, r2, c1, c2;
    };

    void relayout();
    /// Finds the table's extent (m_lastRow, m_lastCol) and its ruled body (m_body).
    void measureTable();
    void applyPendingScroll();
    void updateScrollBars();
    std::vector<Pane> panes() const;
    QPoint originFor(int row, int col) const;
    int headerWidth() const;
    int headerHeight() const;
    void paintHeaders(QPainter &painter) const;
    void paintSelection(QPainter &painter, const Pane &pane) const;
    /// Moves the active cell by rows and columns, over hidden rows and merged ranges;
    /// with `extend` the selection grows from the anchor instead.
    void moveBy(int dRows, int dCols, bool extend = false);
    void moveTo(int row, int col);
    int visibleScrollRows() const;
    void placeEditor();
    /// Keys while editing; true when handled.
    bool editorKey(QKeyEvent *event);
    /// The clipboard and history keys outside an edit; true when handled.
    bool clipboardKey(QKeyEvent *event);
    void clearActiveCell();
    SheetCell active() const;

    QPointer<SheetModel> m_model;
    SheetGeometry m_geometry;
    int m_frozenRows = 0;
    int m_frozenCols = 0;
    // The last row and column holding anything (a value, a fill, a border, a cell open
    // for typing): the keys that jump stop there, not in the empty area beyond.
    int m_lastRow = 1;
    int m_lastCol = 1;
    // The cells with borders, where the line under the frozen part is drawn.
    int m_bodyTop = 0, m_bodyLeft = 0, m_bodyBottom = 0, m_bodyRight = 0;
    QLineEdit *m_editor = nullptr;
    bool m_editing = false;
    bool m_typing = false; // the edit started by typing: arrows end it
    bool m_forwarding = false;
    SheetCell m_editCell;
    SheetCell m_anchor;
    std::optional<SheetCell> m_pressCell;
    std::optional<SheetCell> m_pendingScroll;
    QSet<QPoint> m_highlighted;
    bool m_dragged = false;
    // An edit ended by a click elsewhere was refused: that click leaves the cursor on it.
    bool m_keepCursor = false;
};

} // namespace tables::ui
