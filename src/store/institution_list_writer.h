#pragma once

#include <QList>
#include <QString>

#include "store/reference_records.h"

namespace store {

/// Writes the code list spreadsheet "ListaIstituzioni.xlsx" kept beside the institutions
/// table: one sheet with the cadastral code, the survey code and the name of every
/// institution, in the order of the names, the survey codes (the codes to consider) on a
/// yellow background. An Office Open XML workbook, under the name that says so.
///
/// The new file replaces `target` only once it is complete. Throws base::Error.
class InstitutionListWriter
{
public:
    static void write(const QList<InstitutionRecord>& rows, const QString& target);
};

} // namespace store
