/*
 * Runs an edit of one cell from its start to its end, with a single line edit laid over the grid.
 * beginEdit() asks the startEdit handlers, fills the editor and shows it; commitEdit() passes the
 * text through the endEdit handlers and stores it in the model, while cancelEdit() drops it.
 * m_editing tells whether an edit is open and m_editCell which cell it belongs to, even if the
 * active cell moves meanwhile. Keys and focus changes of the editor arrive through eventFilter().
 */
#include "tables/ui/sheet_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "grid/workbook.h"
#include "tables/ui/sheet_model.h"

// The in-place editor: starting, placing, committing and dropping an edit, and its keys.

namespace tables::ui {

bool SheetView::beginEdit(const std::optional<QString> &initial)
{
    // An edit already open is left as it is, and `initial` is ignored.
    if (m_editing)
        return true;
    if (!m_model)
        return false;
    const SheetCell cell = active();
    // Sheet cells count from 1 and model indexes from 0, so cell (3, 2) is index (2, 1).
    const QModelIndex index = m_model->index(cell.row - 1, cell.col - 1);
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return false;
    bool cancel = false;
    emit startEdit(cell.row, cell.col, initial.value_or(QString()), &cancel);
    // A handler may have removed the model, which m_model, a QPointer, shows by turning null.
    if (cancel || !m_model)
        return false;
    // Must be set before placeEditor(), which does nothing while no edit is open.
    m_editing = true;
    m_typing = initial.has_value();
    m_editCell = cell;
    const grid::Workbook &wb = m_model->workbook();
    const grid::Style &style = wb.CellStyle(cell.row, cell.col);
    QString family;
    double size = 0;
    wb.GetDefaultCellFont(family, size);
    // A style without a font name or size falls back to the workbook's default for that part
    // alone.
    QFont font = SheetGeometry::scaledFont(style.fontName.isEmpty() ? family : style.fontName,
                                           style.fontSize > 0 ? style.fontSize : size, m_geometry.zoom());
    font.setBold(style.bold);
    font.setItalic(style.italic);
    m_editor->setFont(font);
    m_editor->setText(initial ? *initial : m_model->data(index, Qt::EditRole).toString());
    m_editor->setCursorPosition(static_cast<int>(m_editor->text().size()));
    placeEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void SheetView::placeEditor()
{
    if (!m_editing)
        return;
    QRect rect = visualCellRect(m_editCell.row, m_editCell.col);
    if (rect.isEmpty()) {
        // Scrolled out of sight: the edit stays open where the cell would be.
        rect = QRect(originFor(m_editCell.row, m_editCell.col) +
                         QPoint(m_geometry.x(m_editCell.col), m_geometry.y(m_editCell.row)),
                     QSize(m_geometry.width(m_editCell.col), m_geometry.height(m_editCell.row)));
    }
    const int minWidth = m_editor->fontMetrics().horizontalAdvance(m_editor->text()) + 12;
    // The editor widens for long text up to the viewport's right edge but is never narrower than
    // the cell. For a cell 60 wide at 500 in a viewport of 600, a text needing 150 gets 100.
    rect.setWidth(std::max(rect.width(), std::min(minWidth, viewport()->width() - rect.left())));
    rect.setHeight(std::max(rect.height(), m_editor->fontMetrics().height() + 4));
    m_editor->setGeometry(rect);
}

bool SheetView::commitEdit()
{
    if (!m_editing)
        return true;
    // Cleared before the editor is hidden and the focus moves, because the focus loss reaches
    // eventFilter(), which would otherwise commit a second time.
    m_editing = false;
    QString entry = m_editor->text();
    const SheetCell cell = m_editCell;
    m_editor->hide();
    setFocus(Qt::OtherFocusReason);
    bool cancel = false;
    bool refused = false;
    // The handlers write their answers through the pointers, so they must run before emit returns.
    // They may change the entry, and the changed text is what gets stored.
    emit endEdit(cell.row, cell.col, &entry, &cancel, &refused);
    if (!cancel && m_model)
        m_model->setData(m_model->index(cell.row - 1, cell.col - 1), entry);
    if (refused && m_model) {
        // The clerk corrects the refused entry where it was typed.
        m_model->workbook().MoveActiveCell(cell.row, cell.col);
        m_anchor = cell;
        scrollToCell(cell.row, cell.col);
    }
    viewport()->update();
    // An entry dropped through `cancel` still counts as ended, so the caller may move on; only a
    // refusal holds the cursor back.
    return !refused;
}

void SheetView::cancelEdit()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_editor->hide();
    // Focus held by some other widget is left there, since an edit can also be dropped by a model
    // reset.
    if (hasFocus() || m_editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

// Goes through the same startEdit and endEdit signals as a typed edit, so handlers can stop the
// clearing or put another value in place of the empty one, but the editor is never shown.
void SheetView::clearActiveCell()
{
    if (!m_model)
        return;
    const SheetCell cell = active();
    const QModelIndex index = m_model->index(cell.row - 1, cell.col - 1);
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return;
    bool cancel = false;
    emit startEdit(cell.row, cell.col, QString(), &cancel);
    if (cancel || !m_model)
        return;
    QString entry;
    bool refused = false;
    emit endEdit(cell.row, cell.col, &entry, &cancel, &refused);
    if (!cancel && m_model)
        m_model->setData(index, entry);
}

bool SheetView::editorKey(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The move happens only after a successful commit. On a refusal the key is still used up
        // and the cursor stays on the cell.
        if (commitEdit())
            moveBy(shift ? -1 : 1, 0);
        return true;
    case Qt::Key_Tab:
        if (commitEdit())
            moveBy(0, 1);
        return true;
    // Qt reports Shift+Tab as this key of its own.
    case Qt::Key_Backtab:
        if (commitEdit())
            moveBy(0, -1);
        return true;
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (commitEdit())
            moveBy(event->key() == Qt::Key_Up ? -1 : 1, 0);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In an edit opened on existing content these keys move the text cursor, so they are
        // passed on to the line edit; after typing they end the edit and change cell.
        if (!m_typing)
            return false;
        if (commitEdit())
            moveBy(0, event->key() == Qt::Key_Left ? -1 : 1);
        return true;
    default:
        return false;
    }
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        // Returning true keeps the key from the line edit; false lets it act as ordinary text
        // input.
        if (event->type() == QEvent::KeyPress && m_editing)
            return editorKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut && m_editing) {
            // m_keepCursor becomes true only when a mouse click ended the edit and the entry was
            // refused; any other ending handled here resets it.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Another window coming up (a message, a menu) keeps the edit open; the user
            // going elsewhere in this window ends it.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_keepCursor = !commitEdit() && reason == Qt::MouseFocusReason;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// When this returns false, Qt delivers Tab and Shift+Tab to keyPressEvent() as ordinary keys.
bool SheetView::focusNextPrevChild(bool /*next*/)
{
    // Tab moves between cells, not out of the grid.
    return false;
}

} // namespace tables::ui
