#pragma once

#include <QDate>
#include <QString>

#include "base/program_folder.h"
#include "checks/finding.h"
#include "checks/run_notes.h"
#include "store/installation_settings.h"
#include "store/reference_db.h"
#include "store/survey_state.h"

namespace app {

/// "Verifica completa": the check run and then a dry run of the transmission build, so that
/// every obstacle to a valid file shows at once.
struct PreflightResult
{
    /// The findings of the check run, in its order, with their flags and locations.
    checks::Findings findings;
    /// What would stop the build, in the order the build meets it: the workbooks that
    /// cannot be read, then the build's own gates and record writers.
    checks::Findings obstacles;
    /// Remarks of the check run that are not findings (a check it could not carry out).
    checks::RunNotes notes;

    /// A build would get through: no blocking finding (the build goes on past one only
    /// when the user insists) and no obstacle.
    bool wouldBuild() const;
    /// Findings and obstacles in one list, findings first.
    checks::Findings all() const;
};

/// Runs the check run and the dry run over the saved files of the program folder. Writes
/// nothing, asks nothing, shows nothing, and leaves the survey state as it was. A workbook
/// that cannot be read is listed as an obstacle and read as an empty table by the rest.
/// `code` is the entity code the build would be given (the saved BELFIORE when empty).
PreflightResult runPreflight(const store::SurveyState& state, const base::ProgramFolder& folder,
                             const store::InstallationSettings& installation, const store::ReferenceDb& reference,
                             bool exportAccount, bool exportReport, const QString& code = {},
                             const QDate& today = QDate::currentDate());

} // namespace app
