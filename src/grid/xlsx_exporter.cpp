/*
 * Turns workbook data into an Excel file through libxlsxwriter. exportXlsx creates the book on a
 * temporary path, writeSheet fills its single sheet, and closing the book writes the file, which
 * then replaces the target. FormatCache lets cells that look alike share one Excel format, and
 * writeCell picks the library call that suits a cell's content. Rows and columns count from 1 in
 * the data and from 0 in the library, hence the subtractions of 1. The formats belong to the book
 * and must not be used after it is closed.
 */
#include "grid/xlsx_exporter.h"

#include <QDir>
#include <QFile>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include <xlsxwriter.h>

#include "base/safe_file.h"
#include "grid/workbook_error.h"

namespace grid {

namespace {

/// Why libxlsxwriter could not finish the file, in the user's words.
QString xlsxErrorText(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("memoria insufficiente");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("il file non si può creare");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("i file temporanei non si possono scrivere o rileggere");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("errore di scrittura (il disco potrebbe essere pieno)");
    default:
        return QStringLiteral("errore %1 della libreria dei fogli di calcolo").arg(static_cast<int>(error));
    }
}

uint8_t borderOf(LineStyle line)
{
    // Without a default label the compiler can warn when a LineStyle is added and not mapped; the
    // return after the switch covers values outside the enumeration.
    switch (line) {
    case LineStyle::None:
        return LXW_BORDER_NONE;
    case LineStyle::Thin:
        return LXW_BORDER_THIN;
    case LineStyle::Medium:
        return LXW_BORDER_MEDIUM;
    case LineStyle::Thick:
        return LXW_BORDER_THICK;
    case LineStyle::Dashed:
        return LXW_BORDER_DASHED;
    case LineStyle::Dotted:
        return LXW_BORDER_DOTTED;
    case LineStyle::Double:
        return LXW_BORDER_DOUBLE;
    case LineStyle::Hair:
        return LXW_BORDER_HAIR;
    }
    return LXW_BORDER_NONE;
}

uint8_t hAlignOf(HAlign a)
{
    switch (a) {
    case HAlign::General:
        // With no alignment set, Excel aligns by content: text to the left, numbers to the right.
        return LXW_ALIGN_NONE;
    case HAlign::Left:
        return LXW_ALIGN_LEFT;
    case HAlign::Center:
        return LXW_ALIGN_CENTER;
    case HAlign::Right:
        return LXW_ALIGN_RIGHT;
    case HAlign::Justify:
        return LXW_ALIGN_JUSTIFY;
    }
    return LXW_ALIGN_NONE;
}

uint8_t vAlignOf(VAlign a)
{
    switch (a) {
    case VAlign::Bottom:
        return LXW_ALIGN_VERTICAL_BOTTOM;
    case VAlign::Center:
        return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Top:
        return LXW_ALIGN_VERTICAL_TOP;
    }
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

/// One Excel format per distinct (style, number format, locked, hidden).
class FormatCache
{
public:
    FormatCache(lxw_workbook* book, const WorkbookData& data)
        : m_book(book)
        , m_data(data)
    {
    }

    // Builds a format at the first cell that needs it and returns the same pointer for later cells
    // with an equal key. Two cells with style 3 and format 0.00 share one format, while an
    // unlocked third gets its own. cell.style must be a valid index into the styles.
    lxw_format* get(const Cell& cell)
    {
        const Key key{cell.style, cell.numberFormat, cell.locked, cell.hidden};
        const auto it = m_formats.find(key);
        if (it != m_formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_book);
        const Style& s = m_data.styles.at(static_cast<std::size_t>(cell.style));
        const QByteArray font = (s.fontName.isEmpty() ? m_data.defaultFont.name : s.fontName).toUtf8();
        format_set_font_name(f, font.constData());
        // A size of 0 or less, like an empty font name, stands for the workbook's default.
        format_set_font_size(f, s.fontSize > 0 ? s.fontSize : m_data.defaultFont.size);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.textColor)
            format_set_font_color(f, *s.textColor);
        if (s.fillColor) {
            // With a solid pattern and no foreground colour, libxlsxwriter fills the cell with the
            // background colour; without the pattern no fill would show.
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, *s.fillColor);
        }
        if (s.hAlign != HAlign::General)
            format_set_align(f, hAlignOf(s.hAlign));
        // The library keeps horizontal and vertical alignment apart, so this call does not undo
        // the one before it.
        format_set_align(f, vAlignOf(s.vAlign));
        if (s.wrap)
            format_set_text_wrap(f);
        setBorder(f, s.left, format_set_left, format_set_left_color);
        setBorder(f, s.top, format_set_top, format_set_top_color);
        setBorder(f, s.right, format_set_right, format_set_right_color);
        setBorder(f, s.bottom, format_set_bottom, format_set_bottom_color);
        if (!cell.numberFormat.isEmpty()) {
            const QByteArray code = cell.numberFormat.toUtf8();
            format_set_num_format(f, code.constData());
        }
        // Excel cells are locked unless told otherwise, so only the exception is written. It
        // matters once the sheet is protected.
        if (!cell.locked)
            format_set_unlocked(f);
        if (cell.hidden)
            format_set_hidden(f);
        m_formats.emplace(key, f);
        return f;
    }

private:
    using Key = std::tuple<int, QString, bool, bool>;

