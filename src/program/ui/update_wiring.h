#pragma once

#include <memory>

#include "app/ui/main_window.h"
#include "program/ui/context.h"

namespace base {
class DesktopOpener;
}
namespace net {
class MailComposer;
class Mailer;
} // namespace net

namespace program {

/// The program's ways out to the world: "Aggiorna da WEB" (from the menu and from the
/// start-up prompt) and the e-mail to the support office or the survey office.
class UpdateAndMail
{
public:
    UpdateAndMail(Context& context, app::ui::MainWindow& main);
    ~UpdateAndMail();

    net::Mailer& mailer() { return *m_mailer; }

private:
    std::unique_ptr<net::MailComposer> m_composer;
    std::unique_ptr<base::DesktopOpener> m_folderOpener;
    std::unique_ptr<net::Mailer> m_mailer;
};

} // namespace program
