/*
 * Loads the settings first, then opens the database; a throw leaves no Session.
 */
#include "cli/session.h"

namespace cli {

Session::Session(app::FolderAccess& access)
    : m_installation(access.installation())
    , m_reference(access.folder())
{
    access.loadSettings(m_state);
    m_reference.open();
}

} // namespace cli
