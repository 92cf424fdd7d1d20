#include "store/data_files.h"

#include "store/entity_settings.h"

namespace store {

base::FileAccess dataFileAccess(const QString& fileName)
{
    for (const QString& secret : {entitySettingsFileName(), historyFileName()}) {
        if (fileName.compare(secret, Qt::CaseInsensitive) == 0)
            return base::FileAccess::Private;
    }
    return base::FileAccess::Shared;
}

} // namespace store
