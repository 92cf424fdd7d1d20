#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "net/mailer.h"
#include "net/net_texts.h"
#include "net/xdg_email_composer.h"
#include "support/stand_in_mail_command.h"
#include "support/scripted_prompter.h"

using testsupport::StandInMailCommand;

namespace {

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
        net::Mailer(composer, prompter, state, installation).sendArchive(path);
    }

    QTemporaryDir folder;
    QString archive;
    store::SurveyState state;
    store::InstallationSettings installation;
    testsupport::ScriptedPrompter prompter;
};

TEST_F(MailToTheClient, TheArchiveGoesAttachedToTheTransmissionService)
{
    const StandInMailCommand command;

    sendArchive(command, archive);

    ASSERT_EQ(command.runs().size(), 1);
    EXPECT_EQ(command.runs()[0], (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                              QStringLiteral("C.A. Comune di Castel d'Aiano"),
                                              QStringLiteral("--body"), QStringLiteral("File Conto Annuale 2016"),
                                              QStringLiteral("--attach"), archive,
                                              QStringLiteral("trasmissione@conto-annuale.example")}));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(MailToTheClient, TheSupportMailHasItsSubjectAndTheSupportAddress)
{
    const StandInMailCommand command;
    net::XdgEmailComposer composer(command.program());
    net::Mailer mailer(composer, prompter, state, installation);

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
    const QString ente = QStringLiteral("Unione \"Valle\" & Monti; $(touch ") + trap + QStringLiteral(") `touch ") +
                         trap + QStringLiteral("` 'àèìòù' -x\\n");
    state.setText(QStringLiteral("ENTE"), ente);
    const StandInMailCommand command;

    sendArchive(command, archive);

    ASSERT_EQ(command.runs().size(), 1);
    EXPECT_EQ(command.runs()[0].value(2), QStringLiteral("C.A. ") + ente);
    EXPECT_FALSE(QFile::exists(trap));
}

TEST_F(MailToTheClient, OnlyErrorsOfTheClientAndFailuresAreShown)
{
    struct Case { const char* name; int exitStatus; bool installed; QStringList archiveMessages; QStringList supportMessages; };
    const Case cases[] = {
        {"client opened", 0, true, {}, {}},
        {"no mail client", 3, true, {}, {}},
        {"xdg-email missing", 0, false, {}, {}},
        {"client failed", 4, true, {net::texts::mailClientError(4)}, {net::texts::mailFailed()}},
        {"address refused", 1, true, {net::texts::mailClientError(1)}, {net::texts::mailFailed()}},
    };
    EXPECT_EQ(net::texts::mailClientError(4), QStringLiteral("Errore durante la trasmissione : 4"));
    EXPECT_EQ(net::texts::mailFailed(), QStringLiteral("Errore durante la trasmissione."));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInMailCommand command(c.exitStatus);
        net::XdgEmailComposer composer(c.installed ? command.program() : command.program() + QStringLiteral("-nowhere"));
        net::Mailer mailer(composer, prompter, state, installation);

        prompter = {};
        mailer.sendArchive(archive);
        EXPECT_EQ(prompter.texts(), c.archiveMessages);

        prompter = {};
        mailer.writeToSupport();
        EXPECT_EQ(prompter.texts(), c.supportMessages);
        EXPECT_EQ(command.runs().size(), c.installed ? 2 : 0);
    }
}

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
    net::XdgEmailComposer composer(command.program(), std::chrono::seconds(2));
    net::Mailer mailer(composer, prompter, state, installation);

    mailer.sendArchive(archive);

    EXPECT_EQ(command.runs().size(), 1);
    EXPECT_TRUE(prompter.shown().empty());
}

} // namespace
