#pragma once

#include <memory>

namespace app::ui {
class MainWindow;
}
namespace tables::ui {
class TableWindow;
}

namespace program {

struct Context;

/// The version history's windows: every save of a table or of the settings files is kept in
/// the program folder's history by the folder's access while the window program runs; the
/// table window offers its earlier versions, "Utilità" those of the settings files.
class VersionHistory
{
public:
    explicit VersionHistory(Context& context);
    /// "Utilità": the versions of Ente.ini and SI2.ini.
    void addToMainWindow(app::ui::MainWindow& main);
    ~VersionHistory();
    VersionHistory(const VersionHistory&) = delete;
    VersionHistory& operator=(const VersionHistory&) = delete;

private:
    Context& m_context;
};

/// "Versioni precedenti" of the table window: the open table's versions against what the
/// window holds now; the chosen one comes back as an unsaved change.
void wireTableVersions(Context& context, tables::ui::TableWindow* table, app::ui::MainWindow& main);

} // namespace program
