#pragma once

#include <QStringList>

#include "base/program_folder.h"

namespace base {

/// Name patterns of the files an installation ships in its program folder (templates,
/// reference database, report templates, help, circulars, code list). The entity's own
/// files (Ente.ini, SI2.ini, saved copies, exports) are not among them, nor the
/// installation settings, which stay with the installation.
QStringList shippedFilePatterns();

/// Copies into the program folder every shipped file of the installation folder that the
/// program folder lacks; never overwrites a file that exists. Each copy is written
/// atomically (base::writeFileAtomically). Returns the names copied.
/// Throws base::Error when the folder cannot be created or a file cannot be copied.
QStringList layOutProgramFolder(const ProgramFolder& folder);

} // namespace base
