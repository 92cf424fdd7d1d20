#pragma once

#include <memory>

#include "app/ui/main_window.h"
#include "program/ui/context.h"

namespace app {
class ArchiveBackup;
}
namespace tables {
class TableRecovery;
namespace ui {
class CheckListDialog;
}
} // namespace tables

namespace program {

/// "Salvataggio archivi", "Ripristino archivi" and "Ripristina Tabelle Corrotte": the
/// backup archive, its restore (which closes and reopens the reference database and reads
/// the restored settings again) and the recovery of damaged tables from their copies.
class ArchiveAndRecovery
{
public:
    ArchiveAndRecovery(Context& context, app::ui::MainWindow& main);
    ~ArchiveAndRecovery();

private:
    std::unique_ptr<app::ArchiveBackup> m_archive;
    std::unique_ptr<tables::TableRecovery> m_recovery;
    std::unique_ptr<tables::ui::CheckListDialog> m_recoveryDialog;
};

} // namespace program
