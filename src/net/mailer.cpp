#include "net/mailer.h"

#include <exception>

#include "net/net_texts.h"

namespace net {

Mailer::Mailer(MailComposer& composer, base::Prompter& prompter, const store::SurveyState& state,
               const store::InstallationSettings& installation)
    : m_composer(composer)
    , m_prompter(prompter)
    , m_state(state)
    , m_installation(installation)
{
}

QString Mailer::ente() const
{
    return m_state.text(QStringLiteral("ENTE"));
}

MailMessage Mailer::supportMessage() const
{
    MailMessage m;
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
    m_busy = true;
    try {
        const MailResult result = m_composer.compose(supportMessage());
        if (result.kind == MailResult::Kind::ClientError || result.kind == MailResult::Kind::Failed)
            m_prompter.message(texts::mailFailed(), base::Prompter::Icon::Error);
    } catch (const std::exception&) {
        m_prompter.message(texts::mailFailed(), base::Prompter::Icon::Error);
    }
    m_busy = false;
}

void Mailer::sendArchive(const QString& archivePath)
{
    if (m_busy)
        return;
    m_busy = true;
    try {
        const MailResult result =
            archivePath.isEmpty() ? MailResult{MailResult::Kind::Failed, 0} : m_composer.compose(archiveMessage(archivePath));
        if (result.kind == MailResult::Kind::ClientError)
            m_prompter.message(texts::mailClientError(result.code), base::Prompter::Icon::Error);
        else if (result.kind == MailResult::Kind::Failed)
            m_prompter.message(texts::mailFailed(), base::Prompter::Icon::Error);
    } catch (const std::exception&) {
        m_prompter.message(texts::mailFailed(), base::Prompter::Icon::Error);
    }
    m_busy = false;
}

} // namespace net
