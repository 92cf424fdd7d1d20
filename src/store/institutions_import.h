#pragma once

#include <QString>

#include "base/program_folder.h"

namespace store {

/// Replaces the institutions table "ISTITUZ.DAT" of the program folder with the rows of
/// a ';'-separated file (the format of ReferenceCsv), for example the survey office's
/// own list of codes, and rewrites the code list spreadsheet from it.
///
/// The whole file is checked first; on any fault, or when the new table cannot be
/// written, base::Error says why and the old table stays as it was. Returns the number
/// of institutions imported.
int importInstitutions(const base::ProgramFolder& folder, const QString& csvPath);

} // namespace store
