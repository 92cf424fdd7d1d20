/*
 * Lays out the program folder and prints each name the layout returned as copied.
 */
#include "base/shipped_files.h"
#include "cli/cli_app.h"

namespace cli {

int runInit(CommandContext& ctx)
{
    const QStringList copied = base::layOutProgramFolder(ctx.folder);
    for (const QString& name : copied)
        ctx.out << name << '\n';
    return EXIT_DONE;
}

} // namespace cli
