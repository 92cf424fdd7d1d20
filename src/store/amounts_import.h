#pragma once

#include <QString>

#include "base/program_folder.h"

namespace store {

/// Replaces the reference amounts table "Iu.dat" of the program folder with the rows of
/// a ';'-separated file with the header "CODICE;VOCE;IMPORTO" (the format of
/// ReferenceCsv): one line per staff category and item, the yearly amount in euro.
///
/// The whole file is checked first; a file without any amount is refused too. On any
/// fault, or when the new table cannot be written, base::Error lists why (the faulty
/// lines by number) and the old table stays as it was. Returns the number of amounts
/// loaded.
int importAmounts(const base::ProgramFolder& folder, const QString& csvPath);

} // namespace store