    static void setBorder(lxw_format* f, const Border& b, void (*setLine)(lxw_format*, uint8_t),
                          void (*setColor)(lxw_format*, lxw_color_t))
    {
        if (b.line == LineStyle::None)
            return;
        setLine(f, borderOf(b.line));
        // A colour of 0 is not passed on, and the line keeps Excel's automatic colour.
        if (b.color != 0)
            setColor(f, b.color);
    }

    lxw_workbook* m_book;
    const WorkbookData& m_data;
    std::map<Key, lxw_format*> m_formats;
};

void writeCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Cell& cell, lxw_format* f)
{
    const CellValue& v = cell.value;
    if (cell.hasFormula()) {
        // The stored formula has no leading equals sign, which the library expects. A number or
        // text result goes along as the value shown before Excel recalculates; with an error or
        // empty result the library stores 0 instead.
        const QByteArray formula = (QLatin1Char('=') + cell.formula).toUtf8();
        if (v.kind == CellValue::Kind::Number)
            worksheet_write_formula_num(ws, row, col, formula.constData(), f, v.number);
        else if (v.kind == CellValue::Kind::Text)
            worksheet_write_formula_str(ws, row, col, formula.constData(), f, v.text.toUtf8().constData());
        else
            worksheet_write_formula(ws, row, col, formula.constData(), f);
        return;
    }
    switch (v.kind) {
    case CellValue::Kind::Number:
        worksheet_write_number(ws, row, col, v.number, f);
        break;
    case CellValue::Kind::Text:
        worksheet_write_string(ws, row, col, v.text.toUtf8().constData(), f);
        break;
    case CellValue::Kind::Error: {
        const QByteArray code = errorCode(v.error).toUtf8();
        worksheet_write_string(ws, row, col, code.constData(), f);
        break;
    }
    case CellValue::Kind::Empty:
        // An empty cell is still written because its format carries fill, borders and the locked
        // flag.
        worksheet_write_blank(ws, row, col, f);
        break;
    }
}

QByteArray headerText(const QString& text)
{
    QString escaped = text;
    // Excel reads an ampersand in a header as the start of a code, and a doubled one as the
    // character itself. The text is escaped before the centring code is put in front, which must
    // stay single: "A & B" becomes "&CA && B".
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return (QStringLiteral("&C") + escaped).toUtf8();
}

