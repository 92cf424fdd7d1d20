#pragma once

#include <ixion/formula_tokens.hpp>

namespace grid {

/// Deepest nesting of parentheses and function calls a formula may have.
constexpr int MAX_FORMULA_DEPTH = 64;
/// Longest formula text accepted, in characters.
constexpr int MAX_FORMULA_LENGTH = 8192;

/// The formula engine's tokenizer accepts any sequence of tokens; this checks that the
/// tokens form one well-built expression: operands and operators alternate, parentheses
/// and function calls close, only known functions, no names, at most MAX_FORMULA_DEPTH
/// levels of nesting.
bool isWellFormedFormula(const ixion::formula_tokens_t& tokens);

} // namespace grid
