/*
 * Pads TABCOMP for writing; the value in the state stays unpadded.
 */
#include "store/tabcomp.h"

#include "store/survey_state.h"

namespace store {

QString fullTabcomp(const SurveyState& state)
{
    return state.text(QStringLiteral("TABCOMP")).leftJustified(TABCOMP_LENGTH, QLatin1Char('N'));
}

} // namespace store
