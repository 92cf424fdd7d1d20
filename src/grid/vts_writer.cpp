/*
 * Turns a workbook's data into .vts text and puts it on disk. The data is first checked against
 * the limits and formula rules, then small builders make a JSON value for each compound part, and
 * appendMember joins the top-level members by hand to control the line breaks. ordered_json keeps
 * keys in the order they are added, so equal data gives equal text. A refusal is raised as a
 * WorkbookError before the target file is touched.
 */
#include "grid/vts_writer.h"

#include <set>

#include <nlohmann/json.hpp>

#include "base/safe_file.h"
#include "grid/formula_engine.h"
#include "grid/vts_schema.h"
#include "grid/workbook_error.h"

namespace grid {

namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString& s)
{
    return s.toStdString();
}

// Colour 0 (black) is left out, so a thin black border is just {"line":"thin"}.
Json borderJson(const Border& b)
{
    Json j;
    j["line"] = utf8(lineStyleName(b.line));
    if (b.color != 0)
        j["color"] = utf8(colorName(b.color));
    return j;
}

// Writes only what differs from the plain style; a bold style with nothing else set becomes
// {"bold":true}.
Json styleJson(const Style& s)
{
    // Starts as an object because a default Json is null: a plain style must come out as {}.
    Json j = Json::object();
    if (!s.fontName.isEmpty())
        j["font"] = utf8(s.fontName);
    if (s.fontSize != 0.0)
        j["size"] = s.fontSize;
    if (s.bold)
        j["bold"] = true;
    if (s.italic)
        j["italic"] = true;
    if (s.underline)
        j["underline"] = true;
    if (s.textColor)
        j["color"] = utf8(colorName(*s.textColor));
    if (s.fillColor)
        j["fill"] = utf8(colorName(*s.fillColor));
    if (s.hAlign != HAlign::General)
        j["hAlign"] = utf8(hAlignName(s.hAlign));
    if (s.vAlign != VAlign::Bottom)
        j["vAlign"] = utf8(vAlignName(s.vAlign));
    if (s.wrap)
        j["wrap"] = true;
    const std::pair<const char*, const Border*> sides[] = {
        {"left", &s.left}, {"top", &s.top}, {"right", &s.right}, {"bottom", &s.bottom}};
    // Collected apart so that a style without borders gets no "borders" key at all.
    Json borders = Json::object();
    for (const auto& [name, border] : sides) {
        if (border->line != LineStyle::None)
            borders[name] = borderJson(*border);
    }
    if (!borders.empty())
        j["borders"] = borders;
    return j;
}

// The key of the result tells its kind: "value", "text" or "error". A formula cell carries both
// parts, so SUM(B1:B2) in A1 with result 3.5 gives
// {"ref":"A1","formula":"SUM(B1:B2)","value":3.5}. Defaults (locked, not hidden, style 0, no
// number format) are left out.
Json cellJson(const CellKey& key, const Cell& cell)
{
    Json j;
    j["ref"] = utf8(cellName(key.row, key.col));
    if (cell.hasFormula())
        j["formula"] = utf8(cell.formula);
    switch (cell.value.kind) {
    case CellValue::Kind::Number:
        j["value"] = cell.value.number;
        break;
    case CellValue::Kind::Text:
        j["text"] = utf8(cell.value.text);
        break;
    case CellValue::Kind::Error:
        j["error"] = utf8(errorCode(cell.value.error));
        break;
    // No key stands for an empty value; the cell is still written for its formula, format,
    // protection or style.
    case CellValue::Kind::Empty:
        break;
    }
    if (!cell.numberFormat.isEmpty())
        j["format"] = utf8(cell.numberFormat);
    if (!cell.locked)
        j["locked"] = false;
    if (cell.hidden)
        j["hidden"] = true;
    if (cell.style != 0)
        j["style"] = cell.style;
    return j;
}

// Unlike styles and cells, the view is written in full, whatever its values.
Json viewJson(const SheetView& v)
{
    Json j;
    j["ViewScale"] = v.ViewScale;
    j["FixedRow"] = v.FixedRow;
    j["FixedRows"] = v.FixedRows;
    j["FixedCol"] = v.FixedCol;
    j["FixedCols"] = v.FixedCols;
    j["TopRow"] = v.TopRow;
    j["LeftCol"] = v.LeftCol;
    j["ShowGridLines"] = v.ShowGridLines;
    j["ShowRowHeading"] = v.ShowRowHeading;
    j["ShowColHeading"] = v.ShowColHeading;
    j["ShowTabs"] = v.ShowTabs;
    j["ShowEditBar"] = v.ShowEditBar;
    j["ShowHScrollBar"] = v.ShowHScrollBar;
    j["ShowVScrollBar"] = v.ShowVScrollBar;
    j["AllowFormulas"] = v.AllowFormulas;
    j["AllowDesigner"] = v.AllowDesigner;
    j["AllowDelete"] = v.AllowDelete;
    return j;
}

