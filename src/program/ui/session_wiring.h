#pragma once

#include "program/ui/context.h"

namespace app::ui {
class MainWindow;
}

namespace program {

/// The login and the forced password change of the start-up. Their dialogs sit on the main
/// window once it exists; `window` is read when a dialog opens, not now.
void wireSession(Context& context, app::ui::MainWindow* const& window);

} // namespace program
