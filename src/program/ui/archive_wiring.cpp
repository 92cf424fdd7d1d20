/*
 * Connects the archive backup, its restore and the recovery of damaged tables to the main window's
 * hooks. The constructor builds the three objects once and the hooks keep plain pointers to them,
 * so this object must exist for as long as the hooks can be called. Errors on reopening the
 * database or rereading the settings are shown inside the callbacks and do not reach the archive
 * code.
 */
#include "program/ui/archive_wiring.h"

#include "app/archive_backup.h"
#include "app/main_window_logic.h"
#include "base/error.h"
#include "tables/table_recovery.h"
#include "tables/ui/check_list_dialog.h"

namespace program {

ArchiveAndRecovery::ArchiveAndRecovery(Context& context, app::ui::MainWindow& main)
{
    app::ArchiveBackup::Hooks archiveHooks;
    archiveHooks.closeDatabase = [&context] { context.reference.close(); };
    archiveHooks.openDatabase = [&context] {
        try {
            context.reference.open();
        } catch (const base::Error& e) {
            context.prompter.message(e.userText(), base::Prompter::Icon::Error);
        }
    };
    archiveHooks.reloadSettings = [&context] {
        // The restored settings replace the ones read at start, so the next write of
        // Ente.ini keeps them.
        try {
            context.access.loadSettings(context.state);
        } catch (const base::Error& e) {
            context.prompter.message(e.userText(), base::Prompter::Icon::Error);
        }
    };
    m_archive = std::make_unique<app::ArchiveBackup>(context.folder, context.prompter, std::move(archiveHooks));

    m_recovery = std::make_unique<tables::TableRecovery>(context.folder, context.prompter);
    QStringList recoveryTexts;
    // The rows keep the order of recoveryItems().
    for (const tables::RecoveryItem& item : tables::recoveryItems())
        recoveryTexts << item.text;
    tables::TableRecovery* recovery = m_recovery.get();
    m_recoveryDialog = std::make_unique<tables::ui::CheckListDialog>(
        QStringLiteral("Recupero Tabella Corrotta"), recoveryTexts, QStringLiteral("Recupera"),
        QStringLiteral("Chiudi"),
        [recovery](const std::vector<int>& ticked) {
            // Read before recover() runs, so the recovery itself cannot change whether the dialog
            // closes.
            const bool closeAfter = recovery->closeAfterRecover();
            recovery->recover(ticked);
            return closeAfter;
        },
        &main);
    m_recoveryDialog->setObjectName(QStringLiteral("TRecuperoTab"));

    app::MainWindowLogic::Hooks& hooks = main.logic().hooks();
    tables::ui::CheckListDialog* dialog = m_recoveryDialog.get();
    hooks.openRecovery = [dialog] {
        // The same dialog serves every opening, so ticks left from the previous one are cleared
        // first.
        dialog->untickAll();
        dialog->exec();
    };
    app::ArchiveBackup* archive = m_archive.get();
    hooks.backupArchive = [archive] { archive->backup(); };
    hooks.restoreArchive = [archive] { archive->restore(); };
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
ArchiveAndRecovery::~ArchiveAndRecovery() = default;

} // namespace program
