// Every writer of the program against every point where a write can fail: the fault seam
// of base::SafeFile makes the n-th open, write, flush, sync, rename or folder sync fail as
// a full disk would. A clean run first counts the writer's points and gives the new
// content of each file it writes; then each point is failed in turn on a fresh copy of a
// complete program folder. Whatever fails, every file holds its old or its new content
// whole (exactly the files renamed before the failure are new), nothing is left behind,
// and the failure is told with the program's own message.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/engines.h"
#include "base/italian.h"
#include "base/safe_file.h"
#include "cli/cli_app.h"
#include "grid/workbook.h"
#include "grid/workbook_error.h"
#include "store/catalogue.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "store/installation_settings.h"
#include "store/reference_db.h"
#include "support/scripted_prompter.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"
#include "tables/table_recovery.h"
#include "tables/table_texts.h"
#include "tables/table_window_logic.h"
#include "tables/text_box.h"

namespace {

using base::FileFaults;
using base::FileStep;
using Files = std::map<QString, QByteArray>;

constexpr FileStep STEPS[] = {FileStep::Open, FileStep::Write,  FileStep::Flush,
                              FileStep::Sync, FileStep::Rename, FileStep::SyncFolder};
const char* const STEP_NAMES[] = {"Open", "Write", "Flush", "Sync", "Rename", "SyncFolder"};

const char* stepName(FileStep step)
{
    return STEP_NAMES[static_cast<int>(step)];
}

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString today()
{
    return base::formatFileNameDate(QDate::currentDate());
}

/// Every file under `dir` (hidden ones too), by path relative to it.
Files snapshot(const QString& dir)
{
    Files files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files[QDir(dir).relativeFilePath(path)] =
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    }
    return files;
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
    }
}

/// A complete program folder with every table of the return, made once per process.
QString datasetFolder()
{
    static const testsupport::TempProgramFolder folder;
    static const bool written = (testsupport::writeSurveyDataset(folder.folder()), true);
    Q_UNUSED(written);
    return folder.folder().dir();
}

/// How a writer ended. Command-line runs: Done is exit status 0, Failed exit status 2.
struct Outcome
{
    enum class Status { Done, Failed, Other };
    Status status = Status::Other;
    QString shown;
};

/// A fresh copy of the dataset and the ways to drive the program on it.
class Env
{
public:
    Env()
    {
        copyTree(datasetFolder(), tmp.folder().dir());
        // An older installation may have left the settings readable by all.
        QFile::setPermissions(path(s("Ente.ini")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    QString path(const QString& relative) const { return tmp.path(relative); }
    QString dir() const { return tmp.folder().dir(); }
    const base::ProgramFolder& folder() const { return tmp.folder(); }

    Outcome cli(QStringList args) const
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        args.prepend(dir());
        args.prepend(s("--dir"));
        const int code = cli::runCli(args, QStringLiteral(CA_TEST_PROGRAM_DIR), outStream, errStream);
        Outcome o;
        o.status = code == cli::EXIT_DONE    ? Outcome::Status::Done
                   : code == cli::EXIT_ERROR ? Outcome::Status::Failed
                                             : Outcome::Status::Other;
        o.shown = QStringLiteral("[exit %1] ").arg(code) + err;
        return o;
    }

    /// Writes an input file of a command outside the program folder.
    QString input(const char* name, const QByteArray& bytes) const
    {
        const QString file = QDir(m_inputs.path()).filePath(s(name));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }

    testsupport::TempProgramFolder tmp;

private:
    QTemporaryDir m_inputs;
};

class KeepText : public tables::TextWindow
{
public:
    QString editText(const tables::TextBoxContent& content) override { return content.text; }
};

Outcome fromPrompter(bool done, const testsupport::ScriptedPrompter& prompter)
{
    return {done ? Outcome::Status::Done : Outcome::Status::Failed, prompter.texts().join(u'|')};
}

/// "Salva" of the table window on Table 12, typed as a user would.
Outcome saveTable12FromTheWindow(const Env& env)
{
    store::SurveyState state;
    store::LoadEntitySettings(state, env.folder(), store::InstallationSettings::load(env.folder()));
    store::LoadContractInfo(state, env.folder());
    testsupport::ScriptedPrompter prompter;
    KeepText text;
    tables::TableWindowLogic logic(prompter, state, env.folder(), text);
    logic.setTable(*store::catalogue::byTableName(s("Tab12")));
    if (!logic.load() || !logic.typeEntry(11, 9, s("300")))
        return {Outcome::Status::Other,
                s("the table did not open or refused the value: ") + prompter.texts().join(u'|')};
    const bool saved = logic.save();
    Outcome o = fromPrompter(saved, prompter);
    if (!saved && !logic.saveEnabled())
        o = {Outcome::Status::Other, s("a failed save left the table marked as saved")};
    return o;
}

Outcome recoverTable12(const Env& env)
{
    const auto& items = tables::recoveryItems();
    int index = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].fileName == u"Tab12.vts")
            index = static_cast<int>(i);
    }
    testsupport::ScriptedPrompter prompter{base::Prompter::Answer::Yes};
    tables::TableRecovery recovery(env.folder(), prompter);
    return fromPrompter(recovery.recover({index}), prompter);
}

