/*
 * Adds a menu action that replaces the reference amounts with those of a file the user picks.
 * loadAmounts() goes from the file choice through a confirmation and the loading to a message with
 * the count, and returns early when a step is cancelled or the loading fails.
 */
#include "program/ui/reference_wiring.h"

#include <QFileDialog>
#include <QAction>

#include "app/ui/main_window.h"
#include "base/error.h"
#include "program/ui/context.h"
#include "app/reference_amounts.h"
#include "store/reference_schema.h"

namespace program {

namespace {

void loadAmounts(Context& context, app::ui::MainWindow& main)
{
    using Answer = base::Prompter::Answer;
    const QString path = QFileDialog::getOpenFileName(
        &main, QStringLiteral("Carica importi di riferimento"), context.folder.dir(),
        QStringLiteral("File CSV con intestazione CODICE;VOCE;IMPORTO (*.csv *.txt);;Tutti i file (*)"));
    if (path.isEmpty())
        return;
    store::ReferenceDb& reference = context.reference;
    try {
        // The question comes up when there are amounts to replace. No is the default, and an
        // answer other than Yes leaves before the loading starts.
        if (reference.hasAmounts() &&
            context.prompter.ask(QStringLiteral("Attenzione"),
                                 QStringLiteral("Gli importi di riferimento già caricati saranno sostituiti da quelli "
                                                "del file scelto. Continuare?"),
                                 base::Prompter::Icon::Question, {Answer::Yes, Answer::No}, Answer::No) != Answer::Yes)
            return;
    } catch (const base::Error&) {
        // The present table cannot be read: there is nothing to keep.
    }
    int count = 0;
    try {
        // Lives as long as the try block, so it is destroyed before either message is shown, also
        // when the loading throws.
        base::BusyCursor busy(context.prompter);
        count = app::loadReferenceAmounts(context.access, path, &reference);
    } catch (const base::Error& e) {
        context.prompter.message(e.userText(), base::Prompter::Icon::Error);
        return;
    }
    // arg() applies to the literal alone, before the file name is joined to it: with a count of
    // 120 the text after the name reads ": 120 importi...".
    context.prompter.message(store::reference::amountsFile() +
                             QStringLiteral(": %1 importi di riferimento caricati. La prossima verifica delle "
                                            "incongruenze li confronta con le retribuzioni medie della Tabella 12.")
                                 .arg(count));
}

} // namespace

void wireReferenceAmounts(Context& context, app::ui::MainWindow& main)
{
    QAction* action = main.addUtilityAction(QStringLiteral("Carica importi di riferimento..."), QStringLiteral("mnuImportiRiferimento"));
    // With main as the context object the connection ends when the window is destroyed, so the
    // lambda does not run with a dead window. The context must outlive the window's use of the
    // action.
    QObject::connect(action, &QAction::triggered, &main, [&context, &main] { loadAmounts(context, main); });
}

} // namespace program
