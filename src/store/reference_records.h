#pragma once

#include <QString>

namespace store {

/// One row of the institutions table. `cadastralCode` is empty for an institution that
/// can only be found through the code list; `code` is empty for a comune whose survey
/// code is not known (a comune merged into another one).
struct InstitutionRecord
{
    QString cadastralCode; // COD_CATAST, upper case
    QString code;          // Codice
    QString name;          // Denominazione
    friend bool operator==(const InstitutionRecord&, const InstitutionRecord&) = default;
};

/// One row of the reference amounts table.
struct AmountRecord
{
    QString categoryCode; // CODICE
    QString itemCode;     // VOCE
    double amount = 0;    // IMPORTO, euro per year
    friend bool operator==(const AmountRecord&, const AmountRecord&) = default;
};

} // namespace store
