/*
 * Swaps in a new amounts table around an open connection, holding back an import error until the
 * connection has been reopened.
 */
#include "app/reference_amounts.h"

#include "app/folder_access.h"
#include "base/error.h"
#include "store/amounts_import.h"
#include "store/reference_db.h"

namespace app {

int loadReferenceAmounts(FolderAccess& access, const QString& csvPath, store::ReferenceDb* open)
{
    if (open)
        open->close();
    int count = 0;
    QString failure;
    try {
        count = store::importAmounts(access.folder(), csvPath);
    } catch (const base::Error& e) {
        failure = e.userText();
    }
    if (open) {
        try {
            open->open();
        } catch (const base::Error& e) {
            // A failed reopen is appended after a blank line, so one exception carries both
            // reasons.
            failure += (failure.isEmpty() ? QString() : QStringLiteral("\n\n")) + e.userText();
        }
    }
    if (!failure.isEmpty())
        throw base::Error(failure);
    return count;
}

} // namespace app
