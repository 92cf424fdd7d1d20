#pragma once

#include <QString>

#include "base/program_folder.h"

namespace testsupport {

/// Lays out a complete program folder for an imaginary municipality (Rome's codes): the
/// shipped templates and reference files, Ente.ini and SI2.ini answered in full, and every
/// table of the return filled with figures that agree with each other, so that the check
/// run finds nothing and the transmission writes every section. Tests change single
/// values from there to provoke one finding or one refusal.
void writeSurveyDataset(const base::ProgramFolder& folder);

/// What the dataset may carry besides the complete return.
struct DatasetOptions
{
    /// Question 15 of S.I. 1A answered "SI" and S.I. 1A CONV attached and filled in (two
    /// agreements, one as the leading entity), so that the account file carries D40.
    bool agreements = false;
};
void writeSurveyDataset(const base::ProgramFolder& folder, const DatasetOptions& options);

/// Men and women of category k (1 to 44) at the end of the survey year in the dataset.
int datasetMen(int k);
int datasetWomen(int k);

} // namespace testsupport
