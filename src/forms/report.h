#pragma once

#include <QString>

#include "base/program_folder.h"
#include "forms/report_variables.h"

namespace forms {

/// A print of a form: the template file of the program folder and the values it is
/// filled from.
struct Report
{
    QString templateName; // "pi1.frf", ...
    ReportVariables variables;
};

/// The HTML of the report: its template filled with its variables. A missing or
/// unreadable template gives an empty text (an empty preview).
QString renderReport(const base::ProgramFolder& folder, const Report& report);

} // namespace forms
