/*
 * Configures and installs the recorder of earlier file versions, and gives a table window the
 * action that shows them. The VersionHistory constructor fills the recorder's options from the
 * installation settings and keeps the recorder for its own lifetime. wireTableVersions() only
 * stores a callback, so the table's state is read each time the versions are asked for.
 */
#include "program/history_wiring.h"

#include "app/ui/main_window.h"
#include "base/error.h"
#include "base/save_observer.h"
#include "grid/vts_writer.h"
#include "history/history_recorder.h"
#include "history/ui/versions_dialog.h"
#include "history/versions_browser.h"
#include "program/context.h"
#include "tables/table_window_logic.h"
#include "tables/ui/table_window.h"

namespace program {

VersionHistory::VersionHistory(Context& context)
{
    history::HistoryRecorder::Options options;
    const store::InstallationSettings& installation = context.startup.installation();
    options.retention = {installation.historyAllDays, installation.historyDailyDays};
    // Captures the prompter itself, not the context, so it must outlive the recorder.
    options.report = [&prompter = context.prompter](const QString& text) {
        prompter.message(text, base::Prompter::Icon::Warning);
    };
    base::setDefaultSaveCause(QStringLiteral("Salva"));
    m_recorder = std::make_unique<history::HistoryRecorder>(context.folder, std::move(options));
    m_recorder->install();
}

VersionHistory::~VersionHistory() = default;

void wireTableVersions(Context& context, tables::ui::TableWindow* table, app::ui::MainWindow& main)
{
    table->setShowVersions([table, &context, &main] {
        tables::TableWindowLogic& logic = table->logic();
        // Without an open table there is no file name to look up.
        if (!logic.isTableOpen())
            return;
        try {
            // Serializes the sheet held by the window, so the comparison is with what the user
            // sees, not with the file on disk.
            const history::VersionsBrowser browser(context.folder.path(history::HistoryStore::fileName()),
                                                   logic.table().fileName, grid::serializeVts(logic.sheet().data()));
            history::ui::VersionsDialog dialog(
                browser, [&logic](const QByteArray& bytes) { return logic.loadEarlierVersion(bytes); }, &main);
            dialog.exec();
        } catch (const base::Error& e) {
            main.prompter().message(e.userText(), base::Prompter::Icon::Error);
        }
    });
}

} // namespace program
