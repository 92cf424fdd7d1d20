#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "app/engines.h"
#include "base/italian.h"
#include "net/mailer.h"
#include "net/ui/invio_dialog.h"
#include "net/xdg_email_composer.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "support/recording_opener.h"
#include "support/scripted_prompter.h"
#include "support/stand_in_mail_command.h"
#include "support/survey_dataset.h"
#include "support/temp_program_folder.h"
#include "transmit/ui/transmit_dialog.h"

namespace {

// Gives null for a null window as well as for an unknown name, so a caller can assert on the
// result.
QPushButton* button(QWidget* window, const char* name)
{
    return window ? window->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

// "&Crea File" on a complete dataset, then "&Invia" and "Invia": the mail command gets the
// archive that the build wrote.
TEST(InviaAfterABuild, HandsTheNewArchiveToTheMailCommand)
{
    testsupport::TempProgramFolder tmp;
    testsupport::writeSurveyDataset(tmp.folder());
    // An archive of an earlier day lies in the export folder too; it is not the one sent.
    tmp.writeFile(QStringLiteral("invio/Export_H501_01012017.zip"), "PK");
    const store::InstallationSettings installation = store::InstallationSettings::load(tmp.folder());
    store::SurveyState state;
    store::LoadEntitySettings(state, tmp.folder(), installation);
    store::LoadContractInfo(state, tmp.folder());
    store::ReferenceDb reference(tmp.folder());
    reference.open();

    testsupport::ScriptedPrompter prompter;
    // The code typed here comes back in the archive name expected below.
    prompter.queueInput(QStringLiteral("H501"));
    prompter.queueAnswer(base::Prompter::Answer::Yes); // "Verifica Ente"
    auto checks = app::makeCheckRunner(state, tmp.folder(), reference, prompter, [](const QStringList&) {});
    app::TransmissionEngine engine(state, tmp.folder(), installation, reference, *checks, prompter);

    const testsupport::StandInMailCommand command;
    net::XdgEmailComposer composer(command.program());
    testsupport::RecordingOpener opener;
    net::Mailer mailer(composer, prompter, state, installation, opener);
    transmit::ui::TransmitDialog dialog(tmp.path(QStringLiteral("invio")));
    dialog.setBuilder(&engine.builder());
    dialog.setSend([&](const QString& archive) { net::ui::InvioDialog::offer(&dialog, mailer, prompter, archive); });

    bool sendEnabled = false;
    // Queued before exec(), which does not return until the dialog closes; the timer fires inside
    // its event loop.
    QTimer::singleShot(0, &dialog, [&] {
        button(&dialog, "BitBtn1")->click(); // "&Crea File"
        sendEnabled = button(&dialog, "BitBtn2")->isEnabled();
        // After a failed build the button stays disabled. The mail step is then skipped, and the
        // assertion after exec() prints what the prompter was shown.
        if (sendEnabled) {
            // The click on "&Invia" blocks while the mail dialog is open, so the click that
            // answers that dialog has to be queued first.
            QTimer::singleShot(0, &dialog, [] {
                QPushButton* send = button(QApplication::activeModalWidget(), "OKBtn");
                ASSERT_NE(send, nullptr);
                send->click(); // "Invia" of the mail dialog
            });
            button(&dialog, "BitBtn2")->click(); // "&Invia"
        }
        // Ends exec() on both paths; without it the test would hang.
        dialog.reject();
    });
    dialog.exec();

    ASSERT_TRUE(sendEnabled) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    const QString archive = tmp.path(QStringLiteral("invio/Export_H501_") +
                                     base::formatFileNameDate(QDate::currentDate()) + QStringLiteral(".zip"));
    EXPECT_TRUE(QFile::exists(archive));
    ASSERT_EQ(command.runs().size(), 1);
    const QStringList args = command.runs()[0];
    // If the option were absent, indexOf() would give -1 and value(0) the first argument, which is
    // not the archive, so the check would still fail.
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--attach")) + 1), archive);
    EXPECT_EQ(args.constLast(), installation.transmissionServiceAddress);
    EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--subject")) + 1),
              QStringLiteral("C.A. ") + state.text(QStringLiteral("ENTE")));
    EXPECT_TRUE(prompter.allAnswersUsed());
}
