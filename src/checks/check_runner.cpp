/*
 * Carries one check run from loading to display and keeps its results for later callers. RunChecks
 * resets the state, lets collect() gather the findings, derives the two blocking flags from them,
 * and then shows either a message or the list.
 */
#include "checks/check_runner.h"

#include "base/error.h"
#include "checks/consistency_checks.h"
#include "checks/staff_checks.h"

namespace checks {

CheckRunner::CheckRunner(const store::SurveyState& state, base::WorkbookLoader load, ReferenceAmount reference,
                         base::Prompter& prompter, FindingsView view)
    : m_state(state)
    , m_load(std::move(load))
    , m_reference(std::move(reference))
    , m_prompter(prompter)
    , m_view(std::move(view))
{
}

Findings CheckRunner::collect() const
{
    // Built anew for each call, so a run sees the workbooks as they are saved at that moment.
    const CheckData data(m_state, m_load, m_reference, m_sideBySide);
    Findings findings;
    staffReconciliations(data, findings);
    consistencyChecks(data, findings);
    return findings;
}

bool CheckRunner::RunChecks()
{
    if (m_running)
        return false;
    m_running = true;
    m_failed = false;
    m_findings.clear();
    m_notes.clear();
    m_blocking = false;
    m_reportBlocking = false;
    try {
        base::BusyCursor busy(m_prompter);
        m_findings = collect();
        if (m_amountsLoaded)
            m_notes = runNotes(m_amountsLoaded());
    } catch (const base::Error& e) {
        // Cleared before the message is shown, as on the normal path, so that a run started from
        // there is not refused.
        m_running = false;
        m_failed = true;
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        return false;
    }
    for (const Finding& f : m_findings) {
        m_blocking = m_blocking || f.blocking;
        m_reportBlocking = m_reportBlocking || (f.blocking && f.report);
    }
    m_running = false;
    // An empty list and a failed run both return false; lastRunFailed() tells them apart.
    if (m_findings.empty()) {
        QString text = QStringLiteral("Nessuna incongruenza trovata");
        for (const QString& note : m_notes)
            text += QStringLiteral("\n\n") + note;
        m_prompter.message(text);
        return false;
    }
    if (m_blocking)
        m_prompter.message(QStringLiteral("Trovate incongruenze di cui alcune bloccati"));
    QStringList lines;
    for (const Finding& f : m_findings)
        lines << f.text;
    if (m_view)
        m_view(lines);
    return true;
}

} // namespace checks
