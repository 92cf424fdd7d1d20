#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "net/mailer.h"
#include "net/net_texts.h"
#include "net/xdg_email_composer.h"
#include "support/recording_opener.h"
#include "support/scripted_prompter.h"
#include "support/stand_in_mail_command.h"

using testsupport::StandInMailCommand;

namespace {

// Holds the objects the Mailer works with, so a test can prepare them beforehand and read them
// afterwards. The archive is a real file because sendArchive() refuses a path where none exists.
class MailToTheClient : public ::testing::Test
{
protected:
    MailToTheClient()
    {
        state.setText(QStringLiteral("ENTE"), QStringLiteral("Comune di Castel d'Aiano"));
        installation.supportMailAddress = QStringLiteral("assistenza@conto-annuale.example");
        installation.transmissionServiceAddress = QStringLiteral("trasmissione@conto-annuale.example");
        archive = folder.filePath(QStringLiteral("Export_A324_05032017.zip"));
        QFile file(archive);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK");
    }

    /// Sends the archive through xdg-email stood in for by `command`.
    void sendArchive(const StandInMailCommand& command, const QString& path)
    {
        net::XdgEmailComposer composer(command.program());
        net::Mailer(composer, prompter, state, installation, opener).sendArchive(path);
    }

    QTemporaryDir folder;
    QString archive;
    store::SurveyState state;
    store::InstallationSettings installation;
    testsupport::ScriptedPrompter prompter;
    testsupport::RecordingOpener opener;
};

TEST_F(MailToTheClient, TheArchiveGoesAttachedToTheTransmissionService)
{
    const StandInMailCommand command;

    sendArchive(command, archive);

    ASSERT_EQ(command.runs().size(), 1);
    // The whole list is compared, so the order counts too: options first, the recipient last.
    EXPECT_EQ(command.runs()[0], (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                              QStringLiteral("C.A. Comune di Castel d'Aiano"),
                                              QStringLiteral("--body"), QStringLiteral("File Conto Annuale 2016"),
                                              QStringLiteral("--attach"), archive,
                                              QStringLiteral("trasmissione@conto-annuale.example")}));
    EXPECT_TRUE(prompter.shown().empty());
}

