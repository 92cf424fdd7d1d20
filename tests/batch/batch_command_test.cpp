/*
 * Runs the batch command in-process on generated entity folders and holds each report row against
 * what the single-folder command gives for the same folder. The fixture writes the folders under
 * one temporary directory, a helper collects exit code and both streams, and the report is then
 * read back as JSON or CSV. Rows are matched to folders by index, so the report has to keep the
 * order of the generated entities, whatever order the workers finish in. Two tests leave this
 * path: one feeds a wrapped job to a worker pool to make a folder vanish, and one, on Unix, starts
 * the real executable so that it can be sent a signal.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "app/archive_backup.h"
#include "base/safe_file.h"
#include "batch/worker_pool.h"
#include "cli/batch_jobs.h"
#include "cli/cli_app.h"
#include "store/csv_line.h"
#include "support/entity_set.h"
#include "support/folder_lock_holder.h"
#include "support/temp_program_folder.h"

using testsupport::EntityFault;

namespace {

struct Result
{
    int code;
    QString out;
    QString err;
};

// A QTextStream over a QString appends straight to the string, so both texts are whole at the
// return although the streams are still open.
Result runCommand(const QStringList& args)
{
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    const int code = cli::runCli(args, QStringLiteral(CA_TEST_PROGRAM_DIR), o, e);
    return {code, out, err};
}

// Empty parts are dropped, so a closing newline adds no line and an empty text counts as zero
// lines. The tests rely on that when they compare a size with the number of findings.
QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A file that does not open is recorded as a failure without stopping here. The empty text then
// makes parse throw, which ends the test that called.
nlohmann::json readJson(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return nlohmann::json::parse(file.readAll().toStdString());
}

/// The key word of the batch reports for the exit status of a single-folder command.
std::string resultOfExitCode(int code)
{
    // The default takes in EXIT_ERROR and any status unknown here. The word "not_run" has no
    // counterpart, since a command run alone always has its turn.
    switch (code) {
    case cli::EXIT_DONE:
        return "clean";
    case cli::EXIT_FINDINGS:
        return "findings";
    case cli::EXIT_BLOCKING:
        return "blocking";
    default:
        return "failed";
    }
}

// Looks through hidden files and subfolders too, so a leftover is found however deep it lies under
// dir.
QStringList temporaryFilesUnder(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (base::isSafeFileTemporaryName(it.fileName()))
            found << it.filePath();
    }
    return found;
}

// GoogleTest builds a new fixture object for each test, so no test sees the folders or reports of
// another.
class Batch : public ::testing::Test
{
protected:
    // Has to run before a test reads entities. The tests take entities[i] to be the folder made
    // with faults[i], and their lists of expected results follow the same order.
    void write(const std::vector<EntityFault>& faults)
    {
        entities = testsupport::writeEntitySet(tmp.path(QStringLiteral("enti")), faults,
                                               QStringLiteral(CA_TEST_PROGRAM_DIR));
    }
    QString dir() const { return tmp.path(QStringLiteral("enti")); }
    // Reports lie beside the "enti" folder, not inside it, so they never mix with the entity
    // folders that the batch is given.
    QString report(const char* name) const { return tmp.path(QString::fromLatin1(name)); }

    testsupport::TempProgramFolder tmp;
    std::vector<testsupport::GeneratedEntity> entities;
};

} // namespace

TEST_F(Batch, CheckAgreesWithTheCheckOfEachFolderAloneAndGoesOnPastAFailure)
{
    // The damaged table stands in the middle: the blocking and the clean folder after it show that
    // the run went on.
    write({EntityFault::None, EntityFault::Findings, EntityFault::DamagedTable, EntityFault::Blocking,
           EntityFault::None});
    const Result batch = runCommand({QStringLiteral("batch"), QStringLiteral("check"), dir(), QStringLiteral("--jobs"),
                              QStringLiteral("2"), QStringLiteral("--report"), report("resoconto.json")});
    // One failed entity decides the status of the whole run, even with a blocking one beside it.
    EXPECT_EQ(batch.code, cli::EXIT_ERROR) << batch.err.toStdString();
    // The summary table: a heading, one row per entity, the counts.
    EXPECT_EQ(lines(batch.out).size(), 2 + static_cast<qsizetype>(entities.size())) << batch.out.toStdString();
    // Progress goes to the error stream, one line per entity. The filter matches the counters from
    // "[1/5] " to "[5/5] " in whatever order the two workers finish.
    EXPECT_EQ(lines(batch.err).filter(QStringLiteral("/5] ")).size(), 5) << batch.err.toStdString();

    const nlohmann::json doc = readJson(report("resoconto.json"));
    EXPECT_EQ(doc.at("job"), "check");
    EXPECT_EQ(doc.at("exit_status"), cli::EXIT_ERROR);
    const nlohmann::json& rows = doc.at("entities");
    ASSERT_EQ(rows.size(), entities.size());
    // Results spelled out by hand, so that the batch and the single command cannot pass by
    // agreeing on the same wrong answer.
    const char* expected[] = {"clean", "findings", "failed", "blocking", "clean"};
    for (std::size_t i = 0; i < entities.size(); ++i) {
        SCOPED_TRACE(entities[i].folder.toStdString());
        const Result alone = runCommand({QStringLiteral("--dir"), entities[i].folder, QStringLiteral("check")});
        const nlohmann::json& row = rows[i];
        EXPECT_EQ(row.at("result").get<std::string>(), expected[i]);
        EXPECT_EQ(row.at("result").get<std::string>(), resultOfExitCode(alone.code));
        // The report holds the canonical path. A temporary directory reached through a symbolic
        // link would not match without the same conversion here.
        EXPECT_EQ(row.at("folder").get<std::string>(), QFileInfo(entities[i].folder).canonicalFilePath().toStdString());
        EXPECT_EQ(row.at("entity").get<std::string>(), entities[i].name.toStdString());
        EXPECT_EQ(row.at("code").get<std::string>(), entities[i].code.toStdString());
        QStringList messages;
        for (const auto& m : row.at("messages"))
            messages << QString::fromStdString(m.get<std::string>());
        // Each message is one line of the single command's standard output, in the same order, and
        // the findings are the count of those lines.
        EXPECT_EQ(messages, lines(alone.out));
        EXPECT_EQ(row.at("findings").get<int>(), lines(alone.out).size());
        EXPECT_EQ(row.at("blocking").get<bool>(), alone.code == cli::EXIT_BLOCKING);
        if (alone.code == cli::EXIT_ERROR) {
            // The single command may print more around the reason, so the text is searched for and
            // not compared whole.
            EXPECT_TRUE(alone.err.contains(QString::fromStdString(row.at("reason").get<std::string>())))
                << alone.err.toStdString();
        }
    }
}

TEST_F(Batch, PreflightAgreesWithThePreflightOfEachFolderAlone)
{
    write({EntityFault::None, EntityFault::Blocking, EntityFault::DamagedTable, EntityFault::Findings});
    const Result batch = runCommand({QStringLiteral("batch"), QStringLiteral("preflight"), dir(),
                                     QStringLiteral("--report"), report("preflight.json")});
    // No row counts as failed here, so blocking is the worst result. The same kind of damaged
    // table gave EXIT_ERROR under check.
    EXPECT_EQ(batch.code, cli::EXIT_BLOCKING) << batch.err.toStdString();
    const nlohmann::json doc = readJson(report("preflight.json"));
    EXPECT_EQ(doc.at("job"), "preflight");
    const nlohmann::json& rows = doc.at("entities");
    ASSERT_EQ(rows.size(), entities.size());
    const char* expected[] = {"clean", "blocking", "blocking", "findings"};
    for (std::size_t i = 0; i < entities.size(); ++i) {
        SCOPED_TRACE(entities[i].folder.toStdString());
        const Result alone = runCommand({QStringLiteral("--dir"), entities[i].folder, QStringLiteral("preflight")});
        const nlohmann::json& row = rows[i];
        EXPECT_EQ(row.at("result").get<std::string>(), expected[i]);
        // A damaged table is an obstacle the pre-flight lists, not a failure of the run.
        EXPECT_EQ(row.at("blocking").get<bool>(), alone.code == cli::EXIT_BLOCKING);
        QStringList messages;
        for (const auto& m : row.at("messages"))
            messages << QString::fromStdString(m.get<std::string>());
        EXPECT_EQ(messages, lines(alone.out));
        EXPECT_EQ(row.at("findings").get<int>(), lines(alone.out).size());
    }
}

TEST_F(Batch, ExportWritesEachCleanEntitysFilesWithItsOwnCodeAndSkipsTheBlockedOnes)
{
    write({EntityFault::None, EntityFault::Blocking, EntityFault::Findings});
    const Result batch = runCommand({QStringLiteral("batch"), QStringLiteral("export"), dir(),
                              QStringLiteral("--code-from-settings"), QStringLiteral("--report"),
                              report("resoconto.csv")});
    // The blocked folder sets the exit status although the other two were exported in full.
    EXPECT_EQ(batch.code, cli::EXIT_BLOCKING) << batch.err.toStdString();

    QFile file(report("resoconto.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first three bytes are the UTF-8 byte order mark, which would otherwise stick to the
    // first heading. Splitting at CRLF works because the report keeps each record on one line.
    QStringList rows = QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One heading and three entities. The heading is then removed so that rows[i] belongs to
    // entities[i].
    ASSERT_EQ(rows.size(), 4);
    rows.removeFirst();
    const char* results[] = {"clean", "blocking", "findings"};
    for (std::size_t i = 0; i < entities.size(); ++i) {
        SCOPED_TRACE(entities[i].folder.toStdString());
        const std::optional<QStringList> fields = store::splitCsvLine(rows[static_cast<qsizetype>(i)]);
        // Nine columns, counted from 0: the test reads the code at 2, the result at 3, the written
        // files at 6 and the note at 8. The optional is tested first, so a line that cannot be
        // split stops the test before any access.
        ASSERT_TRUE(fields && fields->size() == 9);
        EXPECT_EQ(fields->at(2), entities[i].code);
        EXPECT_EQ(fields->at(3), QString::fromLatin1(results[i]));
        // entryList does not descend, so the archive in "invio" is not counted among these files.
        const QStringList exported = QDir(entities[i].folder).entryList({QStringLiteral("Export_*")}, QDir::Files);
        const QStringList archives =
            QDir(entities[i].folder + QStringLiteral("/invio")).entryList({QStringLiteral("*.zip")}, QDir::Files);
        // A blocked entity must leave nothing behind, neither loose files nor an archive, and its
        // note has to give the reason.
        if (entities[i].fault == EntityFault::Blocking) {
            EXPECT_TRUE(exported.isEmpty());
            EXPECT_TRUE(archives.isEmpty());
            EXPECT_TRUE(fields->at(8).contains(QStringLiteral("bloccanti"))) << fields->at(8).toStdString();
            EXPECT_TRUE(fields->at(6).isEmpty());
        } else {
            EXPECT_EQ(exported.size(), 2);
            ASSERT_EQ(archives.size(), 1);
            EXPECT_TRUE(archives[0].startsWith(QStringLiteral("Export_") + entities[i].code + QLatin1Char('_')));
            // Two loose files and one archive make three paths, joined by two separators.
            EXPECT_EQ(fields->at(6).count(QStringLiteral(" | ")), 2);
        }
    }

    // The single-folder command writes the very same bytes.
    const QString first = entities[0].folder;
    const QStringList written = QDir(first).entryList({QStringLiteral("Export_*.txt")}, QDir::Files, QDir::Name);
    QList<QByteArray> before;
    // The bytes are kept in memory before the second export, because the comparison reads the same
    // paths again afterwards.
    for (const QString& name : written) {
        QFile f(QDir(first).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before << f.readAll();
    }
    const Result alone = runCommand({QStringLiteral("--dir"), first, QStringLiteral("export"),
                              QStringLiteral("--code-from-settings")});
    ASSERT_EQ(alone.code, cli::EXIT_DONE) << alone.err.toStdString();
    for (qsizetype i = 0; i < written.size(); ++i) {
        QFile f(QDir(first).filePath(written[i]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before[i]) << written[i].toStdString();
    }
}

TEST_F(Batch, BackupOfAFolderAnotherProgramHoldsFailsAloneAndTheOthersAreSaved)
{
    write({EntityFault::None, EntityFault::None, EntityFault::None});
    // A named variable, so that the hold on the second folder lasts through the whole batch run
    // and the checks after it.
    testsupport::FolderLockHolder holder(entities[1].folder);
    const Result batch = runCommand({QStringLiteral("batch"), QStringLiteral("backup"), dir(), dir(),
                              QStringLiteral("--report"), report("resoconto.json")});
    EXPECT_EQ(batch.code, cli::EXIT_ERROR);
    // The array is copied out: the document is a temporary that dies at the end of this statement,
    // and a reference into it would dangle.
    const nlohmann::json rows = readJson(report("resoconto.json")).at("entities");
    ASSERT_EQ(rows.size(), 3u); // the folder named twice is run once
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The name comes from the same function the program offers, so the test does not depend on
        // how archives are named.
        const QString archive = app::ArchiveBackup::archivePath(base::ProgramFolder(entities[i].folder));
        if (i == 1) {
            EXPECT_EQ(rows[i].at("result"), "failed");
            EXPECT_NE(rows[i].at("reason").get<std::string>().find("già in uso"), std::string::npos);
            EXPECT_FALSE(QFileInfo::exists(archive));
        } else {
            EXPECT_EQ(rows[i].at("result"), "clean");
            ASSERT_EQ(rows[i].at("files").size(), 1u);
            EXPECT_TRUE(QFileInfo::exists(archive));
        }
    }
}

TEST_F(Batch, AFolderThatVanishesBeforeItsTurnIsReportedAndLeftMissing)
{
    write({EntityFault::None, EntityFault::None, EntityFault::None});
    const cli::BatchJob* check = cli::findBatchJob(QStringLiteral("check"));
    ASSERT_NE(check, nullptr);
    // The real check job, wrapped below so that the folder can be removed at an exact moment.
    const batch::EntityJob real = check->make({}, QStringLiteral(CA_TEST_PROGRAM_DIR));
    const QString gone = entities[1].folder;
    // The removal happens inside the job, after the pool has handed the folder out and before the
    // check opens it, so the outcome does not depend on timing. The lambda holds gone and real by
    // reference, and both are declared before the pool so that they outlive it.
    batch::WorkerPool pool(2, [&](const QString& folder, batch::EntityResult& r) {
        // canonicalFilePath gives an empty string for a missing path, so the comparison must come
        // before the removal. Once the folder is gone the empty string matches no other entity.
        if (folder == QFileInfo(gone).canonicalFilePath())
            QDir(folder).removeRecursively();
        real(folder, r);
    });
    std::vector<batch::EntityResult> all(3);
    for (std::size_t i = 0; i < 3; ++i)
        all[i].folder = QFileInfo(entities[i].folder).canonicalFilePath();
    // Never set, so all three entities get their turn.
    std::atomic<bool> stop{false};
    const auto results = pool.run(all, stop);
    EXPECT_EQ(results[0].outcome, batch::Outcome::Clean);
    EXPECT_EQ(results[1].outcome, batch::Outcome::Failed);
    EXPECT_FALSE(results[1].reason.isEmpty());
    EXPECT_EQ(results[2].outcome, batch::Outcome::Clean);
    // The check must not bring the folder back, for instance by creating a file in it.
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(Batch, WrongArgumentsStopBeforeAnyEntityIsTouched)
{
    // A folder with a single known file, so that anything a refused command adds or changes shows
    // up at the end.
    const QByteArray settings = "[ENTEINI]\r\nENTE=COMUNE DI PROVA\r\nBELFIORE=A001\r\n";
    tmp.writeFile(QStringLiteral("enti/ente001/Ente.ini"), settings);
    const QString json = report("resoconto.json");
    // One mistake per row: no job, an unknown job, no folder, an export without
    // --code-from-settings, zero workers, a worker count that is not a number, a report name
    // ending in .txt, an unknown option.
    const QStringList cases[] = {
        {QStringLiteral("batch")},
        {QStringLiteral("batch"), QStringLiteral("sconosciuto"), dir()},
        {QStringLiteral("batch"), QStringLiteral("check")},
        {QStringLiteral("batch"), QStringLiteral("export"), dir(), QStringLiteral("--report"), json},
        {QStringLiteral("batch"), QStringLiteral("check"), dir(), QStringLiteral("--jobs"), QStringLiteral("0")},
        {QStringLiteral("batch"), QStringLiteral("check"), dir(), QStringLiteral("--jobs"), QStringLiteral("due")},
        {QStringLiteral("batch"), QStringLiteral("check"), dir(), QStringLiteral("--report"), report("r.txt")},
        {QStringLiteral("batch"), QStringLiteral("check"), dir(), QStringLiteral("--altro"), QStringLiteral("--report"), json},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const Result r = runCommand(args);
        EXPECT_EQ(r.code, cli::EXIT_ERROR);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_TRUE(r.out.isEmpty());
        // Two rows name this report: a good --report yields no file when another argument is
        // wrong.
        EXPECT_FALSE(QFileInfo::exists(json));
    }
    // Hidden entries are listed as well, so a lock or temporary file left behind would fail the
    // comparison.
    EXPECT_EQ(QDir(dir() + QStringLiteral("/ente001")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Ente.ini")});
    EXPECT_EQ(tmp.readFile(QStringLiteral("enti/ente001/Ente.ini")), settings);
}

#ifdef Q_OS_UNIX
// Runs the executable as a separate process, because a SIGINT raised here would hit the test
// program itself.
TEST_F(Batch, CtrlCFinishesTheEntityUnderWayAndReportsWhatWasNotDone)
{
    constexpr std::size_t COUNT = 12;
    write(std::vector<EntityFault>(COUNT, EntityFault::None));
    QProcess process;
    // Each worker rests after an entity, so that the interrupt lands while the run is under
    // way even on a fast or a busy machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CONTOANNUALE_BATCH_PAUSE_MS"), QStringLiteral("1500"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CA_TEST_CLI_PATH),
                  {QStringLiteral("batch"), QStringLiteral("backup"), dir(), QStringLiteral("--jobs"),
                   QStringLiteral("1"), QStringLiteral("--report"), report("resoconto.json")});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray err;
    // Waits for the line of the first finished entity. A second without output only starts another
    // round, and the loop also ends if the process stops early; the assertion after it tells the
    // two cases apart.
    while (!err.contains("[1/12]") && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        err += process.readAllStandardError();
    }
    ASSERT_TRUE(err.contains("[1/12]")) << err.toStdString();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    // Ten minutes is only an upper limit, as the wait returns once the process ends.
    ASSERT_TRUE(process.waitForFinished(600000));
    err += process.readAllStandardError();
    // Even an interrupt that comes after the last entity leaves a whole report behind.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    const nlohmann::json doc = readJson(report("resoconto.json"));
    const nlohmann::json& rows = doc.at("entities");
    ASSERT_EQ(rows.size(), COUNT);
    // The signal can arrive after the last entity. The run must then look like one never
    // interrupted, with every row clean and a status of done.
    if (doc.at("interrupted") == false) {
        EXPECT_EQ(process.exitCode(), cli::EXIT_DONE) << err.toStdString();
        for (const nlohmann::json& row : rows)
            EXPECT_EQ(row.at("result"), "clean");
        GTEST_SKIP() << "every entity was done before the interrupt arrived (a busy machine): the "
                        "interrupt in the middle of the run was not exercised this time";
    }
    EXPECT_EQ(process.exitCode(), cli::EXIT_ERROR) << err.toStdString();
    // With one worker and the signal sent after "[1/12]", the first entity is surely complete.
    EXPECT_EQ(rows[0].at("result"), "clean");
    int notRun = 0;
    for (std::size_t i = 0; i < COUNT; ++i) {
        const bool done = rows[i].at("result") == "clean";
        notRun += done ? 0 : 1;
        // Between done and not run there is no third state: an entity under way at the interrupt
        // is finished, not reported as failed.
        if (!done) {
            EXPECT_EQ(rows[i].at("result"), "not_run");
        }
        // A done entity has its whole archive; one not run has none.
        EXPECT_EQ(QFileInfo::exists(app::ArchiveBackup::archivePath(base::ProgramFolder(entities[i].folder))), done);
    }
    // A report marked as interrupted must have left out at least one entity.
    EXPECT_GE(notRun, 1);
    EXPECT_EQ(temporaryFilesUnder(tmp.folder().dir()), QStringList());
}
#endif
