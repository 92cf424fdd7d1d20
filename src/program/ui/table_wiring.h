#pragma once

#include "app/ui/main_window.h"
#include "program/ui/context.h"

namespace program {

/// The main window's creator of the table window: the window, its close and item switch
/// through the main window, the previous year's import, the contract-code chooser, help and
/// the calculator.
app::TableItemWindow* createTableWindow(Context& context, app::ui::MainWindow& main, QWidget* workArea);

} // namespace program
