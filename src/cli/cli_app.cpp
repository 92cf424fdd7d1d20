/*
 * Holds the table of commands and runs one invocation against it. The command word is looked up in
 * the table, whose entry also tells how the program folder is used, so the folder is opened in the
 * declared way before the command's function starts. The command works through a context that
 * borrows the opened access and the two streams. The access is closed before the collected
 * messages are printed for the last time, since closing may add to them. A base::Error thrown
 * while the folder is opened or the command runs ends as text on the error stream and status 2.
 */
#include "cli/cli_app.h"

#include <functional>
#include <memory>
#include <mutex>

#include <QFileInfo>
#include <QStringList>

#include "base/error.h"
#include "cli/folder_runs.h"

namespace cli {

namespace {

using app::FolderUse;

FolderUseDeclaration whole(FolderUse use)
{
    FolderUseDeclaration d;
    d.whole = use;
    return d;
}

// `actions` pairs each action word with its use, and `actionArg` is the position of that word,
// counted from 0 after the command word. Only pointers to the words are kept, so they must outlive
// the table, as string literals do.
FolderUseDeclaration byAction(int actionArg, std::vector<std::pair<const char*, FolderUse>> actions,
                              const char* readOnlyFlag = nullptr)
{
    FolderUseDeclaration d;
    d.actionArg = actionArg;
    d.actions = std::move(actions);
    d.readOnlyFlag = readOnlyFlag;
    return d;
}

// Leaves both `whole` and `actions` empty, so declaredUse would find nothing here; runCli must
// test onProgramFolder before it asks.
FolderUseDeclaration overManyFolders()
{
    FolderUseDeclaration d;
    d.onProgramFolder = false;
    return d;
}

/// Messages of the folder's access (a restore completed at opening, the history's notes):
/// the history reports from its own thread while the command may be writing, so they are
/// printed once the command is done.
struct AccessMessages
{
    std::mutex mutex;
    QStringList texts;

