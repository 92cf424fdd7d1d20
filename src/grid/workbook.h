#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "grid/cell.h"
#include "grid/cell_range.h"
#include "grid/range_editor.h"
#include "grid/style.h"
#include "grid/workbook_data.h"
#include "grid/workbook_error.h"

namespace grid {

class FormulaEngine;
class WorkbookListener;

/// File kinds of ReadWorkbook and WriteWorkbook.
constexpr int FILE_TYPE_VTS = 5;   ///< the table workbook format (.vts, JSON; see docs/workbook-format.md)
constexpr int FILE_TYPE_XLSX = 11; ///< Excel 2007 and later (.xlsx), write only

/// Cell types reported by CellType. A formula cell reports the type of its result.
enum CellTypeCode { CELL_TYPE_EMPTY = 0, CELL_TYPE_NUMBER = 1, CELL_TYPE_TEXT = 2, CELL_TYPE_ERROR = 4 };

/// One sheet of cells: values, formulas (Excel syntax, calculated by ixion), number formats,
/// styles, protection, layout and the display and print properties of the grid. It is
/// the workbook behind every table window and what the checks and the transmission read.
///
/// Rows and columns count from 1; (1, 1) is the top-left cell. Reading a cell outside
/// the sheet gives an empty cell; writing one throws WorkbookError. Every change is told
/// to the listeners (WorkbookListener) once it is complete.
///
/// Program writes (SetCellNumber, SetCellText, SetCellEntry, ...) pass whatever the
/// protection; user edits go through UserSetCellEntry, which refuses locked cells while
/// EnableProtection is on.
///
/// With AutoRecalc on (the default) every formula that depends on a changed cell is up to
/// date when a setter returns; with it off, results stay as they were until Recalc() or
/// until AutoRecalc is turned on again.
///
/// Building a template: the range operations below, or the chained form of range()
/// (texts as QStringLiteral, since the build forbids casts from char*):
/// @code
///     grid::Workbook wb;
///     wb.SetAutoRecalc(false); // one calculation at the end instead of one per change
///     grid::Style heading;
///     heading.bold = true;
///     heading.hAlign = grid::HAlign::Center;
///     heading.wrap = true;
///     heading.fillColor = 0xC0C0C0;
///     wb.range(QStringLiteral("A1:F1")).merge().setText(QStringLiteral("Tabella 1")).bold();
///     wb.range(QStringLiteral("B3:E3")).setStyle(heading).setAllBorders({grid::LineStyle::Thin});
///     wb.range(QStringLiteral("B4:D20")).unlock().setNumberFormat(QStringLiteral("#,##0"));
///     wb.range(QStringLiteral("E4:E20")).fillFormula(QStringLiteral("SUM(B4:D4)")); // E5: SUM(B5:D5)
///     wb.setColumnWidth(1, 1, 40.0);
///     wb.SetMaxRow(20);
///     wb.SetMaxCol(6);
///     wb.SetEnableProtection(true);
///     wb.SetAutoRecalc(true);
///     wb.WriteWorkbook(path, grid::FILE_TYPE_VTS);
/// @endcode
class Workbook
{
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    void addListener(WorkbookListener* listener);
    void removeListener(WorkbookListener* listener);

    // ---- Files --------------------------------------------------------------------------

    /// Replaces the whole content with the workbook file at `path`; `fileType` returns its
    /// kind (always FILE_TYPE_VTS: only that kind is read). Throws WorkbookError, naming the
    /// file, when the file is missing, unreadable, damaged or not a workbook; the workbook
    /// is then unchanged. With AutoRecalc on, formulas are recalculated after reading.
    void ReadWorkbook(const QString& path, int& fileType);
    void ReadWorkbook(const QString& path);
    /// As ReadWorkbook, from the bytes of the file at `path` already read (readVtsBytes).
    void ReadWorkbookBytes(const QByteArray& bytes, const QString& path);
    /// Writes the whole workbook atomically (the old file stays as it was if anything
    /// fails). FILE_TYPE_VTS writes the table format, FILE_TYPE_XLSX an Excel file with
    /// values, formulas and their results, number formats, styles, merged ranges, widths
    /// and, when protection is on, a protected sheet. Throws WorkbookError on failure.
    void WriteWorkbook(const QString& path, int fileType) const;
    /// Empties the workbook: no cells, default properties.
    void clear();
    /// Everything stored, as a plain value (what a file holds).
    const WorkbookData& data() const { return m_data; }
    /// Replaces everything with `data`, which must be valid (VtsReader's checks); throws
    /// WorkbookError otherwise, leaving the workbook unchanged.
    void setData(const WorkbookData& data);

