#pragma once

#include "checks/check_data.h"
#include "checks/finding.h"

namespace checks {

/// The staff reconciliations, all blocking: "Squadratura n. 1", "Squadratura 2" for
/// tables 7, 8 and 9, "Squadratura 4" and "Squadratura 7", in this order.
void staffReconciliations(const CheckData& data, Findings& out);

} // namespace checks
