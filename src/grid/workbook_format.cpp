/*
 * Reads and changes cell formats, styles, borders, merged ranges and row or column sizes, and
 * fills formulas over a range. Cells hold an index into a shared style list, which grows when a
 * new style is met and is compacted after each style change. Format changes go through
 * applyToRange, which checks the range, edits cell by cell and then notifies once; layout changes
 * write the sheet's maps and lists directly and send their own notification. Arguments are checked
 * before the first write in the basic operations, by exceptions with Italian messages.
 */
#include <algorithm>

#include "grid/formula_engine.h"
#include "grid/range_editor.h"
#include "grid/workbook.h"
#include "grid/workbook_listener.h"

namespace grid {

namespace {

void requireWithinSheet(const CellRange& range)
{
    if (!range.isWithinSheet())
        throw WorkbookError(QStringLiteral("L'intervallo %1 è fuori dal foglio.").arg(range.toString()));
}

// Rejects a reversed span too: 5 to 3 throws instead of quietly doing nothing. Testing only the
// outer ends is enough, since the order is checked as well.
void requireIndexes(int first, int last, int limit, const char* what)
{
    if (first < 1 || last > limit || first > last)
        throw WorkbookError(QStringLiteral("Indici di %1 non validi: da %2 a %3.")
                                .arg(QLatin1String(what))
                                .arg(first)
                                .arg(last));
}

} // namespace

// Equal styles share one entry. Adding a new one may reallocate the list, so references into it do
// not survive this call.
int Workbook::styleIndex(const Style& style)
{
    const auto it = std::find(m_data.styles.begin(), m_data.styles.end(), style);
    if (it != m_data.styles.end())
        return static_cast<int>(it - m_data.styles.begin());
    m_data.styles.push_back(style);
    return static_cast<int>(m_data.styles.size()) - 1;
}

void Workbook::compactStyles()
{
    std::vector<int> used(m_data.styles.size(), 0);
    // The plain style is kept even when no stored cell uses it, because findProblem requires it at
    // index 0.
    used[0] = 1;
    for (const auto& [key, cell] : m_data.cells)
        used[static_cast<std::size_t>(cell.style)] = 1;
    if (std::find(used.begin(), used.end(), 0) == used.end())
        return;
    // With four styles of which 0 and 2 are used, newIndex becomes {0, 0, 1, 0} and cells with
    // style 2 now say 1. Dropped styles keep the entry 0, which no cell looks up.
    std::vector<int> newIndex(m_data.styles.size(), 0);
    std::vector<Style> kept;
    for (std::size_t i = 0; i < m_data.styles.size(); ++i) {
        if (used[i]) {
            newIndex[i] = static_cast<int>(kept.size());
            kept.push_back(m_data.styles[i]);
        }
    }
    m_data.styles = std::move(kept);
    for (auto& [key, cell] : m_data.cells)
        cell.style = newIndex[static_cast<std::size_t>(cell.style)];
}

void Workbook::applyToRange(const CellRange& range, const std::function<void(Cell&)>& change)
{
    requireWithinSheet(range);
    for (int r = range.row1; r <= range.row2; ++r) {
        for (int c = range.col1; c <= range.col2; ++c) {
            // The change sees the cell as it is now, so it can build on earlier edits; normalize
            // follows at once, before the next cell is taken.
            change(writableCell(r, c));
            normalize(r, c);
        }
    }
    notifyFormat(range);
}

void Workbook::notifyFormat(const CellRange& range)
{
    for (WorkbookListener* l : m_listeners)
        l->formatChanged(range);
}

void Workbook::notifyLayout()
{
    for (WorkbookListener* l : m_listeners)
        l->layoutChanged();
}

QString Workbook::CellNumberFormat(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    return cell ? cell->numberFormat : QString();
}

void Workbook::setNumberFormat(const CellRange& range, const QString& format)
{
    // "General" in any letter case is stored as an empty code, which is also what CellNumberFormat
    // returns for a cell that is not stored.
    const QString code =
        format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QString() : format;
    applyToRange(range, [&](Cell& cell) { cell.numberFormat = code; });
}

bool Workbook::CellLocked(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    // A cell that is not stored counts as locked, so unlocking has to be recorded cell by cell
    // through setLocked.
    return cell ? cell->locked : true;
}

bool Workbook::CellHidden(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    return cell ? cell->hidden : false;
}

void Workbook::setLocked(const CellRange& range, bool locked)
{
    applyToRange(range, [&](Cell& cell) { cell.locked = locked; });
}

void Workbook::setHidden(const CellRange& range, bool hidden)
{
    applyToRange(range, [&](Cell& cell) { cell.hidden = hidden; });
}

// The reference points into the style list; copy the style if it is needed beyond the next style
// change, which may reallocate or compact that list.
const Style& Workbook::CellStyle(int r, int c) const
{
    const Cell* cell = m_data.findCell(r, c);
    return m_data.styles.at(cell ? static_cast<std::size_t>(cell->style) : 0);
}

void Workbook::setStyle(const CellRange& range, const Style& style)
{
    // Checked here as well as in applyToRange, because styleIndex would otherwise add a style to
    // the list before a bad range is refused.
    requireWithinSheet(range);
    const int index = styleIndex(style);
    applyToRange(range, [&](Cell& cell) { cell.style = index; });
    compactStyles();
}

void Workbook::modifyStyle(const CellRange& range, const std::function<void(Style&)>& change)
{
    applyToRange(range, [&](Cell& cell) {
        // A copy, not a reference: the stored style may be shared by cells outside the range, and
        // styleIndex may reallocate the list.
        Style style = m_data.styles.at(static_cast<std::size_t>(cell.style));
        change(style);
        cell.style = styleIndex(style);
    });
    // Left until the whole range is done, since styles that lost their last cell can only be told
    // then, and renumbering touches every stored cell.
    compactStyles();
}

// Each pass changes one side and keeps the others, so corner cells collect two borders and a
// single-cell range gets all four.
void Workbook::setOutline(const CellRange& range, const Border& border)
{
    modifyStyle(CellRange(range.row1, range.col1, range.row1, range.col2), [&](Style& s) { s.top = border; });
    modifyStyle(CellRange(range.row2, range.col1, range.row2, range.col2),
                [&](Style& s) { s.bottom = border; });
    modifyStyle(CellRange(range.row1, range.col1, range.row2, range.col1),
                [&](Style& s) { s.left = border; });
    modifyStyle(CellRange(range.row1, range.col2, range.row2, range.col2),
                [&](Style& s) { s.right = border; });
}

void Workbook::setAllBorders(const CellRange& range, const Border& border)
{
    modifyStyle(range, [&](Style& s) { s.left = s.top = s.right = s.bottom = border; });
}

void Workbook::fillFormula(const CellRange& range, const QString& formula)
{
    requireWithinSheet(range);
    // One leading "=" is optional and blanks around it are dropped: " = A1+B1 " becomes "A1+B1".
    QString text = formula.trimmed();
    if (text.startsWith(u'='))
        text = text.mid(1).trimmed();
    // All the formulas are worked out before the first is stored, so an invalid one throws with
    // the cells unchanged. The text is taken as written for the top-left cell, and moveFormula
    // gives the version for each target.
    std::vector<std::pair<CellKey, QString>> moved;
    for (int r = range.row1; r <= range.row2; ++r) {
        for (int c = range.col1; c <= range.col2; ++c) {
            const std::optional<QString> f = m_engine->moveFormula(text, range.row1, range.col1, r, c);
            if (!f)
                throw WorkbookError(
                    QStringLiteral("Formula non valida per la cella %1: %2").arg(cellName(r, c), text));
            moved.emplace_back(CellKey{r, c}, *f);
        }
    }
    for (const auto& [key, f] : moved)
        storeFormula(key.row, key.col, f);
    afterContentChange(range);
}

void Workbook::mergeCells(const CellRange& range)
{
    requireWithinSheet(range);
    for (const CellRange& other : m_data.mergedRanges) {
        if (other.intersects(range))
            throw WorkbookError(QStringLiteral("L'intervallo %1 si sovrappone alle celle unite %2.")
                                    .arg(range.toString(), other.toString()));
    }
    // Tested after the overlap check, so a single cell inside a merged range throws while a free
    // one is accepted without effect. Merging the same range twice also throws.
    if (range.rows() == 1 && range.cols() == 1)
        return;
    m_data.mergedRanges.push_back(range);
    notifyLayout();
}

// A merged range that is only touched by the given range is removed whole. When none is touched,
// listeners hear nothing.
void Workbook::unmergeCells(const CellRange& range)
{
    auto& merged = m_data.mergedRanges;
    const auto end =
        std::remove_if(merged.begin(), merged.end(), [&](const CellRange& r) { return r.intersects(range); });
    if (end == merged.end())
        return;
    merged.erase(end, merged.end());
    notifyLayout();
}

std::optional<CellRange> Workbook::mergedRangeAt(int r, int c) const
{
    // Merged ranges never overlap, so the first match is the only one.
    for (const CellRange& range : m_data.mergedRanges) {
        if (range.contains(r, c))
            return range;
    }
    return std::nullopt;
}

double Workbook::columnWidth(int c) const
{
    const auto it = m_data.columnWidths.find(c);
    return it == m_data.columnWidths.end() ? m_data.defaultColumnWidth : it->second;
}

void Workbook::setColumnWidth(int c1, int c2, double width)
{
    requireIndexes(c1, c2, MAX_COLS, "colonna");
    // Widths outside the limits are clamped, not refused: 300 is stored as 255 and -5 as 0.
    for (int c = c1; c <= c2; ++c)
        m_data.columnWidths[c] = std::clamp(width, 0.0, 255.0);
    notifyLayout();
}

double Workbook::rowHeight(int r) const
{
    const auto it = m_data.rowHeights.find(r);
    // The fallback is computed from the default font at each call, so rows without their own
    // height follow a change of that font.
    return it == m_data.rowHeights.end() ? m_data.defaultRowHeight() : it->second;
}

void Workbook::setRowHeight(int r1, int r2, double height)
{
    requireIndexes(r1, r2, MAX_ROWS, "riga");
    for (int r = r1; r <= r2; ++r)
        m_data.rowHeights[r] = std::clamp(height, 0.0, 409.0);
    notifyLayout();
}

void Workbook::setColumnHidden(int c1, int c2, bool hidden)
{
    requireIndexes(c1, c2, MAX_COLS, "colonna");
    // Only the hidden set changes; a stored width stays and applies again when the column is
    // shown. Hiding a hidden column or showing a visible one is harmless, though listeners are
    // still told.
    for (int c = c1; c <= c2; ++c) {
        if (hidden)
            m_data.hiddenColumns.insert(c);
        else
            m_data.hiddenColumns.erase(c);
    }
    notifyLayout();
}

void Workbook::setRowHidden(int r1, int r2, bool hidden)
{
    requireIndexes(r1, r2, MAX_ROWS, "riga");
    for (int r = r1; r <= r2; ++r) {
        if (hidden)
            m_data.hiddenRows.insert(r);
        else
            m_data.hiddenRows.erase(r);
    }
    notifyLayout();
}

RangeEditor Workbook::range(const CellRange& cells)
{
    requireWithinSheet(cells);
    return RangeEditor(*this, cells);
}

RangeEditor Workbook::range(const QString& a1Range)
{
    const std::optional<CellRange> cells = CellRange::parse(a1Range);
    if (!cells)
        throw WorkbookError(QStringLiteral("Intervallo di celle non valido: %1").arg(a1Range));
    return RangeEditor(*this, *cells);
}

} // namespace grid
