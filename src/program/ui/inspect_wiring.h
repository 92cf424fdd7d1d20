#pragma once

#include <memory>

#include <QString>

#include "app/ui/main_window.h"
#include "program/ui/context.h"

namespace inspect::ui {
class InspectWindow;
}
namespace transmit::ui {
class TransmitDialog;
}

namespace program {

/// "Visualizza file": the viewer of transmission files, from the "Utilità" menu for any
/// file and from the transmission dialog for the archive just built. A double-click on a
/// field that came from a table cell closes the viewer and opens that table with the cell
/// in sight.
class FileViewer
{
public:
    FileViewer(Context& context, app::ui::MainWindow& main, transmit::ui::TransmitDialog& transmission);
    ~FileViewer();

private:
    void view(const QString& path, QWidget* over);
    void openCell(const QString& table, int row, int col);

    Context& m_context;
    app::ui::MainWindow& m_main;
};

} // namespace program
