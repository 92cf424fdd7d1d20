#pragma once

#include <QString>

#include "store/survey_state.h"

namespace forms {

/// The six information checks. Each reads the survey state only (never a form's
/// controls) and returns its problem lines as one text, each line ended by a carriage
/// return ("\r"), in a fixed order; an empty text means no problem. `CheckSI1AConv`
/// yields at most one message and appends no carriage return.

QString CheckGenerale(const store::SurveyState& state);
QString CheckDirigenti(const store::SurveyState& state);
QString CheckNonDirigenti(const store::SurveyState& state);
QString CheckCoCoCo(const store::SurveyState& state);
QString CheckSI1A(const store::SurveyState& state);
QString CheckSI1AConv(const store::SurveyState& state);

/// The heading under which a form shows a non-empty list after saving.
QString problemListHeading();

} // namespace forms
