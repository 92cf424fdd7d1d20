/*
 * Moves blocks of cells between the grid's selection, the system clipboard and the table logic,
 * and offers these actions in a context menu. Copy, paste and clear start by checking that a table
 * is open and by closing a running cell edit, so that the sheet is up to date before it is read or
 * changed. The sheet is read here directly, but changes go through `m_logic`, which returns a
 * `BlockResult` that is turned into one message. buildContextMenu() has to run before
 * showContextMenu(), which uses the stored actions without a null test.
 */
#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

#include "grid/workbook.h"
#include "tables/cell_block.h"
#include "tables/ui/sheet_view.h"
#include "tables/ui/table_window.h"

// The grid's clipboard, the undo history and the context menu that offers them.

namespace tables::ui {

namespace {

using Icon = base::Prompter::Icon;

// The braces fill `CellBlock` by position: first row, first column, last row, last column.
// Reordering its members would swap the corners without an error here.
CellBlock selectionOf(const grid::Workbook &wb)
{
    const grid::CellRange s = wb.Selection();
    return {s.row1, s.col1, s.row2, s.col2};
}

QString pasteCaption()
{
    return QStringLiteral("Incolla");
}

} // namespace

void TableWindow::buildContextMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("menuCelle"));
    // Returns the action so that the callers can keep it: showContextMenu() enables or disables it
    // later. The calculator entry is added without this helper because it has no shortcut and its
    // state is not changed there.
    const auto add = [this](const QString &name, const QString &caption, const QKeySequence &keys,
                            void (TableWindow::*slot)()) {
        QAction *action = m_menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(keys);
        // The grid handles the keys; the menu only shows them.
        action->setShortcutContext(Qt::WidgetShortcut);
        // Some platforms hide shortcuts in context menus by default, so showing them is asked for
        // explicitly.
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_copyAction = add(QStringLiteral("actCopia"), QStringLiteral("Copia"), QKeySequence::Copy,
                       &TableWindow::copySelection);
    m_pasteAction = add(QStringLiteral("actIncolla"), QStringLiteral("Incolla"), QKeySequence::Paste,
                        &TableWindow::pasteClipboard);
    m_clearAction = add(QStringLiteral("actCancella"), QStringLiteral("Cancella"),
                        QKeySequence(Qt::Key_Delete), &TableWindow::clearSelection);
    m_menu->addSeparator();
    m_undoAction =
        add(QStringLiteral("actAnnulla"), QStringLiteral("Annulla"), QKeySequence::Undo, &TableWindow::undo);
    m_redoAction = add(QStringLiteral("actRipeti"), QStringLiteral("Ripeti"),
                       QKeySequence(Qt::CTRL | Qt::Key_Y), &TableWindow::redo);
    m_menu->addSeparator();
    QAction *calculator = m_menu->addAction(QStringLiteral("Calcolatrice"));
    calculator->setObjectName(QStringLiteral("actCalcolatrice"));
    connect(calculator, &QAction::triggered, this, [this] { emit calculatorRequested(); });
}

// The states are worked out anew at each opening, since the clipboard can change in another
// program while the window is open.
void TableWindow::showContextMenu()
{
    const bool open = m_logic->isTableOpen();
    m_copyAction->setEnabled(open);
    // mimeData() can return null, hence the test of `held` before hasText().
    const QMimeData *held = QGuiApplication::clipboard()->mimeData();
    m_pasteAction->setEnabled(open && held && held->hasText());
    m_clearAction->setEnabled(open);
    m_undoAction->setEnabled(m_logic->canUndo());
    m_redoAction->setEnabled(m_logic->canRedo());
    // popup() returns at once; the chosen action arrives later through its triggered signal.
    m_menu->popup(QCursor::pos());
}

void TableWindow::copySelection()
{
    if (!m_logic->isTableOpen())
        return;
    // Unlike in paste and clear, the result is not tested: copying changes no cell, so it goes on
    // with what the sheet holds.
    m_view->commitEdit();
    const grid::Workbook &wb = m_logic->sheet();
    const CellBlock block = selectionOf(wb);
    auto *mime = new QMimeData;
    mime->setText(copiedText(wb, block));
    mime->setHtml(copiedHtml(wb, block));
    // The clipboard takes ownership of `mime`, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TableWindow::pasteClipboard()
{
    if (!m_logic->isTableOpen())
        return;
    // When the open edit cannot be committed, nothing is pasted and the edit is left to the user.
    if (!m_view->commitEdit())
        return;
    const TextBlock block = parseClipboardText(QGuiApplication::clipboard()->text());
    if (block.empty()) {
        m_prompter.message(QStringLiteral("Gli appunti non contengono celle da incollare."),
                           Icon::Information, pasteCaption());
        return;
    }
    const grid::Workbook &wb = m_logic->sheet();
    // The block's top left cell lands on the active cell; the size of the selection plays no part.
    const BlockResult result = m_logic->applyBlock(wb.Row(), wb.Col(), block);
    m_view->setFocus(Qt::OtherFocusReason);
    // The summary appears after a full success too; one refused cell or a block cut at the edge is
    // enough to turn it into a warning.
    m_prompter.message(blockSummary(result),
                       result.refused.empty() && !result.cutAtEdge() ? Icon::Information : Icon::Warning,
                       pasteCaption());
}

void TableWindow::clearSelection()
{
    if (!m_logic->isTableOpen())
        return;
    if (!m_view->commitEdit())
        return;
    // The selection is read after the commit. Success stays silent, because the emptied cells show
    // it; a message appears just for refusals.
    const BlockResult result = m_logic->clearBlock(selectionOf(m_logic->sheet()));
    if (!result.refused.empty())
        m_prompter.message(blockSummary(result, QStringLiteral("cancellate")), Icon::Warning,
                           QStringLiteral("Cancella"));
}

void TableWindow::undo()
{
    m_logic->undo();
    // Gives the keyboard back to the grid, so that the next shortcut reaches it.
    m_view->setFocus(Qt::OtherFocusReason);
}

void TableWindow::redo()
{
    m_logic->redo();
    m_view->setFocus(Qt::OtherFocusReason);
}

} // namespace tables::ui
