/*
 * Lists, compares and restores the stored versions of one file of the program folder. runHistory
 * checks the arguments and opens the store, then hands over to one function per action. A restore
 * takes one of three ways: settings files go through their own routine, tables with a window
 * through that window's load and save, and other files are written directly. Bad arguments and a
 * current file that cannot be opened are thrown as base::Error, which runCli prints.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/error.h"
#include "base/safe_file.h"
#include "base/save_observer.h"
#include "cli/cli_app.h"
#include "cli/cli_prompter.h"
#include "history/history_diff.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "history/password_entry.h"
#include "app/table_session.h"
#include "app/version_restore.h"
#include "store/catalogue.h"
#include "store/data_files.h"
#include "tables/table_window_logic.h"

namespace cli {

namespace {

const char* const USAGE = "Uso: history TABELLA|Ente.ini|SI2.ini list | diff N [M] | restore N";

// Accepts whole numbers from 1 up: "0", "-2", "3x" and a value too large for int all throw.
int parseNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        throw base::Error(QStringLiteral("Numero di versione non valido: %1").arg(text));
    return n;
}

QByteArray readCurrent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("Impossibile leggere il file %1.").arg(QDir::toNativeSeparators(path)));
    return file.readAll();
}

/// Puts an earlier version of a table back as the table window's "Salva" would: the
/// carries, the table and its copies.
bool restoreTable(CommandContext& ctx, const store::TableDef& def, const QByteArray& bytes)
{
    CliPrompter prompter(ctx.err);
    prompter.answerTableWindowQuestions();
    app::TableSession session(*ctx.access, def, prompter);
    tables::TableWindowLogic& logic = session.logic();
    // Each step runs only if the one before returned true, so nothing is saved after a failed
    // load.
    return logic.load() && logic.loadEarlierVersion(bytes) && logic.save();
}

int list(CommandContext& ctx, const history::HistoryStore& store, const QString& file)
{
    const std::vector<history::Version> versions = store.versions(file);
    if (versions.empty()) {
        ctx.out << "Nessuna versione di " << file << " nello storico.\n";
        return EXIT_DONE;
    }
    for (const history::Version& v : versions)
        ctx.out << v.number << '\t' << v.savedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << '\t' << v.cause
                << '\t' << v.user << '\n';
    return EXIT_DONE;
}

int diff(CommandContext& ctx, const history::HistoryStore& store, const QString& file, int from,
         std::optional<int> to)
{
    // `diff 3` sets version 3 against the file as it is now, `diff 3 5` against version 5; the
    // current file is read only in the first case.
    const QByteArray before = store.content(file, from);
    // The password is never shown: the versions are kept without it, the file is compared
    // without it too.
    const QByteArray after =
        to ? store.content(file, *to) : history::withoutPassword(file, readCurrent(ctx.folder.path(file)));
    const std::vector<history::Change> changes = history::diffVersions(before, after, file);
    const QString target = to ? QStringLiteral("versione %1").arg(*to) : QStringLiteral("file attuale");
    ctx.out << "Versione " << from << " -> " << target << ": " << changes.size()
            << (changes.size() == 1 ? " differenza\n" : " differenze\n");
    for (const history::Change& c : changes)
        ctx.out << c.place << '\t' << c.before << '\t' << c.after << '\n';
    return EXIT_DONE;
}

int restore(CommandContext& ctx, const history::HistoryStore& store, const QString& file, int number)
{
    // Fetched before anything is written, so an error thrown here leaves the current file alone.
    const QByteArray bytes = store.content(file, number);
    if (app::isSettingsFileName(file)) {
        app::restoreSettingsVersion(*ctx.access, file, number, bytes);
    } else {
        // Must live until the end of this block, so that it covers both the window-style save and
        // the direct write.
        const base::ScopedSaveCause cause(QStringLiteral("Ripristino versione %1").arg(number));
        // chopped(4) takes off a four-character ending such as ".vts" and needs a name at least
        // that long. A null result sends the restore to the direct write, with no table session
        // involved.
        const store::TableDef* def = app::TableSession::windowTable(file.chopped(4));
        if (def) {
            if (!restoreTable(ctx, *def, bytes))
                return EXIT_ERROR;
        } else {
            base::writeFileAtomically(ctx.folder.path(file), bytes, store::dataFileAccess(file));
        }
    }
    ctx.out << app::restoredVersionMessage(number, file) << '\n';
    return EXIT_DONE;
}

} // namespace

int runHistory(CommandContext& ctx)
{
    const QStringList& a = ctx.args;
    if (a.size() < 2)
        throw base::Error(QString::fromLatin1(USAGE));
    const QString file = app::versionedFileName(a[0]);
    const QString action = a[1];
    const QString path = ctx.folder.path(history::HistoryStore::fileName());
    // runCli has matched the action already, but among the words without "--" options; here
    // position 1 of the raw arguments counts, so it is tested again.
    const bool known = action == u"list" || action == u"diff" || action == u"restore";
    if (!known)
        throw base::Error(QString::fromLatin1(USAGE));
    if (!QFileInfo::exists(path)) {
        // Without a history file a listing is simply empty and succeeds, while diff and restore
        // have no version to work on.
        if (action == u"list") {
            ctx.out << "Nessuna versione di " << file << " nello storico.\n";
            return EXIT_DONE;
        }
        throw base::Error(QStringLiteral("Lo storico delle versioni è vuoto."));
    }
    // A command that only reads opens the history for reading: a damaged one is left for
    // the next writer to move aside.
    const history::HistoryStore store(path, ctx.access->writes() ? history::HistoryStore::Use::Record
                                                                   : history::HistoryStore::Use::Read);
    if (!store.movedAside().isEmpty())
        ctx.err << "Il file " << history::HistoryStore::fileName() << " era danneggiato: conservato come "
                << QDir::toNativeSeparators(store.movedAside()) << ".\n";
    // The argument count must fit exactly; a surplus or missing number falls through to the usage
    // error.
    if (action == u"list" && a.size() == 2)
        return list(ctx, store, file);
    if (action == u"diff" && (a.size() == 3 || a.size() == 4))
        return diff(ctx, store, file, parseNumber(a[2]),
                    a.size() == 4 ? std::optional<int>(parseNumber(a[3])) : std::nullopt);
    if (action == u"restore" && a.size() == 3)
        return restore(ctx, store, file, parseNumber(a[2]));
    throw base::Error(QString::fromLatin1(USAGE));
}

} // namespace cli
