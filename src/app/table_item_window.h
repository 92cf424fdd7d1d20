#pragma once

#include "app/item_window.h"
#include "store/catalogue.h"

namespace app {

/// The table window as the main window sees it: an item window that shows one survey
/// table at a time and must be closed with its own close button before another item opens.
class TableItemWindow : public ItemWindow
{
public:
    /// A table is open (its tag is set) from loadTable() until it is closed.
    virtual bool isTableOpen() const = 0;
    /// The close button's path, closing checks included (they may refuse). On success the
    /// window calls MainWindowLogic::itemClosed(). Returns whether the table was closed.
    virtual bool close() = 0;
    /// Drops the value being typed in a cell, if any.
    virtual void cancelCellEdit() = 0;

    /// Hides the two optional buttons ("Importa da SW anno precedente", "Codice Contratto").
    virtual void hideOptionalButtons() = 0;
    /// Hands the table over: workbook file, tag, layout, opening cell, account-table flag;
    /// shows the optional button the TableDef names and the "  PASSAGGI DA " panel for
    /// Tab4 only. Nothing is read yet: load() reads the workbook.
    virtual void loadTable(const store::TableDef& table) = 0;
    /// The title label: the index-tree caption of the table being opened.
    virtual void setTitle(const QString& caption) = 0;
    /// The modal window "Informazioni sui controlli del sistema" for the table handed over.
    virtual void showSystemChecksInfo() = 0;

    /// The calculator's result for the active cell: written as its number only when the
    /// cell is not locked and is empty or holds a number (then the save button lights up).
    /// Returns whether it was written.
    virtual bool pasteNumber(double value) = 0;

    /// The open table: the cell becomes the active cell, selected and scrolled into sight.
    /// Returns false when no table is open or the cell lies outside it.
    virtual bool showCell(int /*row*/, int /*col*/) { return false; }
};

} // namespace app