Json printJson(const PrintSetup& p)
{
    Json j;
    j["PrintGridLines"] = p.PrintGridLines;
    j["PrintRowHeading"] = p.PrintRowHeading;
    j["PrintColHeading"] = p.PrintColHeading;
    j["PrintHCenter"] = p.PrintHCenter;
    j["PrintVCenter"] = p.PrintVCenter;
    j["PrintLandscape"] = p.PrintLandscape;
    j["PrintHeader"] = utf8(p.PrintHeader);
    j["PrintFooter"] = utf8(p.PrintFooter);
    j["PrintLeftMargin"] = p.PrintLeftMargin;
    j["PrintRightMargin"] = p.PrintRightMargin;
    j["PrintTopMargin"] = p.PrintTopMargin;
    j["PrintBottomMargin"] = p.PrintBottomMargin;
    j["PrintHeaderMargin"] = p.PrintHeaderMargin;
    j["PrintFooterMargin"] = p.PrintFooterMargin;
    j["PrintScale"] = p.PrintScale;
    j["PrintFitToPages"] = p.PrintFitToPages;
    j["PrintPagesWide"] = p.PrintPagesWide;
    j["PrintPagesTall"] = p.PrintPagesTall;
    if (p.PrintArea)
        j["PrintArea"] = utf8(p.PrintArea->toString());
    // The device settings are raw bytes, which a JSON string cannot hold as they are, hence
    // Base64.
    if (!p.PrintDevMode.isEmpty())
        j["PrintDevMode"] = p.PrintDevMode.toBase64().toStdString();
    return j;
}

/// What the reader would refuse in the data, or nothing. The plainest faults (too many
/// cells, a text or formula too long) are named first, with their limit.
std::optional<QString> saveProblem(const WorkbookData& data)
{
    // The count comes first, so an oversized table is refused without walking its cells.
    if (data.cells.size() > static_cast<std::size_t>(VTS_MAX_CELLS))
        return QStringLiteral("la tabella ha %1 celle, più delle %2 ammesse").arg(data.cells.size()).arg(VTS_MAX_CELLS);
    for (const auto& [key, cell] : data.cells) {
        // This also covers the text result of a formula. QString::size counts UTF-16 units, so a
        // character outside the basic plane counts as two.
        if (cell.value.text.size() > MAX_TEXT_LENGTH)
            return QStringLiteral("il testo della cella %1 ha %2 caratteri, più dei %3 ammessi")
                .arg(cellName(key.row, key.col))
                .arg(cell.value.text.size())
                .arg(MAX_TEXT_LENGTH);
        if (cell.formula.size() > MAX_FORMULA_LENGTH)
            return QStringLiteral("la formula della cella %1 ha %2 caratteri, più dei %3 ammessi")
                .arg(cellName(key.row, key.col))
                .arg(cell.formula.size())
                .arg(MAX_FORMULA_LENGTH);
    }
    // The general check runs after the two length checks, so that their more precise messages win;
    // the formulas come last.
    if (std::optional<QString> problem = data.findProblem())
        return problem;
    return findFormulaProblem(data.cells);
}

// The message promises an unmodified file, so this may be called only before writing begins.
[[noreturn]] void refuseToSave(const QString& problem)
{
    throw WorkbookError(
        QStringLiteral("Impossibile salvare la tabella: %1. Il file non è stato modificato.")
            .arg(problem));
}

/// Writes the top-level object with one array element per line.
void appendMember(std::string& out, const char* key, const Json& value, bool last)
{
    out += "  ";
    out += Json(key).dump();
    out += ": ";
    // An empty array takes the other branch and stays on the line of its key, as [].
    if (value.is_array() && !value.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += "    ";
            // Indent -1 keeps the element on one line; strict makes dump throw on invalid UTF-8
            // instead of altering the text.
            out += value[i].dump(-1, ' ', false, Json::error_handler_t::strict);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += "  ]";
    } else {
        out += value.dump(-1, ' ', false, Json::error_handler_t::strict);
    }
    // JSON allows no comma after the final member, so exactly one call, the closing one, must pass
    // last as true.
    out += last ? "\n" : ",\n";
}

} // namespace

