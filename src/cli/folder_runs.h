#pragma once

#include <memory>

#include <QStringList>
#include <QTextStream>

#include "app/folder_access.h"
#include "checks/check_runner.h"
#include "cli/cli_prompter.h"

namespace cli {

/// What a command did on one program folder: the exit status the command returns and
/// what a summary over many folders lists.
struct FolderRun
{
    int exitCode = 0;
    int findings = 0;
    checks::Findings findingList; // the check run's findings, where the command ran one
    bool blocking = false;
    QStringList written; // the files written, in the order the command prints them
    QString reason;      // why the command stopped short of its work, when it did
    QStringList notes;   // remarks of the check run that are not findings (told on the error stream)
};

/// The check run over the folder's saved tables; the findings go to `view`. Throws
/// base::Error when the settings or the reference tables cannot be read.
FolderRun checkFolder(app::FolderAccess& access, CliPrompter& prompter, const checks::FindingsView& view);

/// The pre-flight: the check run, then a dry run of the transmission build of both files;
/// `view` gets every finding and obstacle as the `preflight` command prints them. Blocking
/// when a build would stop.
FolderRun preflightFolder(app::FolderAccess& access, CliPrompter& prompter, const checks::FindingsView& view);

/// How the transmission files are built.
struct ExportChoice
{
    QString code;                  // the entity's Belfiore code, unless taken from Ente.ini
    bool codeFromSettings = false; // the code is BELFIORE of the folder's Ente.ini
    bool account = true;
    bool report = true;
    bool force = false; // go on past blocking findings
};

/// The check run, then the transmission files and their archive ("Crea File"). Blocking
/// findings stop before anything is written unless `force`. Throws base::Error when the
/// settings cannot be read or the code is to come from Ente.ini and it has none.
FolderRun exportFolder(app::FolderAccess& access, const ExportChoice& choice, CliPrompter& prompter,
                       const checks::FindingsView& view);

/// The archive backup of the folder's data files.
FolderRun backupFolder(app::FolderAccess& access, CliPrompter& prompter);

} // namespace cli
