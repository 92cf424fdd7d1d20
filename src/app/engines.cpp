/*
 * Connects the check run and the transmission builder to the survey state, the workbooks and the
 * reference database. The runner is made first; TransmissionEngine then takes its workbook loader
 * and its blocking errors from it, and proceedToTransmission() decides between the two steps. Most
 * services are handed over as lambdas that hold references, so the objects behind them must
 * outlive the runner and the engine.
 */
#include "app/engines.h"

#include "app/shell_texts.h"
#include "grid/workbook_cell_source.h"
#include "store/entity_code.h"
#include "store/entity_settings.h"

namespace app {

std::unique_ptr<checks::CheckRunner> makeCheckRunner(const store::SurveyState& state,
                                                     const base::ProgramFolder& folder,
                                                     const store::ReferenceDb& reference, base::Prompter& prompter,
                                                     checks::FindingsView view)
{
    auto runner = std::make_unique<checks::CheckRunner>(
        state, grid::workbookLoader(folder),
        [&reference](const QString& code, const QString& item) { return reference.referenceAmount(code, item); },
        prompter, std::move(view));
    // Passed as a question rather than an answer, so the database is asked whenever the runner
    // calls it, not once here.
    runner->setAmountsLoaded([&reference] { return reference.hasAmounts(); });
    runner->setLoadsSideBySide(true);
    return runner;
}

// Differs from the overload above only in where the loader comes from; a setting added to one
// belongs in the other too, or the two runs would no longer check alike.
std::unique_ptr<checks::CheckRunner> makeCheckRunner(const store::SurveyState& state, grid::WorkbookCache& cache,
                                                     const store::ReferenceDb& reference, base::Prompter& prompter,
                                                     checks::FindingsView view)
{
    auto runner = std::make_unique<checks::CheckRunner>(
        state, cache.loader(),
        [&reference](const QString& code, const QString& item) { return reference.referenceAmount(code, item); },
        prompter, std::move(view));
    runner->setAmountsLoaded([&reference] { return reference.hasAmounts(); });
    runner->setLoadsSideBySide(true);
    return runner;
}

// m_tables is declared before m_builder and so is built first, which matters because the builder
// receives its address; for the same reason the engine must stay where it was constructed. The
// blocking errors are fetched from `checks` when the builder asks for them, so the runner has to
// stay alive until then. The last service captures the folder by value but the state by reference,
// and so saves the state as it is at that moment.
TransmissionEngine::TransmissionEngine(store::SurveyState& state, const base::ProgramFolder& folder,
                                       const store::InstallationSettings& installation,
                                       const store::ReferenceDb& reference, const checks::CheckRunner& checks,
                                       base::Prompter& prompter, std::function<void(int)> progressRange,
                                       std::function<void(int)> progress)
    : m_tables(checks.loader())
    , m_builder(state, folder, installation, prompter,
                transmit::BuilderServices{
                    [&state](base::Prompter& shown) { return store::entityCode(state, shown); },
                    [&reference](const QString& code) { return reference.institutionName(code); },
                    [&checks] { return checks.ReportBlockingErrors(); },
                    &m_tables,
                    std::move(progressRange),
                    std::move(progress),
                    [&state, folder] { store::SaveEntitySettings(state, folder); },
                })
{
}

bool proceedToTransmission(base::Prompter& prompter, bool findings, bool blocking)
{
    using Answer = base::Prompter::Answer;
    // Tested first, so `blocking` counts only when there are findings.
    if (!findings)
        return true;
    if (blocking) {
        // No and Cancel have the same effect here: both stop the transmission. Yes is the preset
        // answer, unlike in the question below.
        return prompter.ask(texts::saveQuestionCaption(), texts::blockingErrorsQuestion(),
                            base::Prompter::Icon::Question, {Answer::Yes, Answer::No, Answer::Cancel},
                            Answer::Yes) == Answer::Yes;
    }
    return prompter.ask(texts::warningCaption(), texts::inconsistenciesQuestion(), base::Prompter::Icon::Warning,
                        {Answer::Yes, Answer::No}, Answer::No) == Answer::Yes;
}

} // namespace app
