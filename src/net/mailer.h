#pragma once

#include <QString>

#include "base/desktop_opener.h"
#include "base/prompter.h"
#include "net/mail_composer.h"
#include "store/installation_settings.h"
#include "store/survey_state.h"

namespace net {

/// The two mails of the program, composed from the survey state and the installation
/// settings and handed to the mail client; the user sends them from the client's own
/// compose window. Nothing is shown when the user cancels there. Every other failure is
/// shown through the Prompter, a missing mail client included: the mail did not leave,
/// and the user must know it.
class Mailer
{
public:
    /// All references must outlive the mailer. `folderOpener` opens the archive's folder
    /// when the user asks for it after a failed hand-over.
    Mailer(MailComposer& composer, base::Prompter& prompter, const store::SurveyState& state,
           const store::InstallationSettings& installation, base::DesktopOpener& folderOpener);

    /// "Scrivici...": a new mail to the support address, sender name ENTE. A failure of
    /// the mail interface shows "Errore durante la trasmissione.", no mail client says so;
    /// both add the support address, to write from any mail program.
    void writeToSupport();
    /// "Invia" of the mail dialog: the transmission archive to the transmission service.
    /// An error reported by the mail interface shows its code, no mail client says so, any
    /// other failure (the archive missing included) shows "Errore durante la
    /// trasmissione.". When the archive exists, the message says which folder holds it and
    /// asks whether to open that folder.
    void sendArchive(const QString& archivePath);

    MailMessage supportMessage() const;
    MailMessage archiveMessage(const QString& archivePath) const;

private:
    QString ente() const;
    /// The failure `text` of an archive hand-over, with the archive's folder to open.
    void tellArchiveNotSent(const QString& text, const QString& archivePath);

    MailComposer& m_composer;
    base::Prompter& m_prompter;
    const store::SurveyState& m_state;
    const store::InstallationSettings& m_installation;
    base::DesktopOpener& m_folderOpener;
    bool m_busy = false;
};

} // namespace net
