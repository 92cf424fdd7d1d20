#pragma once

#include <QString>
#include <QStringList>

namespace net {

/// A mail composed by the program and handed to the user's mail client, which shows it
/// in its own compose window; the user sends it from there.
struct MailMessage
{
    QStringList recipients; // plain addresses ("name@host")
    QString subject;
    QString body;
    QStringList attachments; // absolute paths of existing files
    QString senderName;      // display name of the sender, where the mail interface takes one
};

/// How the hand-over to the mail client ended.
struct MailResult
{
    enum class Kind {
        Handed,       // the client took the mail (its compose window is, or was, shown)
        Cancelled,    // the user cancelled in the client
        NoMailClient, // no mail client or mail interface on this system
        ClientError,  // the mail interface reported an error; `code` holds its number
        Failed        // the mail could not be prepared (an attachment missing, ...)
    };
    Kind kind = Kind::Failed;
    int code = 0;
};

} // namespace net
