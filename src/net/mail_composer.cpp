/*
 * Chooses the mail composer at compile time, so callers depend on the MailComposer interface and
 * never on a platform.
 */
#include "net/mail_composer.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "net/mapi_mail_composer.h"
#else
#include "net/xdg_email_composer.h"
#endif

namespace net {

std::unique_ptr<MailComposer> createSystemMailComposer()
{
#ifdef Q_OS_WIN
    return std::make_unique<MapiMailComposer>();
#else
    return std::make_unique<XdgEmailComposer>();
#endif
}

} // namespace net
