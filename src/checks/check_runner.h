#pragma once

#include <functional>

#include "base/cell_source.h"
#include "base/prompter.h"
#include "checks/check_data.h"
#include "checks/finding.h"
#include "checks/run_notes.h"

namespace checks {

/// Shows the findings list (the findings window); returns when the user closes it.
using FindingsView = std::function<void(const QStringList& lines)>;

/// Runs every check once over the saved workbooks and the survey state, in a fixed
/// order, and keeps the flags that the transmission reads until the next run.
class CheckRunner
{
public:
    CheckRunner(const store::SurveyState& state, base::WorkbookLoader load, ReferenceAmount reference,
                base::Prompter& prompter, FindingsView view);

    /// Tells the run whether any reference amount is loaded; while none is, each run notes
    /// that the salary check was skipped (notes()). Without it no such note is made.
    void setAmountsLoaded(std::function<bool()> loaded) { m_amountsLoaded = std::move(loaded); }
    /// Tells the run that its loader may be called from several threads at once, so that
    /// it reads the workbooks side by side.
    void setLoadsSideBySide(bool sideBySide) { m_sideBySide = sideBySide; }

    /// The checks without showing anything. Throws when a workbook cannot be read.
    Findings collect() const;

    /// RunChecks: empties the list and the flags, runs the checks, shows "Nessuna
    /// incongruenza trovata" (followed by the run's notes, when there are any) or (for blocking findings first "Trovate incongruenze di
    /// cui alcune bloccati" and then) the findings window. Returns true when findings
    /// were listed. A workbook that cannot be read stops the run with its message and
    /// no window. A run started while one is going is refused (returns false).
    bool RunChecks();

    bool BlockingErrors() const { return m_blocking; }
    /// The last run stopped on a workbook that could not be read; what depends on a run
    /// (the transmission) must not go on.
    bool lastRunFailed() const { return m_failed; }
    bool ReportBlockingErrors() const { return m_reportBlocking; }
    const Findings& findings() const { return m_findings; }
    /// The remarks of the last run that are not findings (empty after a failed run).
    const RunNotes& notes() const { return m_notes; }
    /// How the run reads the saved workbooks; what reads them after the run (the
    /// transmission build) reads them the same way.
    const base::WorkbookLoader& loader() const { return m_load; }
    bool running() const { return m_running; }

private:
    const store::SurveyState& m_state;
    base::WorkbookLoader m_load;
    ReferenceAmount m_reference;
    base::Prompter& m_prompter;
    FindingsView m_view;
    std::function<bool()> m_amountsLoaded;
    Findings m_findings;
    RunNotes m_notes;
    bool m_sideBySide = false;
    bool m_blocking = false;
    bool m_reportBlocking = false;
    bool m_running = false;
    bool m_failed = false;
};

} // namespace checks
