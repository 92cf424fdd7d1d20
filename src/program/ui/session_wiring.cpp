/*
 * Fills the start-up's hooks for the login and the password change. Each call builds its logic and
 * dialog anew on the stack, working on the shared state.
 */
#include "program/ui/session_wiring.h"

#include "app/login_logic.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "base/error.h"
#include "store/entity_settings.h"

namespace program {

void wireSession(Context& context, app::ui::MainWindow* const& window)
{
    app::Startup::Hooks& hooks = context.startup.hooks();
    // Captures the caller's pointer variable by reference, so that variable must outlive the
    // hooks. While it is still null, the dialog opens without a parent.
    hooks.login = [&context, &window] {
        app::LoginLogic logic(context.state, context.prompter);
        app::ui::LoginDialog dialog(logic, context.startup.installation().firstAccessHint, window);
        if (!dialog.run())
            return app::Startup::LoginResult::Failed;
        return dialog.mustChange() ? app::Startup::LoginResult::SucceededMustChangePassword
                                   : app::Startup::LoginResult::Succeeded;
    };
    hooks.changePassword = [&context, &window] {
        auto saveEntity = [&context] {
            try {
                store::SaveEntitySettings(context.state, context.folder);
            } catch (const base::Error& e) {
                // The error ends here as a message; the password logic that called the save does
                // not receive an exception.
                context.prompter.message(e.userText(), base::Prompter::Icon::Error);
            }
        };
        app::ChangePasswordLogic logic(context.state, context.prompter, saveEntity);
        app::ui::ChangePasswordDialog dialog(logic, window);
        dialog.run();
    };
}

} // namespace program
