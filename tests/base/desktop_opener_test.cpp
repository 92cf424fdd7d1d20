/*
 * Checks when opening a document counts as a success and what the user is told when it fails. The
 * first test starts a real child process through XdgOpener, with a script in place of the desktop
 * command. The second swaps in a recording opener and a scripted prompter, so it sees only what
 * openDocument makes of the opener's answer.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "base/desktop_opener.h"
#include "support/recording_opener.h"
#include "support/scripted_prompter.h"
#include "support/stand_in_mail_command.h"

// xdg-open is stood in for by the recording script of the mail tests: it takes its
// arguments the same way and ends with the status it is given.

namespace {

class OpenWithTheDesktop : public ::testing::Test
{
protected:
    int argc = 1;
    // QCoreApplication keeps using argc and argv, so they are members declared before app and
    // outlive it.
    char name[11] = "base_tests";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv}; // the wait for the command runs the event loop
};

} // namespace

TEST_F(OpenWithTheDesktop, OnlyACommandThatSucceedsOrKeepsRunningCountsAsOpened)
{
    struct Case { const char* name; int exitStatus; int pauseSeconds; bool installed; bool opened; };
    const Case cases[] = {
        {"opened", 0, 0, true, true},
        {"no program for the file", 3, 0, true, false},
        {"the program failed", 4, 0, true, false},
        {"file missing", 2, 0, true, false},
        {"xdg-open missing", 0, 0, false, false},
        {"viewer kept in the foreground", 0, 60, true, true},
    };
    // Blanks, a semicolon, a command substitution and quotes would be split or run if the path
    // went through a shell.
    const QString path = QStringLiteral("/tmp/Circolare n. 14; $(touch x) 'è'.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::StandInMailCommand command(c.exitStatus, c.pauseSeconds);
        // The suffixed name does not exist, so the process cannot even start. The command that
        // pauses 60 seconds outlasts the two-second wait, and still running then counts as opened.
        base::XdgOpener opener(c.installed ? command.program() : command.program() + QStringLiteral("-nowhere"),
                               std::chrono::seconds(2));

        EXPECT_EQ(opener.open(path), c.opened);

        if (c.installed) {
            EXPECT_EQ(command.runs(), QList<QStringList>{QStringList{path}}) << "one argument, never a shell";
        }
    }
}

TEST_F(OpenWithTheDesktop, ADocumentThatNoProgramOpensIsTold)
{
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        testsupport::ScriptedPrompter prompter;
        testsupport::RecordingOpener opener(opens);

        EXPECT_EQ(base::openDocument(opener, prompter, QStringLiteral("/programma/Circolare.pdf")), opens);

        EXPECT_EQ(opener.paths, QStringList{QStringLiteral("/programma/Circolare.pdf")});
        EXPECT_EQ(prompter.texts(), opens ? QStringList()
                                          : QStringList{QStringLiteral("Impossibile aprire il file Circolare.pdf con il "
                                                                       "programma predefinito del sistema.")});
        // The busy state has to be balanced after a failure as well as after a success.
        EXPECT_EQ(prompter.busyDepth(), 0);
    }
}
