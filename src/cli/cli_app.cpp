#include "cli/cli_app.h"

#include <functional>
#include <memory>
#include <mutex>

#include <QFileInfo>
#include <QStringList>

#include "app/restore_journal.h"
#include "base/error.h"
#include "base/folder_lock.h"
#include "base/save_observer.h"
#include "cli/folder_runs.h"
#include "history/history_recorder.h"
#include "store/installation_settings.h"

namespace cli {

namespace {

struct Command
{
    const char* name;
    const char* usage;
    std::function<int(CommandContext&)> run;
    bool onProgramFolder = true; // works on the one program folder of --dir
};

const std::vector<Command>& commands()
{
    static const std::vector<Command> all = {
        {"init", "init", runInit},
        {"check", "check [--format testo|json]", runCheck},
        {"preflight", "preflight [--code CODICE] [--conto] [--relazione] [--format testo|json]", runPreflight},
        {"backup", "backup", runBackup},
        {"restore", "restore", runRestore},
        {"export", "export --code CODICE | --code-from-settings [--conto] [--relazione] [--force]", runExport},
        {"settings", "settings get CHIAVE | settings set CHIAVE VALORE", runSettings},
        {"reference", "reference find CODICE_CATASTALE | reference import FILE.csv | reference import-amounts FILE.csv",
         runReference},
        {"cells", "cells TABELLA dump | get RIGA COLONNA | set FILE [--allow-locked] | import FILE [--dry-run]", runCells},
        {"batch",
         "batch check|preflight|export|backup CARTELLA... [--jobs N] [--report FILE.csv|FILE.json] [--code-from-settings] "
         "[--force]",
         runBatch, false},
        {"inspect", "inspect FILE [--format text|json|csv] [--section N] [--record TIPO] | inspect VECCHIO NUOVO --diff",
         runInspect},
        {"history", "history TABELLA|Ente.ini|SI2.ini list | diff N [M] | restore N", runHistory},
        {"xlsx", "xlsx CARTELLA [TABELLA...]", runXlsx},
    };
    return all;
}

/// Whether the command writes into the program folder: those hold the folder's lock while
/// they run, so that two writers never overwrite each other's files.
bool writesToFolder(const QString& command, const QStringList& args)
{
    if (command == u"init" || command == u"backup" || command == u"restore" || command == u"export")
        return true;
    if (command == u"settings")
        return args.value(0) == u"set";
    if (command == u"reference")
        return args.value(0) == u"import" || args.value(0) == u"import-amounts";
    if (command == u"cells")
        return args.value(1) == u"set";
    if (command == u"history")
        return args.value(1) == u"restore";
    return false;
}

/// The history's messages: its thread reports them while the command may be writing, and
/// they are printed once the command is done.
struct HistoryMessages
{
    std::mutex mutex;
    QStringList texts;

    void print(QTextStream& err)
    {
        const std::lock_guard lock(mutex);
        for (const QString& text : std::as_const(texts))
            err << text << '\n';
        texts.clear();
        err.flush();
    }
};

std::unique_ptr<history::HistoryRecorder> historyRecorder(const base::ProgramFolder& folder,
                                                          HistoryMessages& messages)
{
    history::HistoryRecorder::Options options;
    try {
        const store::InstallationSettings installation = store::InstallationSettings::load(folder);
        options.retention = {installation.historyAllDays, installation.historyDailyDays};
    } catch (const base::Error&) {
        // The command itself reports a missing installation file when it needs one.
    }
    options.report = [&messages](const QString& text) {
        const std::lock_guard lock(messages.mutex);
        messages.texts << text;
    };
    base::setDefaultSaveCause(QStringLiteral("Riga di comando"));
    auto recorder = std::make_unique<history::HistoryRecorder>(folder, std::move(options));
    recorder->install();
    return recorder;
}

void printUsage(QTextStream& err)
{
    err << "Uso: contoannuale-cli [--dir CARTELLA] COMANDO\nComandi:\n";
    for (const Command& c : commands())
        err << "  " << c.usage << '\n';
    err.flush();
}

} // namespace

std::unique_ptr<base::FolderLock> openFolder(const base::ProgramFolder& folder, bool writes, QTextStream& err)
{
    std::unique_ptr<base::FolderLock> lock;
    if (writes) {
        lock = std::make_unique<base::FolderLock>(folder);
    } else if (QFileInfo(folder.dir()).isDir()) {
        // A reading command takes the lock only to finish a cut restore; when another
        // process holds it, that process has done so at its own start.
        try {
            lock = std::make_unique<base::FolderLock>(folder);
        } catch (const base::Error&) {
        }
    }
    if (lock) {
        // An archive restore cut short is completed or undone before the command reads
        // the folder.
        for (const QString& note : app::RestoreJournal::recover(folder))
            err << note << '\n';
        if (!writes)
            lock.reset();
    }
    return lock;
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
        HistoryMessages historyMessages;
        try {
            std::unique_ptr<base::FolderLock> lock;
            if (c.onProgramFolder)
                lock = openFolder(folder, writesToFolder(name, args), err);
            // Every file the command writes is kept in the version history; the shipped
            // blank tables that "init" lays down are not anybody's save.
            std::unique_ptr<history::HistoryRecorder> recorder;
            if (c.onProgramFolder && writesToFolder(name, args) && name != u"init")
                recorder = historyRecorder(folder, historyMessages);
            const int code = c.run(ctx);
            // The versions of the command's saves are stored before the folder is let go.
            recorder.reset();
            out.flush();
            historyMessages.print(err);
            return code;
        } catch (const base::Error& e) {
            out.flush();
            historyMessages.print(err);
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
