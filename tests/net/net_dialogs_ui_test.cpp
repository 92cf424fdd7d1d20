#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "net/mailer.h"
#include "net/net_texts.h"
#include "net/ui/invio_dialog.h"
#include "net/ui/www_update_dialog.h"
#include "net/xdg_email_composer.h"
#include "support/recording_opener.h"
#include "support/stand_in_mail_command.h"
#include "support/scripted_prompter.h"

namespace {

// Reports each message as handed over without starting a process, so a test can tell whether the
// dialog tried to send anything.
class RecordingComposer : public net::MailComposer
{
public:
    net::MailResult compose(const net::MailMessage& message) override
    {
        messages.push_back(message);
        return {net::MailResult::Kind::Handed, 0};
    }
    std::vector<net::MailMessage> messages;
};

// Prepares an entity name, a recipient and an existing archive, all of which show up in the
// arguments of a successful mail.
class InvioDialogUi : public ::testing::Test
{
protected:
    InvioDialogUi()
    {
        state.setText(QStringLiteral("ENTE"), QStringLiteral("Comune di Prova"));
        installation.transmissionServiceAddress = QStringLiteral("trasmissione@conto-annuale.example");
        archive = folder.filePath(QStringLiteral("Export_H501_05032017.zip"));
        QFile file(archive);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK");
    }

    /// Clicks a button of the modal dialog once it is up.
    static void clickWhenShown(const char* buttonName)
    {
        // The zero timer fires once an event loop runs, which here is the one of the modal dialog.
        // Call this before exec() or offer(), because those return only after the dialog has
        // closed.
        QTimer::singleShot(0, [buttonName] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            auto* button = modal->findChild<QPushButton*>(QString::fromLatin1(buttonName));
            ASSERT_NE(button, nullptr);
            button->click();
        });
    }

    QTemporaryDir folder;
    QString archive;
    store::SurveyState state;
    store::InstallationSettings installation;
    testsupport::ScriptedPrompter prompter;
};

TEST_F(InvioDialogUi, ShowsTheNoticeAndItsTwoButtons)
{
    RecordingComposer composer;
    testsupport::RecordingOpener opener;
    net::Mailer mailer(composer, prompter, state, installation, opener);
    net::ui::InvioDialog dialog(mailer);

    EXPECT_EQ(dialog.objectName(), QStringLiteral("TdlgInvio"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Invio File Trasmissione"));
    auto* notice = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(notice, nullptr);
    // The label shows the notice with bare line feeds. The text is copied into a new QString
    // because replace() changes the string it is called on.
    EXPECT_EQ(notice->text(), QString(net::texts::invioNotice()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(notice->wordWrap());
    EXPECT_EQ(dialog.sendButton()->text(), QStringLiteral("Invia"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Annulla"));
    // The size is read after show(), when the layout has been applied.
    dialog.show();
    EXPECT_GE(dialog.width(), 375);
    EXPECT_GE(dialog.height(), 126);
}

TEST_F(InvioDialogUi, AnnullaClosesWithoutAnyMail)
{
    RecordingComposer composer;
    testsupport::RecordingOpener opener;
    net::Mailer mailer(composer, prompter, state, installation, opener);
    net::ui::InvioDialog dialog(mailer);
    dialog.setArchivePath(archive);

    clickWhenShown("CancelBtn");
    // Cancelling ends the dialog with 2, which differs from QDialog::Rejected, whose value is 0.
    EXPECT_EQ(dialog.exec(), 2);

    EXPECT_TRUE(composer.messages.empty());
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(InvioDialogUi, InviaHandsTheArchiveToTheMailCommand)
{
    const testsupport::StandInMailCommand command;
    net::XdgEmailComposer composer(command.program());
    testsupport::RecordingOpener opener;
    net::Mailer mailer(composer, prompter, state, installation, opener);

    clickWhenShown("OKBtn");
    // offer() opens the dialog and returns after it closes, so the results can be checked straight
    // away.
    net::ui::InvioDialog::offer(nullptr, mailer, prompter, archive);

    ASSERT_EQ(command.runs().size(), 1);
    const QStringList args = command.runs()[0];
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--attach")) + 1), archive);
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--subject")) + 1), QStringLiteral("C.A. Comune di Prova"));
    EXPECT_EQ(args.constLast(), QStringLiteral("trasmissione@conto-annuale.example"));
    EXPECT_TRUE(prompter.shown().empty());
    // No dialog may be left open, or it would be the active modal widget for the next test.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(InvioDialogUi, InviaWithoutAMailClientSaysSoAndOpensTheArchivesFolder)
{
    const testsupport::StandInMailCommand command(3); // xdg-email: no mail client
    net::XdgEmailComposer composer(command.program());
    testsupport::RecordingOpener opener;
    net::Mailer mailer(composer, prompter, state, installation, opener);
    // Answers the question whether to open the archive's folder, which follows the failed mail.
    prompter.queueAnswer(base::Prompter::Answer::Yes);

    clickWhenShown("OKBtn");
    net::ui::InvioDialog::offer(nullptr, mailer, prompter, archive);

    EXPECT_EQ(command.runs().size(), 1);
    ASSERT_EQ(prompter.shown().size(), 1u);
    // Only the start and the folder are checked, so the wording between them may change without
    // breaking this test.
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(net::texts::noMailClient()));
    EXPECT_TRUE(prompter.shown()[0].text.contains(QDir::toNativeSeparators(folder.path())));
    EXPECT_EQ(opener.paths, QStringList{folder.path()});
    EXPECT_TRUE(prompter.allAnswersUsed());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Emits the update's signals directly, so the dialog's reactions are tested without any download.
// The order matters at the end: the bar stands at 40 when the abort arrives, which makes its
// return to 0 visible.
TEST(WwwUpdateDialogUi, ShowsTheNoteButtonsAndABarThatFollowsTheUpdate)
{
    testsupport::ScriptedPrompter prompter;
    net::ui::WwwUpdateDialog dialog(prompter, net::UpdateSettings{});

    EXPECT_EQ(dialog.objectName(), QStringLiteral("TdlgWWWUpdate"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Aggiornamento via Internet"));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), net::texts::updateIntro());
    EXPECT_EQ(dialog.startButton()->text(), QStringLiteral("Avvia Aggiornamento"));
    EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Non Aggiornare"));
    EXPECT_EQ(dialog.progressBar()->minimum(), 0);
    EXPECT_EQ(dialog.progressBar()->maximum(), 100);

    emit dialog.update().progressChanged(40);
    EXPECT_EQ(dialog.progressBar()->value(), 40);
    emit dialog.update().noUpdateAvailable();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Aggiornamento non disponibile"));
    emit dialog.update().aborted();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Aggiornamento annullato"));
    EXPECT_EQ(dialog.progressBar()->value(), 0);
}

// With default settings there is nothing to download from, so the click runs through to the abort
// before it returns. The user sees the modem notice first and then the message that updates are
// not configured.
TEST(WwwUpdateDialogUi, StartingWithoutSettingsEndsAbortedAndCanBeTriedAgain)
{
    testsupport::ScriptedPrompter prompter;
    net::ui::WwwUpdateDialog dialog(prompter, net::UpdateSettings{});

    dialog.startButton()->click();

    EXPECT_EQ(prompter.texts(), (QStringList{net::texts::modemNotice(), net::texts::updateNotConfigured()}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Aggiornamento annullato"));
    // The button must be usable again after an abort, so that the user can retry without reopening
    // the dialog.
    EXPECT_TRUE(dialog.startButton()->isEnabled());
}

} // namespace