    // ---- Cell contents -------------------------------------------------------------------

    /// The number in the cell, or a formula's numeric result; anything else (empty, text,
    /// error) reads 0, as it counts in sums.
    double CellNumber(int r, int c) const;
    /// Stores a number (replacing a formula). A NaN or infinite value stores #NUM!.
    void SetCellNumber(int r, int c, double x);
    /// The value as text, unformatted: numbers in Italian general form ("1234,5"), texts as
    /// stored, a formula's result, errors as displayed; "" for an empty cell.
    QString CellText(int r, int c) const;
    /// Stores a text; a text that reads as an Italian number is stored as that number.
    void SetCellText(int r, int c, const QString& s);
    /// Stores a text exactly as given, even one that reads as a number.
    void SetCellString(int r, int c, const QString& s);
    /// The content as the user would type it (see entryText(): "=SUM(A1:A3)", "1234,5",
    /// "12%", "31/12/2016", "'000061").
    QString CellEntry(int r, int c) const;
    /// Stores an entry parsed as typed (see parseEntry()): Italian numbers, percentages and
    /// dates (which also set a fitting number format on a General cell), "=" formulas when
    /// AllowFormulas, "'" texts, other texts. A blank entry empties the cell.
    void SetCellEntry(int r, int c, const QString& s);
    /// The value as the grid shows it, through the cell's number format.
    QString CellFormattedText(int r, int c) const;
    /// CELL_TYPE_EMPTY, _NUMBER, _TEXT or _ERROR; formula cells give their result's type.
    int CellType(int r, int c) const;
    /// The stored value, or a formula's last result.
    CellValue cellValue(int r, int c) const;
    /// Excel syntax without "="; empty when the cell holds no formula.
    QString CellFormula(int r, int c) const;
    /// Stores a formula (a leading "=" is dropped). A formula that is not well built is kept
    /// as written and its cell shows #NAME?; one that would make the workbook's formulas
    /// refer to more than MAX_FORMULA_AREA cells shows #NUM!. Returns whether it was
    /// accepted for calculation.
    bool SetCellFormula(int r, int c, const QString& formula);
    /// Whether `formula` would be accepted at (r, c).
    bool isValidFormula(int r, int c, const QString& formula) const;
    /// Empties the content (value or formula) of every cell of the range; formats stay.
    void ClearRange(const CellRange& range);
    /// The stored cell, or nothing when the cell has only default values.
    const Cell* cell(int r, int c) const { return m_data.findCell(r, c); }

    // ---- User edits and protection -------------------------------------------------------

    /// Whether the user may change the cell: inside the extent and, while protection is
    /// enabled, not locked.
    bool CanUserEdit(int r, int c) const;
    /// A user's entry: refused (false, nothing changed) when CanUserEdit is false; else as
    /// SetCellEntry.
    bool UserSetCellEntry(int r, int c, const QString& s);
    bool EnableProtection() const { return m_data.enableProtection; }
    void SetEnableProtection(bool on);
    /// Locked and hidden flags of the active cell.
    void GetCellProtection(bool& locked, bool& hidden) const;
    bool CellLocked(int r, int c) const;
    bool CellHidden(int r, int c) const;

    // ---- Calculation ---------------------------------------------------------------------

    bool AutoRecalc() const { return m_data.autoRecalc; }
    /// Turning it on recalculates what changed meanwhile.
    void SetAutoRecalc(bool on);
    /// Recalculates every formula now, whatever AutoRecalc says.
    void Recalc();

    // ---- Active cell and selection -------------------------------------------------------

    int Row() const { return m_data.activeCell.row; }
    int Col() const { return m_data.activeCell.col; }
    void SetRow(int r);
    void SetCol(int c);
    /// Moves the active cell (clamped into the extent) and selects it.
    void MoveActiveCell(int r, int c);
    /// Asks the views to bring the active cell into sight (WorkbookListener::scrollRequested).
    void ScrollToActiveCell();
    /// Number, Text and NumberFormat of the active cell (CellNumber, SetCellText, ...).
    double Number() const;
    void SetNumber(double x);
    QString Text() const;
    void SetText(const QString& s);
    QString NumberFormat() const;
    void SetNumberFormat(const QString& format);
    void SelectRange(int r1, int c1, int r2, int c2);
    CellRange Selection() const { return m_data.selection; }
    /// The print area becomes the current selection.
    void SelectionToPrintArea();
    /// Percent scale, or fit to pagesA pages wide and pagesB tall when `fit`.
    void SetPrintFit(int percent, bool fit, int pagesA, int pagesB);

