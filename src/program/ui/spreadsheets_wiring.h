#pragma once

namespace app::ui {
class MainWindow;
}

namespace program {

struct Context;

/// "Utilità" - "Salva tutte le tabelle in formato Excel...": every table of the folder,
/// calculated, saved as an .xlsx file into a folder the user chooses.
void wireSpreadsheets(Context& context, app::ui::MainWindow& main);

} // namespace program
