#pragma once

#include <vector>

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

/// One problem line of an information check (without its carriage return) and the
/// settings key of the field it concerns.
struct InfoProblem
{
    QString text;
    QString key;

    friend bool operator==(const InfoProblem&, const InfoProblem&) = default;
};
using InfoProblems = std::vector<InfoProblem>;

/// The same six checks, line by line with their fields; the texts above are these lines
/// joined.
InfoProblems GeneralProblems(const store::SurveyState& state);
InfoProblems DirigentiProblems(const store::SurveyState& state);
InfoProblems NonDirigentiProblems(const store::SurveyState& state);
InfoProblems CoCoCoProblems(const store::SurveyState& state);
InfoProblems SI1AProblems(const store::SurveyState& state);
InfoProblems SI1AConvProblems(const store::SurveyState& state);

/// The heading under which a form shows a non-empty list after saving.
QString problemListHeading();

} // namespace forms
