#include "grid/formula_engine.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <map>

#include <ixion/address.hpp>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>

#include "grid/formula_syntax.h"

namespace grid {

namespace {

ixion::abs_address_t addressOf(int row, int col)
{
    return ixion::abs_address_t(0, row - 1, col - 1);
}

ErrorValue errorOf(ixion::formula_error_t error)
{
    switch (error) {
    case ixion::formula_error_t::ref_result_not_available:
        return ErrorValue::Ref;
    case ixion::formula_error_t::division_by_zero:
        return ErrorValue::Div0;
    case ixion::formula_error_t::name_not_found:
        return ErrorValue::Name;
    case ixion::formula_error_t::no_range_intersection:
        return ErrorValue::Null;
    default:
        return ErrorValue::Value;
    }
}

ixion::formula_result resultOf(const CellValue& value)
{
    switch (value.kind) {
    case CellValue::Kind::Number:
        return ixion::formula_result(value.number);
    case CellValue::Kind::Text:
        return ixion::formula_result(value.text.toStdString());
    case CellValue::Kind::Error:
        switch (value.error) {
        case ErrorValue::Ref:
            return ixion::formula_result(ixion::formula_error_t::ref_result_not_available);
        case ErrorValue::Div0:
            return ixion::formula_result(ixion::formula_error_t::division_by_zero);
        case ErrorValue::Name:
            return ixion::formula_result(ixion::formula_error_t::name_not_found);
        case ErrorValue::Null:
            return ixion::formula_result(ixion::formula_error_t::no_range_intersection);
        default:
            return ixion::formula_result(ixion::formula_error_t::invalid_value_type);
        }
    case CellValue::Kind::Empty:
        break;
    }
    return ixion::formula_result(0.0);
}

/// The cells the references of a formula cover, each range ordered and whole rows or
/// columns bounded by the sheet; for finding which formulas use which. Most formulas refer
/// to one or two ranges, kept without a piece of memory of their own.
using References = QVarLengthArray<CellRange, 2>;

References referencesOf(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& pos)
{
    References refs;
    for (const auto& token : tokens) {
        if (token->get_opcode() == ixion::fop_single_ref) {
            const ixion::abs_address_t a = token->get_single_ref().to_abs(pos);
            refs.append(CellRange::cell(a.row + 1, a.column + 1));
        } else if (token->get_opcode() == ixion::fop_range_ref) {
            ixion::abs_range_t range = token->get_range_ref().to_abs(pos);
            range.reorder();
            const int row1 = range.all_rows() ? 1 : range.first.row + 1;
            const int row2 = range.all_rows() ? MAX_ROWS : range.last.row + 1;
            const int col1 = range.all_columns() ? 1 : range.first.column + 1;
            const int col2 = range.all_columns() ? MAX_COLS : range.last.column + 1;
            refs.append(CellRange(row1, col1, row2, col2));
        }
    }
    return refs;
}

/// Whether two formulas have the same tokens, token by token (references relative to
/// their cells).
bool sameTokens(const ixion::formula_tokens_t& a, const ixion::formula_tokens_t& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return *x == *y; });
}

/// The first of the ordered `keys` that is not before `key`, looked for first among the
/// keys around position `near`: a formula mostly refers to cells close to its own, and a
/// range's next row is close to its last.
std::vector<CellKey>::const_iterator lowerBoundNear(const std::vector<CellKey>& keys, std::size_t near,
                                                    const CellKey& key)
{
    constexpr std::size_t AROUND = 32;
    const std::size_t from = near > AROUND ? near - AROUND : 0;
    const std::size_t to = std::min(keys.size(), near + AROUND);
    if ((from == 0 || keys[from - 1] < key) && (to == keys.size() || !(keys[to] < key))) {
        const auto begin = keys.begin();
        return std::lower_bound(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(to),
                                key);
    }
    return std::lower_bound(keys.begin(), keys.end(), key);
}

qint64 areaOf(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& pos)
{
    qint64 area = 0;
    for (const auto& token : tokens) {
        if (token->get_opcode() == ixion::fop_single_ref) {
            ++area;
        } else if (token->get_opcode() == ixion::fop_range_ref) {
            ixion::abs_range_t range = token->get_range_ref().to_abs(pos);
            range.reorder();
            const qint64 rows = range.all_rows() ? MAX_ROWS : range.last.row - range.first.row + 1;
            const qint64 cols = range.all_columns() ? MAX_COLS : range.last.column - range.first.column + 1;
            area += std::max<qint64>(rows, 1) * std::max<qint64>(cols, 1);
        }
    }
    return area;
}

