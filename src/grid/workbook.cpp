/*
 * Keeps the cells and the formula engine in step. Setters go through storeValue or storeFormula,
 * which change the stored cell and the engine together, and then afterContentChange, which tells
 * the listeners and recalculates if AutoRecalc is on. Results flow back from the engine into the
 * stored cells in recalculate, so the getters here just read the data. A new setter must follow
 * the same order, or formulas would work from old content.
 */
#include "grid/workbook.h"

#include <algorithm>
#include <cmath>

#include "base/italian.h"
#include "grid/entry_parser.h"
#include "grid/formula_engine.h"
#include "grid/number_format.h"
#include "grid/workbook_listener.h"

namespace grid {

namespace {

// Tests the fixed limits of a sheet, not the workbook's current extent (maxRow, maxCol), which
// CanUserEdit uses.
bool insideSheet(int r, int c)
{
    return r >= 1 && r <= MAX_ROWS && c >= 1 && c <= MAX_COLS;
}

} // namespace

Workbook::Workbook()
    : m_engine(std::make_unique<FormulaEngine>())
{
}

// Defined here because the header only forward-declares FormulaEngine, and unique_ptr needs the
// complete type to delete it.
Workbook::~Workbook() = default;

// Adding a listener twice has no effect, so it is not told twice. The workbook does not own its
// listeners.
void Workbook::addListener(WorkbookListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Workbook::removeListener(WorkbookListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

// Looking up an absent cell inserts it, so a caller that may leave it at its defaults must call
// normalize afterwards.
Cell& Workbook::writableCell(int r, int c)
{
    if (!insideSheet(r, c))
        throw WorkbookError(
            QStringLiteral("La cella di riga %1, colonna %2 è fuori dal foglio.").arg(r).arg(c));
    return m_data.cells[CellKey{r, c}];
}

// This may erase the cell: a reference from writableCell must not be used after it.
void Workbook::normalize(int r, int c)
{
    const auto it = m_data.cells.find(CellKey{r, c});
    if (it != m_data.cells.end() && it->second.isDefault())
        m_data.cells.erase(it);
}

void Workbook::storeValue(int r, int c, const CellValue& value)
{
    Cell& cell = writableCell(r, c);
    // A plain value replaces the formula; left in place, it would overwrite the value at the next
    // calculation.
    cell.formula.clear();
    cell.value = value;
    switch (value.kind) {
    case CellValue::Kind::Number:
        m_engine->setNumber(r, c, value.number);
        break;
    case CellValue::Kind::Text:
        m_engine->setText(r, c, value.text);
        break;
    case CellValue::Kind::Empty:
    case CellValue::Kind::Error:
        m_engine->setEmpty(r, c);
        break;
    }
    normalize(r, c);
}

// No normalize is needed here, as callers pass a formula that is not empty. A refused formula
// stays stored as written, next to its error.
bool Workbook::storeFormula(int r, int c, const QString& formula)
{
    Cell& cell = writableCell(r, c);
    cell.formula = formula;
    // Until it is calculated the cell shows nothing, or the error of a formula that is
    // refused.
    const bool valid = m_engine->setFormula(r, c, formula);
    cell.value = valid ? CellValue() : m_engine->result(r, c);
    return valid;
}

void Workbook::afterContentChange(const CellRange& range)
{
    // Listeners hear of the edited range first, then of each formula cell whose result changed,
    // from recalculate.
    for (WorkbookListener* l : m_listeners)
        l->cellsChanged(range);
    if (m_data.autoRecalc)
        recalculate(false);
}

void Workbook::recalculate(bool everything)
{
    const std::vector<CellKey> calculated = m_engine->calculate(everything);
    // Many cells (a workbook calculated whole) are reached walking the cells in row order,
    // as they come; a few are looked up.
    const bool walk = calculated.size() > m_data.cells.size() / 8;
    // The walk only moves forward, so it relies on the engine returning keys in ascending order.
    // With 800 stored cells the threshold is 100: 101 results are walked, 100 are looked up one by
    // one.
    auto it = m_data.cells.begin();
    for (const CellKey& key : calculated) {
        if (walk) {
            while (it != m_data.cells.end() && it->first < key)
                ++it;
        } else {
            it = m_data.cells.find(key);
        }
        if (it == m_data.cells.end() || it->first != key || !it->second.hasFormula())
            continue;
        const CellValue result = m_engine->result(key.row, key.col);
        // Unchanged results are skipped, so views are not told to redraw cells that look the same.
        if (result == it->second.value)
            continue;
        it->second.value = result;
        for (WorkbookListener* l : m_listeners)
            l->cellsChanged(CellRange::cell(key.row, key.col));
    }
}

void Workbook::loadEngine()
{
    m_engine->clear();
    m_engine->load(m_data.cells);
}

double Workbook::CellNumber(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    if (!cell)
        return 0.0;
    return cell->value.kind == CellValue::Kind::Number ? cell->value.number : 0.0;
}

void Workbook::SetCellNumber(int r, int c, double x)
{
    storeValue(r, c, std::isfinite(x) ? CellValue::ofNumber(x) : CellValue::ofError(ErrorValue::Num));
    afterContentChange(CellRange::cell(r, c));
}

// The cell's number format is ignored here; CellFormattedText is the one that applies it.
QString Workbook::CellText(int r, int c) const
{
    const CellValue value = cellValue(r, c);
    if (value.kind == CellValue::Kind::Number)
        return base::formatGeneralNumber(value.number);
    return formatValue(value, QString());
}

void Workbook::SetCellText(int r, int c, const QString& s)
{
    // "1234,5" becomes the number 1234.5; SetCellString skips this step and keeps such a text as
    // text.
    if (const std::optional<double> number = base::parseItalianNumber(s))
        storeValue(r, c, CellValue::ofNumber(*number));
    else
        storeValue(r, c, s.isEmpty() ? CellValue() : CellValue::ofText(s));
    afterContentChange(CellRange::cell(r, c));
}

void Workbook::SetCellString(int r, int c, const QString& s)
{
    storeValue(r, c, s.isEmpty() ? CellValue() : CellValue::ofText(s));
    afterContentChange(CellRange::cell(r, c));
}

QString Workbook::CellEntry(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    return cell ? entryText(*cell, m_data.view.AllowFormulas) : QString();
}

void Workbook::SetCellEntry(int r, int c, const QString& s)
{
    // The cell's present number format is passed along because it takes part in how the entry is
    // parsed.
    const ParsedEntry entry = parseEntry(s, CellNumberFormat(r, c), m_data.view.AllowFormulas);
    switch (entry.kind) {
    case ParsedEntry::Kind::Empty:
        storeValue(r, c, CellValue());
        break;
    case ParsedEntry::Kind::Text:
        storeValue(r, c, CellValue::ofText(entry.text));
        break;
    case ParsedEntry::Kind::Formula:
        storeFormula(r, c, entry.formula);
        break;
    case ParsedEntry::Kind::Number:
        storeValue(r, c, CellValue::ofNumber(entry.number));
        // The parser proposed a format, as for a percentage or a date. It is stored after the
        // value, and listeners get a format notice besides the content one.
        if (!entry.numberFormat.isEmpty()) {
            writableCell(r, c).numberFormat = entry.numberFormat;
            notifyFormat(CellRange::cell(r, c));
        }
        break;
    }
    afterContentChange(CellRange::cell(r, c));
}

QString Workbook::CellFormattedText(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    return cell ? formatValue(cell->value, cell->numberFormat) : QString();
}

int Workbook::CellType(int r, int c) const
{
    switch (cellValue(r, c).kind) {
    case CellValue::Kind::Empty:
        return CELL_TYPE_EMPTY;
    case CellValue::Kind::Number:
        return CELL_TYPE_NUMBER;
    case CellValue::Kind::Text:
        return CELL_TYPE_TEXT;
    case CellValue::Kind::Error:
        return CELL_TYPE_ERROR;
    }
    return CELL_TYPE_EMPTY;
}

CellValue Workbook::cellValue(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    return cell ? cell->value : CellValue();
}

QString Workbook::CellFormula(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    return cell ? cell->formula : QString();
}

bool Workbook::SetCellFormula(int r, int c, const QString& formula)
{
    QString text = formula.trimmed();
    // One leading "=" is dropped, with blanks on either side: " = SUM(A1:A3)" is stored as
    // "SUM(A1:A3)". A lone "=" leaves nothing, so the cell is emptied and the result is false.
    if (text.startsWith(u'='))
        text = text.mid(1).trimmed();
    if (text.isEmpty()) {
        storeValue(r, c, CellValue());
        afterContentChange(CellRange::cell(r, c));
        return false;
    }
    const bool accepted = storeFormula(r, c, text);
    afterContentChange(CellRange::cell(r, c));
    return accepted;
}

bool Workbook::isValidFormula(int r, int c, const QString& formula) const
{
    QString text = formula.trimmed();
    if (text.startsWith(u'='))
        text = text.mid(1).trimmed();
    // The sheet test comes first, so a position outside it gives false, where SetCellFormula would
    // throw.
    return insideSheet(r, c) && m_engine->isValidFormula(r, c, text);
}

void Workbook::ClearRange(const CellRange& range)
{
    // The keys are gathered before anything is emptied, because storeValue can erase cells from
    // the map being walked. Cells without content are passed over.
    std::vector<CellKey> keys;
    for (const auto& [key, cell] : m_data.cells) {
        if (range.contains(key.row, key.col) && (!cell.value.isEmpty() || cell.hasFormula()))
            keys.push_back(key);
    }
    for (const CellKey& key : keys)
        storeValue(key.row, key.col, CellValue());
    // One call for the whole range, so that clearing many cells costs one recalculation.
    afterContentChange(range);
}

bool Workbook::CanUserEdit(int r, int c) const
{
    // With an extent of 20 rows, row 21 is refused to the user even if unlocked, while program
    // setters may still write there.
    if (r < 1 || c < 1 || r > m_data.maxRow || c > m_data.maxCol)
        return false;
    return !(m_data.enableProtection && CellLocked(r, c));
}

bool Workbook::UserSetCellEntry(int r, int c, const QString& s)
{
    if (!CanUserEdit(r, c))
        return false;
    SetCellEntry(r, c, s);
    return true;
}

void Workbook::SetAutoRecalc(bool on)
{
    if (m_data.autoRecalc == on)
        return;
    // The flag is set before calculating and the listeners are told last, when they can already
    // read fresh results.
    m_data.autoRecalc = on;
    if (on)
        recalculate(false);
    notifyProperties();
}

void Workbook::Recalc()
{
    recalculate(true);
}

} // namespace grid
