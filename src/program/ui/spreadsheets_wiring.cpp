/*
 * Adds a menu action that exports the folder's tables as Excel files to a folder the user picks,
 * then reports the outcome. Failures of single tables come back inside the result and are listed
 * after the count, while a base::Error that stops the whole export gets a message of its own.
 */
#include "program/ui/spreadsheets_wiring.h"

#include <QDir>
#include <QFileDialog>
#include <QAction>

#include "app/ui/main_window.h"
#include "base/error.h"
#include "program/ui/context.h"
#include "spreadsheets/tables_to_xlsx.h"

namespace program {

namespace {

void saveAllAsXlsx(Context& context, app::ui::MainWindow& main)
{
    const QString target = QFileDialog::getExistingDirectory(
        &main, QStringLiteral("Salva tutte le tabelle in formato Excel: cartella di destinazione"), context.folder.dir());
    if (target.isEmpty())
        return;
    spreadsheets::XlsxExport result;
    try {
        // Destroyed at the end of the try block, before the report or the error message appears.
        base::BusyCursor busy(context.prompter);
        result = spreadsheets::exportTablesAsXlsx(context.folder, spreadsheets::folderTables(context.folder), target);
    } catch (const base::Error& e) {
        context.prompter.message(e.userText(), base::Prompter::Icon::Error);
        return;
    }
    // The path goes in last, so a "%1" within a folder name is not taken for a placeholder. With
    // 12 tables and 2 failures the text starts with "10 tabelle", lists the two and carries the
    // warning icon.
    QString text = QStringLiteral("%1 tabelle salvate in formato Excel nella cartella %2.")
                       .arg(result.written.size())
                       .arg(QDir::toNativeSeparators(target));
    if (!result.failures.isEmpty())
        text += QStringLiteral("\n\nNon salvate:\n") + result.failures.join(u'\n');
    context.prompter.message(text, result.failures.isEmpty() ? base::Prompter::Icon::Information
                                                             : base::Prompter::Icon::Warning);
}

} // namespace

void wireSpreadsheets(Context& context, app::ui::MainWindow& main)
{
    QAction* action = main.addUtilityAction(QStringLiteral("Salva tutte le tabelle in formato Excel..."), QStringLiteral("mnuTabelleExcel"));
    QObject::connect(action, &QAction::triggered, &main, [&context, &main] { saveAllAsXlsx(context, main); });
}

} // namespace program