void writeSheet(lxw_workbook* book, lxw_worksheet* ws, const WorkbookData& data)
{
    FormatCache formats(book, data);
    for (int c = 1; c <= data.maxCol; ++c) {
        const auto width = data.columnWidths.find(c);
        const bool hidden = data.hiddenColumns.count(c) > 0;
        // 8.43 is Excel's own default width, so a plain column needs no entry. With any other
        // default, each column up to maxCol gets its width written.
        if (width == data.columnWidths.end() && !hidden && data.defaultColumnWidth == 8.43)
            continue;
        lxw_row_col_options options{};
        options.hidden = hidden ? 1 : 0;
        worksheet_set_column_opt(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                                 width == data.columnWidths.end() ? data.defaultColumnWidth : width->second,
                                 nullptr, &options);
    }
    // Joins hidden rows and rows with their own height, so that each gets one call with both
    // properties; a second call for the same row would overwrite the first. Hidden row 3 with
    // heights for 3 and 7 gives rows 3 and 7.
    std::set<int> rows(data.hiddenRows);
    for (const auto& [r, h] : data.rowHeights)
        rows.insert(r);
    for (const int r : rows) {
        const auto height = data.rowHeights.find(r);
        lxw_row_col_options options{};
        options.hidden = data.hiddenRows.count(r) > 0 ? 1 : 0;
        worksheet_set_row_opt(ws, static_cast<lxw_row_t>(r - 1),
                              height == data.rowHeights.end() ? data.defaultRowHeight() : height->second,
                              nullptr, &options);
    }
    worksheet_set_default_row(ws, data.defaultRowHeight(), LXW_FALSE);

    // Merging writes an empty top left cell and blanks over the rest of the range, so it has to
    // come before the cells are written; afterwards it would wipe their values.
    for (const CellRange& m : data.mergedRanges) {
        const Cell* topLeft = data.findCell(m.row1, m.col1);
        worksheet_merge_range(ws, static_cast<lxw_row_t>(m.row1 - 1), static_cast<lxw_col_t>(m.col1 - 1),
                              static_cast<lxw_row_t>(m.row2 - 1), static_cast<lxw_col_t>(m.col2 - 1), "",
                              formats.get(topLeft ? *topLeft : Cell()));
    }
    for (const auto& [key, cell] : data.cells)
        writeCell(ws, static_cast<lxw_row_t>(key.row - 1), static_cast<lxw_col_t>(key.col - 1), cell,
                  formats.get(cell));

    const SheetView& v = data.view;
    // The library wants the first row and column that still scroll, counted from 0. FixedRow 1
    // with FixedRows 2 gives 2, so rows 1 and 2 stay in place; 0 freezes nothing in that
    // direction.
    if (v.FixedRows > 0 || v.FixedCols > 0)
        worksheet_freeze_panes(ws, static_cast<lxw_row_t>(v.FixedRows > 0 ? v.FixedRow - 1 + v.FixedRows : 0),
                               static_cast<lxw_col_t>(v.FixedCols > 0 ? v.FixedCol - 1 + v.FixedCols : 0));
    worksheet_set_zoom(ws, static_cast<uint16_t>(v.ViewScale));
    const PrintSetup& p = data.print;
    uint8_t gridlines = v.ShowGridLines ? LXW_SHOW_SCREEN_GRIDLINES : LXW_HIDE_ALL_GRIDLINES;
    if (p.PrintGridLines)
        gridlines |= LXW_SHOW_PRINT_GRIDLINES;
    worksheet_gridlines(ws, gridlines);
    if (p.PrintLandscape)
        worksheet_set_landscape(ws);
    worksheet_set_margins(ws, p.PrintLeftMargin, p.PrintRightMargin, p.PrintTopMargin, p.PrintBottomMargin);
    if (p.PrintHCenter)
        worksheet_center_horizontally(ws);
    if (p.PrintVCenter)
        worksheet_center_vertically(ws);
    // Excel has a single setting for both kinds of heading, so asking for either prints both.
    if (p.PrintRowHeading || p.PrintColHeading)
        worksheet_print_row_col_headers(ws);
    if (!p.PrintHeader.isEmpty())
        worksheet_set_header(ws, headerText(p.PrintHeader).constData());
    if (!p.PrintFooter.isEmpty())
        worksheet_set_footer(ws, headerText(p.PrintFooter).constData());
    // Fitting to pages and a fixed scale exclude each other: setting a scale in the library
    // switches fitting off.
    if (p.PrintFitToPages)
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(p.PrintPagesWide),
                               static_cast<uint16_t>(p.PrintPagesTall));
    else if (p.PrintScale != 100)
        worksheet_set_print_scale(ws, static_cast<uint16_t>(p.PrintScale));
    if (p.PrintArea)
        worksheet_print_area(
            ws, static_cast<lxw_row_t>(p.PrintArea->row1 - 1), static_cast<lxw_col_t>(p.PrintArea->col1 - 1),
            static_cast<lxw_row_t>(p.PrintArea->row2 - 1), static_cast<lxw_col_t>(p.PrintArea->col2 - 1));
    // Puts the locked and hidden flags of the formats into effect, with no password and Excel's
    // default permissions.
    if (data.enableProtection)
        worksheet_protect(ws, nullptr, nullptr);
}

} // namespace

void exportXlsx(const WorkbookData& data, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    try {
        // libxlsxwriter writes the file by name: it writes the temporary file of a
        // SafeFile, which replaces the target only once it is complete on disk.
        base::SafeFile file(path, base::FileAccess::Shared);
        lxw_workbook* book = workbook_new(QFile::encodeName(file.temporaryPath()).constData());
        if (!book)
            throw WorkbookError(QStringLiteral("Impossibile salvare il file %1.").arg(shown));
        lxw_worksheet* ws = workbook_add_worksheet(book, "Foglio1");
        // Without a sheet the code still goes on to close the book, since closing is also what
        // frees it.
        if (ws)
            writeSheet(book, ws, data);
        lxw_error closed = LXW_NO_ERROR;
        {
            // libxlsxwriter writes the file's creation time through gmtime(), whose result
            // is shared by the whole process: workbooks saved side by side close one at a
            // time.
            static std::mutex closing;
            const std::lock_guard lock(closing);
            // Writes the file and frees the book with its sheet and formats, even when it fails;
            // none of them may be used from here on.
            closed = workbook_close(book);
        }
        if (!ws || closed != LXW_NO_ERROR)
            throw WorkbookError(
                QStringLiteral("Impossibile salvare il file %1: %2").arg(shown, xlsxErrorText(closed)));
        // Reached only after a successful close, so a failure above leaves the existing target as
        // it was.
        file.commitWritten();
    } catch (const WorkbookError&) {
        throw;
    } catch (const base::Error& e) {
        // Errors of the file layer are rethrown as WorkbookError, so callers need to handle just
        // that type for them.
        throw WorkbookError(e.userText());
    }
}

} // namespace grid
