/*
 * Builds the options an inspection runs with from a program folder: a workbook loader and, when
 * the reference table opens, a look-up that says whether an institution code is known.
 */
#include "inspect/folder_options.h"

#include <memory>

#include <QFileInfo>

#include "base/error.h"
#include "grid/workbook_cell_source.h"

namespace inspect {

QString institutionsUnavailableNote()
{
    return QStringLiteral("Tabella delle istituzioni non disponibile: il codice ente non viene controllato.");
}

InspectOptions folderInspectOptions(const base::ProgramFolder& folder, store::ReferenceDb& reference,
                                    std::function<void(const QString&)> unavailable)
{
    InspectOptions options;
    if (!QFileInfo(folder.dir()).isDir())
        return options;
    options.workbooks = grid::workbookLoader(folder);
    // Told once, whether the table cannot be opened or a look-up fails later.
    auto told = std::make_shared<bool>(false);
    // The look-up below holds its own copy of this closure and outlives the call, so the flag sits
    // behind a shared pointer: both copies see the same value.
    auto tell = [told, unavailable = std::move(unavailable)] {
        if (*told)
            return;
        *told = true;
        if (unavailable)
            unavailable(institutionsUnavailableNote());
    };
    if (!reference.isOpen()) {
        try {
            reference.open();
        } catch (const base::Error&) {
            // The workbook loader set above is kept; knownInstitution alone stays unset.
            tell();
            return options;
        }
    }
    options.knownInstitution = [&reference, tell](const QString& code) {
        try {
            return reference.institutionByCadastralCode(code).has_value();
        } catch (const base::Error&) {
            tell();
            return true; // the institutions cannot be read: the code is not judged
        }
    };
    return options;
}

} // namespace inspect
