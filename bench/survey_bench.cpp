// What a user waits for on a complete return: the check run "Segnalazioni e
// Incongruenze" and the transmission build "Crea File". Reading the same workbooks alone is
// measured beside them, so the cost of the checks and of the record writers is visible.
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/engines.h"
#include "grid/workbook_cell_source.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "support/survey_dataset.h"

namespace {

/// Answers the entity code and the confirmation, and shows nothing.
class QuietPrompter : public base::Prompter
{
public:
    void message(const QString&, Icon, const QString&) override {}
    Answer ask(const QString&, const QString&, Icon, QList<Answer>, Answer) override { return Answer::Yes; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override
    {
        return QStringLiteral("H501");
    }
};

struct Survey
{
    Survey()
        : folder(tmp.path(), QStringLiteral(CA_BENCH_PROGRAM_DIR))
        , installation((testsupport::writeSurveyDataset(folder), store::InstallationSettings::load(folder)))
        , reference(folder)
    {
        store::LoadEntitySettings(state, folder, installation);
        store::LoadContractInfo(state, folder);
        reference.open();
    }

    QTemporaryDir tmp;
    base::ProgramFolder folder;
    store::InstallationSettings installation;
    store::SurveyState state;
    store::ReferenceDb reference;
    QuietPrompter prompter;
};

Survey& survey()
{
    static Survey s;
    return s;
}

const char* const TABLES[] = {"Tab1",  "Tab2",  "Tab3",    "Tab4",    "Tab5",    "Tab6",
                              "Tab7",  "Tab8",  "Tab9",    "Tab11",   "Tab12",   "Tab13",
                              "Tab14", "Tab15_1", "Tab15_2", "TabXX18", "TabXX19", "TabXX20"};

void BM_ReadCheckedWorkbooks(benchmark::State& st)
{
    const base::WorkbookLoader load = grid::workbookLoader(survey().folder);
    for (auto _ : st) {
        for (const char* stem : TABLES)
            benchmark::DoNotOptimize(load(QString::fromLatin1(stem) + QStringLiteral(".vts")));
    }
}
BENCHMARK(BM_ReadCheckedWorkbooks)->Unit(benchmark::kMillisecond);

void BM_CheckRun(benchmark::State& st)
{
    Survey& s = survey();
    const auto runner = app::makeCheckRunner(s.state, s.folder, s.reference, s.prompter, {});
    for (auto _ : st) {
        const checks::Findings findings = runner->collect();
        if (!findings.empty())
            st.SkipWithError("the dataset should give no finding");
    }
}
BENCHMARK(BM_CheckRun)->Unit(benchmark::kMillisecond);

void BM_TransmissionBuild(benchmark::State& st)
{
    Survey& s = survey();
    const auto runner = app::makeCheckRunner(s.state, s.folder, s.reference, s.prompter, {});
    app::TransmissionEngine engine(s.state, s.folder, s.installation, s.reference, *runner, s.prompter);
    for (auto _ : st) {
        if (!engine.builder().build(true, true, QDate(2017, 3, 5)))
            st.SkipWithError("the build stopped");
    }
}
BENCHMARK(BM_TransmissionBuild)->Unit(benchmark::kMillisecond);

} // namespace