// The support mail carries neither body nor attachment. The sender name is checked on the message
// itself, since it does not appear among the command's arguments.
TEST_F(MailToTheClient, TheSupportMailHasItsSubjectAndTheSupportAddress)
{
    const StandInMailCommand command;
    net::XdgEmailComposer composer(command.program());
    net::Mailer mailer(composer, prompter, state, installation, opener);

    mailer.writeToSupport();

    ASSERT_EQ(command.runs().size(), 1);
    EXPECT_EQ(command.runs()[0],
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                           QStringLiteral("SOFTWARE Ruolaria 2015"), QStringLiteral("assistenza@conto-annuale.example")}));
    EXPECT_EQ(mailer.supportMessage().senderName, QStringLiteral("Comune di Castel d'Aiano"));
    EXPECT_EQ(mailer.archiveMessage(archive).senderName, QStringLiteral("Comune di Castel d'Aiano"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(MailToTheClient, TextsReachTheCommandUnchangedAndNeverThroughAShell)
{
    const QString trap = folder.filePath(QStringLiteral("trap"));
    // Holds quotes, an ampersand, a semicolon and both forms of command substitution. A shell
    // expanding this text would create the trap file, so its absence shows that the text travelled
    // as a plain argument.
    const QString ente = QStringLiteral("Unione \"Valle\" & Monti; $(touch ") + trap + QStringLiteral(") `touch ") +
                         trap + QStringLiteral("` 'àèìòù' -x\\n");
    state.setText(QStringLiteral("ENTE"), ente);
    const StandInMailCommand command;

    sendArchive(command, archive);

    ASSERT_EQ(command.runs().size(), 1);
    // Arguments 0 and 1 are --utf8 and --subject, so the subject text is at 2.
    EXPECT_EQ(command.runs()[0].value(2), QStringLiteral("C.A. ") + ente);
    EXPECT_FALSE(QFile::exists(trap));
}

TEST_F(MailToTheClient, EveryFailureIsShownWithWhereTheArchiveIs)
{
    // An empty failure text means that no message is expected. The two texts differ because a
    // failed archive mail quotes the exit status, while a failed support mail does not.
    struct Case { const char* name; int exitStatus; bool installed; QString failure; QString supportFailure; };
    // Exit status 3 and a program that cannot be found lead to the same message, that there is no
    // mail client. Other non-zero statuses, here 4 and 1, are reported as client errors.
    const Case cases[] = {
        {"client opened", 0, true, {}, {}},
        {"no mail client", 3, true, net::texts::noMailClient(), net::texts::noMailClient()},
        {"xdg-email missing", 0, false, net::texts::noMailClient(), net::texts::noMailClient()},
        {"client failed", 4, true, net::texts::mailClientError(4), net::texts::mailFailed()},
        {"address refused", 1, true, net::texts::mailClientError(1), net::texts::mailFailed()},
    };
    // The wording is pinned here once, because the cases below compare against these same
    // functions and would not notice a changed text.
    EXPECT_EQ(net::texts::mailClientError(4), QStringLiteral("Errore durante la trasmissione : 4"));
    EXPECT_EQ(net::texts::mailFailed(), QStringLiteral("Errore durante la trasmissione."));
    const QString folderPath = QDir::toNativeSeparators(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInMailCommand command(c.exitStatus);
        // The suffix yields a path with no program behind it, so starting it fails.
        net::XdgEmailComposer composer(c.installed ? command.program() : command.program() + QStringLiteral("-nowhere"));
        net::Mailer mailer(composer, prompter, state, installation, opener);

        // Assigning a fresh prompter empties the object the mailer already uses, so the counts
        // below start from zero in each case.
        prompter = {};
        if (!c.failure.isEmpty())
            prompter.queueAnswer(base::Prompter::Answer::No);
        mailer.sendArchive(archive);
        if (c.failure.isEmpty()) {
            EXPECT_TRUE(prompter.shown().empty());
        } else {
            ASSERT_EQ(prompter.shown().size(), 1u);
            const auto& question = prompter.shown()[0];
            EXPECT_EQ(question.kind, testsupport::ScriptedPrompter::Shown::Kind::Question);
            EXPECT_EQ(question.caption, QStringLiteral("Invio File Trasmissione"));
            // The failure comes first, then a blank line, then the folder and the question whether
            // to open it.
            EXPECT_EQ(question.text, c.failure + QStringLiteral("\r\n\r\n") + net::texts::archiveFolderQuestion(folderPath));
            EXPECT_TRUE(question.text.contains(folderPath + QStringLiteral("\r\n\r\nAprire la cartella?")));
            EXPECT_TRUE(prompter.allAnswersUsed());
        }
        EXPECT_TRUE(opener.paths.isEmpty()) << "the answer was No";

        // Cleared again, so that the texts below come from the support mail alone.
        prompter = {};
        mailer.writeToSupport();
        if (c.supportFailure.isEmpty()) {
            EXPECT_TRUE(prompter.texts().isEmpty());
        } else {
            // The message gives the support address, so the user can still write from another mail
            // program.
            EXPECT_EQ(prompter.texts(),
                      QStringList{c.supportFailure + QStringLiteral("\r\nPer scriverci usare il proprio programma di "
                                                                     "posta, all'indirizzo "
                                                                     "assistenza@conto-annuale.example.")});
        }
        // One run for the archive and one for the support mail; a missing program records none.
        EXPECT_EQ(command.runs().size(), c.installed ? 2 : 0);
    }
}

TEST_F(MailToTheClient, AnsweringYesOpensTheArchivesFolder)
{
    const StandInMailCommand command(3);
    // The second round has the opener report failure, which must add a second message naming the
    // folder.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        prompter = testsupport::ScriptedPrompter{base::Prompter::Answer::Yes};
        opener = testsupport::RecordingOpener(opens);

        sendArchive(command, archive);

        // The opener gets the path with Qt's forward slashes, whereas the texts show it with
        // native separators.
        EXPECT_EQ(opener.paths, QStringList{folder.path()});
        QStringList expected{net::texts::noMailClient() + QStringLiteral("\r\n\r\n") +
                             net::texts::archiveFolderQuestion(QDir::toNativeSeparators(folder.path()))};
        if (!opens)
            expected << QStringLiteral("Impossibile aprire la cartella ") + QDir::toNativeSeparators(folder.path()) +
                            QStringLiteral(".");
        EXPECT_EQ(prompter.texts(), expected);
    }
}

// Covers a path to a file that does not exist and an empty path. Both stop before the command is
// run and show the plain failure, without the question about opening a folder.
TEST_F(MailToTheClient, AMissingArchiveIsNotHandedToTheClient)
{
    const StandInMailCommand command;

    sendArchive(command, folder.filePath(QStringLiteral("Export_A324_06032017.zip")));
    sendArchive(command, QString());

    EXPECT_TRUE(command.runs().isEmpty());
    EXPECT_EQ(prompter.texts(), (QStringList{net::texts::mailFailed(), net::texts::mailFailed()}));
}

TEST_F(MailToTheClient, AClientThatKeepsTheCommandWaitingCountsAsOpened)
{
    const StandInMailCommand command(0, /*pauseSeconds=*/60);
    // The command sleeps for 60 seconds but the composer waits just 2. Running out of time must
    // count as success, since some mail clients keep the command alive until their window closes.
    net::XdgEmailComposer composer(command.program(), std::chrono::seconds(2));
    net::Mailer mailer(composer, prompter, state, installation, opener);

    mailer.sendArchive(archive);

    EXPECT_EQ(command.runs().size(), 1);
    EXPECT_TRUE(prompter.shown().empty());
}

} // namespace
