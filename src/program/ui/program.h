#pragma once

#include <memory>

#include <QStringList>

#include "base/program_folder.h"
#include "base/ui/qt_prompter.h"
#include "store/survey_state.h"

namespace app {
class FolderAccess;
class Startup;
namespace ui {
class MainWindow;
}
} // namespace app
namespace store {
class ReferenceDb;
}

namespace program {

struct Context;
class FormWindows;
class UpdateAndMail;
class ArchiveAndRecovery;
class ChecksAndTransmission;
class FileViewer;
class VersionHistory;

/// The window program. It opens the program folder for writing for its whole run (its lock,
/// a restore cut short finished, the version history of every save), lays out the folder, reads the settings, builds the main window with its item
/// windows and engines, and shows it. Each wiring concern is a file of its own beside this
/// one; a new capability adds one there and a line to build().
class Program
{
public:
    /// `arguments` without the program's name; `installDir` holds the shipped files.
    Program(QStringList arguments, const QString& installDir);
    ~Program();

    /// Starts the program and runs its event loop; the process's exit status.
    int run();

private:
    bool start();
    void build();

    base::ProgramFolder m_folder;
    base::ui::QtPrompter m_prompter;
    std::unique_ptr<app::FolderAccess> m_access;
    store::SurveyState m_state;
    std::unique_ptr<store::ReferenceDb> m_reference;
    std::unique_ptr<app::Startup> m_startup;
    std::unique_ptr<Context> m_context;
    app::ui::MainWindow* m_window = nullptr; // the dialogs of the start-up sit on it once it exists

    // Built in this order, destroyed in the reverse one.
    std::unique_ptr<VersionHistory> m_history;
    std::unique_ptr<FormWindows> m_forms;
    std::unique_ptr<app::ui::MainWindow> m_mainWindow;
    std::unique_ptr<UpdateAndMail> m_updateAndMail;
    std::unique_ptr<ArchiveAndRecovery> m_archive;
    std::unique_ptr<ChecksAndTransmission> m_checks;
    std::unique_ptr<FileViewer> m_fileViewer;
};

} // namespace program
