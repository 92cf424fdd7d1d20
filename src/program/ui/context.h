#pragma once

#include "app/folder_access.h"
#include "app/startup.h"
#include "base/program_folder.h"
#include "base/ui/qt_prompter.h"
#include "store/reference_db.h"
#include "store/survey_state.h"

namespace program {

/// What every wiring concern shares: the program folder's access, the folder, the prompter, the survey state, the
/// reference database and the start-up (which holds the installation settings). All of them
/// outlive the main window and every wiring object.
struct Context
{
    app::FolderAccess& access; // held for writing for the whole run
    const base::ProgramFolder& folder;
    base::ui::QtPrompter& prompter;
    store::SurveyState& state;
    store::ReferenceDb& reference;
    app::Startup& startup;
};

} // namespace program
