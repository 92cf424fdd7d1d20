/*
 * Composes the support mail and the archive mail, hands each to the mail composer and turns a bad
 * result into a message for the user. Both commands follow one path: take the m_busy flag, compose
 * inside a try block, collect a failure text, show it, release the flag. An empty failure text
 * covers Handed and Cancelled alike, so neither of them shows anything.
 */
#include "net/mailer.h"

#include <exception>

#include <QDir>
#include <QFileInfo>

#include "net/net_texts.h"

namespace net {

Mailer::Mailer(MailComposer& composer, base::Prompter& prompter, const store::SurveyState& state,
               const store::InstallationSettings& installation, base::DesktopOpener& folderOpener)
    : m_composer(composer)
    , m_prompter(prompter)
    , m_state(state)
    , m_installation(installation)
    , m_folderOpener(folderOpener)
{
}

QString Mailer::ente() const
{
    return m_state.text(QStringLiteral("ENTE"));
}

MailMessage Mailer::supportMessage() const
{
    MailMessage m;
    // The settings are read at each call, so a changed address counts from the next mail on. A
    // blank address still gives a list with one empty entry.
    m.recipients = QStringList{m_installation.supportMailAddress.trimmed()};
    m.subject = texts::supportSubject();
    m.senderName = ente();
    return m;
}

MailMessage Mailer::archiveMessage(const QString& archivePath) const
{
    MailMessage m;
    m.recipients = QStringList{m_installation.transmissionServiceAddress.trimmed()};
    m.subject = texts::archiveSubject(ente());
    m.body = texts::archiveBody();
    m.attachments = QStringList{archivePath};
    m.senderName = ente();
    return m;
}

void Mailer::writeToSupport()
{
    // The mail client may keep the command waiting while the events run; a second click
    // meanwhile opens no second mail.
    if (m_busy)
        return;
    // The flag is shared with sendArchive and stays set while the failure message is open, so
    // neither command starts during the other.
    m_busy = true;
    QString failure;
    try {
        const MailResult result = m_composer.compose(supportMessage());
        if (result.kind == MailResult::Kind::NoMailClient)
            failure = texts::noMailClient();
        else if (result.kind == MailResult::Kind::ClientError || result.kind == MailResult::Kind::Failed)
            failure = texts::mailFailed();
    } catch (const std::exception&) {
        failure = texts::mailFailed();
    }
    if (!failure.isEmpty()) {
        const QString address = m_installation.supportMailAddress.trimmed();
        if (!address.isEmpty())
            failure += QStringLiteral("\r\n") + texts::writeToAddress(address);
        m_prompter.message(failure, base::Prompter::Icon::Error);
    }
    m_busy = false;
}

void Mailer::sendArchive(const QString& archivePath)
{
    if (m_busy)
        return;
    m_busy = true;
    QString failure;
    try {
        // An empty path never reaches the composer: it counts as Failed and ends in the general
        // transmission error.
        const MailResult result =
            archivePath.isEmpty() ? MailResult{MailResult::Kind::Failed, 0} : m_composer.compose(archiveMessage(archivePath));
        if (result.kind == MailResult::Kind::ClientError)
            failure = texts::mailClientError(result.code);
        else if (result.kind == MailResult::Kind::NoMailClient)
            failure = texts::noMailClient();
        else if (result.kind == MailResult::Kind::Failed)
            failure = texts::mailFailed();
    } catch (const std::exception&) {
        failure = texts::mailFailed();
    }
    if (!failure.isEmpty())
        tellArchiveNotSent(failure, archivePath);
    m_busy = false;
}

void Mailer::tellArchiveNotSent(const QString& text, const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    // Without an archive on disk there is no folder to offer, so the failure text is shown alone.
    if (archivePath.isEmpty() || !archive.isFile()) {
        m_prompter.message(text, base::Prompter::Icon::Error);
        return;
    }
    const QString folder = archive.absolutePath();
    const base::Prompter::Answer answer =
        m_prompter.ask(texts::invioCaption(),
                       text + QStringLiteral("\r\n\r\n") + texts::archiveFolderQuestion(QDir::toNativeSeparators(folder)),
                       base::Prompter::Icon::Error, {base::Prompter::Answer::Yes, base::Prompter::Answer::No},
                       base::Prompter::Answer::Yes);
    // The opener is called only after a Yes. It gets the folder with Qt's forward slashes; the
    // native form is for display.
    if (answer == base::Prompter::Answer::Yes && !m_folderOpener.open(folder))
        m_prompter.message(texts::folderCannotBeOpened(QDir::toNativeSeparators(folder)), base::Prompter::Icon::Warning);
}

} // namespace net
