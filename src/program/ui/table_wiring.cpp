/*
 * Builds the table window and ties its commands to the main window, the imports and the version
 * history. createTableWindow() returns a lazy window holding a function that runs
 * buildTableWindow() later, so what that function captures must still be alive by then. The
 * contract code and the previous year's values are written to the sheet inside recordChange(),
 * with markChanged() called beside it to mark the table as changed.
 */
#include "program/ui/table_wiring.h"

#include <memory>

#include <QDir>

#include "app/main_window_logic.h"
#include "app/ui/lazy_table_item_window.h"
#include "program/ui/history_wiring.h"
#include "program/ui/import_wiring.h"
#include "tables/contract_code.h"
#include "tables/previous_year_import.h"
#include "tables/table_window_logic.h"
#include "tables/ui/check_list_dialog.h"
#include "tables/ui/table_window.h"

namespace program {

namespace {

/// "Codice Contratto": the chooser keeps its ticks from one use to the next.
void wireContractCodeChooser(tables::ui::TableWindow* table, app::ui::MainWindow& main)
{
    // Same order as contractCodes(), because the number kept in chosen is later used as an index
    // into that list.
    QStringList codeTexts;
    for (const tables::ContractCode& code : tables::contractCodes())
        codeTexts << code.listText;
    // Index of the chosen code, or -1 for none. It is shared because two callbacks that outlive
    // this function use it: the dialog's writes it and the table window's reads it.
    auto chosen = std::make_shared<int>(-1);
    auto* chooser = new tables::ui::CheckListDialog(
        QStringLiteral("Codice Contratto"), codeTexts, QStringLiteral("Seleziona"), QStringLiteral("Chiudi"),
        [&main, chosen](const std::vector<int>& ticked) {
            // No selection stores -1 and returns false; index 2 stores 2 and returns true.
            const std::optional<int> one = tables::selectContractCode(ticked, main.prompter());
            *chosen = one.value_or(-1);
            return one.has_value();
        },
        &main);
    chooser->setObjectName(QStringLiteral("TFormCodiceContratto"));
    table->setChooseContractCode([table, chooser, chosen] {
        // The test for a negative index protects the cast below: -1 as std::size_t would be the
        // largest value and lie far outside the list.
        if (chooser->exec() != QDialog::Accepted || *chosen < 0)
            return;
        tables::TableWindowLogic& logic = table->logic();
        logic.markChanged();
        // One undo step, as a typed entry.
        logic.recordChange([&logic, chosen] {
            tables::writeContractCode(logic.sheet(), tables::contractCodes()[static_cast<std::size_t>(*chosen)]);
        });
    });
}

tables::ui::TableWindow* buildTableWindow(Context& context, app::ui::MainWindow& main, QWidget* workArea)
{
    auto* table = new tables::ui::TableWindow(main.prompter(), context.state, context.folder, workArea);
    table->setOnClosed([&main] { main.logic().itemClosed(); });
    table->setOpenItem([&main](int code) { main.logic().openItem(code); });
    table->setImportPreviousYear([table, &main, &folder = context.folder] {
        tables::TableWindowLogic& logic = table->logic();
        // The previous year's file is looked for under the open table's own file name, in the
        // previous year's folder.
        const QString previous = QDir(folder.previousYearDir()).filePath(logic.table().fileName);
        // Set inside the recorded change and read after it, so an import that returns false does
        // not mark the table as changed.
        bool imported = false;
        // The imported values are one undo step.
        logic.recordChange([&] {
            imported = tables::importPreviousYear(logic.sheet(), logic.tag(), previous, main.prompter());
        });
        if (imported)
            logic.markChanged();
    });
    wireContractCodeChooser(table, main);
    wireTableImport(context, table, main);
    wireTableVersions(context, table, main);
    QObject::connect(table, &tables::ui::TableWindow::helpRequested, &main,
                     [&main](const QString& file, int help) { main.showHelp(file, help); });
    QObject::connect(table, &tables::ui::TableWindow::calculatorRequested, &main,
                     [&main] { main.logic().calculatorPaste(); });
    return table;
}

} // namespace

app::TableItemWindow* createTableWindow(Context& context, app::ui::MainWindow& main, QWidget* workArea)
{
    // Built when a table is first opened: the main window shows sooner.
    return new app::ui::LazyTableItemWindow(
        [&context, &main, workArea] { return buildTableWindow(context, main, workArea); }, workArea);
}

} // namespace program
