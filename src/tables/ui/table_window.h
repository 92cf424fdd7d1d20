#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "app/table_item_window.h"
#include "base/program_folder.h"
#include "base/prompter.h"
#include "store/survey_state.h"
#include "tables/table_window_logic.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

namespace tables::ui {

class ChecksInfoDialog;
class SheetModel;
class SheetView;
class TextBoxDialog;

/// The table window (`TFormTab`): the toolbar with the title, "Salva", "Stampa", "Salva in
/// formato Excel", "Grafici", "Aiuto alla compilazione", the spacing and zoom choices,
/// "Controlli del sistema", "Chiudi tabella" and the two optional buttons; the
/// "  PASSAGGI DA " panel of Tab4; and the grid. It shows tables::TableWindowLogic and
/// forwards the user's actions and the grid's events to it.
class TableWindow : public QWidget, public app::TableItemWindow
{
    Q_OBJECT

public:
    /// All references must outlive the window; `workArea` becomes its parent.
    TableWindow(base::Prompter &prompter, store::SurveyState &state, const base::ProgramFolder &folder,
                QWidget *workArea);
    ~TableWindow() override;

    TableWindowLogic &logic() { return *m_logic; }
    SheetView *sheetView() const { return m_view; }
    /// The grid's context menu: "Copia", "Incolla", "Cancella", "Annulla", "Ripeti",
    /// "Calcolatrice".
    QMenu *contextMenu() const { return m_menu; }

    /// Ctrl+C: the selected cells go to the clipboard as tab-separated text and as HTML.
    void copySelection();
    /// Ctrl+V: the clipboard's cells are typed from the active cell on; one summary message
    /// tells what was pasted and what was refused.
    void pasteClipboard();
    /// Delete on a selection: its open cells are emptied; refusals are told in one message.
    void clearSelection();
    void undo();
    void redo();

    /// The main window's itemClosed(), called when the table has closed.
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    /// The main window's OpenItem, for the tables the window offers to open next.
    void setOpenItem(std::function<void(int)> openItem) { m_openItem = std::move(openItem); }
    /// The actions of the optional buttons; a button without one stays disabled.
    void setImportPreviousYear(std::function<void()> action);
    void setChooseContractCode(std::function<void()> action);
    /// The action of "Importa da file…", beside "Salva in formato Excel"; the button stays
    /// disabled without one.
    void setImportFromFile(std::function<void()> action);
    /// Adds "Versioni precedenti" to the toolbar, running `action`.
    void setShowVersions(std::function<void()> action);

    // app::ItemWindow
    void show() override;
    void hide() override { QWidget::hide(); }
    bool isShown() const override { return isVisible(); }
    bool load() override;
    bool isModified() const override { return m_logic->saveEnabled(); }
    bool save() override;
    void discard() override { m_logic->discard(); }

    // app::TableItemWindow
    bool isTableOpen() const override { return m_logic->isTableOpen(); }
    bool close() override;
    void cancelCellEdit() override;
    void hideOptionalButtons() override;
    void loadTable(const store::TableDef &table) override;
    void setTitle(const QString &caption) override;
    void showSystemChecksInfo() override { m_logic->showSystemChecksInfo(); }
    bool pasteNumber(double value) override { return m_logic->pasteNumber(value); }
    bool showCell(int row, int col) override;

signals:
    /// "Aiuto alla compilazione": a help file of the program folder at a topic.
    void helpRequested(const QString &helpFile, int context);
    /// A right click in the grid: the calculator, whose result goes into the active cell.
    void calculatorRequested();

private:
    void buildToolBar();
    QToolButton *addButton(const QString &name, const QString &caption, const QString &hint,
                           const QIcon &icon);
    void updateState();
    void updatePassages();
    void print();
    void exportToExcel();
    void buildContextMenu();
    void showContextMenu();

    base::Prompter &m_prompter;
    TextBoxDialog *m_textBox;
    std::unique_ptr<TableWindowLogic> m_logic;
    SheetModel *m_model = nullptr;
    SheetView *m_view = nullptr;
    ChecksInfoDialog *m_checksInfo = nullptr;
    const base::ProgramFolder &m_folder;

    QWidget *m_bar = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_excel = nullptr;
    QToolButton *m_importFile = nullptr;
    QToolButton *m_charts = nullptr;
    QToolButton *m_help = nullptr;
    QComboBox *m_spacing = nullptr;
    QComboBox *m_zoom = nullptr;
    QToolButton *m_checks = nullptr;
    QToolButton *m_close = nullptr;
    QToolButton *m_import = nullptr;
    QToolButton *m_contract = nullptr;
    QLabel *m_passages = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_clearAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    std::function<void()> m_onClosed;
    std::function<void(int)> m_openItem;
    std::function<void()> m_importAction;
    std::function<void()> m_importFileAction;
    std::function<void()> m_contractAction;
};

} // namespace tables::ui
