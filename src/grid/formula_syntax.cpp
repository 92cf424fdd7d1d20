#include "grid/formula_syntax.h"

#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_opcode.hpp>

namespace grid {

namespace {

/// Recursive descent over the token stream, by precedence: comparison, "&", "+ -",
/// "* /", "^", unary sign, operand.
class TokenChecker
{
public:
    explicit TokenChecker(const ixion::formula_tokens_t& tokens)
        : m_tokens(tokens)
    {
    }

    bool check() { return !m_tokens.empty() && expression(0) && m_pos == m_tokens.size(); }

private:
    ixion::fopcode_t peek() const
    {
        return m_pos < m_tokens.size() ? m_tokens[m_pos]->get_opcode() : ixion::fop_unknown;
    }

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
        if (depth > MAX_FORMULA_DEPTH)
            return false;
        return binary(depth, 0);
    }

    bool unary(int depth)
    {
        int signs = 0;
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
        case ixion::fop_single_ref:
        case ixion::fop_range_ref:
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
            if (peek() == ixion::fop_close) {
                ++m_pos;
                return true;
            }
            while (true) {
                if (!expression(depth + 1))
                    return false;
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

    const ixion::formula_tokens_t& m_tokens;
    std::size_t m_pos = 0;
};

} // namespace

bool isWellFormedFormula(const ixion::formula_tokens_t& tokens)
{
    return TokenChecker(tokens).check();
}

} // namespace grid
