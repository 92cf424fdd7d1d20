#include "app/engines.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/cli_prompter.h"
#include "cli/finding_output.h"
#include "cli/session.h"

namespace cli {

int runCheck(CommandContext& ctx)
{
    const QString usage = QStringLiteral("Uso: check [--format testo|json]");
    const OutputFormat format = takeFormat(ctx.args, usage);
    if (!ctx.args.isEmpty())
        throw base::Error(format == OutputFormat::Plain ? QStringLiteral("Uso: check") : usage);
    CliPrompter prompter(ctx.err);
    Session session(ctx.folder, prompter);
    auto runner = app::makeCheckRunner(session.state(), ctx.folder, session.reference(), prompter,
                                       [&ctx, format](const QStringList& lines) {
                                           if (format != OutputFormat::Plain)
                                               return;
                                           for (const QString& line : lines)
                                               ctx.out << line << '\n';
                                       });
    runner->RunChecks();
    if (runner->lastRunFailed())
        return EXIT_ERROR;
    if (format == OutputFormat::Json)
        ctx.out << QString::fromStdString(findingsJson(runner->findings())) << '\n';
    if (runner->findings().empty())
        return EXIT_DONE;
    return runner->BlockingErrors() ? EXIT_BLOCKING : EXIT_FINDINGS;
}

} // namespace cli
