#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "store/reference_records.h"

namespace store {

/// Reads the ';'-separated source files of the reference tables (UTF-8, or Windows-1252
/// when the file is not valid UTF-8; fields may be enclosed in double quotes).
///
/// Institutions: header "COD_CATAST;Codice;Denominazione", then one institution a line:
/// a cadastral code of 4 letters or digits (empty for an institution without one), a
/// survey code of 1 to 5 digits (may be empty), a name. Reference amounts: header
/// "CODICE;VOCE;IMPORTO", then a staff category code of 6 letters or digits, an item
/// code of 3 letters or digits and a yearly amount not below 0 (dot or comma before at
/// most two decimals). Header names are compared without regard to letter case; blank
/// lines are skipped.
///
/// The whole file is checked before anything is returned: any fault throws base::Error
/// listing the faulty lines by number.
class ReferenceCsv
{
public:
    static QList<InstitutionRecord> readInstitutions(const QString& path);
    static QList<AmountRecord> readAmounts(const QString& path);

    /// The same checks on the bytes of a file; `fileName` names it in the messages.
    static QList<InstitutionRecord> parseInstitutions(const QByteArray& bytes, const QString& fileName);
    static QList<AmountRecord> parseAmounts(const QByteArray& bytes, const QString& fileName);
};

} // namespace store
