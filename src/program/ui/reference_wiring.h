#pragma once

namespace app::ui {
class MainWindow;
}

namespace program {

struct Context;

/// "Utilità" - "Carica importi di riferimento...": loads the reference amounts table
/// (Iu.dat) from a CSV file chosen by the user, all or nothing, and reads the new table
/// at once so that the next check run compares with it.
void wireReferenceAmounts(Context& context, app::ui::MainWindow& main);

} // namespace program
