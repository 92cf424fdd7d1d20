/*
 * Reads one transmission file and reports on it, or two and reports how they differ. The arguments
 * are sorted into files, format and filter, then options built from the program folder go to each
 * inspection. The report goes to the output stream and notes to the error stream, so the report
 * can be redirected by itself. The status is 1 when a single file is not valid or two files
 * differ.
 */
#include "base/error.h"
#include "cli/cli_app.h"
#include "inspect/folder_options.h"
#include "inspect/inspection_report.h"
#include "inspect/transmission_inspector.h"
#include "store/reference_db.h"

namespace cli {

namespace {

const char* const USAGE = "Uso: inspect FILE [--format text|json|csv] [--section N] [--record TIPO] | "
                          "inspect VECCHIO NUOVO --diff [--format text|json|csv]";

// Marked noreturn because it ends in a throw, so callers need no code after it.
[[noreturn]] void usage()
{
    throw base::Error(QString::fromLatin1(USAGE));
}

} // namespace

int runInspect(CommandContext& ctx)
{
    QStringList files;
    inspect::ReportFormat format = inspect::ReportFormat::Text;
    inspect::RecordFilter filter;
    bool diff = false;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        // An option that needs a value but stands last fails its test in this chain and is caught
        // as an unknown "--" word further down.
        if (a == u"--format" && i + 1 < ctx.args.size()) {
            const QString f = ctx.args[++i];
            if (f == u"text")
                format = inspect::ReportFormat::Text;
            else if (f == u"json")
                format = inspect::ReportFormat::Json;
            else if (f == u"csv")
                format = inspect::ReportFormat::Csv;
            else
                usage();
        } else if (a == u"--section" && i + 1 < ctx.args.size()) {
            bool ok = false;
            filter.section = ctx.args[++i].toInt(&ok);
            if (!ok || filter.section <= 0)
                usage();
        } else if (a == u"--record" && i + 1 < ctx.args.size()) {
            filter.record = ctx.args[++i];
        } else if (a == u"--diff") {
            diff = true;
        } else if (a.startsWith(u"--")) {
            usage();
        } else {
            files << a;
        }
    }
    // Two paths without `--diff`, or one path with it, are refused.
    if (files.size() != (diff ? 2 : 1))
        usage();

    // The program folder's workbooks and institutions, when there are any, tell the rows
    // the records came from and check the entity code; the inspection reads them only.
    store::ReferenceDb reference(ctx.folder);
    const inspect::InspectOptions options =
        inspect::folderInspectOptions(ctx.folder, reference, [&ctx](const QString& note) { ctx.err << note << '\n'; });

    if (diff) {
        const inspect::Inspection oldOne = inspect::inspectPath(files[0], options);
        const inspect::Inspection newOne = inspect::inspectPath(files[1], options);
        const std::vector<inspect::FieldDifference> differences = inspect::diffInspections(oldOne, newOne);
        ctx.out << inspect::formatDifferences(differences, format);
        // Findings of both files are shown, old first, but the status below depends on the
        // differences alone.
        for (const inspect::Inspection* in : {&oldOne, &newOne}) {
            for (const inspect::Finding& f : in->findings)
                ctx.err << f.describe() << '\n';
        }
        return differences.empty() ? EXIT_DONE : EXIT_FINDINGS;
    }
    const inspect::Inspection inspection = inspect::inspectPath(files[0], options);
    ctx.out << inspect::formatInspection(inspection, format, filter);
    return inspection.valid() ? EXIT_DONE : EXIT_FINDINGS;
}

} // namespace cli
