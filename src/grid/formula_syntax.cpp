/*
 * Decides whether a list of ixion tokens forms one complete expression whose references stay
 * inside the sheet. The grammar methods share one cursor into the tokens: each moves it past what
 * it accepts, and a false from any of them ends the whole check, so the cursor never has to go
 * back. Operator levels call down to single operands, while parentheses and function arguments
 * climb back to the top level one depth further in. Nothing is calculated.
 */
#include "grid/formula_syntax.h"

#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_opcode.hpp>

#include "grid/cell_range.h"

namespace grid {

namespace {

// Rows count from 0, so MAX_ROWS itself is already outside; a relative reference can resolve to a
// negative row, hence the lower bound.
bool rowInside(ixion::row_t row)
{
    return row >= 0 && row < MAX_ROWS;
}

bool colInside(ixion::col_t col)
{
    return col >= 0 && col < MAX_COLS;
}

/// A single cell inside the sheet: row and column both given and in bounds.
bool cellInside(const ixion::address_t& ref, const ixion::abs_address_t& pos)
{
    if (!ref.valid() || ref.row == ixion::row_unset || ref.column == ixion::column_unset)
        return false;
    const ixion::abs_address_t a = ref.to_abs(pos);
    return a.sheet == pos.sheet && rowInside(a.row) && colInside(a.column);
}

/// A range inside the sheet: each end inside, or whole columns (no rows at either end)
/// or whole rows (no columns at either end).
bool rangeInside(const ixion::range_t& ref, const ixion::abs_address_t& pos)
{
    if (!ref.valid())
        return false;
    // A:A leaves both rows unset and 1:1 both columns. When just one end lacks its row, neither
    // flag covers it and the loop below refuses that end.
    const bool wholeColumns = ref.first.row == ixion::row_unset && ref.last.row == ixion::row_unset;
    const bool wholeRows = ref.first.column == ixion::column_unset && ref.last.column == ixion::column_unset;
    if (wholeColumns && wholeRows)
        return false;
    for (const ixion::address_t& end : {ref.first, ref.last}) {
        const ixion::abs_address_t a = end.to_abs(pos);
        if (a.sheet != pos.sheet)
            return false;
        // For whole columns the row must be missing at this end; otherwise it must be given and in
        // bounds. The columns follow the same rule below.
        if (!(wholeColumns ? end.row == ixion::row_unset : end.row != ixion::row_unset && rowInside(a.row)))
            return false;
        if (!(wholeRows ? end.column == ixion::column_unset
                        : end.column != ixion::column_unset && colInside(a.column)))
            return false;
    }
    return true;
}

/// Recursive descent over the token stream, by precedence: comparison, "&", "+ -",
/// "* /", "^", unary sign, operand.
class TokenChecker
{
public:
    TokenChecker(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& pos)
        : m_tokens(tokens)
        , m_pos0(pos)
    {
    }

    // The last test refuses leftovers: two values in a row parse as one expression that stops at
    // token 1 of 2. The cursor is not rewound, so a checker serves for one call.
    bool check() { return !m_tokens.empty() && expression(0) && m_pos == m_tokens.size(); }

private:
    ixion::fopcode_t peek() const
    {
        // Past the end this gives an opcode that no operator level and no operand case accepts, so
        // callers may index m_tokens once a case has matched.
        return m_pos < m_tokens.size() ? m_tokens[m_pos]->get_opcode() : ixion::fop_unknown;
    }

    // Each level reads operands of the next tighter level. In 1+2*3, level 2 reads 1, meets "+",
    // and its right side at level 3 takes 2*3 whole. Chains of equal operators loop instead of
    // recursing, so their length does not deepen the stack.
    bool binary(int depth, int level)
    {
        if (level == 5)
            return unary(depth);
        if (!binary(depth, level + 1))
            return false;
        while (isOperatorOfLevel(peek(), level)) {
            ++m_pos;
            if (!binary(depth, level + 1))
                return false;
        }
        return true;
    }

    static bool isOperatorOfLevel(ixion::fopcode_t op, int level)
    {
        switch (level) {
        case 0:
            return op == ixion::fop_equal || op == ixion::fop_not_equal || op == ixion::fop_less ||
                   op == ixion::fop_greater || op == ixion::fop_less_equal || op == ixion::fop_greater_equal;
        case 1:
            return op == ixion::fop_concat;
        case 2:
            return op == ixion::fop_plus || op == ixion::fop_minus;
        case 3:
            return op == ixion::fop_multiply || op == ixion::fop_divide;
        case 4:
            return op == ixion::fop_exponent;
        default:
            return false;
        }
    }

    bool expression(int depth)
    {
        // Parentheses and arguments both come through here, so this one test bounds the recursion.
        if (depth > MAX_FORMULA_DEPTH)
            return false;
        return binary(depth, 0);
    }

    bool unary(int depth)
    {
        int signs = 0;
        // Signs are counted per operand and apart from the nesting depth. An exponent may carry
        // one too, as in 2^-3.
        while (peek() == ixion::fop_plus || peek() == ixion::fop_minus) {
            ++m_pos;
            if (++signs > MAX_FORMULA_DEPTH)
                return false;
        }
        return operand(depth);
    }

    bool operand(int depth)
    {
        switch (peek()) {
        case ixion::fop_value:
        case ixion::fop_string:
            ++m_pos;
            return true;
        case ixion::fop_single_ref:
            if (!cellInside(m_tokens[m_pos]->get_single_ref(), m_pos0))
                return false;
            ++m_pos;
            return true;
        case ixion::fop_range_ref:
            if (!rangeInside(m_tokens[m_pos]->get_range_ref(), m_pos0))
                return false;
            ++m_pos;
            return true;
        case ixion::fop_open:
            ++m_pos;
            if (!expression(depth + 1) || peek() != ixion::fop_close)
                return false;
            ++m_pos;
            return true;
        case ixion::fop_function: {
            const auto function = static_cast<ixion::formula_function_t>(m_tokens[m_pos]->get_uint32());
            if (function == ixion::formula_function_t::func_unknown)
                return false;
            ++m_pos;
            if (peek() != ixion::fop_open)
                return false;
            ++m_pos;
            // An empty argument list has to be accepted before the loop, because expression()
            // needs at least one operand.
            if (peek() == ixion::fop_close) {
                ++m_pos;
                return true;
            }
            while (true) {
                if (!expression(depth + 1))
                    return false;
                // A separator demands another argument, so SUM(1,) fails when operand() meets the
                // closing parenthesis. The number of arguments is not checked.
                if (peek() == ixion::fop_sep) {
                    ++m_pos;
                    continue;
                }
                if (peek() != ixion::fop_close)
                    return false;
                ++m_pos;
                return true;
            }
        }
        default:
            return false;
        }
    }

    // Held by reference, so the tokens must outlive the checker.
    const ixion::formula_tokens_t& m_tokens;
    const ixion::abs_address_t m_pos0; ///< the formula's cell
    std::size_t m_pos = 0;
};

} // namespace

bool isWellFormedFormula(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& pos)
{
    return TokenChecker(tokens, pos).check();
}

} // namespace grid
