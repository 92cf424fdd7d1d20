#include "net/xdg_email_composer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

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

    auto* process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments(arguments(message));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop loop;
    bool ended = false;
    connect(process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended = true;
            loop.quit();
        }
    });
    QTimer handOver;
    handOver.setSingleShot(true);
    connect(&handOver, &QTimer::timeout, &loop, &QEventLoop::quit);
    process->start();
    handOver.start(m_handOverTime);
    if (!ended)
        loop.exec();

    if (!ended) {
        // The command waits for the client it started: the mail is on the user's screen.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return {MailResult::Kind::Handed, 0};
    }
    MailResult result;
    if (process->error() == QProcess::FailedToStart)
        result = {MailResult::Kind::NoMailClient, 0}; // xdg-utils not installed
    else if (process->exitStatus() == QProcess::CrashExit)
        result = {MailResult::Kind::Failed, 0};
    else
        result = resultOfExitStatus(process->exitCode());
    process->deleteLater();
    return result;
}

} // namespace net