QString invalidFormulaProblem(const CellKey& key)
{
    return QStringLiteral("la formula della cella %1 non è valida").arg(cellName(key.row, key.col));
}

QString formulaAreaProblem()
{
    return QStringLiteral("le formule si riferiscono a troppe celle");
}

/// Tells the model that a calculation runs, for as long as the object lives.
class CalculationScope
{
public:
    explicit CalculationScope(ixion::model_context& cxt)
        : m_cxt(cxt)
    {
        m_cxt.notify(ixion::formula_event_t::calculation_begins);
    }
    ~CalculationScope() { m_cxt.notify(ixion::formula_event_t::calculation_ends); }
    CalculationScope(const CalculationScope&) = delete;
    CalculationScope& operator=(const CalculationScope&) = delete;

private:
    ixion::model_context& m_cxt;
};

} // namespace

struct FormulaEngine::Impl
{
    ixion::model_context cxt{ixion::rc_size_t(MAX_ROWS, MAX_COLS)};
    std::unique_ptr<ixion::formula_name_resolver> resolver;
    /// What is kept of each formula cell besides the model's own cell, in one entry: a
    /// large workbook costs one piece of memory per formula here, not four.
    struct Formula
    {
        /// The cells it refers to (each range with all its cells), counted in totalArea;
        /// 0 for a formula refused for calculation.
        qint64 area = 0;
        /// What it refers to, for finding which formulas use which.
        References references;
    };
    std::map<CellKey, Formula> formulas;
    /// Formulas not given to the model for calculation, and the error they show.
    std::map<CellKey, ErrorValue> invalidCells;
    qint64 totalArea = 0;
    /// The tokens of the formula put last, and of the one put last in each column, for
    /// sharedTokens().
    ixion::formula_tokens_store_ptr_t lastPut;
    std::vector<ixion::formula_tokens_store_ptr_t> lastInColumn;
    ixion::abs_range_set_t modifiedCells;
    ixion::abs_range_set_t dirtyFormulas;
    /// The formula cells in an order where each comes after the formulas it uses (cells
    /// of circular references last) and the longest chain of formulas using formulas;
    /// worked out again after a formula changed.
    std::vector<CellKey> order;
    int deepestChain = 0;
    bool orderStale = true;
    /// Whether the model's own tracker knows which formula cells use which cells. It is
    /// only needed to find what a change affects, so it is filled at the first such
    /// calculation: a workbook that is only read and calculated whole never pays for it.
    bool tracking = false;

    Impl()
    {
        cxt.append_sheet("Foglio1");
        resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
    }

