#include "net/xdg_email_composer.h"

#include <QFileInfo>

#include "base/hand_over.h"

namespace net {

namespace {

constexpr int EXIT_NO_METHOD = 3;

} // namespace

XdgEmailComposer::XdgEmailComposer(QString program, std::chrono::milliseconds handOverTime)
    : m_program(std::move(program))
    , m_handOverTime(handOverTime)
{
}

// A command still running belongs to this object and is stopped with it; the mail
// client it started is a process of its own and keeps running.
XdgEmailComposer::~XdgEmailComposer() = default;

QStringList XdgEmailComposer::arguments(const MailMessage& message)
{
    // Qt hands arguments to the process as UTF-8.
    QStringList args{QStringLiteral("--utf8")};
    // xdg-email refuses an option with an empty value.
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString& file : message.attachments)
        args << QStringLiteral("--attach") << file;
    for (const QString& address : message.recipients) {
        if (!address.isEmpty())
            args << address;
    }
    return args;
}

MailResult XdgEmailComposer::resultOfExitStatus(int status)
{
    if (status == 0)
        return {MailResult::Kind::Handed, 0};
    if (status == EXIT_NO_METHOD)
        return {MailResult::Kind::NoMailClient, status};
    return {MailResult::Kind::ClientError, status};
}

MailResult XdgEmailComposer::compose(const MailMessage& message)
{
    for (const QString& file : message.attachments) {
        if (!QFileInfo(file).isFile())
            return {MailResult::Kind::Failed, 0};
    }

    const base::HandOver ended = base::runHandingOver(this, m_program, arguments(message), m_handOverTime);
    switch (ended.kind) {
    case base::HandOver::Kind::StillRunning:
        // The command waits for the client it started: the mail is on the user's screen.
        return {MailResult::Kind::Handed, 0};
    case base::HandOver::Kind::FailedToStart:
        return {MailResult::Kind::NoMailClient, 0}; // xdg-utils not installed
    case base::HandOver::Kind::Crashed:
        return {MailResult::Kind::Failed, 0};
    case base::HandOver::Kind::Exited:
        break;
    }
    return resultOfExitStatus(ended.exitCode);
}

} // namespace net
