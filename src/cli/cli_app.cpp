#include "cli/cli_app.h"

#include <functional>

#include "app/restore_journal.h"
#include "base/error.h"

namespace cli {

namespace {

struct Command
{
    const char* name;
    const char* usage;
    std::function<int(CommandContext&)> run;
};

const std::vector<Command>& commands()
{
    static const std::vector<Command> all = {
        {"init", "init", runInit},
        {"check", "check", runCheck},
        {"backup", "backup", runBackup},
        {"restore", "restore", runRestore},
        {"export", "export --code CODICE [--conto] [--relazione] [--force]", runExport},
        {"settings", "settings get CHIAVE | settings set CHIAVE VALORE", runSettings},
        {"reference", "reference find CODICE_CATASTALE | reference import FILE.csv", runReference},
        {"cells", "cells TABELLA dump | get RIGA COLONNA | set FILE [--allow-locked]", runCells},
    };
    return all;
}

void printUsage(QTextStream& err)
{
    err << "Uso: contoannuale-cli [--dir CARTELLA] COMANDO\nComandi:\n";
    for (const Command& c : commands())
        err << "  " << c.usage << '\n';
    err.flush();
}

} // namespace

int runCli(QStringList args, const QString& executableDir, QTextStream& out, QTextStream& err)
{
    const base::ProgramFolder folder = base::ProgramFolder::fromArguments(args, executableDir);
    if (args.isEmpty()) {
        printUsage(err);
        return EXIT_ERROR;
    }
    try {
        // An archive restore cut short is completed or undone before any command reads
        // the folder.
        for (const QString& note : app::RestoreJournal::recover(folder))
            err << note << '\n';
    } catch (const base::Error& e) {
        err << e.userText() << '\n';
        err.flush();
        return EXIT_ERROR;
    }
    const QString name = args.takeFirst();
    for (const Command& c : commands()) {
        if (name != QLatin1String(c.name))
            continue;
        CommandContext ctx{folder, args, out, err};
        try {
            const int code = c.run(ctx);
            out.flush();
            err.flush();
            return code;
        } catch (const base::Error& e) {
            out.flush();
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
