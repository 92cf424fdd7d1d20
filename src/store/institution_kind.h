#pragma once

#include <QString>

#include "store/reference_records.h"

namespace store {

/// What kind of institution a row of the institutions table is, for the code list.
enum class InstitutionKind { Comune, UnioneDiComuni, ComunitaMontana, Altro };

/// The kind of an institution. The look-up codes given to institutions without a
/// cadastral code tell it first: "U" and three characters for a union of comuni, "N" for
/// a mountain community (no cadastral code of a comune begins with either letter); a row
/// without a code is judged by the beginning of its name.
InstitutionKind institutionKind(const InstitutionRecord& row);

/// The kind as the code list shows it: "Comune", "Unione di comuni", "Comunità montana",
/// "Altro ente".
QString institutionKindText(InstitutionKind kind);

} // namespace store