    /// Tokens of a formula at a cell; nothing when it is not well built.
    std::optional<ixion::formula_tokens_t> parse(const ixion::abs_address_t& pos, const QString& formula)
    {
        if (formula.isEmpty() || formula.size() > MAX_FORMULA_LENGTH)
            return std::nullopt;
        try {
            ixion::formula_tokens_t tokens =
                ixion::parse_formula_string(cxt, pos, *resolver, formula.toStdString());
            if (!isWellFormedFormula(tokens, pos))
                return std::nullopt;
            return tokens;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    void dropFormula(int row, int col)
    {
        const CellKey key{row, col};
        if (const auto it = formulas.find(key); it != formulas.end()) {
            if (tracking)
                ixion::unregister_formula_cell(cxt, addressOf(row, col));
            orderStale = true;
            totalArea -= it->second.area;
            formulas.erase(it);
        }
        invalidCells.erase(key);
        dirtyFormulas.erase(ixion::abs_range_t(addressOf(row, col)));
    }

    /// The tokens of a formula at `key`, shared with the formula put last, or with the one
    /// put last in the same column, when it is the same formula copied there: its
    /// references are kept relative to the cell, so a formula filled down a column or
    /// across a row has the same tokens in every cell, and the model keeps them once.
    ixion::formula_tokens_store_ptr_t sharedTokens(const CellKey& key, ixion::formula_tokens_t tokens)
    {
        if (lastInColumn.empty())
            lastInColumn.resize(static_cast<std::size_t>(MAX_COLS) + 1);
        ixion::formula_tokens_store_ptr_t unused;
        ixion::formula_tokens_store_ptr_t& above =
            key.col >= 1 && key.col <= MAX_COLS ? lastInColumn[static_cast<std::size_t>(key.col)] : unused;
        if (lastPut && sameTokens(lastPut->get(), tokens)) {
            above = lastPut;
        } else if (above && sameTokens(above->get(), tokens)) {
            lastPut = above;
        } else {
            lastPut = ixion::formula_tokens_store::create();
            lastPut->get() = std::move(tokens);
            above = lastPut;
        }
        return lastPut;
    }

    /// Puts a formula into a cell that holds none. Returns whether it is accepted for
    /// calculation. Unless `loading` (where nothing is left pending), a formula without a
    /// result waits for the next calculation.
    bool putFormula(const CellKey& key, const QString& formula, const std::optional<CellValue>& lastResult,
                    bool loading = false)
    {
        const ixion::abs_address_t pos = addressOf(key.row, key.col);
        std::optional<ixion::formula_tokens_t> tokens = parse(pos, formula);
        std::optional<ErrorValue> error;
        Formula kept;
        if (!tokens) {
            error = ErrorValue::Name;
        } else {
            const qint64 area = areaOf(*tokens, pos);
            if (totalArea + area > MAX_FORMULA_AREA) {
                error = ErrorValue::Num;
            } else {
                kept.area = area;
                kept.references = referencesOf(*tokens, pos);
                totalArea += area;
            }
        }
        const bool valid = !error.has_value();
        ixion::formula_tokens_store_ptr_t store;
        if (valid) {
            store = sharedTokens(key, std::move(*tokens));
        } else {
            store = ixion::formula_tokens_store::create();
            store->get() = ixion::create_formula_error_tokens(cxt, formula.toStdString(), "syntax");
        }
        ixion::formula_cell* fc = lastResult && valid ? cxt.set_formula_cell(pos, store, resultOf(*lastResult))
                                                      : cxt.set_formula_cell(pos, store);
        if (tracking)
            ixion::register_formula_cell(cxt, pos, fc);
        formulas.insert_or_assign(formulas.end(), key, std::move(kept));
        orderStale = true;
        if (error)
            invalidCells[key] = *error;
        if (!loading && (!lastResult || !valid))
            dirtyFormulas.insert(ixion::abs_range_t(pos));
        return valid;
    }

    void startTracking()
    {
        if (tracking)
            return;
        for (const auto& [key, formula] : formulas) {
            const ixion::abs_address_t pos = addressOf(key.row, key.col);
            ixion::register_formula_cell(cxt, pos, cxt.get_formula_cell(pos));
        }
        tracking = true;
    }

    /// Works out `order` and `deepestChain` without recursion, however long the chains.
    void sortFormulas()
    {
        orderStale = false;
        std::vector<CellKey> nodes;
        std::vector<const References*> references;
        nodes.reserve(formulas.size());
        references.reserve(formulas.size());
        for (const auto& [key, formula] : formulas) {
            nodes.push_back(key);
            references.push_back(&formula.references);
        }
        const std::size_t n = nodes.size();
        std::vector<std::size_t> pending(n, 0); // formulas used and not yet placed
        // Each use of a formula by a formula, (used, user), users in their order.
        std::vector<std::pair<std::size_t, std::size_t>> uses;
        for (std::size_t user = 0; user < n; ++user) {
            for (const CellRange& r : *references[user]) {
                std::size_t near = user;
                for (int row = r.row1; row <= r.row2; ++row) {
                    auto it = lowerBoundNear(nodes, near, CellKey{row, r.col1});
                    for (; it != nodes.end() && it->row == row && it->col <= r.col2; ++it) {
                        uses.emplace_back(static_cast<std::size_t>(it - nodes.begin()), user);
                        ++pending[user];
                    }
                    near = static_cast<std::size_t>(it - nodes.begin());
                }
            }
        }
        // The users of formula i are users[firstUser[i]] up to users[firstUser[i + 1]]: all in
        // three pieces of memory, however many formulas.
        std::vector<std::size_t> firstUser(n + 1, 0);
        for (const auto& use : uses)
            ++firstUser[use.first + 1];
        for (std::size_t i = 0; i < n; ++i)
            firstUser[i + 1] += firstUser[i];
        std::vector<std::size_t> users(uses.size());
        {
            std::vector<std::size_t> next(firstUser.begin(), firstUser.end() - 1);
            for (const auto& use : uses)
                users[next[use.first]++] = use.second;
        }
        uses = {};
        std::vector<int> depth(n, 1);
        std::vector<std::size_t> ready;
        for (std::size_t i = 0; i < n; ++i) {
            if (pending[i] == 0)
                ready.push_back(i);
        }
        std::vector<bool> placed(n, false);
        order.clear();
        order.reserve(n);
        deepestChain = 0;
        while (!ready.empty()) {
            const std::size_t i = ready.back();
            ready.pop_back();
            placed[i] = true;
            order.push_back(nodes[i]);
            deepestChain = std::max(deepestChain, depth[i]);
            for (std::size_t u = firstUser[i]; u < firstUser[i + 1]; ++u) {
                const std::size_t formula = users[u];
                depth[formula] = std::max(depth[formula], depth[i] + 1);
                if (--pending[formula] == 0)
                    ready.push_back(formula);
            }
        }
        // Cells in or after a circular reference come last; their chains may be as long as
        // there are such cells (a sheet holds fewer cells than an int counts).
        const auto unplaced = static_cast<int>(n - order.size());
        deepestChain = std::max(deepestChain, unplaced);
        for (std::size_t i = 0; i < n; ++i) {
            if (!placed[i])
                order.push_back(nodes[i]);
        }
    }
};

FormulaEngine::FormulaEngine() = default;

FormulaEngine::~FormulaEngine() = default;

FormulaEngine::Impl& FormulaEngine::impl() const
{
    if (!m_impl)
        m_impl = std::make_unique<Impl>();
    return *m_impl;
}

void FormulaEngine::clear()
{
    m_impl.reset();
}

void FormulaEngine::setNumber(int row, int col, double value)
{
    impl().dropFormula(row, col);
    impl().cxt.set_numeric_cell(addressOf(row, col), value);
    impl().modifiedCells.insert(ixion::abs_range_t(addressOf(row, col)));
}

void FormulaEngine::setText(int row, int col, const QString& text)
{
    impl().dropFormula(row, col);
    impl().cxt.set_string_cell(addressOf(row, col), text.toStdString());
    impl().modifiedCells.insert(ixion::abs_range_t(addressOf(row, col)));
}

void FormulaEngine::setEmpty(int row, int col)
{
    impl().dropFormula(row, col);
    impl().cxt.empty_cell(addressOf(row, col));
    impl().modifiedCells.insert(ixion::abs_range_t(addressOf(row, col)));
}

bool FormulaEngine::setFormula(int row, int col, const QString& formula,
                               const std::optional<CellValue>& lastResult)
{
    Impl& d = impl();
    d.dropFormula(row, col);
    const bool valid = d.putFormula(CellKey{row, col}, formula, lastResult);
    // Cells that use this one see a new value as well.
    d.modifiedCells.insert(ixion::abs_range_t(addressOf(row, col)));
    return valid;
}

std::optional<QString> FormulaEngine::load(std::map<CellKey, Cell>& cells, StoredResults stored)
{
    clear();
    Impl& d = impl();
    std::optional<QString> problem;
    for (auto& [key, cell] : cells) {
        if (cell.hasFormula()) {
            const std::optional<CellValue> lastResult =
                stored == StoredResults::Kept ? std::optional<CellValue>(cell.value) : std::nullopt;
            if (d.putFormula(key, cell.formula, lastResult, true))
                continue;
            cell.value = result(key.row, key.col);
            if (!problem)
                problem = cell.value.error == ErrorValue::Num ? formulaAreaProblem() : invalidFormulaProblem(key);
        } else if (cell.value.kind == CellValue::Kind::Number) {
            d.cxt.set_numeric_cell(addressOf(key.row, key.col), cell.value.number);
        } else if (cell.value.kind == CellValue::Kind::Text) {
            d.cxt.set_string_cell(addressOf(key.row, key.col), cell.value.text.toStdString());
        }
    }
    // The stored results are the state of reference: nothing is pending.
    discardPendingChanges();
    return problem;
}

bool FormulaEngine::isValidFormula(int row, int col, const QString& formula) const
{
    return impl().parse(addressOf(row, col), formula).has_value();
}

std::optional<qint64> FormulaEngine::referencedCells(int row, int col, const QString& formula) const
{
    const std::optional<ixion::formula_tokens_t> tokens = impl().parse(addressOf(row, col), formula);
    if (!tokens)
        return std::nullopt;
    return areaOf(*tokens, addressOf(row, col));
}

std::optional<QString> FormulaEngine::moveFormula(const QString& formula, int fromRow, int fromCol, int toRow,
                                                  int toCol) const
{
    const std::optional<ixion::formula_tokens_t> tokens = impl().parse(addressOf(fromRow, fromCol), formula);
    if (!tokens)
        return std::nullopt;
    try {
        const QString moved = QString::fromStdString(
            ixion::print_formula_tokens(impl().cxt, addressOf(toRow, toCol), *impl().resolver, *tokens));
        if (!isValidFormula(toRow, toCol, moved))
            return std::nullopt;
        return moved;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void FormulaEngine::discardPendingChanges()
{
    if (!m_impl)
        return;
    m_impl->modifiedCells.clear();
    m_impl->dirtyFormulas.clear();
}

bool FormulaEngine::hasPendingChanges() const
{
    return m_impl && (!m_impl->modifiedCells.empty() || !m_impl->dirtyFormulas.empty());
}

std::vector<CellKey> FormulaEngine::calculate(bool everything)
{
    Impl& d = impl();
    if (d.orderStale)
        d.sortFormulas();
    std::vector<ixion::abs_range_t> order;
    // The whole workbook, or a change whose chains of formulas are too long for the
    // engine's own (recursive) search of what it affects: every formula in the order
    // worked out here, each after the ones it uses. Otherwise the engine finds the
    // formulas the change reaches.
    if (everything || d.deepestChain > MAX_ENGINE_CHAIN) {
        order.reserve(d.order.size());
        for (const CellKey& key : d.order)
            order.emplace_back(addressOf(key.row, key.col));
    } else {
        try {
            d.startTracking();
            order = ixion::query_and_sort_dirty_cells(d.cxt, d.modifiedCells, &d.dirtyFormulas);
        } catch (const std::exception&) {
            order.clear();
            for (const CellKey& key : d.order)
                order.emplace_back(addressOf(key.row, key.col));
        }
    }
    d.modifiedCells.clear();
    d.dirtyFormulas.clear();

    CalculationScope scope(d.cxt);
    std::vector<std::pair<ixion::abs_address_t, ixion::formula_cell*>> cells;
    cells.reserve(order.size());
    for (const ixion::abs_range_t& range : order) {
        if (ixion::formula_cell* fc = d.cxt.get_formula_cell(range.first)) {
            fc->reset();
            cells.emplace_back(range.first, fc);
        }
    }
    for (auto& [pos, fc] : cells) {
        try {
            fc->check_circular(d.cxt, pos);
        } catch (const std::exception&) {
            fc->set_result_cache(ixion::formula_result(ixion::formula_error_t::ref_result_not_available));
        }
    }
    for (auto& [pos, fc] : cells) {
        try {
            fc->interpret(d.cxt, pos);
        } catch (const std::exception&) {
            // Functions the engine does not have, and any other failure of one formula.
            fc->set_result_cache(ixion::formula_result(ixion::formula_error_t::invalid_value_type));
        }
    }
    std::vector<CellKey> calculated;
    calculated.reserve(cells.size());
    if (everything) {
        // Every formula cell: the model has one for each formula kept here.
        for (const auto& entry : d.formulas)
            calculated.push_back(entry.first);
    } else {
        for (const auto& [pos, fc] : cells)
            calculated.push_back(CellKey{pos.row + 1, pos.column + 1});
        std::sort(calculated.begin(), calculated.end());
    }
    return calculated;
}

std::optional<QString> findFormulaProblem(const std::map<CellKey, Cell>& cells)
{
    const FormulaEngine engine;
    qint64 area = 0;
    for (const auto& [key, cell] : cells) {
        if (!cell.hasFormula())
            continue;
        const std::optional<qint64> referenced = engine.referencedCells(key.row, key.col, cell.formula);
        if (!referenced)
            return invalidFormulaProblem(key);
        area += *referenced;
        if (area > MAX_FORMULA_AREA)
            return formulaAreaProblem();
    }
    return std::nullopt;
}

CellValue FormulaEngine::result(int row, int col) const
{
    if (const auto it = impl().invalidCells.find(CellKey{row, col}); it != impl().invalidCells.end())
        return CellValue::ofError(it->second);
    const ixion::formula_cell* fc = impl().cxt.get_formula_cell(addressOf(row, col));
    if (!fc)
        return CellValue();
    try {
        // Read in place: the workbook has no grouped (array) formulas, whose cells would each
        // need their own piece of the result.
        const ixion::formula_result& r =
            fc->get_raw_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
        switch (r.get_type()) {
        case ixion::formula_result::result_type::value:
            if (!std::isfinite(r.get_value()))
                return CellValue::ofError(ErrorValue::Num);
            return CellValue::ofNumber(r.get_value());
        case ixion::formula_result::result_type::string: {
            // A text longer than a cell may hold is an error, as in spreadsheets.
            QString text = QString::fromStdString(r.get_string());
            if (text.size() > MAX_TEXT_LENGTH)
                return CellValue::ofError(ErrorValue::Value);
            return CellValue::ofText(std::move(text));
        }
        case ixion::formula_result::result_type::error:
            return CellValue::ofError(errorOf(r.get_error()));
        case ixion::formula_result::result_type::matrix:
            return CellValue::ofError(ErrorValue::Value);
        }
    } catch (const std::exception&) {
        return CellValue::ofError(ErrorValue::Ref);
    }
    return CellValue::ofError(ErrorValue::Value);
}

} // namespace grid