    void print(QTextStream& err)
    {
        // The lock is held for the whole loop because the history's thread may append meanwhile.
        // Clearing the list keeps the second call in runCli from repeating what the first one
        // printed.
        const std::lock_guard lock(mutex);
        for (const QString& text : std::as_const(texts))
            err << text << '\n';
        texts.clear();
        err.flush();
    }
};

void printUsage(QTextStream& err)
{
    err << "Uso: contoannuale-cli [--dir CARTELLA] COMANDO\nComandi:\n";
    for (const Command& c : commands())
        err << "  " << c.usage << '\n';
    err.flush();
}

} // namespace

const std::vector<Command>& commands()
{
    static const std::vector<Command> all = {
        {"init", "init", runInit, whole(FolderUse::LayOut)},
        {"check", "check [--format testo|json]", runCheck, whole(FolderUse::Read)},
        {"preflight", "preflight [--code CODICE] [--conto] [--relazione] [--format testo|json]", runPreflight,
         whole(FolderUse::Read)},
        {"backup", "backup", runBackup, whole(FolderUse::Write)},
        {"restore", "restore", runRestore, whole(FolderUse::Write)},
        {"export", "export --code CODICE | --code-from-settings [--conto] [--relazione] [--force]", runExport,
         whole(FolderUse::Write)},
        {"settings", "settings get CHIAVE | settings set CHIAVE VALORE", runSettings,
         byAction(0, {{"get", FolderUse::Read}, {"set", FolderUse::Write}})},
        {"reference", "reference find CODICE_CATASTALE | reference import FILE.csv | reference import-amounts FILE.csv",
         runReference,
         byAction(0, {{"find", FolderUse::Read}, {"import", FolderUse::Write}, {"import-amounts", FolderUse::Write}})},
        {"cells", "cells TABELLA dump | get RIGA COLONNA | set FILE [--allow-locked] | import FILE [--dry-run]", runCells,
         byAction(1,
                  {{"dump", FolderUse::Read},
                   {"get", FolderUse::Read},
                   {"set", FolderUse::Write},
                   {"import", FolderUse::Write}},
                  "--dry-run")},
        {"batch",
         "batch check|preflight|export|backup CARTELLA... [--jobs N] [--report FILE.csv|FILE.json] [--code-from-settings] "
         "[--force]",
         runBatch, overManyFolders()},
        {"inspect", "inspect FILE [--format text|json|csv] [--section N] [--record TIPO] | inspect VECCHIO NUOVO --diff",
         runInspect, whole(FolderUse::Read)},
        {"history", "history TABELLA|Ente.ini|SI2.ini list | diff N [M] | restore N", runHistory,
         byAction(1, {{"list", FolderUse::Read}, {"diff", FolderUse::Read}, {"restore", FolderUse::Write}})},
        {"xlsx", "xlsx CARTELLA [TABELLA...]", runXlsx, whole(FolderUse::Read)},
    };
    return all;
}

std::optional<app::FolderUse> declaredUse(const Command& command, const QStringList& args)
{
    const FolderUseDeclaration& d = command.folderUse;
    if (d.whole)
        return d.whole;
    // Only words starting with "--" are dropped, so an option may stand before the action: `cells
    // --dry-run T1 import F` leaves T1, import, F, and position 1 is import. A position past the
    // end gives an empty string, which names no action.
    QStringList words = args;
    words.removeIf([](const QString& w) { return w.startsWith(QStringLiteral("--")); });
    const QString action = words.value(d.actionArg);
    for (const auto& [name, use] : d.actions) {
        if (action != QLatin1String(name))
            continue;
        // Tested after the name has matched, so the flag cannot make an unknown action valid. The
        // import in the example above is declared Write but yields Read.
        if (d.readOnlyFlag && args.contains(QLatin1String(d.readOnlyFlag)))
            return FolderUse::Read;
        return use;
    }
    return std::nullopt;
}

int runCli(QStringList args, const QString& executableDir, QTextStream& out, QTextStream& err)
{
    const base::ProgramFolder folder = base::ProgramFolder::fromArguments(args, executableDir);
    if (args.isEmpty()) {
        printUsage(err);
        return EXIT_ERROR;
    }
    const QString name = args.takeFirst();
    for (const Command& c : commands()) {
        if (name != QLatin1String(c.name))
            continue;
        CommandContext ctx{folder, args, out, err};
        // Declared outside the try, so it outlives the access, whose report callback refers to it,
        // and can still be printed in the handler.
        AccessMessages messages;
        try {
            std::unique_ptr<app::FolderAccess> access;
            if (c.folderUse.onProgramFolder) {
                const std::optional<FolderUse> use = declaredUse(c, args);
                if (!use)
                    throw base::Error(QStringLiteral("Uso: ") + QString::fromUtf8(c.usage));
                app::FolderAccess::Options options;
                options.saveCause = QStringLiteral("Riga di comando");
                options.report = [&messages](const QString& text) {
                    const std::lock_guard lock(messages.mutex);
                    messages.texts << text;
                };
                access = std::make_unique<app::FolderAccess>(folder, *use, std::move(options));
                messages.print(err);
                // A borrowed pointer: it dangles once the access is reset below, so nothing may
                // use the context after that.
                ctx.access = access.get();
            }
            const int code = c.run(ctx);
            // The versions of the command's saves are stored before the folder is let go.
            access.reset();
            // Output is flushed first so that late notes follow the command's own lines when both
            // streams share a terminal.
            out.flush();
            messages.print(err);
            return code;
        } catch (const base::Error& e) {
            out.flush();
            messages.print(err);
            err << e.userText() << '\n';
            err.flush();
            return EXIT_ERROR;
        }
    }
    err << "Comando sconosciuto: " << name << '\n';
    printUsage(err);
    return EXIT_ERROR;
}

} // namespace cli
