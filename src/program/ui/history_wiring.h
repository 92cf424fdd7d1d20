#pragma once

#include <memory>

namespace app::ui {
class MainWindow;
}
namespace history {
class HistoryRecorder;
}
namespace tables::ui {
class TableWindow;
}

namespace program {

struct Context;

/// The version history: every save of a table or of the settings files is kept in the
/// program folder's history while the window program runs; the table window offers its
/// earlier versions.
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
    std::unique_ptr<history::HistoryRecorder> m_recorder;
};

/// "Versioni precedenti" of the table window: the open table's versions against what the
/// window holds now; the chosen one comes back as an unsaved change.
void wireTableVersions(Context& context, tables::ui::TableWindow* table, app::ui::MainWindow& main);

} // namespace program
