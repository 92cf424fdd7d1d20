/*
 * Adds a refusal to the dry run's list and continues, or shows it and stops the writer.
 */
#include "transmit/writer_context.h"

namespace transmit {

bool refuse(WriterContext& ctx, const QString& message, checks::Location where)
{
    if (ctx.dryRun) {
        ctx.dryRun->push_back({message, true, false, std::move(where)});
        return true;
    }
    ctx.prompter.message(message);
    return false;
}

} // namespace transmit
