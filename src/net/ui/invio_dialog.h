#pragma once

#include <QDialog>

#include "base/prompter.h"

class QPushButton;

namespace net {
class Mailer;
}

namespace net::ui {

/// `TdlgInvio`, "Invio File Trasmissione": tells the user that the transmission service
/// is for its subscribers only and, on "Invia", hands the transmission archive to the
/// mail client (Mailer::sendArchive). Closes with 1 after "Invia", 2 after "Annulla".
class InvioDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InvioDialog(Mailer& mailer, QWidget* parent = nullptr);

    /// The archive to attach; set before the dialog is shown.
    void setArchivePath(const QString& path) { m_archivePath = path; }
    const QString& archivePath() const { return m_archivePath; }

    QPushButton* sendButton() const { return m_send; }
    QPushButton* cancelButton() const { return m_cancel; }

    /// "&Invia" of the transmission dialog: this dialog, modally, for the archive of the
    /// last build. An error that escapes it shows "Il file non può essere trasmesso.
    /// Provare ad usare Outlook o Outlook express.".
    static void offer(QWidget* parent, Mailer& mailer, base::Prompter& prompter, const QString& archivePath);

private:
    void send();

    Mailer& m_mailer;
    QString m_archivePath;
    QPushButton* m_send;
    QPushButton* m_cancel;
};

} // namespace net::ui
