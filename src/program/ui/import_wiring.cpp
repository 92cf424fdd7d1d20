/*
 * Connects the table window's import command to an import in two stages: the chosen file is first
 * turned into a plan of changes, and the plan reaches the table once the user accepts its preview.
 * Cancelling either dialog leaves without applying anything.
 */
#include "program/ui/import_wiring.h"

#include <QFileDialog>

#include "app/ui/main_window.h"
#include "base/error.h"
#include "tableimport/import_planner.h"
#include "tableimport/ui/import_preview_dialog.h"
#include "tables/ui/table_window.h"

namespace program {

void wireTableImport(Context &context, tables::ui::TableWindow *table, app::ui::MainWindow &main)
{
    table->setImportFromFile([table, &context, &main] {
        tables::TableWindowLogic &logic = table->logic();
        if (!logic.isTableOpen())
            return;
        const QString path = QFileDialog::getOpenFileName(
            table->window(), QStringLiteral("Importa da file"), context.folder.dir(),
            QStringLiteral("Fogli di calcolo (*.xlsx *.ods *.csv);;Excel (*.xlsx);;LibreOffice Calc (*.ods);;"
                           "Testo separato (*.csv)"));
        if (path.isEmpty())
            return;
        tables::ImportPlan plan;
        try {
            // Planning works out the changes against the open table. A base::Error ends the import
            // here, before the preview exists, so applyImport() is not given a plan that was left
            // half made.
            plan = tableimport::planImportFile(path, logic, context.state);
        } catch (const base::Error &e) {
            main.prompter().message(e.userText(), base::Prompter::Icon::Error);
            return;
        }
        tableimport::ui::ImportPreviewDialog preview(plan, &main);
        if (preview.exec() == QDialog::Accepted)
            logic.applyImport(plan);
    });
}

} // namespace program
