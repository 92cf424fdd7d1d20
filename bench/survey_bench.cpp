// What a user waits for on a complete return: the check run "Segnalazioni e
// Incongruenze" and the transmission build "Crea File". Reading the same workbooks alone is
// measured beside them, so the cost of the checks and of the record writers is visible.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/engines.h"
#include "base/deflated_store.h"
#include "grid/vts_reader.h"
#include "grid/workbook_cache.h"
#include "grid/workbook_cell_source.h"
#include "side_by_side.h"
#include "spreadsheets/tables_to_xlsx.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "transmit/archive.h"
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

/// The file names a check run and a transmission build read, in the order first read.
struct ReadFiles
{
    QStringList check;
    QStringList build;
    QStringList both;

    ReadFiles()
    {
        Survey& s = survey();
        QStringList* into = &check;
        const base::WorkbookLoader plain = grid::workbookLoader(s.folder);
        const base::WorkbookLoader recording = [&](const QString& name) {
            if (!into->contains(name))
                into->append(name);
            if (!both.contains(name))
                both.append(name);
            return plain(name);
        };
        checks::CheckRunner runner(
            s.state, recording,
            [&s](const QString& code, const QString& item) { return s.reference.referenceAmount(code, item); },
            s.prompter, {});
        runner.collect();
        into = &build;
        app::TransmissionEngine engine(s.state, s.folder, s.installation, s.reference, runner, s.prompter);
        engine.builder().build(true, true, QDate(2017, 3, 5));
    }
};

const ReadFiles& readFiles()
{
    static const ReadFiles files;
    return files;
}

void readAll(const QStringList& names)
{
    const base::WorkbookLoader load = grid::workbookLoader(survey().folder);
    for (const QString& name : names)
        benchmark::DoNotOptimize(load(name));
}

// Reading and calculating every workbook of the return against only parsing the same files.
void BM_ReadAgainstParse(benchmark::State& st)
{
    const QStringList& names = readFiles().both;
    bench::sideBySide(
        st,
        [&] {
            for (const QString& name : names)
                benchmark::DoNotOptimize(grid::readVtsFile(survey().folder.path(name)));
        },
        [&] { readAll(names); });
    st.counters["workbooks"] = names.size();
}
BENCHMARK(BM_ReadAgainstParse)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// The check run against reading the workbooks it reads.
void BM_CheckRunAgainstItsReads(benchmark::State& st)
{
    Survey& s = survey();
    const auto runner = app::makeCheckRunner(s.state, s.folder, s.reference, s.prompter, {});
    bench::sideBySide(st, [&] { readAll(readFiles().check); }, [&] { benchmark::DoNotOptimize(runner->collect()); });
    st.counters["workbooks"] = readFiles().check.size();
}
BENCHMARK(BM_CheckRunAgainstItsReads)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// The transmission build alone against reading the workbooks it reads.
void BM_BuildAgainstItsReads(benchmark::State& st)
{
    Survey& s = survey();
    const auto runner = app::makeCheckRunner(s.state, s.folder, s.reference, s.prompter, {});
    app::TransmissionEngine engine(s.state, s.folder, s.installation, s.reference, *runner, s.prompter);
    bench::sideBySide(st, [&] { readAll(readFiles().build); }, [&] {
        if (!engine.builder().build(true, true, QDate(2017, 3, 5)))
            st.SkipWithError("the build stopped");
    });
    st.counters["workbooks"] = readFiles().build.size();
}
BENCHMARK(BM_BuildAgainstItsReads)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// What "export" does, the check run and then the build under one hold of the workbooks,
// against reading every workbook either of them reads. With `again` (1), as a second
// export in the same session: the archive's files compressed by the export before are
// not compressed again. With 0, every export is the first of its process.
void BM_ExportAgainstItsReads(benchmark::State& st)
{
    Survey& s = survey();
    const bool again = st.range(0) != 0;
    bench::sideBySide(st, [&] { readAll(readFiles().both); }, [&] {
        if (!again)
            base::DeflatedStore::shared().clear();
        grid::WorkbookCache workbooks(s.folder);
        const grid::WorkbookCache::Hold hold(workbooks);
        const auto runner = app::makeCheckRunner(s.state, workbooks, s.reference, s.prompter, {});
        app::TransmissionEngine engine(s.state, s.folder, s.installation, s.reference, *runner, s.prompter);
        engine.builder().compressArchiveAhead();
        if (runner->RunChecks())
            st.SkipWithError("the dataset should give no finding");
        if (!engine.builder().build(true, true, QDate(2017, 3, 5)))
            st.SkipWithError("the build stopped");
    });
    st.counters["workbooks"] = readFiles().both.size();
}
BENCHMARK(BM_ExportAgainstItsReads)->Arg(0)->Arg(1)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// The level-9 compression of every file the transmission archive holds (the tables, the
// settings and the two transmission files a build wrote), each compressed afresh, against
// reading the workbooks of "export": work of the first export of a process that sharing
// the reads cannot save. A second export in the same session finds the unchanged tables
// already compressed; the transmission files it compresses again.
void BM_ArchiveCompressionAgainstReads(benchmark::State& st)
{
    Survey& s = survey();
    readFiles(); // its build leaves the transmission files in the folder
    const QDir dir(s.folder.dir());
    QStringList paths = transmit::transmissionArchiveFiles(s.folder, QString(), QString());
    for (const QString& name : dir.entryList({QStringLiteral("Export_*.txt")}, QDir::Files))
        paths << dir.filePath(name);
    std::vector<QByteArray> contents;
    for (const QString& path : std::as_const(paths)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            contents.push_back(file.readAll());
    }
    bench::sideBySide(st, [&] { readAll(readFiles().both); }, [&] {
        for (const QByteArray& bytes : contents)
            benchmark::DoNotOptimize(base::deflateEntry(bytes, 9));
    });
    st.counters["files"] = static_cast<double>(contents.size());
}
BENCHMARK(BM_ArchiveCompressionAgainstReads)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// What bench/against-libreoffice sets against LibreOffice: every workbook of the return
// opened, calculated and saved as .xlsx, as "xlsx CARTELLA" and "Salva tutte le tabelle in
// formato Excel" do it. With CA_BENCH_XLSX_DIR set, the .xlsx files
// LibreOffice is to convert are left there.
void BM_ReturnReadCalculateSaveXlsx(benchmark::State& st)
{
    const QStringList& names = readFiles().both;
    const QByteArray kept = qgetenv("CA_BENCH_XLSX_DIR");
    QTemporaryDir out;
    const QDir target(kept.isEmpty() ? out.path() : QString::fromLocal8Bit(kept));
    QDir().mkpath(target.path());
    for (auto _ : st) {
        const spreadsheets::XlsxExport done = spreadsheets::exportTablesAsXlsx(survey().folder, names, target.path());
        if (!done.failures.isEmpty())
            st.SkipWithError("a table was not saved");
    }
    st.counters["workbooks"] = names.size();
}
BENCHMARK(BM_ReturnReadCalculateSaveXlsx)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
