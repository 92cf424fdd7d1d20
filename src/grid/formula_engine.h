#pragma once

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "grid/cell.h"
#include "grid/cell_range.h"

namespace grid {

/// Longest chain of formulas using formulas that the engine's own (recursive) sort of the
/// cells to calculate is given; longer chains are calculated in an order found without
/// recursion. The tables' chains are a few links long.
constexpr int MAX_ENGINE_CHAIN = 256;

/// The calculation side of a workbook: a mirror of the cell values and formulas in an
/// ixion model, which parses the formulas (Excel A1 syntax), tracks which formula cells
/// depend on which cells and calculates them. Workbook keeps the cells themselves and
/// tells the engine every change; the engine never decides what a cell holds.
///
/// A formula that is not well built, or that refers to a cell outside the sheet, gets
/// the error #NAME?; circular references give #REF!; a function the engine lacks gives
/// #VALUE!; a formula that would make all the formulas together refer to more than
/// MAX_FORMULA_AREA cells gets #NUM! (it keeps calculation time bounded whatever a file
/// holds). Calculation never throws.
class FormulaEngine
{
public:
    FormulaEngine();
    ~FormulaEngine();
    FormulaEngine(const FormulaEngine&) = delete;
    FormulaEngine& operator=(const FormulaEngine&) = delete;

    /// Forgets every cell.
    void clear();

    void setNumber(int row, int col, double value);
    void setText(int row, int col, const QString& text);
    void setEmpty(int row, int col);
    /// Puts a formula (without "="). `lastResult`, when given, is taken as the cell's
    /// current result until the next calculation of the cell (a result read from a file).
    /// Returns false when the formula is not well built; the cell then holds #NAME?.
    bool setFormula(int row, int col, const QString& formula,
                    const std::optional<CellValue>& lastResult = {});

    /// What load() makes of the values a file stores for its formulas.
    enum class StoredResults {
        /// Each formula's current result until it is calculated.
        Kept,
        /// Nothing: the caller calculates every formula right after loading (a workbook
        /// that recalculates by itself), so the model is spared a result per formula.
        Recalculated,
    };

    /// Puts every cell at once, as a file holds them: numbers, texts and formulas, each
    /// formula with its stored value as its current result unless `stored` says the
    /// caller calculates them all next; nothing is pending afterwards. A formula that is
    /// refused (as setFormula) gets its error as the cell's value. Returns what
    /// findFormulaProblem says of the same cells; the cells are put all the same.
    std::optional<QString> load(std::map<CellKey, Cell>& cells, StoredResults stored = StoredResults::Kept);

    /// Whether the formula is well built at that cell.
    bool isValidFormula(int row, int col, const QString& formula) const;
    /// How many cells the formula refers to at that cell (each range with all its cells);
    /// nothing when it is not well built.
    std::optional<qint64> referencedCells(int row, int col, const QString& formula) const;
    /// The formula of (fromRow, fromCol) as it reads when copied to (toRow, toCol):
    /// relative references move, absolute ones stay. Nothing when the formula is not
    /// well built or a moved reference leaves the sheet.
    std::optional<QString> moveFormula(const QString& formula, int fromRow, int fromCol, int toRow,
                                       int toCol) const;

    /// Calculates the formula cells that depend on what changed since the last
    /// calculation, or every formula cell when `everything`. Returns the cells calculated,
    /// in row order.
    std::vector<CellKey> calculate(bool everything);
    /// Forgets what changed since the last calculation, as if it had been calculated
    /// (after loading cells together with their stored results).
    void discardPendingChanges();
    /// Whether something changed since the last calculation.
    bool hasPendingChanges() const;
    /// The current result of a formula cell (empty for a cell without formula).
    CellValue result(int row, int col) const;

private:
    struct Impl;
    /// The model, made when first needed: a workbook that is about to be replaced by one
    /// read from a file never needs its own.
    Impl& impl() const;

    mutable std::unique_ptr<Impl> m_impl;
};

/// Why the formulas of these cells cannot be given to the engine, or nothing: a formula
/// that is not well built at its cell (references outside the sheet included), or all
/// of them together referring to more than MAX_FORMULA_AREA cells. Italian, to follow
/// "la formula della cella B4 non è valida"-style messages.
std::optional<QString> findFormulaProblem(const std::map<CellKey, Cell>& cells);

} // namespace grid
