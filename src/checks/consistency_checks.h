#pragma once

#include "checks/check_data.h"
#include "checks/finding.h"

namespace checks {

/// The families that follow the staff reconciliations, in run order: the spending and
/// absence inconsistencies 1 to 9 (not blocking), the contract-information notes and the
/// notes of Table 1 (blocking), and the report tables 18, 19, 20 (blocking, report).
void consistencyChecks(const CheckData& data, Findings& out);

} // namespace checks