Outcome exportWorkbook(const Env& env)
{
    try {
        grid::Workbook wb;
        wb.ReadWorkbook(env.path(s("Tab12.vts")));
        wb.WriteWorkbook(env.path(s("Tab12.xlsx")), grid::FILE_TYPE_XLSX);
        return {Outcome::Status::Done, {}};
    } catch (const grid::WorkbookError& e) {
        return {Outcome::Status::Failed, e.userText()};
    }
}

/// "Crea File" of the window program: the transmission engine, after the check run.
Outcome createTransmissionFiles(const Env& env)
{
    store::SurveyState state;
    const store::InstallationSettings installation = store::InstallationSettings::load(env.folder());
    store::LoadEntitySettings(state, env.folder(), installation);
    store::LoadContractInfo(state, env.folder());
    store::ReferenceDb reference(env.folder());
    reference.open();
    testsupport::ScriptedPrompter prompter{base::Prompter::Answer::Yes};
    prompter.queueInput(s("H501"));
    const auto checks = app::makeCheckRunner(state, env.folder(), reference, prompter, {});
    app::TransmissionEngine engine(state, env.folder(), installation, reference, *checks, prompter);
    const bool built = engine.builder().build(true, true);
    Outcome o = fromPrompter(built, prompter);
    if (!built && engine.builder().lastOutcome() != transmit::TransmissionBuilder::Outcome::Failed)
        o.status = Outcome::Status::Other;
    return o;
}

/// One file a writer puts in place, in the order of the renames. A stamped file holds the
/// time it was made (xlsx), so its new content is told by its differing from the old one.
struct Written
{
    QString path;
    bool stamped = false;
};

struct WriterCase
{
    const char* name;
    std::function<void(const Env&)> prepare; // before the counted run; may write
    std::function<Outcome(const Env&)> run;
    std::vector<Written> writes;
    /// Folders whose files other writers make (the transmission archive).
    QStringList ignored;
    /// On a failure, one of these is shown.
    QStringList failureTexts;
    /// Only the first and the last occurrence of each step are failed: for a slow
    /// command whose writer is tried at every point by another case.
    bool firstAndLast = false;
};

const QString DISK_FULL = s("il disco è pieno");

