#include "app/engines.h"
#include "base/error.h"
#include "cli/cli_app.h"
#include "cli/cli_prompter.h"
#include "cli/session.h"

namespace cli {

int runCheck(CommandContext& ctx)
{
    if (!ctx.args.isEmpty())
        throw base::Error(QStringLiteral("Uso: check"));
    CliPrompter prompter(ctx.err);
    Session session(ctx.folder, prompter);
    auto runner = app::makeCheckRunner(session.state(), ctx.folder, session.reference(), prompter,
                                       [&ctx](const QStringList& lines) {
                                           for (const QString& line : lines)
                                               ctx.out << line << '\n';
                                       });
    runner->RunChecks();
    if (runner->lastRunFailed())
        return EXIT_ERROR;
    if (runner->findings().empty())
        return EXIT_DONE;
    return runner->BlockingErrors() ? EXIT_BLOCKING : EXIT_FINDINGS;
}

} // namespace cli
