#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "store/reference_records.h"

namespace forms {

/// The institutions of the reference database, as the general form's Belfiore look-up
/// needs them.
class InstitutionLookup
{
public:
    virtual ~InstitutionLookup() = default;

    /// The survey code (IGOP) of the first institution whose cadastral (Belfiore) code
    /// equals `belfiore` without regard to letter case; nothing when there is none. May
    /// throw base::Error when the reference database cannot be read.
    virtual std::optional<QString> codeForCadastral(const QString& belfiore) = 0;
    /// Every institution, for the code list. May throw base::Error like the look-up.
    virtual QList<store::InstitutionRecord> institutions() { return {}; }
};

} // namespace forms
