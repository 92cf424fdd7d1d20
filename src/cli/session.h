#pragma once

#include "app/folder_access.h"
#include "store/installation_settings.h"
#include "store/reference_db.h"
#include "store/survey_state.h"

namespace cli {

/// What a command that works on the survey needs, loaded through the folder's access as the
/// window program loads it at start: the installation settings, Ente.ini (with its first-run
/// values), SI2.ini and the reference database. Throws base::Error when any of them fails.
class Session
{
public:
    explicit Session(app::FolderAccess& access);

    store::SurveyState& state() { return m_state; }
    const store::InstallationSettings& installation() const { return m_installation; }
    store::ReferenceDb& reference() { return m_reference; }

private:
    store::SurveyState m_state;
    store::InstallationSettings m_installation;
    store::ReferenceDb m_reference;
};

} // namespace cli
