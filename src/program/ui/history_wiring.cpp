/*
 * Offers earlier versions of the two settings files from the main window's menu, and those of a
 * table from its own window. Both paths build a VersionsBrowser over the history store with the
 * current content, then run a VersionsDialog whose callback takes the chosen version. A settings
 * version is written to its file and the settings are loaded again, while a table version is
 * handed to the logic of the open table. Errors end in a message to the user.
 */
#include "program/ui/history_wiring.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <utility>

#include "app/ui/main_window.h"
#include "app/version_restore.h"
#include "base/error.h"
#include "grid/vts_writer.h"
#include "history/history_store.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "history/ui/versions_dialog.h"
#include "history/versions_browser.h"
#include "program/ui/context.h"
#include "tables/table_window_logic.h"
#include "tables/ui/sheet_view.h"
#include "tables/ui/table_window.h"

namespace program {

namespace {

/// The versions of a settings file against the file as it is; the chosen one is written
/// back as the program writes the file, and the settings are read again.
void showSettingsVersions(Context& context, app::ui::MainWindow& main, const QString& name)
{
    try {
        QFile file(context.folder.path(name));
        // A file that is missing or cannot be opened counts as empty, so its earlier versions can
        // still be shown and restored.
        const QByteArray current = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const history::VersionsBrowser browser(context.folder.path(history::HistoryStore::fileName()), name, current);
        history::ui::VersionsDialog dialog(
            browser,
            [&context, &main, name](int number, const QByteArray& bytes) {
                // Caught here and turned into false because the callback runs inside the dialog's
                // event loop, and Qt does not support exceptions passing through its event
                // handling.
                try {
                    // The file is written first, since loadSettings() has to read the restored
                    // content into the shared state.
                    app::restoreSettingsVersion(context.access, name, number, bytes);
                    context.access.loadSettings(context.state);
                } catch (const base::Error& e) {
                    main.prompter().message(e.userText(), base::Prompter::Icon::Error);
                    return false;
                }
                main.prompter().message(app::restoredVersionMessage(number, name), base::Prompter::Icon::Information);
                return true;
            },
            &main);
        dialog.exec();
    } catch (const base::Error& e) {
        main.prompter().message(e.userText(), base::Prompter::Icon::Error);
    }
}

} // namespace

void VersionHistory::addToMainWindow(app::ui::MainWindow& main)
{
    bool first = true;
    for (const QString& name : {store::entitySettingsFileName(), store::contractInfoFileName()}) {
        // The object name takes the part before the first dot: Ente.ini gives mnuVersioniEnte. The
        // exchange passes true for the first action and false for the second.
        QAction* action = main.addUtilityAction(QStringLiteral("Versioni precedenti di ") + name,
                                                QStringLiteral("mnuVersioni") + name.section(QLatin1Char('.'), 0, 0),
                                                std::exchange(first, false));
        // The name is copied because the loop variable is gone when the action fires. The context
        // is reached through this object, which must therefore exist while the action can be used.
        QObject::connect(action, &QAction::triggered, &main,
                         [this, &main, name] { showSettingsVersions(m_context, main, name); });
    }
}

VersionHistory::VersionHistory(Context& context)
    : m_context(context)
{
}

VersionHistory::~VersionHistory() = default;

void wireTableVersions(Context& context, tables::ui::TableWindow* table, app::ui::MainWindow& main)
{
    table->setShowVersions([table, &context, &main] {
        tables::TableWindowLogic& logic = table->logic();
        if (!logic.isTableOpen())
            return;
        try {
            // The comparison uses the sheet in memory, including changes not yet saved.
            const history::VersionsBrowser browser(context.folder.path(history::HistoryStore::fileName()),
                                                   logic.table().fileName, grid::serializeVts(logic.sheet().data()));
            // The version number is ignored here; the table logic needs only the bytes, and its
            // result goes back to the dialog.
            history::ui::VersionsDialog dialog(
                browser, [&logic](int, const QByteArray& bytes) { return logic.loadEarlierVersion(bytes); }, &main);
            // The grid shows the chosen version's changed cells while the window is open.
            tables::ui::SheetView* view = table->sheetView();
            QObject::connect(&dialog, &history::ui::VersionsDialog::changedCellsShown, view,
                             &tables::ui::SheetView::setHighlightedCells);
            // The dialog may have selected a version while being constructed, before the
            // connection existed, so its first set of cells is passed on by hand.
            view->setHighlightedCells(dialog.shownCells());
            dialog.exec();
            // The highlight belongs to the comparison, so it is removed however the dialog was
            // closed.
            view->setHighlightedCells({});
        } catch (const base::Error& e) {
            main.prompter().message(e.userText(), base::Prompter::Icon::Error);
        }
    });
}

} // namespace program
