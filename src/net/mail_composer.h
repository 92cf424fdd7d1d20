#pragma once

#include <memory>

#include "net/mail_message.h"

namespace net {

/// The desktop's mail interface: hands a composed mail to the user's mail client.
class MailComposer
{
public:
    virtual ~MailComposer() = default;
    /// Returns when the client has taken the mail (or refused it). Never throws for a
    /// failure of the client; the result says what happened.
    virtual MailResult compose(const MailMessage& message) = 0;
};

/// The mail interface of this system: Simple MAPI on Windows, xdg-email elsewhere.
std::unique_ptr<MailComposer> createSystemMailComposer();

} // namespace net
