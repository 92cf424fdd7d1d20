#pragma once

#include <QList>
#include <QString>

#include "store/reference_records.h"

namespace store {

/// Writes the database files of the reference tables. A new file is built beside the
/// target under a temporary name and takes the target's place only once it is complete,
/// so a failure (full disk, folder not writable) leaves the old file whole. Throws
/// base::Error.
class ReferenceTableWriter
{
public:
    static void writeInstitutions(const QList<InstitutionRecord>& rows, const QString& target);
    static void writeAmounts(const QList<AmountRecord>& rows, const QString& target);
};

} // namespace store
