/*
 * Carries the program from its settings to a logged-in main window, and decides how that window
 * may close. Failures in the settings and database steps reach the user through the prompter and
 * come back as false, so the caller can stop. firstShow() has to run before activated(), because
 * activated() looks at whether an item is already open before it shows the panel. A successful
 * login sets m_loggedIn, and closeRequested() chooses between the plain exit and the full one by
 * that flag.
 */
#include "app/startup.h"

#include <utility>

#include "app/main_window_logic.h"
#include "app/shell_texts.h"
#include "app/shell_view.h"
#include "base/error.h"
#include "app/folder_access.h"

namespace app {

namespace {

// Equal numbers with different uses: this one is an index in the tree, GENERAL_FORM is the item
// code given to openItem().
constexpr int GENERAL_FORM_NODE = 1;
constexpr int GENERAL_FORM = 1;

} // namespace

Startup::Startup(base::Prompter& prompter, store::SurveyState& state, FolderAccess& access, Hooks hooks)
    : m_prompter(prompter)
    , m_state(state)
    , m_access(access)
    , m_hooks(std::move(hooks))
{
}

bool Startup::loadSettings(const QDate& today)
{
    bool firstRun = false;
    try {
        m_installation = m_access.installation();
        firstRun = m_access.readSettings(m_state, today);
    } catch (const base::Error& e) {
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        return false;
    }
    if (firstRun) {
        try {
            m_access.storeFirstRun(m_state);
        } catch (const base::Error& e) {
            // The values are loaded all the same; the user learns that the folder is not writable.
            m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        }
    }
    return true;
}

bool Startup::openReferenceDatabase()
{
    if (!m_hooks.openReferenceDatabase)
        return true;
    try {
        m_hooks.openReferenceDatabase();
    } catch (const base::Error& e) {
        m_prompter.message(e.userText(), base::Prompter::Icon::Error);
        return false;
    }
    return true;
}

void Startup::firstShow(MainWindowLogic& logic, ShellView& view, const QDate& today)
{
    if (m_state.text(QStringLiteral("TIPOENTE")).isEmpty()) {
        m_prompter.message(texts::classifyEntityMessage());
        view.selectTreeNode(GENERAL_FORM_NODE);
        logic.treeActivated(GENERAL_FORM_NODE);
    }

    const QDate lastOffered = m_state.date(QStringLiteral("DATE"));
    // Stored before the prompt and whatever the answer, so a "no" also counts as today's offer.
    // The old date must be read first or the comparison below would always find today.
    m_state.setDate(QStringLiteral("DATE"), today);
    if (lastOffered != today && m_hooks.askUpdateCheck && m_hooks.openWebUpdate) {
        if (m_hooks.askUpdateCheck())
            m_hooks.openWebUpdate();
    }
}

void Startup::activated(MainWindowLogic& logic, ShellView& view, const QDate& today)
{
    if (!m_firstActivation)
        return;
    // Cleared before the modal login, so an activation that arrives while the dialog is open
    // returns above instead of starting a second login.
    m_firstActivation = false;
    // The general form may already be shown (unclassified entity); the panel must not cover it.
    if (!logic.anyItemShown())
        view.showInformationPanel();

    const LoginResult result = m_hooks.login ? m_hooks.login() : LoginResult::Succeeded;
    if (result == LoginResult::Failed) {
        logic.endWithoutLogin();
        view.closeMainWindow();
        return;
    }
    if (result == LoginResult::SucceededMustChangePassword && m_hooks.changePassword)
        m_hooks.changePassword();
    m_loggedIn = true;

    view.showStatus(m_state.text(QStringLiteral("ENTE")), today);
    if (m_state.text(QStringLiteral("ENTE")).isEmpty())
        logic.openItem(GENERAL_FORM);
}

bool Startup::closeRequested(MainWindowLogic& logic, const QDate& today)
{
    if (!m_loggedIn) {
        logic.endWithoutLogin();
        return true;
    }
    return logic.closeRequested(today);
}

} // namespace app
