#pragma once

#include <QString>
#include <functional>

#include "grid/cell_range.h"
#include "grid/style.h"

namespace grid {

class Workbook;

/// The chained form of Workbook's range operations, for building templates:
/// wb.range("B4:D20").unlock().setNumberFormat("#,##0").setAllBorders({LineStyle::Thin});
/// Each call applies at once and returns the editor. Holds a reference: it must not
/// outlive its workbook. Throws what the Workbook operations throw.
class RangeEditor
{
public:
    RangeEditor(Workbook& workbook, const CellRange& range);

    const CellRange& cells() const { return m_range; }

    RangeEditor& setStyle(const Style& style);
    RangeEditor& modifyStyle(const std::function<void(Style&)>& change);
    RangeEditor& bold(bool on = true);
    RangeEditor& italic(bool on = true);
    RangeEditor& font(const QString& name, double size);
    RangeEditor& textColor(Rgb color);
    RangeEditor& fill(Rgb color);
    RangeEditor& align(HAlign h, VAlign v = VAlign::Bottom);
    RangeEditor& wrap(bool on = true);
    RangeEditor& setOutline(const Border& border);
    RangeEditor& setAllBorders(const Border& border);
    RangeEditor& setNumberFormat(const QString& format);
    RangeEditor& lock();
    RangeEditor& unlock();
    RangeEditor& hideFormula(bool hidden = true);
    RangeEditor& merge();
    /// The same formula for every cell, references moved as a fill does (top-left first).
    RangeEditor& fillFormula(const QString& formula);
    /// Every cell gets the number / the text (stored as given, never parsed).
    RangeEditor& setNumber(double x);
    RangeEditor& setText(const QString& s);
    /// Every column of the range gets this width (characters), every row this height (points).
    RangeEditor& columnWidth(double width);
    RangeEditor& rowHeight(double height);
    RangeEditor& hideColumns(bool hidden = true);
    RangeEditor& hideRows(bool hidden = true);

private:
    Workbook& m_workbook;
    CellRange m_range;
};

} // namespace grid
