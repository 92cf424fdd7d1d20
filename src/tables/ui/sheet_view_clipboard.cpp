#include <QKeyEvent>
#include <QKeySequence>

#include "grid/workbook.h"
#include "tables/ui/sheet_model.h"
#include "tables/ui/sheet_view.h"

// The clipboard and history keys: the grid only tells them, the window carries them out.

namespace tables::ui {

bool SheetView::clipboardKey(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        emit pasteRequested();
        return true;
    }
    if (event->matches(QKeySequence::Undo)) {
        emit undoRequested();
        return true;
    }
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // Ctrl+Y as in spreadsheets, Ctrl+Shift+Z as in most programs, whatever the platform's
    // own redo key.
    if (event->matches(QKeySequence::Redo) || (event->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
        (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
        emit redoRequested();
        return true;
    }
    if (event->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
        const grid::CellRange selection = m_model->workbook().Selection();
        if (selection.row1 != selection.row2 || selection.col1 != selection.col2) {
            emit clearRequested();
            return true;
        }
    }
    return false;
}

} // namespace tables::ui