const std::vector<WriterCase>& writerCases()
{
    static const std::vector<WriterCase> cases = [] {
        const QString saveFailed = tables::texts::saveFailed();
        const std::vector<Written> table12 = {{s("TabRiconciliazione.vts")},
                                              {s("Tab12.vts")},
                                              {s("BackupTab/Tab12.vts")},
                                              {s("BackupTabCurr/Tab12.vts")}};
        // The copies exist from an earlier save, so that there is an old content to keep.
        const auto savedOnce = [](const Env& env) {
            ASSERT_EQ(
                env.cli({s("cells"), s("Tab12"), s("set"), env.input("vecchi.txt", "11;9;150\n")}).status,
                Outcome::Status::Done);
        };
        std::vector<WriterCase> all;
        all.push_back({"SettingsSetEnte",
                       {},
                       [](const Env& env) {
                           return env.cli({s("settings"), s("set"), s("ENTE"), s("COMUNE NUOVO")});
                       },
                       {{s("Ente.ini")}},
                       {},
                       {s("Ente.ini: ") + DISK_FULL}});
        all.push_back({"SettingsSetContract",
                       {},
                       [](const Env& env) {
                           return env.cli({s("settings"), s("set"), s("zCoCoCo1"), s("9")});
                       },
                       {{s("SI2.ini")}},
                       {},
                       {s("SI2.ini: ") + DISK_FULL}});
        all.push_back(
            {"CellsSet",
             savedOnce,
             [](const Env& env) {
                 return env.cli({s("cells"), s("Tab12"), s("set"), env.input("nuovi.txt", "11;9;300\n")});
             },
             table12,
             {},
             {saveFailed}});
        all.push_back({"CellsSetAllowLocked",
                       {},
                       [](const Env& env) {
                           return env.cli({s("cells"), s("Tab12"), s("set"),
                                           env.input("nuovi.txt", "55;11;3\n"), s("--allow-locked")});
                       },
                       {{s("Tab12.vts")}},
                       {},
                       {s("Tab12.vts: ") + DISK_FULL}});
        all.push_back({"TableWindowSave", savedOnce, saveTable12FromTheWindow, table12, {}, {saveFailed}});
        all.push_back({"TableRecovery",
                       [savedOnce](const Env& env) {
                           savedOnce(env);
                           ASSERT_EQ(env.cli({s("cells"), s("Tab12"), s("set"),
                                              env.input("danno.txt", "11;9;7\n"), s("--allow-locked")})
                                         .status,
                                     Outcome::Status::Done);
                       },
                       recoverTable12,
                       {{s("Tab12.vts")}},
                       {},
                       {s("Problemi nell'operazione di ripristino.")}});
        all.push_back({"SpreadsheetExport",
                       [](const Env& env) { env.tmp.writeFile(s("Tab12.xlsx"), "foglio di prima"); },
                       exportWorkbook,
                       {{s("Tab12.xlsx"), true}},
                       {},
                       {s("Tab12.xlsx: ") + DISK_FULL}});
        all.push_back({"AllTablesAsSpreadsheets",
                       [](const Env& env) { env.tmp.writeFile(s("Tab12.xlsx"), "foglio di prima"); },
                       [](const Env& env) { return env.cli({s("xlsx"), env.dir(), s("Tab12")}); },
                       {{s("Tab12.xlsx"), true}},
                       {},
                       {s("Tab12.xlsx: ") + DISK_FULL}});
        all.push_back({"ReferenceImport",
                       {},
                       [](const Env& env) {
                           return env.cli(
                               {s("reference"), s("import"),
                                env.input("istituzioni.csv", "COD_CATAST;Codice;Denominazione\n"
                                                             "H501;99999;ROMA\nF205;1234;MILANO\n")});
                       },
                       {{s("ISTITUZ.DAT")}, {s("ListaIstituzioni.xlsx"), true}},
                       {},
                       {s("ISTITUZ.DAT: ") + DISK_FULL, s("ListaIstituzioni.xlsx: ") + DISK_FULL}});
        all.push_back({"ReferenceAmountsImport",
                       {},
                       [](const Env& env) {
                           return env.cli({s("reference"), s("import-amounts"),
                                           env.input("importi.csv", "CODICE;VOCE;IMPORTO\n"
                                                                    "0D0102;015;21166,71\n052486;015;17244.71\n")});
                       },
                       {{s("Iu.dat")}},
                       {},
                       {s("Iu.dat: ") + DISK_FULL}});
        // The confirmed code must change Ente.ini; the files of an earlier build of the day
        // must survive a failed one.
        const auto builtBefore = [](const Env& env) {
            ASSERT_EQ(env.cli({s("settings"), s("set"), s("BELFIORE"), s("A001")}).status,
                      Outcome::Status::Done);
            env.tmp.writeFile(s("Export_H501_") + today() + s(".txt"), "conto di prima\r\n");
            env.tmp.writeFile(s("Export_H501_") + today() + s("_relazione.txt"), "relazione di prima\r\n");
        };
        const std::vector<Written> transmission = {{s("Ente.ini")},
                                                   {s("Export_H501_") + today() + s(".txt")},
                                                   {s("Export_H501_") + today() + s("_relazione.txt")}};
        const QStringList transmissionFailures = {
            s("Ente.ini: ") + DISK_FULL, s("Creazione file interrotta a causa di un errore sconosciuto."),
            s("Errore nella Creazione del file")};
        all.push_back({"CreateFile",
                       builtBefore,
                       createTransmissionFiles,
                       transmission,
                       {s("invio/")},
                       transmissionFailures});
        all.push_back({"Export",
                       builtBefore,
                       [](const Env& env) {
                           return env.cli({s("export"), s("--code"), s("H501")});
                       },
                       transmission,
                       {s("invio/")},
                       transmissionFailures,
                       true});
        return all;
    }();
    return cases;
}

bool isIgnored(const WriterCase& c, const QString& path)
{
    // The version history keeps its own record of each save beside the files.
    if (path.startsWith(QStringLiteral("Storico.db")))
        return true;
    for (const QString& prefix : c.ignored) {
        if (path.startsWith(prefix))
            return true;
    }
    return false;
}

bool isLeftover(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return (name.startsWith(u'.') && name.endsWith(QStringLiteral(".tmp"))) ||
           name.endsWith(QStringLiteral("-journal"));
}

mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class WriteFaults : public ::testing::TestWithParam<std::size_t>
{
protected:
    void SetUp() override { m_umask = ::umask(022); }
    void TearDown() override
    {
        FileFaults::clear();
        ::umask(m_umask);
    }

private:
    mode_t m_umask = 022;
};

} // namespace

TEST_P(WriteFaults, EveryFailurePointKeepsEveryFileWholeAndIsReported)
{
    const WriterCase& c = writerCases()[GetParam()];

    // The clean run: the new content of each file, and the failure points to try.
    Files before;
    Files after;
    std::vector<std::pair<FileStep, int>> points;
    {
        Env env;
        if (c.prepare)
            c.prepare(env);
        ASSERT_FALSE(HasFatalFailure());
        before = snapshot(env.dir());
        FileFaults::clear();
        const Outcome clean = c.run(env);
        ASSERT_EQ(clean.status, Outcome::Status::Done) << clean.shown.toStdString();
        ASSERT_GE(FileFaults::count(FileStep::Rename), static_cast<int>(c.writes.size()));
        for (const FileStep step : STEPS) {
            const int n = FileFaults::count(step);
            // A streamed file passes through many writes; its first, middle and last
            // ones stand for the others.
            std::vector<int> chosen;
            for (int i = 1; i <= n; ++i) {
                const bool wanted =
                    c.firstAndLast ? i == 1 || i == n : n <= 6 || i <= 2 || i == n / 2 || i >= n - 1;
                if (wanted)
                    chosen.push_back(i);
            }
            for (const int i : chosen)
                points.emplace_back(step, i);
        }
        after = snapshot(env.dir());

        // Only the declared files changed, and each keeps the mode it must have: the
        // settings with the password hash are the owner's alone, the rest follow the umask.
        for (const auto& [path, bytes] : after) {
            if (isIgnored(c, path) || std::any_of(c.writes.begin(), c.writes.end(),
                                                  [&](const Written& w) { return w.path == path; }))
                continue;
            EXPECT_EQ(bytes, before.count(path) ? before.at(path) : QByteArray("<new>"))
                << path.toStdString();
        }
        for (const Written& w : c.writes) {
            SCOPED_TRACE(w.path.toStdString());
            ASSERT_TRUE(after.count(w.path));
            EXPECT_EQ(modeOf(env.path(w.path)), w.path == u"Ente.ini" ? 0600U : 0644U);
        }
    }
    ASSERT_GE(points.size(), c.firstAndLast ? 5U : 6U);

    for (const auto& [step, nth] : points) {
        SCOPED_TRACE(testing::Message() << c.name << ": " << stepName(step) << " #" << nth);
        Env env;
        if (c.prepare)
            c.prepare(env);
        ASSERT_FALSE(HasFatalFailure());
        Outcome outcome;
        int renamed = 0;
        {
            const base::ScopedFileFault fault(step, nth);
            outcome = c.run(env);
            renamed = FileFaults::count(FileStep::Rename) - (step == FileStep::Rename ? 1 : 0);
        }
        EXPECT_EQ(outcome.status, Outcome::Status::Failed) << outcome.shown.toStdString();
        EXPECT_TRUE(std::any_of(c.failureTexts.begin(), c.failureTexts.end(), [&](const QString& t) {
            return outcome.shown.contains(t);
        })) << outcome.shown.toStdString();

        const Files now = snapshot(env.dir());
        for (std::size_t i = 0; i < c.writes.size(); ++i) {
            const Written& w = c.writes[i];
            const QByteArray old = before.count(w.path) ? before.at(w.path) : QByteArray("<none>");
            const QByteArray current = now.count(w.path) ? now.at(w.path) : QByteArray("<none>");
            if (static_cast<int>(i) < renamed) {
                const bool isNew =
                    w.stamped ? current != old && current.startsWith("PK") : current == after.at(w.path);
                EXPECT_TRUE(isNew) << w.path.toStdString() << " is not the new file";
            } else {
                EXPECT_TRUE(current == old) << w.path.toStdString() << " is not the old file";
            }
        }
        for (const auto& [path, bytes] : now) {
            EXPECT_FALSE(isLeftover(path)) << path.toStdString() << " left behind";
            const bool declared = std::any_of(c.writes.begin(), c.writes.end(),
                                              [&](const Written& w) { return w.path == path; });
            if (!declared && !isIgnored(c, path)) {
                EXPECT_TRUE(before.count(path) && before.at(path) == bytes)
                    << path.toStdString() << " changed";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteFaults, ::testing::Range(std::size_t(0), writerCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& p) {
                             return std::string(writerCases()[p.param].name);
                         });
