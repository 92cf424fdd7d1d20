#include "program/ui/update_wiring.h"

#include <QNetworkProxyFactory>

#include "app/main_window_logic.h"
#include "base/desktop_opener.h"
#include "net/mail_composer.h"
#include "net/mailer.h"
#include "net/ui/www_update_dialog.h"

namespace program {

UpdateAndMail::UpdateAndMail(Context& context, app::ui::MainWindow& main)
    : m_composer(net::createSystemMailComposer())
    , m_folderOpener(base::createSystemOpener())
    , m_mailer(std::make_unique<net::Mailer>(*m_composer, context.prompter, context.state,
                                             context.startup.installation(), *m_folderOpener))
{
    // The update goes through the system's proxy, as the browser does.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    app::MainWindowLogic::Hooks& hooks = main.logic().hooks();
    hooks.openWebUpdate = [&context, &main] {
        net::ui::WwwUpdateDialog::run(&main, context.prompter, context.startup.installation());
    };
    hooks.writeToSupport = [mailer = m_mailer.get()] { mailer->writeToSupport(); };
    // The same web-update dialog as the menu's "Aggiorna da WEB"; without it there is no prompt.
    context.startup.hooks().openWebUpdate = hooks.openWebUpdate;
}

UpdateAndMail::~UpdateAndMail() = default;

} // namespace program
