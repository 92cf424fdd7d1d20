/*
 * Forwards chained calls on one block of cells to the workbook that holds them. The editor keeps
 * only a reference to the workbook and its own copy of the range, so a change goes straight into
 * the workbook and later calls in the chain see it. The single-attribute style setters go through
 * modifyStyle() with a small callback, whereas setStyle() passes a whole Style. Numbers and texts
 * are written cell by cell, and the column and row calls use just one axis of the range.
 */
#include "grid/range_editor.h"

#include "grid/workbook.h"

namespace grid {

RangeEditor::RangeEditor(Workbook& workbook, const CellRange& range)
    : m_workbook(workbook)
    , m_range(range)
{
}

RangeEditor& RangeEditor::setStyle(const Style& style)
{
    m_workbook.setStyle(m_range, style);
    return *this;
}

RangeEditor& RangeEditor::modifyStyle(const std::function<void(Style&)>& change)
{
    m_workbook.modifyStyle(m_range, change);
    return *this;
}

RangeEditor& RangeEditor::bold(bool on)
{
    return modifyStyle([on](Style& s) { s.bold = on; });
}

RangeEditor& RangeEditor::italic(bool on)
{
    return modifyStyle([on](Style& s) { s.italic = on; });
}

RangeEditor& RangeEditor::font(const QString& name, double size)
{
    // The callback holds name and size by reference, so it may only run before font() returns.
    return modifyStyle([&](Style& s) {
        s.fontName = name;
        s.fontSize = size;
    });
}

RangeEditor& RangeEditor::textColor(Rgb color)
{
    return modifyStyle([color](Style& s) { s.textColor = color; });
}

RangeEditor& RangeEditor::fill(Rgb color)
{
    return modifyStyle([color](Style& s) { s.fillColor = color; });
}

RangeEditor& RangeEditor::align(HAlign h, VAlign v)
{
    // Both alignments are written together: align(HAlign::Center) also puts the vertical one back
    // to Bottom through the default argument.
    return modifyStyle([h, v](Style& s) {
        s.hAlign = h;
        s.vAlign = v;
    });
}

RangeEditor& RangeEditor::wrap(bool on)
{
    return modifyStyle([on](Style& s) { s.wrap = on; });
}

RangeEditor& RangeEditor::setOutline(const Border& border)
{
    m_workbook.setOutline(m_range, border);
    return *this;
}

RangeEditor& RangeEditor::setAllBorders(const Border& border)
{
    m_workbook.setAllBorders(m_range, border);
    return *this;
}

RangeEditor& RangeEditor::setNumberFormat(const QString& format)
{
    m_workbook.setNumberFormat(m_range, format);
    return *this;
}

RangeEditor& RangeEditor::lock()
{
    m_workbook.setLocked(m_range, true);
    return *this;
}

RangeEditor& RangeEditor::unlock()
{
    m_workbook.setLocked(m_range, false);
    return *this;
}

RangeEditor& RangeEditor::hideFormula(bool hidden)
{
    m_workbook.setHidden(m_range, hidden);
    return *this;
}

RangeEditor& RangeEditor::merge()
{
    m_workbook.mergeCells(m_range);
    return *this;
}

RangeEditor& RangeEditor::fillFormula(const QString& formula)
{
    m_workbook.fillFormula(m_range, formula);
    return *this;
}

RangeEditor& RangeEditor::setNumber(double x)
{
    // Both bounds are inclusive and the walk goes row by row: B2:C3 is written as B2, C2, B3, C3.
    for (int r = m_range.row1; r <= m_range.row2; ++r) {
        for (int c = m_range.col1; c <= m_range.col2; ++c)
            m_workbook.SetCellNumber(r, c, x);
    }
    return *this;
}

RangeEditor& RangeEditor::setText(const QString& s)
{
    for (int r = m_range.row1; r <= m_range.row2; ++r) {
        for (int c = m_range.col1; c <= m_range.col2; ++c)
            m_workbook.SetCellString(r, c, s);
    }
    return *this;
}

RangeEditor& RangeEditor::columnWidth(double width)
{
    // The rows of the range play no part: on B4:D20 this passes columns 2 to 4.
    m_workbook.setColumnWidth(m_range.col1, m_range.col2, width);
    return *this;
}

RangeEditor& RangeEditor::rowHeight(double height)
{
    m_workbook.setRowHeight(m_range.row1, m_range.row2, height);
    return *this;
}

RangeEditor& RangeEditor::hideColumns(bool hidden)
{
    m_workbook.setColumnHidden(m_range.col1, m_range.col2, hidden);
    return *this;
}

RangeEditor& RangeEditor::hideRows(bool hidden)
{
    m_workbook.setRowHidden(m_range.row1, m_range.row2, hidden);
    return *this;
}

} // namespace grid
