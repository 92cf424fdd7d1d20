#include "app/preflight.h"

#include <set>

#include "base/error.h"
#include "checks/check_data.h"
#include "checks/consistency_checks.h"
#include "checks/staff_checks.h"
#include "grid/workbook_cache.h"
#include "store/entity_code.h"
#include "transmit/transmission_builder.h"
#include "transmit/workbook_section_writers.h"

namespace app {

namespace {

/// The stand-in for a workbook that cannot be read: every cell empty.
class EmptyCells : public base::CellSource
{
public:
    double number(int, int) const override { return 0; }
    QString text(int, int) const override { return {}; }
    QString formattedText(int, int) const override { return {}; }
};

/// A prompter that is never seen: the dry run lists what it would show.
class UnseenPrompter : public base::Prompter
{
public:
    void message(const QString&, Icon, const QString&) override {}
    Answer ask(const QString&, const QString&, Icon, QList<Answer>, Answer defaultAnswer) override
    {
        return defaultAnswer;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

QString stemOf(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".vts"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
}

} // namespace

bool PreflightResult::wouldBuild() const
{
    if (!obstacles.empty())
        return false;
    return std::none_of(findings.begin(), findings.end(), [](const checks::Finding& f) { return f.blocking; });
}

checks::Findings PreflightResult::all() const
{
    checks::Findings list = findings;
    list.insert(list.end(), obstacles.begin(), obstacles.end());
    return list;
}

PreflightResult runPreflight(const store::SurveyState& state, const base::ProgramFolder& folder,
                             const store::InstallationSettings& installation, const store::ReferenceDb& reference,
                             bool exportAccount, bool exportReport, const QString& code, const QDate& today)
{
    PreflightResult result;
    // The checks and the dry run of the build read the same workbooks: each is read and
    // calculated once for the whole run.
    grid::WorkbookCache workbooks(folder);
    const grid::WorkbookCache::Hold hold(workbooks);
    const base::WorkbookLoader load = workbooks.loader();
    // A workbook that cannot be read is listed once and read as empty by the checks.
    std::set<QString> damaged;
    const base::WorkbookLoader tolerant = [&](const QString& fileName) -> std::unique_ptr<base::CellSource> {
        try {
            return load(fileName);
        } catch (const base::Error& e) {
            if (damaged.insert(fileName.toLower()).second)
                result.obstacles.push_back({e.userText(), true, false, checks::Location::inTable(stemOf(fileName))});
            return std::make_unique<EmptyCells>();
        }
    };
    const checks::CheckData data(
        state, tolerant,
        [&reference](const QString& c, const QString& item) { return reference.referenceAmount(c, item); });
    checks::staffReconciliations(data, result.findings);
    checks::consistencyChecks(data, result.findings);
    result.notes = checks::runNotes(reference.hasAmounts());
    const bool reportBlocking = std::any_of(result.findings.begin(), result.findings.end(),
                                            [](const checks::Finding& f) { return f.blocking && f.report; });

    // The dry run works on a copy: the state of the program is never touched.
    store::SurveyState copy = state;
    UnseenPrompter unseen;
    transmit::WorkbookSectionWriters tables(load);
    transmit::TransmissionBuilder builder(
        copy, folder, installation, unseen,
        transmit::BuilderServices{
            [&copy](base::Prompter& shown) { return store::entityCode(copy, shown); },
            [&reference](const QString& cadastral) { return reference.institutionName(cadastral); },
            [reportBlocking] { return reportBlocking; },
            &tables,
            {},
            {},
            {},
        });
    for (checks::Finding& obstacle : builder.dryRun(exportAccount, exportReport, code, today))
        result.obstacles.push_back(std::move(obstacle));
    return result;
}

} // namespace app