QByteArray serializeVts(const WorkbookData& data)
{
    if (const std::optional<QString> problem = saveProblem(data))
        refuseToSave(*problem);
    Json columns = Json::array();
    // A column needs an entry if it is hidden or has its own width. The set merges both sources
    // without duplicates and in ascending order: hidden {2} with widths for 1 and 2 gives two
    // entries, and the second has both "width" and "hidden".
    std::set<int> columnIndexes(data.hiddenColumns);
    for (const auto& [c, w] : data.columnWidths)
        columnIndexes.insert(c);
    for (const int c : columnIndexes) {
        Json j;
        j["col"] = c;
        if (const auto it = data.columnWidths.find(c); it != data.columnWidths.end())
            j["width"] = it->second;
        if (data.hiddenColumns.count(c) > 0)
            j["hidden"] = true;
        columns.push_back(j);
    }
    Json rows = Json::array();
    // Rows follow the same union as columns, with heights in place of widths.
    std::set<int> rowIndexes(data.hiddenRows);
    for (const auto& [r, h] : data.rowHeights)
        rowIndexes.insert(r);
    for (const int r : rowIndexes) {
        Json j;
        j["row"] = r;
        if (const auto it = data.rowHeights.find(r); it != data.rowHeights.end())
            j["height"] = it->second;
        if (data.hiddenRows.count(r) > 0)
            j["hidden"] = true;
        rows.push_back(j);
    }
    Json merged = Json::array();
    for (const CellRange& m : data.mergedRanges)
        merged.push_back(utf8(m.toString()));
    // Cells refer to styles by number, so every style is written, plain ones included, in its
    // stored order; skipping one would shift the numbers after it.
    Json styles = Json::array();
    for (const Style& s : data.styles)
        styles.push_back(styleJson(s));
    Json cells = Json::array();
    for (const auto& [key, cell] : data.cells)
        cells.push_back(cellJson(key, cell));

    Json extent;
    extent["rows"] = data.maxRow;
    extent["cols"] = data.maxCol;
    Json font;
    font["name"] = utf8(data.defaultFont.name);
    font["size"] = data.defaultFont.size;

    std::string out = "{\n";
    appendMember(out, "format", Json(VTS_FORMAT_NAME), false);
    appendMember(out, "version", Json(VTS_FORMAT_VERSION), false);
    appendMember(out, "extent", extent, false);
    appendMember(out, "defaultFont", font, false);
    appendMember(out, "defaultColumnWidth", Json(data.defaultColumnWidth), false);
    appendMember(out, "protection", Json(data.enableProtection), false);
    appendMember(out, "autoRecalc", Json(data.autoRecalc), false);
    appendMember(out, "activeCell", Json(utf8(cellName(data.activeCell.row, data.activeCell.col))), false);
    appendMember(out, "selection", Json(utf8(data.selection.toString())), false);
    appendMember(out, "view", viewJson(data.view), false);
    appendMember(out, "print", printJson(data.print), false);
    appendMember(out, "columns", columns, false);
    appendMember(out, "rows", rows, false);
    appendMember(out, "merged", merged, false);
    appendMember(out, "styles", styles, false);
    appendMember(out, "cells", cells, true);
    out += "}\n";
    // The limit applies to the finished UTF-8 bytes, so it can be checked only once the whole text
    // is built.
    if (static_cast<qint64>(out.size()) > VTS_MAX_FILE_SIZE)
        refuseToSave(QStringLiteral("il file supererebbe i %1 MiB ammessi").arg(VTS_MAX_FILE_SIZE / (1024 * 1024)));
    return QByteArray::fromStdString(out);
}

// Serializing comes first and outside the try: a refusal passes through as it is and leaves the
// old file alone. Errors of the file layer are turned into WorkbookError, so callers have one type
// to catch.
void writeVtsFile(const WorkbookData& data, const QString& path)
{
    const QByteArray bytes = serializeVts(data);
    try {
        base::writeFileAtomically(path, bytes, base::FileAccess::Shared);
    } catch (const base::Error& e) {
        throw WorkbookError(e.userText());
    }
}

} // namespace grid
