#pragma once

#include <functional>

#include <QString>

#include "base/program_folder.h"
#include "inspect/transmission_inspector.h"
#include "store/reference_db.h"

namespace inspect {

/// What the inspector consults in a program folder, the same for both programs: the
/// folder's workbooks (the rows the records came from), and its institutions table to judge
/// the entity's code. `reference` is opened here when it is not open yet and must outlive
/// the options. When the institutions cannot be read, `unavailable` is told once (an
/// Italian note) and codes are not judged. A folder that does not exist gives no options.
InspectOptions folderInspectOptions(const base::ProgramFolder& folder, store::ReferenceDb& reference,
                                    std::function<void(const QString&)> unavailable);

/// "Tabella delle istituzioni non disponibile: il codice ente non viene controllato."
QString institutionsUnavailableNote();

} // namespace inspect
