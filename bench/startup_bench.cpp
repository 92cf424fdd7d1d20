// How long the window program takes to show its main window, side by side with a bare Qt
// main window built by the same compiler: both are started as processes of their own and
// end as soon as their window has painted (the program through
// CONTOANNUALE_QUIT_WHEN_SHOWN, before its start-up questions). The program works on the
// complete test return, so that it reads what a real start reads.
#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "base/program_folder.h"
#include "run_benchmarks.h"
#include "side_by_side.h"
#include "support/survey_dataset.h"

namespace {

const char* const BARE_WINDOW = "--bare-window";

QString g_self;

struct Dataset
{
    QTemporaryDir tmp;
    base::ProgramFolder folder{tmp.path(), QStringLiteral(CA_BENCH_PROGRAM_DIR)};

    Dataset() { testsupport::writeSurveyDataset(folder); }
};

/// Runs a program to its end; false when it did not start or did not end well.
bool runToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void BM_MainWindowAgainstBareWindow(benchmark::State& st)
{
    const Dataset dataset;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CONTOANNUALE_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    const QString program = QStringLiteral(CA_BENCH_PROGRAM_DIR "/contoannuale");
    const QStringList programArguments{QStringLiteral("--dir"), dataset.folder.dir()};
    bool failed = false;
    bench::sideBySide(
        st, [&] { failed = !runToEnd(g_self, {QString::fromLatin1(BARE_WINDOW)}, environment) || failed; },
        [&] { failed = !runToEnd(program, programArguments, environment) || failed; });
    if (failed)
        st.SkipWithError("a window process did not end well");
}
BENCHMARK(BM_MainWindowAgainstBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

/// The floor: a Qt main window of the size the program's takes, painted once.
int showBareWindow(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Finestra"));
    window.showMaximized();
    window.repaint();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], BARE_WINDOW) == 0)
        return showBareWindow(argc, argv);
    QCoreApplication application(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    return bench::runBenchmarks(argc, argv);
}
