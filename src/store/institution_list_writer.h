#pragma once

#include <QList>
#include <QString>

#include "store/reference_records.h"

namespace store {

/// Writes the code list spreadsheet "ListaIstituzioni.xls" that "Visualizza Lista
/// Codici" opens: one sheet with the cadastral code, the survey code and the name of
/// every institution, in the order of the names, the survey codes (the codes to
/// consider) on a yellow background. The content is an Office Open XML workbook (what
/// spreadsheet programs write as .xlsx) under the .xls name the program opens.
///
/// The new file replaces `target` only once it is complete. Throws base::Error.
class InstitutionListWriter
{
public:
    static void write(const QList<InstitutionRecord>& rows, const QString& target);
};

} // namespace store
