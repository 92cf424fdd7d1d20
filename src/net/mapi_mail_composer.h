#pragma once

#include "net/mail_composer.h"

namespace net {

/// Mail through Simple MAPI (MAPI32.DLL), the desktop mail interface of Windows: the
/// client's compose window is shown, with its own logon when it needs one, and not bound
/// to any window of the program. Without a registered mail system the mail counts as
/// having no client.
class MapiMailComposer : public MailComposer
{
public:
    MailResult compose(const MailMessage& message) override;
};

} // namespace net
