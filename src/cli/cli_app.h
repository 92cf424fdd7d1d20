#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QStringList>
#include <QTextStream>

#include "app/folder_access.h"
#include "base/program_folder.h"

namespace cli {

/// Exit status of the command-line program.
enum ExitCode { EXIT_DONE = 0, EXIT_FINDINGS = 1, EXIT_ERROR = 2, EXIT_BLOCKING = 3 };

/// What a command gets: the program folder, its own arguments (the command word removed),
/// the two output streams and the folder's access, opened as the command declares (null
/// for a command over many folders, which opens each one itself).
struct CommandContext
{
    base::ProgramFolder folder;
    QStringList args;
    QTextStream& out;
    QTextStream& err;
    app::FolderAccess* access = nullptr;
};

/// How a command uses the program folder, declared in the table of commands: one use for
/// every invocation, or one for each of its actions (the argument at `actionArg`: `settings
/// get` reads, `settings set` writes). An action the declaration does not name is not a
/// command. With `readOnlyFlag` among the arguments, any action only reads (a dry run).
struct FolderUseDeclaration
{
    std::optional<app::FolderUse> whole;
    int actionArg = -1;
    std::vector<std::pair<const char*, app::FolderUse>> actions;
    const char* readOnlyFlag = nullptr;
    /// false: the command works on folders of its own arguments, not on the program folder.
    bool onProgramFolder = true;
};

/// One command of the program.
struct Command
{
    const char* name;
    const char* usage;
    std::function<int(CommandContext&)> run;
    FolderUseDeclaration folderUse;
};

/// Every command, in the order the usage lists them.
const std::vector<Command>& commands();

/// The folder use that `args` (the command word removed) declare for `command`; nothing
/// when the action is not one of the command's.
std::optional<app::FolderUse> declaredUse(const Command& command, const QStringList& args);

/// Runs one invocation: `[--dir PATH] COMMAND ARGS...`. `executableDir` is the
/// installation folder. Returns the exit status.
int runCli(QStringList args, const QString& executableDir, QTextStream& out, QTextStream& err);

int runInit(CommandContext& ctx);
int runCheck(CommandContext& ctx);
/// `preflight [--code CODICE] [--conto] [--relazione] [--format testo|json]`: the check run
/// and a dry run of the transmission build; 0 when a build would succeed, 3 when something
/// would stop it.
int runPreflight(CommandContext& ctx);
int runExport(CommandContext& ctx);
int runBackup(CommandContext& ctx);
int runRestore(CommandContext& ctx);
int runSettings(CommandContext& ctx);
int runReference(CommandContext& ctx);
/// `cells TABLE dump | get ROW COL | set FILE [--allow-locked]` on <folder>/<TABLE>.vts.
int runCells(CommandContext& ctx);
/// `batch JOB FOLDER... [--jobs N] [--report FILE] [--code-from-settings] [--force]`: one
/// job over many program folders at once.
int runBatch(CommandContext& ctx);
/// `inspect FILE [--format text|json|csv] [--section N] [--record TYPE]` and
/// `inspect OLD NEW --diff`: reads transmission files back; never writes.
int runInspect(CommandContext& ctx);
/// `history FILE list | diff N [M] | restore N` on the version history of a table or of
/// Ente.ini / SI2.ini.
int runHistory(CommandContext& ctx);
/// Every table of the folder (or those named) saved as .xlsx into a folder.
int runXlsx(CommandContext& ctx);

} // namespace cli
