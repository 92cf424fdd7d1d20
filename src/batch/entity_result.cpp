#include "batch/entity_result.h"

namespace batch {

QString outcomeKey(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Clean:
        return QStringLiteral("clean");
    case Outcome::Findings:
        return QStringLiteral("findings");
    case Outcome::Blocking:
        return QStringLiteral("blocking");
    case Outcome::Failed:
        return QStringLiteral("failed");
    case Outcome::NotRun:
        break;
    }
    return QStringLiteral("not_run");
}

QString outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Clean:
        return QStringLiteral("ok");
    case Outcome::Findings:
        return QStringLiteral("con rilievi");
    case Outcome::Blocking:
        return QStringLiteral("bloccante");
    case Outcome::Failed:
        return QStringLiteral("errore");
    case Outcome::NotRun:
        break;
    }
    return QStringLiteral("non eseguito");
}

int exitStatus(const std::vector<EntityResult>& results)
{
    Outcome worst = Outcome::Clean;
    for (const EntityResult& r : results)
        worst = std::max(worst, r.outcome);
    switch (worst) {
    case Outcome::Clean:
        return 0;
    case Outcome::Findings:
        return 1;
    case Outcome::Blocking:
        return 3;
    case Outcome::Failed:
    case Outcome::NotRun:
        break;
    }
    return 2;
}

} // namespace batch
