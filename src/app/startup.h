#pragma once

#include <functional>

#include <QDate>

#include "base/program_folder.h"
#include "base/prompter.h"
#include "store/installation_settings.h"
#include "store/survey_state.h"

namespace app {

class FolderAccess;
class MainWindowLogic;
class ShellView;

/// The start-up of the window program, step by step, without widgets: the settings
/// files, the reference database, what happens when the main window is first shown and
/// at its first activation (login included). The windows call these steps at the right
/// moments; tests call them directly.
class Startup
{
public:
    enum class LoginResult { Failed, Succeeded, SucceededMustChangePassword };

    struct Hooks
    {
        /// Opens the reference database (ISTITUZ.DAT, Iu.dat) read-only. Throws
        /// base::Error with the user's text when it cannot. Empty: there is nothing to open.
        std::function<void()> openReferenceDatabase;
        /// The modal update prompt "Verifica disponibilità aggiornamento programma";
        /// true when the user chose "&Si". Empty: the prompt is not offered.
        std::function<bool()> askUpdateCheck;
        /// The web-update dialog, after "&Si". Empty: the update prompt is not offered,
        /// since its only answer that does something would have nothing to open.
        std::function<void()> openWebUpdate;
        /// The modal login dialog. Empty: the login succeeds (no login step yet).
        std::function<LoginResult()> login;
        /// The modal change-password dialog, after a login that requires it.
        std::function<void()> changePassword;
    };

    /// `access` is the program's way into its folder, held for the whole run.
    Startup(base::Prompter& prompter, store::SurveyState& state, FolderAccess& access, Hooks hooks = {});

    /// Reads the installation settings, Ente.ini (with its first-run initialisation) and
    /// SI2.ini into the state. Returns false when the program cannot start (no
    /// installation settings, a settings file that cannot be read); the user has been told
    /// why. A first-run write that fails is shown and the start goes on with the values read.
    bool loadSettings(const QDate& today = QDate::currentDate());
    const store::InstallationSettings& installation() const { return m_installation; }

    /// Opens the reference database through its hook. Returns false when it could not be
    /// opened; the user has been told why.
    bool openReferenceDatabase();

    /// The main window is shown for the first time: the classification message and the
    /// general form when TIPOENTE is empty, then the update prompt once per calendar day
    /// (the SPOT DATE becomes today; Ente.ini keeps it at exit).
    void firstShow(MainWindowLogic& logic, ShellView& view, const QDate& today = QDate::currentDate());

    /// The main window becomes active. The first time only: the information panel, the
    /// login (a failure ends the run without a login and closes the main window), the
    /// status bar, and the general form when ENTE is empty. Later calls do nothing.
    void activated(MainWindowLogic& logic, ShellView& view, const QDate& today = QDate::currentDate());

    /// The main window is asked to close. Before a successful login the close cannot be
    /// refused: nothing is asked, saved or written (MainWindowLogic::endWithoutLogin()).
    /// After it, the exit of MainWindowLogic::closeRequested(). True when the window may close.
    bool closeRequested(MainWindowLogic& logic, const QDate& today = QDate::currentDate());

    Hooks& hooks() { return m_hooks; }
    bool firstActivationPending() const { return m_firstActivation; }
    bool loggedIn() const { return m_loggedIn; }

private:
    base::Prompter& m_prompter;
    store::SurveyState& m_state;
    FolderAccess& m_access;
    Hooks m_hooks;
    store::InstallationSettings m_installation;
    bool m_firstActivation = true;
    bool m_loggedIn = false;
};

} // namespace app