    // ---- Extent, fonts, display and print properties -------------------------------------

    int MaxRow() const { return m_data.maxRow; }
    int MaxCol() const { return m_data.maxCol; }
    void SetMaxRow(int rows); ///< clamped to 1..MAX_ROWS
    void SetMaxCol(int cols); ///< clamped to 1..MAX_COLS
    void GetDefaultCellFont(QString& name, double& size) const;
    /// Also sets the height of rows without a height of their own (defaultRowHeight()).
    void SetDefaultCellFont(const QString& name, double size);
    const SheetView& View() const { return m_data.view; }
    void SetView(const SheetView& view);
    /// Changes some display properties: wb.modifyView([](SheetView& v) { v.FixedRows = 3; });
    void modifyView(const std::function<void(SheetView&)>& change);
    const PrintSetup& Print() const { return m_data.print; }
    void SetPrint(const PrintSetup& print);
    void modifyPrint(const std::function<void(PrintSetup&)>& change);

    // ---- Formats and styles (the template builder) ---------------------------------------

    QString CellNumberFormat(int r, int c) const;
    void setNumberFormat(const CellRange& range, const QString& format);
    void setLocked(const CellRange& range, bool locked);
    void setHidden(const CellRange& range, bool hidden);
    /// The style of the cell (the plain Style() for most).
    const Style& CellStyle(int r, int c) const;
    void setStyle(const CellRange& range, const Style& style);
    /// Changes some attributes of each cell's own style, keeping the others.
    void modifyStyle(const CellRange& range, const std::function<void(Style&)>& change);
    /// Draws `border` around the outside of the range.
    void setOutline(const CellRange& range, const Border& border);
    /// Draws `border` on every side of every cell of the range.
    void setAllBorders(const CellRange& range, const Border& border);
    /// Puts `formula`, written for the top-left cell, in every cell of the range, with its
    /// relative references moved as a spreadsheet's fill does. Throws WorkbookError when the
    /// formula is not well built or a moved reference would leave the sheet.
    void fillFormula(const CellRange& range, const QString& formula);

    /// Merges the range (its top-left cell shows the content). Throws WorkbookError when it
    /// overlaps another merged range or leaves the sheet.
    void mergeCells(const CellRange& range);
    /// Removes every merged range that intersects `range`.
    void unmergeCells(const CellRange& range);
    const std::vector<CellRange>& mergedRanges() const { return m_data.mergedRanges; }
    /// The merged range holding the cell, if any.
    std::optional<CellRange> mergedRangeAt(int r, int c) const;

    /// Width in characters of the default font; rows in points.
    double columnWidth(int c) const;
    void setColumnWidth(int c1, int c2, double width);
    double rowHeight(int r) const;
    void setRowHeight(int r1, int r2, double height);
    bool columnHidden(int c) const { return m_data.hiddenColumns.count(c) > 0; }
    void setColumnHidden(int c1, int c2, bool hidden);
    bool rowHidden(int r) const { return m_data.hiddenRows.count(r) > 0; }
    void setRowHidden(int r1, int r2, bool hidden);

    /// The chained form of the range operations, on `range` ("B3" or "A1:C10"; a text that
    /// is not a range throws WorkbookError).
    RangeEditor range(const CellRange& cells);
    RangeEditor range(const QString& a1Range);

private:
    friend class RangeEditor;

    /// The cell for writing, created when absent. Throws WorkbookError outside the sheet.
    Cell& writableCell(int r, int c);
    /// Drops the cell when it has only default values.
    void normalize(int r, int c);
    void storeValue(int r, int c, const CellValue& value);
    bool storeFormula(int r, int c, const QString& formula);
    void afterContentChange(const CellRange& range);
    void recalculate(bool everything);
    void loadEngine();
    /// Takes the data and calculates it (in `loaded` when the cells are already loaded
    /// into it); when the formula engine fails on it, everything stays as it was and
    /// WorkbookError(`failure`) is thrown.
    void replaceData(WorkbookData data, const QString& failure, std::unique_ptr<FormulaEngine> loaded = {});
    int styleIndex(const Style& style);
    /// Drops the styles no cell uses, so that equal content means equal data.
    void compactStyles();
    void applyToRange(const CellRange& range, const std::function<void(Cell&)>& change);
    void notifyFormat(const CellRange& range);
    void notifyLayout();
    void notifyProperties();
    void notifyReset();

    WorkbookData m_data;
    std::unique_ptr<FormulaEngine> m_engine;
    std::vector<WorkbookListener*> m_listeners;
};

} // namespace grid
