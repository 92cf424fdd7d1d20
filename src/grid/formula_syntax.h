#pragma once

#include <ixion/address.hpp>
#include <ixion/formula_tokens.hpp>

#include "grid/workbook_limits.h"

namespace grid {

/// The formula engine's tokenizer accepts any sequence of tokens; this checks that the
/// tokens form one well-built expression: operands and operators alternate, parentheses
/// and function calls close, only known functions, no names, at most MAX_FORMULA_DEPTH
/// levels of nesting, and every reference, taken from the formula's cell `pos`, lies
/// inside the sheet (a reference without its column, as "$42", or beyond the last row
/// is refused; whole columns "A:A" and whole rows "1:1" are ranges inside the sheet).
bool isWellFormedFormula(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& pos);

} // namespace grid
