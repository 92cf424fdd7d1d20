#pragma once

#include "base/cell_source.h"
#include "transmit/writer_context.h"

namespace transmit {

/// D43MNF (TabSici1) then D43MND (TabSici2): one record per answered item and per
/// non-empty note block. Nothing is read when TABCOMP character 16 is not "S".
bool WriteContractInfoRecords(WriterContext& ctx, const WorkbookLoader& load);

} // namespace transmit
