#pragma once

#include <memory>

#include <QString>

#include "app/ui/main_window.h"
#include "program/ui/context.h"

namespace app {
class MainWindowLogic;
}
namespace inspect {
struct Inspection;
}
namespace inspect::ui {
class InspectWindow;
}
namespace transmit::ui {
class TransmitDialog;
}

namespace program {

/// Shows `inspection` (of the file at `path`) in `window` until it closes. A double-click
/// on a field that came from a table cell closes the viewer and then opens that table at
/// that cell through `logic` (the cell selected and in sight; the item shown is asked about
/// its changes first). Returns whether a cell was opened.
bool runFileViewer(inspect::ui::InspectWindow& window, const QString& path, inspect::Inspection inspection,
                   app::MainWindowLogic& logic);

/// "Visualizza file": the viewer of transmission files, from the "Utilità" menu for any
/// file and from the transmission dialog for the archive just built (runFileViewer).
class FileViewer
{
public:
    FileViewer(Context& context, app::ui::MainWindow& main, transmit::ui::TransmitDialog& transmission);
    ~FileViewer();

private:
    void view(const QString& path, QWidget* over);

    Context& m_context;
    app::ui::MainWindow& m_main;
};

} // namespace program
