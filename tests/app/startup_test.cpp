/*
 * Drives the start-up on a temporary program folder with fake windows and scripted answers, and
 * checks what is asked, opened, saved and closed. The order is fixed: loadSettings(), then
 * firstShow(), then activated(), in which the login takes place. The fakes and the login hook
 * write to one shared journal, from which the tests read what happened and in which order. Some
 * tests use canned hook results through ProgramRun::start(), while others run the real login logic
 * through runScriptedStart(). Closing is tested both before and after a login, since only a
 * logged-in user is asked about changes.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/login_logic.h"
#include "app/folder_access.h"
#include "app/main_window_logic.h"
#include "app/shell_texts.h"
#include "app/startup.h"
#include "base/error.h"
#include "store/password.h"
#include "fake_windows.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"

using app::MainWindowLogic;
using app::Startup;
using apptest::FakeItemWindow;
using apptest::FakeShellView;
using apptest::FakeTableWindow;
using Answer = base::Prompter::Answer;
using Icon = base::Prompter::Icon;

namespace {

// A fixed day keeps the tests independent of the clock and lets a stored date be compared as exact
// text.
const QDate TODAY(2017, 3, 20);

/// One run of the program on a program folder: the start-up steps as the windows call
/// them, with the login and the update prompt scripted.
struct ProgramRun
{
    // Members are built in the order they are declared. The journal has to stay above the fakes
    // that are given it, and the prompter, state, view, table and general form above the logic and
    // start-up built from them.
    QStringList journal;
    testsupport::ScriptedPrompter prompter;
    store::SurveyState state;
    FakeShellView view{journal};
    FakeTableWindow table{journal};
    FakeItemWindow general{QStringLiteral("general"), journal};
    MainWindowLogic logic;
    app::FolderAccess access;
    Startup startup;
    // A test sets these two answers before it calls start(); the counters below record how often
    // each hook ran.
    Startup::LoginResult loginResult = Startup::LoginResult::Succeeded;
    bool updateAnswer = false;
    int updatePrompts = 0;
    int webUpdates = 0;
    int passwordChanges = 0;

    // The general form is registered as item 1, which is why the tests expect currentItem() and
    // the selected node to be 1.
    explicit ProgramRun(const base::ProgramFolder& folder)
        : logic(prompter, state, folder, view, table, {{1, &general}})
        , access(folder, app::FolderUse::Write)
        , startup(prompter, state, access, hooks())
    {
    }

    // The lambdas capture this and read loginResult and updateAnswer only when they are called.
    // That lets a test change the answers after construction, and lets the initialiser list call
    // hooks() although those members are initialised later. It also ties the hooks to this one
    // object, so a ProgramRun must stay where it was built.
    Startup::Hooks hooks()
    {
        Startup::Hooks h;
        h.askUpdateCheck = [this] {
            ++updatePrompts;
            return updateAnswer;
        };
        h.openWebUpdate = [this] { ++webUpdates; };
        h.login = [this] {
            journal << QStringLiteral("login");
            return loginResult;
        };
        h.changePassword = [this] { ++passwordChanges; };
        return h;
    }

    /// Start-up up to the first activation; the way the window program runs it.
    void start(const QDate& today)
    {
        // A failed ASSERT returns from start() only; the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(startup.loadSettings(today));
        startup.firstShow(logic, view, today);
        startup.activated(logic, view, today);
    }
};

// An empty argument keeps the key but gives it no value: "1" and {} write "TIPOENTE=1" and
// "ENTE=". The tests use an empty TIPOENTE for an entity not yet classified and an empty ENTE for
// one without a name. "0" is a value like any other and counts as classified.
void writeEnteIni(const testsupport::TempProgramFolder& folder, const QString& tipoente, const QString& ente)
{
    folder.writeFile(QStringLiteral("Ente.ini"),
                     (QStringLiteral("[REGISTRAZIONE]\nINTERNALVERSION=2004567\n[ENTEINI]\nTIPOENTE=") + tipoente +
                      QStringLiteral("\nENTE=") + ente + QStringLiteral("\n"))
                         .toUtf8());
}

TEST(Startup, AnUnclassifiedEntityIsAskedToFillTheGeneralFormBeforeTheLogin)
{
    testsupport::TempProgramFolder folder;
    writeEnteIni(folder, {}, {});
    ProgramRun run(folder.folder());
    run.start(TODAY);

    // Stops the test here if nothing was shown, since the next line reads the first entry.
    ASSERT_FALSE(run.prompter.shown().empty());
    EXPECT_EQ(run.prompter.shown()[0].text, app::texts::classifyEntityMessage());
    EXPECT_EQ(run.view.selectedNode, 1);
    EXPECT_EQ(run.logic.currentItem(), 1);
    // Opened once, before the login; the login does not open it again.
    EXPECT_EQ(run.general.loads, 1);
    // indexOf() gives -1 for a missing entry, which would pass as "earlier", so the load count
    // above is needed as well.
    EXPECT_LT(run.journal.indexOf(QStringLiteral("general.load")), run.journal.indexOf(QStringLiteral("login")));
    // The panel does not cover the form.
    EXPECT_FALSE(run.view.panelShown);
    EXPECT_TRUE(run.general.isShown());
}

// With TIPOENTE filled and only ENTE empty there is no message, and the form waits until the login
// has gone through.
TEST(Startup, AnEntityWithoutANameGetsTheGeneralFormAfterTheLogin)
{
    testsupport::TempProgramFolder folder;
    writeEnteIni(folder, QStringLiteral("1"), {});
    ProgramRun run(folder.folder());
    run.start(TODAY);

    EXPECT_TRUE(run.prompter.shown().empty());
    EXPECT_EQ(run.logic.currentItem(), 1);
    // A missing login entry would give -1 and pass too; loggedIn() below covers that case.
    EXPECT_LT(run.journal.indexOf(QStringLiteral("login")), run.journal.indexOf(QStringLiteral("general.load")));
    EXPECT_TRUE(run.startup.loggedIn());
}

TEST(Startup, AClassifiedAndNamedEntityStartsOnTheInformationPanel)
{
    testsupport::TempProgramFolder folder;
    writeEnteIni(folder, QStringLiteral("0"), QStringLiteral("COMUNE DI PROVA"));
    ProgramRun run(folder.folder());
    run.start(TODAY);

    // With nothing left to fill in, no item is opened: the panel stays visible and the general
    // form is not even loaded.
    EXPECT_EQ(run.logic.currentItem(), MainWindowLogic::NO_ITEM);
    EXPECT_TRUE(run.view.panelShown);
    EXPECT_EQ(run.view.ente, QStringLiteral("COMUNE DI PROVA"));
    EXPECT_EQ(run.view.date, TODAY);
    EXPECT_EQ(run.general.loads, 0);

    // Only the first activation logs in.
    run.startup.activated(run.logic, run.view, TODAY);
    EXPECT_EQ(run.journal.count(QStringLiteral("login")), 1);
}

TEST(Startup, TheLoginDecidesWhetherTheProgramGoesOn)
{
    struct Case
    {
        const char* name;
        Startup::LoginResult result;
        bool closed;
        int passwordChanges;
    };
    // An expired password still counts as a login: the program stays open, and the change-password
    // hook runs exactly once.
    const Case cases[] = {
        {"failed", Startup::LoginResult::Failed, true, 0},
        {"succeeded", Startup::LoginResult::Succeeded, false, 0},
        {"expired password", Startup::LoginResult::SucceededMustChangePassword, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempProgramFolder folder;
        // The name is left empty on purpose. A login that goes through then loads the general form
        // once, so a load count of 0 or 1 shows whether the start went on after the login.
        writeEnteIni(folder, QStringLiteral("0"), {});
        ProgramRun run(folder.folder());
        run.loginResult = c.result;
        run.start(TODAY);

        EXPECT_EQ(run.view.closed, c.closed);
        EXPECT_EQ(run.startup.loggedIn(), !c.closed);
        EXPECT_EQ(run.passwordChanges, c.passwordChanges);
        // After a failed login nothing more happens: no status, no general form.
        EXPECT_EQ(run.journal.contains(QStringLiteral("view.status")), !c.closed);
        EXPECT_EQ(run.general.loads, c.closed ? 0 : 1);
    }
}

/// The start-up as the window program runs it, with every dialog answered through the
/// scripted prompter: the update prompt is a question, the login dialog types the given
/// passwords with the real login logic and then presses "Annulla" (or Escape) when they are
/// used up.
struct ScriptedStart
{
    std::optional<Answer> updateAnswer; // nothing: no prompt today
    QStringList typed;                  // what the user types at the login, in order
};

// Expects loadSettings() to have succeeded already. It replaces the counting hooks of ProgramRun,
// so updatePrompts and loginResult play no part in these runs. The login hook keeps a reference to
// script, which callers pass as a temporary, so that hook is meant for use during this call only.
void runScriptedStart(ProgramRun& run, const ScriptedStart& script, const QDate& today)
{
    // "&Si", "&No", and Cancel for Escape or the close box.
    run.startup.hooks().askUpdateCheck = [&run] {
        // Only Yes starts the web update; No and Cancel both come out as false.
        return run.prompter.ask(QStringLiteral("Verifica disponibilità aggiornamento programma"), QStringLiteral("?"),
                                Icon::Question, {Answer::Yes, Answer::No, Answer::Cancel}, Answer::Yes) == Answer::Yes;
    };
    run.startup.hooks().login = [&run, &script, today] {
        run.journal << QStringLiteral("login");
        app::LoginLogic login(run.state, run.prompter, today);
        login.show();
        for (const QString& typed : script.typed) {
            // Each typed password is one press of OK. A retry leaves the switch but not the loop,
            // so the next password is tried. With {wrong, right} the first gives Retry and the
            // second Success; with {wrong} alone the list runs out and the line after the loop
            // reports a failed login, as a cancelled dialog does.
            switch (login.ok(typed, false)) {
            case app::LoginLogic::Result::Success:
                return login.mustChange() ? Startup::LoginResult::SucceededMustChangePassword
                                          : Startup::LoginResult::Succeeded;
            case app::LoginLogic::Result::Failure:
                return Startup::LoginResult::Failed;
            case app::LoginLogic::Result::Retry:
                break;
            }
        }
        return Startup::LoginResult::Failed; // "Annulla", Escape or the window's close box
    };
    // Queued before the first start-up step, so that the answer is there whenever the prompt
    // comes.
    if (script.updateAnswer)
        run.prompter.queueAnswer(*script.updateAnswer);
    run.startup.firstShow(run.logic, run.view, today);
    // The general form of a new entity holds changes of its own before anyone logged in.
    if (run.general.isShown())
        run.general.modified = true;
    run.startup.activated(run.logic, run.view, today);
}

TEST(Startup, NoAnswerOfTheStartLeavesTheProgramRunningWithoutALogin)
{
    const QString wrong = QStringLiteral("sbagliata");
    // The first list uses up the three attempts. The others stop after none, one or two wrong
    // passwords and so end in a cancelled dialog.
    const QList<QStringList> failedLogins = {{wrong, wrong, wrong}, {}, {wrong}, {wrong, wrong}};
    const std::optional<Answer> updateAnswers[] = {Answer::Yes, Answer::No, Answer::Cancel};
    const Answer exitAnswers[] = {Answer::Yes, Answer::No, Answer::Cancel};
    // Runs every combination: 2 kinds of entity, 4 failed logins, 3 update answers and 3 exit
    // answers make 72 starts, each on a folder of its own so that no run sees what another left
    // behind.
    for (const bool newEntity : {true, false}) {
        for (const QStringList& typed : failedLogins) {
            for (const std::optional<Answer>& update : updateAnswers) {
                for (const Answer exitAnswer : exitAnswers) {
                    SCOPED_TRACE(testing::Message() << "new entity " << newEntity << ", wrong passwords "
                                                    << typed.size() << ", update answer "
                                                    << static_cast<int>(*update) << ", exit answer "
                                                    << static_cast<int>(exitAnswer));
                    testsupport::TempProgramFolder folder;
                    writeEnteIni(folder, newEntity ? QString() : QStringLiteral("0"), {});
                    ProgramRun run(folder.folder());
                    ASSERT_TRUE(run.startup.loadSettings(TODAY));
                    // Read after the settings are loaded, so the comparison below covers whatever
                    // the prompts, the failed login and the close might write.
                    const QByteArray enteIni = folder.readFile(QStringLiteral("Ente.ini"));
                    runScriptedStart(run, {update, typed}, TODAY);

                    EXPECT_FALSE(run.startup.loggedIn());
                    EXPECT_TRUE(run.view.closed);
                    // Whatever the user would answer to a question at the exit, there is none:
                    // the close cannot be refused and keeps nothing of a user never logged in.
                    const std::size_t shownBefore = run.prompter.shown().size();
                    // The queued answer is bait: if the close did ask something, the question
                    // would be answered and the number of shown messages would grow.
                    run.prompter.queueAnswer(exitAnswer);
                    EXPECT_TRUE(run.startup.closeRequested(run.logic, TODAY));
                    EXPECT_EQ(run.prompter.shown().size(), shownBefore);
                    EXPECT_FALSE(run.journal.contains(QStringLiteral("general.save")));
                    // For a new entity the form was marked as modified before the login. With no
                    // save in the journal, a cleared flag means that the changes were dropped.
                    EXPECT_FALSE(run.general.modified);
                    EXPECT_EQ(folder.readFile(QStringLiteral("Ente.ini")), enteIni);
                    EXPECT_FALSE(run.journal.contains(QStringLiteral("view.status")));
                    // Only the list that uses up all attempts ends with this message; a cancelled
                    // login has no such text to check.
                    if (typed.size() == 3) {
                        EXPECT_EQ(run.prompter.texts().constLast(),
                                  QStringLiteral("Eseguiti i tre tentativi di accesso. Il programma verrà chiuso."));
                    }
                }
            }
        }
    }
}

TEST(Startup, ClosingTheWindowBeforeTheLoginEndsTheProgramUnasked)
{
    // The window is closed once before it was ever shown, and once with the general form already
    // open.
    for (const bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst);
        testsupport::TempProgramFolder folder;
        writeEnteIni(folder, {}, {});
        ProgramRun run(folder.folder());
        ASSERT_TRUE(run.startup.loadSettings(TODAY));
        const QByteArray enteIni = folder.readFile(QStringLiteral("Ente.ini"));
        if (shownFirst) {
            run.startup.firstShow(run.logic, run.view, TODAY);
            // Gives the close something it could ask about; without a change, the missing question
            // would prove nothing.
            run.general.modified = true;
        }
        const std::size_t shownBefore = run.prompter.shown().size();
        EXPECT_TRUE(run.startup.closeRequested(run.logic, TODAY));
        EXPECT_EQ(run.prompter.shown().size(), shownBefore);
        EXPECT_FALSE(run.journal.contains(QStringLiteral("general.save")));
        EXPECT_EQ(folder.readFile(QStringLiteral("Ente.ini")), enteIni);
    }
}

TEST(Startup, AfterASuccessfulLoginTheExitAsksAsBefore)
{
    for (const Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        testsupport::TempProgramFolder folder;
        writeEnteIni(folder, {}, {});
        ProgramRun run(folder.folder());
        ASSERT_TRUE(run.startup.loadSettings(TODAY));
        const QString right = QStringLiteral("Giusta2016");
        // The state holds the hash, while the login hook passes the plain text. It is set after
        // loadSettings(), so that loading cannot replace it.
        run.state.setText(QStringLiteral("PASSWORD"), store::password::hash(right));
        // The wrong password comes first to show that a retry followed by the right one still
        // counts as a full login.
        runScriptedStart(run, {Answer::No, {QStringLiteral("sbagliata"), right}}, TODAY);
        ASSERT_TRUE(run.startup.loggedIn());
        EXPECT_FALSE(run.view.closed);

        run.prompter.queueAnswer(answer);
        // Yes saves and closes, No closes without saving, and Cancel refuses the close. The
        // general form has changes here because runScriptedStart() marks it as modified before the
        // login.
        EXPECT_EQ(run.startup.closeRequested(run.logic, TODAY), answer != Answer::Cancel);
        EXPECT_EQ(run.journal.contains(QStringLiteral("general.save")), answer == Answer::Yes);
        // The exit answer has been taken from the queue, so the question really was asked.
        EXPECT_TRUE(run.prompter.allAnswersUsed());
    }
}

TEST(Startup, TheUpdatePromptIsOfferedOncePerDay)
{
    testsupport::TempProgramFolder folder;
    writeEnteIni(folder, QStringLiteral("0"), QStringLiteral("COMUNE DI PROVA"));
    const QDate nextDay = TODAY.addDays(1);
    struct Step
    {
        QDate day;
        bool answer;
        int prompts;
        int webUpdates;
    };
    // First start ever (no date stored), again the same day, then the next day.
    const Step steps[] = {{TODAY, true, 1, 1}, {TODAY, true, 0, 0}, {nextDay, false, 1, 0}};
    for (const Step& step : steps) {
        // Each step is a new start of the program with counters at zero. Only the folder is
        // shared, so the stored date can reach the next step only through it.
        ProgramRun run(folder.folder());
        run.updateAnswer = step.answer;
        run.start(step.day);
        EXPECT_EQ(run.updatePrompts, step.prompts);
        EXPECT_EQ(run.webUpdates, step.webUpdates);
        // The day is recorded whatever the answer: the last step says no and still ends with its
        // own date.
        EXPECT_EQ(run.state.date(QStringLiteral("DATE")), step.day);
        // The run has to close properly before the next one reads the same folder.
        ASSERT_TRUE(run.logic.closeRequested(step.day));
    }
    // The date is stored as day/month/year, and the last step ran one day after 20/03/2017.
    EXPECT_TRUE(folder.readFile(QStringLiteral("Ente.ini")).contains("DATE=21/03/2017"));
}

TEST(Startup, WithoutTheWebUpdateThereIsNoUpdatePrompt)
{
    testsupport::TempProgramFolder folder;
    writeEnteIni(folder, QStringLiteral("0"), QStringLiteral("COMUNE DI PROVA"));
    ProgramRun run(folder.folder());
    // Uses the parts of the run but a start-up of its own with no hooks. Without an update hook
    // nothing is asked, though the day is still recorded; without a login hook the start counts as
    // logged in.
    Startup startup(run.prompter, run.state, run.access, {});
    ASSERT_TRUE(startup.loadSettings(TODAY));
    startup.firstShow(run.logic, run.view, TODAY);
    startup.activated(run.logic, run.view, TODAY);
    EXPECT_TRUE(run.prompter.shown().empty());
    EXPECT_EQ(run.state.date(QStringLiteral("DATE")), TODAY);
    EXPECT_TRUE(startup.loggedIn());
}

TEST(Startup, MissingInstallationSettingsStopTheStart)
{
    testsupport::TempProgramFolder tmp;
    const base::ProgramFolder bare(tmp.folder().dir(), tmp.folder().dir());
    testsupport::ScriptedPrompter prompter;
    store::SurveyState state;
    app::FolderAccess access(bare, app::FolderUse::Write);
    Startup startup(prompter, state, access);
    EXPECT_FALSE(startup.loadSettings(TODAY));
    // Exactly one message is required before its icon is read.
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, base::Prompter::Icon::Error);
    // A start that stops here must not leave a new settings file behind.
    EXPECT_FALSE(QFile::exists(tmp.path(QStringLiteral("Ente.ini"))));
}

TEST(Startup, AReferenceDatabaseThatCannotOpenIsReported)
{
    testsupport::TempProgramFolder folder;
    testsupport::ScriptedPrompter prompter;
    store::SurveyState state;
    Startup::Hooks hooks;
    // The error must not leave openReferenceDatabase(): it comes back as false, and its text is
    // shown to the user unchanged.
    hooks.openReferenceDatabase = [] { throw base::Error(QStringLiteral("Archivio ISTITUZ.DAT non leggibile")); };
    app::FolderAccess access(folder.folder(), app::FolderUse::Write);
    Startup startup(prompter, state, access, hooks);
    EXPECT_FALSE(startup.openReferenceDatabase());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Archivio ISTITUZ.DAT non leggibile")});

    // Without the hook there is nothing to open, and that counts as success.
    Startup without(prompter, state, access);
    EXPECT_TRUE(without.openReferenceDatabase());
}

} // namespace
