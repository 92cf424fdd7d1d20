#pragma once

#include "program/ui/context.h"

namespace app::ui {
class MainWindow;
}
namespace tables::ui {
class TableWindow;
}

namespace program {

/// "Importa da file…" of the table window: the file dialog, the plan of the changes, its
/// preview and, once confirmed, the changes typed into the table.
void wireTableImport(Context &context, tables::ui::TableWindow *table, app::ui::MainWindow &main);

} // namespace program
