/*
 * Looks up an institution by its cadastral code, or loads one of two reference tables from a CSV
 * file. runReference picks the action from the first word and accepts exactly one value after it.
 * The actions print their result on the output stream, while a failed lookup is told on the error
 * stream.
 */
#include "app/reference_amounts.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "store/institutions_import.h"
#include "store/reference_db.h"
#include "store/reference_schema.h"

namespace cli {

namespace {

const char* const USAGE =
    "Uso: reference find CODICE_CATASTALE | reference import FILE.csv | reference import-amounts FILE.csv";

int find(CommandContext& ctx, const QString& code)
{
    store::ReferenceDb db(ctx.folder);
    db.open();
    const std::optional<store::ReferenceRow> row = db.institutionByCadastralCode(code);
    if (!row) {
        ctx.err << "Codice catastale " << code << " non trovato nella tabella delle istituzioni.\n";
        // An unknown code is a result of the search, not an error: it has its own exit code and
        // throws nothing.
        return EXIT_FINDINGS;
    }
    ctx.out << row->text(store::reference::codCatast()) << ';' << row->text(store::reference::codice()) << ';'
            << row->text(store::reference::denominazione()) << '\n';
    return EXIT_DONE;
}

int import(CommandContext& ctx, const QString& file)
{
    const int count = store::importInstitutions(ctx.folder, file);
    ctx.out << store::reference::institutionsFile() << ": " << count << " istituzioni importate.\n";
    return EXIT_DONE;
}

int importAmounts(CommandContext& ctx, const QString& file)
{
    const int count = app::loadReferenceAmounts(*ctx.access, file);
    ctx.out << store::reference::amountsFile() << ": " << count << " importi di riferimento caricati.\n";
    return EXIT_DONE;
}

} // namespace

int runReference(CommandContext& ctx)
{
    const QStringList& a = ctx.args;
    if (a.size() == 2 && a[0] == u"find")
        return find(ctx, a[1]);
    if (a.size() == 2 && a[0] == u"import")
        return import(ctx, a[1]);
    if (a.size() == 2 && a[0] == u"import-amounts")
        return importAmounts(ctx, a[1]);
    // Reached by an unknown action and also by a known one with a missing or extra argument.
    throw base::Error(QString::fromLatin1(USAGE));
}

} // namespace cli
