#pragma once

#include <QString>

#include "base/prompter.h"
#include "net/mail_composer.h"
#include "store/installation_settings.h"
#include "store/survey_state.h"

namespace net {

/// The two mails of the program, composed from the survey state and the installation
/// settings and handed to the mail client; the user sends them from the client's own
/// compose window. Nothing is shown when the user cancels there or no mail client is
/// installed; the other failures are shown through the Prompter.
class Mailer
{
public:
    /// All references must outlive the mailer.
    Mailer(MailComposer& composer, base::Prompter& prompter, const store::SurveyState& state,
           const store::InstallationSettings& installation);

    /// "Scrivici...": a new mail to the support address, sender name ENTE. Every failure
    /// shows "Errore durante la trasmissione.".
    void writeToSupport();
    /// "Invia" of the mail dialog: the transmission archive to the transmission service.
    /// An error reported by the mail interface shows its code; any other failure (the
    /// archive missing included) shows "Errore durante la trasmissione.".
    void sendArchive(const QString& archivePath);

    MailMessage supportMessage() const;
    MailMessage archiveMessage(const QString& archivePath) const;

private:
    QString ente() const;

    MailComposer& m_composer;
    base::Prompter& m_prompter;
    const store::SurveyState& m_state;
    const store::InstallationSettings& m_installation;
    bool m_busy = false;
};

} // namespace net
