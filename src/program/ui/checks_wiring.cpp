/*
 * Builds the check run, the transmission dialog and the engine behind it, and hands them to the
 * main window through its hooks. A check run and the complete check report through one shared
 * findings window, made on first use by findings(). The transmission engine is given the same
 * check runner that the hooks run, so a build follows on the last check. Callbacks hold this
 * object or plain pointers to its members, which ties their use to its lifetime.
 */
#include "program/ui/checks_wiring.h"

#include "app/engines.h"
#include "app/main_window_logic.h"
#include "app/preflight.h"
#include "base/error.h"
#include "checks/ui/findings_dialog.h"
#include "grid/workbook_cache.h"
#include "net/ui/invio_dialog.h"
#include "transmit/ui/transmit_dialog.h"

namespace program {

ChecksAndTransmission::ChecksAndTransmission(Context& context, app::ui::MainWindow& main, net::Mailer& mailer)
    : m_context(context)
    , m_main(main)
    , m_workbooks(std::make_unique<grid::WorkbookCache>(context.folder))
{
    // The callback reads m_checkRunner, which is assigned only when makeCheckRunner() returns, so
    // it can run only after that. Notes are set before the findings are shown.
    m_checkRunner = app::makeCheckRunner(context.state, *m_workbooks, context.reference, context.prompter,
                                         [this](const QStringList&) {
                                             checks::ui::FindingsDialog& shown = findings();
                                             shown.setNotes(m_checkRunner->notes());
                                             shown.showFindings(m_checkRunner->findings());
                                         });
    m_transmitDialog = std::make_unique<transmit::ui::TransmitDialog>(
        context.folder.path(QStringLiteral("invio")), &main);
    transmit::ui::TransmitDialog* dialog = m_transmitDialog.get();
    // The engine needs the dialog for its progress and the dialog needs the engine's builder, so
    // the dialog is made first and gets the builder afterwards. Members are destroyed in reverse
    // order of declaration, so the engine goes before the dialog and the runner it refers to.
    m_transmission = std::make_unique<app::TransmissionEngine>(
        context.state, context.folder, context.startup.installation(), context.reference, *m_checkRunner,
        context.prompter, [dialog](int maximum) { dialog->setProgressRange(maximum); },
        [dialog](int position) { dialog->setProgress(position); });
    dialog->setBuilder(&m_transmission->builder());
    dialog->setErrorSink(
        [&context](const QString& text) { context.prompter.message(text, base::Prompter::Icon::Warning); });
    dialog->setSend([dialog, &mailer, &context](const QString& archivePath) {
        net::ui::InvioDialog::offer(dialog, mailer, context.prompter, archivePath);
    });

    app::MainWindowLogic::Hooks& hooks = main.logic().hooks();
    checks::CheckRunner* runner = m_checkRunner.get();
    hooks.runChecks = [runner] { return runner->RunChecks(); };
    hooks.blockingErrors = [runner] { return runner->BlockingErrors(); };
    // The hold is shared with the caller, who decides by keeping it how long the workbooks stay
    // held.
    hooks.holdWorkbooks = [workbooks = m_workbooks.get()] {
        return std::make_shared<grid::WorkbookCache::Hold>(*workbooks);
    };
    hooks.runPreflight = [this, &context] {
        app::PreflightResult result;
        {
            // The inner block ends the busy cursor before a message or the findings window
            // appears.
            base::BusyCursor busy(context.prompter);
            result = app::runPreflight(context.state, context.folder, context.startup.installation(),
                                       context.reference, true, true);
        }
        // Either list alone is enough to open the findings window; notes are not. With both lists
        // empty and two notes, the message is the sentence followed by two paragraphs, each after
        // a blank line.
        if (result.findings.empty() && result.obstacles.empty()) {
            QString text = QStringLiteral("Nessuna incongruenza e nessun ostacolo: il file da trasmettere "
                                          "può essere creato.");
            for (const QString& note : result.notes)
                text += QStringLiteral("\n\n") + note;
            context.prompter.message(text);
            return;
        }
        checks::ui::FindingsDialog& shown = findings();
        // The window is shared with the check run, which sets no title of its own, so the usual
        // caption is saved here and put back once showFindings() returns.
        const QString caption = shown.windowTitle();
        shown.setWindowTitle(QStringLiteral("Verifica completa: segnalazioni e ostacoli alla creazione del file"));
        shown.setNotes(result.notes);
        shown.showFindings(result.findings, result.obstacles);
        shown.setWindowTitle(caption);
    };
    hooks.openTransmission = [runner, dialog] {
        // A run that stopped on an unreadable table has shown why; there is nothing to build from.
        if (!runner->lastRunFailed())
            dialog->exec();
    };
}

ChecksAndTransmission::~ChecksAndTransmission() = default;

checks::ui::FindingsDialog& ChecksAndTransmission::findings()
{
    // Later calls return the same window, so the opener and the error sink are set only once.
    if (!m_findings) {
        m_findings = std::make_unique<checks::ui::FindingsDialog>(&m_main);
        // A finding opens its table or form through the main window's own item switch.
        m_findings->setOpener(
            [&main = m_main](const checks::Location& where) { return main.logic().openLocation(where); });
        m_findings->setErrorSink([&context = m_context](const QString& text) {
            context.prompter.message(text, base::Prompter::Icon::Error);
        });
    }
    return *m_findings;
}

} // namespace program
