#pragma once

#include <chrono>

#include <QObject>
#include <QString>
#include <QStringList>

#include "net/mail_composer.h"

namespace net {

/// Mail through xdg-email, the freedesktop.org command that opens the user's preferred
/// mail client with a new message. The command gets its arguments as a list, never
/// through a shell. It has no option for the sender's name, so that part of the message
/// is not passed on.
///
/// xdg-email returns at once on most desktops but waits for the client on some (a mail
/// client it starts itself). compose() waits, with the event loop running, until the
/// command ends or `handOverTime` passes; after that the mail counts as handed over and
/// the command is left to end by itself.
class XdgEmailComposer : public QObject, public MailComposer
{
    Q_OBJECT

public:
    /// `program` is looked up on the PATH when it is not a path.
    explicit XdgEmailComposer(QString program = QStringLiteral("xdg-email"),
                              std::chrono::milliseconds handOverTime = std::chrono::seconds(15));
    ~XdgEmailComposer() override;

    MailResult compose(const MailMessage& message) override;

    /// The arguments for a message, in xdg-email's order of options.
    static QStringList arguments(const MailMessage& message);

    /// xdg-email's exit status: 0 done, 1 bad arguments, 2 a file missing, 3 no method to
    /// open a mail client, 4 the action failed, 5 a file not readable.
    static MailResult resultOfExitStatus(int status);

private:
    QString m_program;
    std::chrono::milliseconds m_handOverTime;
};

} // namespace net
