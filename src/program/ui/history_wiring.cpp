#include "program/ui/history_wiring.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>

#include "app/ui/main_window.h"
#include "base/safe_file.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "base/error.h"
#include "base/save_observer.h"
#include "grid/vts_writer.h"
#include "history/history_recorder.h"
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
        const QByteArray current = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const history::VersionsBrowser browser(context.folder.path(history::HistoryStore::fileName()), name, current);
        history::ui::VersionsDialog dialog(
            browser,
            [&context, &main, name](int number, const QByteArray& bytes) {
                try {
                    const base::ScopedSaveCause cause(QStringLiteral("Ripristino versione %1").arg(number));
                    const bool entity = name == store::entitySettingsFileName();
                    base::writeFileAtomically(context.folder.path(name), bytes,
                                              entity ? base::FileAccess::Private : base::FileAccess::Shared);
                    store::LoadEntitySettings(context.state, context.folder, context.startup.installation());
                    store::LoadContractInfo(context.state, context.folder);
                } catch (const base::Error& e) {
                    main.prompter().message(e.userText(), base::Prompter::Icon::Error);
                    return false;
                }
                main.prompter().message(QStringLiteral("Ripristinata la versione %1 di %2.").arg(number).arg(name),
                                        base::Prompter::Icon::Information);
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
    auto* tools = main.findChild<QMenu*>(QStringLiteral("mnuUtilita"));
    if (!tools)
        return;
    tools->addSeparator();
    for (const QString& name : {store::entitySettingsFileName(), QStringLiteral("SI2.ini")}) {
        QAction* action = tools->addAction(QStringLiteral("Versioni precedenti di ") + name);
        QObject::connect(action, &QAction::triggered, &main,
                         [this, &main, name] { showSettingsVersions(m_context, main, name); });
    }
}

VersionHistory::VersionHistory(Context& context)
    : m_context(context)
{
    history::HistoryRecorder::Options options;
    const store::InstallationSettings& installation = context.startup.installation();
    options.retention = {installation.historyAllDays, installation.historyDailyDays};
    // The recorder reports from its own thread; the message is shown from the window's.
    options.report = [&prompter = context.prompter](const QString& text) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&prompter, text] { prompter.message(text, base::Prompter::Icon::Warning); },
            Qt::QueuedConnection);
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
        if (!logic.isTableOpen())
            return;
        try {
            const history::VersionsBrowser browser(context.folder.path(history::HistoryStore::fileName()),
                                                   logic.table().fileName, grid::serializeVts(logic.sheet().data()));
            history::ui::VersionsDialog dialog(
                browser, [&logic](int, const QByteArray& bytes) { return logic.loadEarlierVersion(bytes); }, &main);
            // The grid shows the chosen version's changed cells while the window is open.
            tables::ui::SheetView* view = table->sheetView();
            QObject::connect(&dialog, &history::ui::VersionsDialog::changedCellsShown, view,
                             &tables::ui::SheetView::setHighlightedCells);
            view->setHighlightedCells(dialog.shownCells());
            dialog.exec();
            view->setHighlightedCells({});
        } catch (const base::Error& e) {
            main.prompter().message(e.userText(), base::Prompter::Icon::Error);
        }
    });
}

} // namespace program
