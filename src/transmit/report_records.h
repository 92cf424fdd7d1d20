#pragma once

#include <vector>

#include "base/cell_source.h"
#include "transmit/writer_context.h"

namespace transmit {

/// The records of the report tables, one per non-zero cell, each line 800 characters.
/// They are always read, whatever TABCOMP says.
bool WriteTab18Records(WriterContext& ctx, const WorkbookLoader& load);
bool WriteTab19Records(WriterContext& ctx, const WorkbookLoader& load);
bool WriteTab20Records(WriterContext& ctx, const WorkbookLoader& load);

/// The shares of one column of Table 19 in hundredths: each positive number's part of the
/// column total rounded to two decimals, the last positive row taking what makes the
/// total exactly 100,00. `values` are the numbers of the rows read, in order.
std::vector<int> tab19SharesInHundredths(const std::vector<double>& values);

} // namespace transmit
