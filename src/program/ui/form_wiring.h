#pragma once

#include <memory>
#include <vector>

#include "app/ui/main_window.h"
#include "program/ui/context.h"

namespace app::ui {
class FormItemWindow;
}
namespace forms::ui {
class FormWidget;
}

namespace program {

class ReferenceInstitutions;

/// The four information forms of the main window's work area: each form's item-window
/// adapter, the form widget it builds when the form is first needed, and what the
/// widget's signals do in the main window.
class FormWindows
{
public:
    explicit FormWindows(Context& context);
    ~FormWindows();

    /// The main window's creator of the form with item code `code`.
    app::ItemWindow* create(app::ui::MainWindow& main, QWidget* workArea, int code);

private:
    forms::ui::FormWidget* build(app::ui::MainWindow& main, QWidget* workArea, int code);

    Context& m_context;
    std::unique_ptr<ReferenceInstitutions> m_institutions;
    std::vector<std::unique_ptr<app::ui::FormItemWindow>> m_windows;
};

} // namespace program
