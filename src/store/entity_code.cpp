/*
 * Returns the survey code or, when it has 2 characters or fewer, tells the user where to enter it
 * and returns an empty text.
 */
#include "store/entity_code.h"

#include "store/survey_state.h"

namespace store {

QString entityCode(const QString& igop, base::Prompter& prompter)
{
    if (igop.size() > 2)
        return igop;
    prompter.message(
        QStringLiteral("Inserire il codice IGOP nella maschera di personalizzazione dei dati dell'Ente."));
    return {};
}

QString entityCode(const SurveyState& state, base::Prompter& prompter)
{
    return entityCode(state.text(QStringLiteral("IGOP")), prompter);
}

} // namespace store
