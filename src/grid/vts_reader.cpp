/*
 * Turns the JSON bytes of a saved table into a WorkbookData, or throws a WorkbookError with an
 * Italian message. readVtsFile() loads the bytes with a size cap and hands them to parseVts(),
 * which checks size and nesting before parsing and then lets readDocument() walk the tree. Small
 * typed readers check each value they take and report trouble through fail(), whose Invalid is
 * caught in parseVts() and joined with the file name. Styles have to be read before cells, since a
 * cell's style index is checked against them. The data as a whole and its formulas are checked
 * last, once everything is in place.
 */
#include "grid/vts_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/italian.h"
#include "grid/formula_engine.h"
#include "grid/vts_schema.h"
#include "grid/workbook_error.h"

namespace grid {

namespace {

using Json = nlohmann::json;

/// A validation failure inside the reader; turned into a WorkbookError naming the file.
struct Invalid
{
    // Italian text without the file name; it ends up in the brackets of damagedWorkbookMessage().
    QString detail;
};

// Being noreturn, it lets callers dereference an optional or iterator right after the check that
// calls it.
[[noreturn]] void fail(const QString& detail)
{
    throw Invalid{detail};
}

// The result points into the parsed tree and is valid only as long as the root lives. Callers
// check object() first, because find() on another JSON type also gives end() and would be reported
// as a missing member.
const Json& member(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end())
        fail(QStringLiteral("manca \"%1\"").arg(QLatin1String(key)));
    return *it;
}

// Null means that the key is absent. A key holding JSON null is present, so it goes on to the
// typed reader and is refused there.
const Json* optionalMember(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The limit counts UTF-16 units after conversion, not bytes of the file: an accented letter counts
// one, a character outside the basic plane two.
QString text(const Json& j, const char* what, int maxLength = MAX_TEXT_LENGTH)
{
    if (!j.is_string())
        fail(QStringLiteral("\"%1\" non è un testo").arg(QLatin1String(what)));
    const QString s = QString::fromStdString(j.get_ref<const std::string&>());
    if (s.size() > maxLength)
        fail(QStringLiteral("\"%1\" è troppo lungo").arg(QLatin1String(what)));
    return s;
}

// Accepts whole numbers as well: 12 in the file is read as 12.0.
double number(const Json& j, const char* what)
{
    if (!j.is_number())
        fail(QStringLiteral("\"%1\" non è un numero").arg(QLatin1String(what)));
    const double x = j.get<double>();
    if (!std::isfinite(x))
        fail(QStringLiteral("\"%1\" non è un numero valido").arg(QLatin1String(what)));
    return x;
}

// Both limits are inclusive. A number written as 3.0 is refused, because the parser stores it as
// floating point.
int integer(const Json& j, const char* what, int low, int high)
{
    if (!j.is_number_integer())
        fail(QStringLiteral("\"%1\" non è un numero intero").arg(QLatin1String(what)));
    // Compared in 64 bits before narrowing, so that 4294967297 is refused instead of turning into
    // 1.
    const std::int64_t x = j.get<std::int64_t>();
    if (x < low || x > high)
        fail(QStringLiteral("\"%1\" vale %2, fuori dai limiti").arg(QLatin1String(what)).arg(x));
    return static_cast<int>(x);
}

bool boolean(const Json& j, const char* what)
{
    if (!j.is_boolean())
        fail(QStringLiteral("\"%1\" non è vero o falso").arg(QLatin1String(what)));
    return j.get<bool>();
}

const Json& object(const Json& j, const char* what)
{
    if (!j.is_object())
        fail(QStringLiteral("\"%1\" non è un oggetto").arg(QLatin1String(what)));
    return j;
}

const Json& array(const Json& j, const char* what)
{
    if (!j.is_array())
        fail(QStringLiteral("\"%1\" non è un elenco").arg(QLatin1String(what)));
    return j;
}

// A single cell such as "B4" also has to parse here, since readCell() and "activeCell" go through
// this function; those that need exactly one cell check the size themselves.
CellRange range(const Json& j, const char* what)
{
    const std::optional<CellRange> r = CellRange::parse(text(j, what, 32));
    if (!r)
        fail(QStringLiteral("\"%1\" non è un intervallo di celle valido").arg(QLatin1String(what)));
    return *r;
}

Rgb color(const Json& j, const char* what)
{
    const std::optional<Rgb> c = colorFromName(text(j, what, 16));
    if (!c)
        fail(QStringLiteral("\"%1\" non è un colore").arg(QLatin1String(what)));
    return *c;
}

// An absent key leaves the target untouched, so the default set by the receiving struct stays.
// readInt() and readDouble() follow the same rule.
void readBool(const Json& obj, const char* key, bool& target)
{
    if (const Json* j = optionalMember(obj, key))
        target = boolean(*j, key);
}

void readInt(const Json& obj, const char* key, int& target, int low, int high)
{
    if (const Json* j = optionalMember(obj, key))
        target = integer(*j, key, low, high);
}

void readDouble(const Json& obj, const char* key, double& target)
{
    if (const Json* j = optionalMember(obj, key))
        target = number(*j, key);
}

// A border that is present must name its line type; without a colour it keeps the black of a new
// Border.
Border readBorder(const Json& j, const char* side)
{
    object(j, side);
    Border b;
    const std::optional<LineStyle> line = lineStyleFromName(text(member(j, "line"), "line", 16));
    if (!line)
        fail(QStringLiteral("tipo di bordo sconosciuto"));
    b.line = *line;
    if (const Json* c = optionalMember(j, "color"))
        b.color = color(*c, "color");
    return b;
}

// Starts from the plain style and changes only what the object mentions, so an empty object gives
// exactly the default Style. Colours stay unset when absent, which is not the same as black.
Style readStyle(const Json& j)
{
    object(j, "styles");
    Style s;
    if (const Json* f = optionalMember(j, "font"))
        s.fontName = text(*f, "font", MAX_FONT_NAME_LENGTH);
    readDouble(j, "size", s.fontSize);
    readBool(j, "bold", s.bold);
    readBool(j, "italic", s.italic);
    readBool(j, "underline", s.underline);
    if (const Json* c = optionalMember(j, "color"))
        s.textColor = color(*c, "color");
    if (const Json* c = optionalMember(j, "fill"))
        s.fillColor = color(*c, "fill");
    if (const Json* a = optionalMember(j, "hAlign")) {
        const std::optional<HAlign> h = hAlignFromName(text(*a, "hAlign", 16));
        if (!h)
            fail(QStringLiteral("allineamento sconosciuto"));
        s.hAlign = *h;
    }
    if (const Json* a = optionalMember(j, "vAlign")) {
        const std::optional<VAlign> v = vAlignFromName(text(*a, "vAlign", 16));
        if (!v)
            fail(QStringLiteral("allineamento sconosciuto"));
        s.vAlign = *v;
    }
    readBool(j, "wrap", s.wrap);
    // Each side is independent: one that is not listed keeps LineStyle::None.
    if (const Json* b = optionalMember(j, "borders")) {
        object(*b, "borders");
        if (const Json* side = optionalMember(*b, "left"))
            s.left = readBorder(*side, "left");
        if (const Json* side = optionalMember(*b, "top"))
            s.top = readBorder(*side, "top");
        if (const Json* side = optionalMember(*b, "right"))
            s.right = readBorder(*side, "right");
        if (const Json* side = optionalMember(*b, "bottom"))
            s.bottom = readBorder(*side, "bottom");
    }
    return s;
}

/// The members of a cell object, found in one pass over it (a file holds thousands of
/// cells); unknown members are left alone.
struct CellMembers
{
    // These point into the parsed tree and own nothing; null means that the cell has no such
    // member.
    const Json* ref = nullptr;
    const Json* value = nullptr;
    const Json* text = nullptr;
    const Json* error = nullptr;
    const Json* formula = nullptr;
    const Json* format = nullptr;
    const Json* locked = nullptr;
    const Json* hidden = nullptr;
    const Json* style = nullptr;

    // The argument must already be known to be an object, since it.key() throws for an array;
    // readCell() checks this first.
    explicit CellMembers(const Json& j)
    {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json* member = &it.value();
            if (key == "ref")
                ref = member;
            else if (key == "value")
                value = member;
            else if (key == "text")
                text = member;
            else if (key == "error")
                error = member;
            else if (key == "formula")
                formula = member;
            else if (key == "format")
                format = member;
            else if (key == "locked")
                locked = member;
            else if (key == "hidden")
                hidden = member;
            else if (key == "style")
                style = member;
        }
    }
};

/// Reads one cell into `data`; returns whether it only repeats the defaults.
bool readCell(const Json& j, WorkbookData& data)
{
    object(j, "cells");
    const CellMembers m(j);
    if (!m.ref)
        fail(QStringLiteral("manca \"%1\"").arg(QLatin1String("ref")));
    // The same parser serves ranges, so "A1:B2" gets through it and is turned away by the size
    // test that follows.
    const CellRange ref = range(*m.ref, "ref");
    if (ref.rows() != 1 || ref.cols() != 1)
        fail(QStringLiteral("\"ref\" di una cella indica un intervallo"));
    Cell cell;
    // Counts the kinds of value given. None is allowed, for a cell that has only a formula or
    // formatting; two, such as "value" with "text", are refused, as otherwise the later one would
    // silently win.
    int values = 0;
    if (m.value) {
        cell.value = CellValue::ofNumber(number(*m.value, "value"));
        ++values;
    }
    if (m.text) {
        cell.value = CellValue::ofText(text(*m.text, "text"));
        ++values;
    }
    if (m.error) {
        const std::optional<ErrorValue> err = errorFromCode(text(*m.error, "error", 16));
        if (!err)
            fail(QStringLiteral("valore di errore sconosciuto"));
        cell.value = CellValue::ofError(*err);
        ++values;
    }
    if (values > 1)
        fail(QStringLiteral("la cella %1 ha più di un valore").arg(ref.toString()));
    // The formula is not counted as a value, so it can stand beside one. An empty formula is an
    // error, not a cell without formula.
    if (m.formula) {
        cell.formula = text(*m.formula, "formula");
        if (cell.formula.isEmpty())
            fail(QStringLiteral("formula vuota nella cella %1").arg(ref.toString()));
    }
    if (m.format)
        cell.numberFormat = text(*m.format, "format", MAX_FORMAT_LENGTH);
    if (m.locked)
        cell.locked = boolean(*m.locked, "locked");
    if (m.hidden)
        cell.hidden = boolean(*m.hidden, "hidden");
    // With three styles loaded, indexes 0 to 2 pass. With an empty list the upper limit is -1 and
    // no index passes.
    if (m.style)
        cell.style = integer(*m.style, "style", 0, static_cast<int>(data.styles.size()) - 1);
    // Must be taken before the cell is moved into the map, because the moved-from cell no longer
    // tells.
    const bool isDefault = cell.isDefault();
    // The program writes its cells in order: each then goes at the end of the map.
    const CellKey key{ref.row1, ref.col1};
    // A key greater than the last one cannot be a duplicate, so the hinted insertion needs no
    // check. Any other key, whether out of order or repeated, takes the ordinary insertion, which
    // reports an existing key.
    if (data.cells.empty() || data.cells.rbegin()->first < key)
        data.cells.emplace_hint(data.cells.end(), key, std::move(cell));
    else if (!data.cells.emplace(key, std::move(cell)).second)
        fail(QStringLiteral("la cella %1 compare due volte").arg(ref.toString()));
    // Even a default cell has gone into the map by now, so a second cell with the same reference
    // is still noticed; readDocument() drops such cells at the end.
    return isDefault;
}

// Positions such as TopRow start at 1, while the counts FixedRows and FixedCols may be 0. Members
// not in the file keep the value already in v.
void readView(const Json& j, SheetView& v)
{
    object(j, "view");
    readInt(j, "ViewScale", v.ViewScale, MIN_SCALE, MAX_SCALE);
    readInt(j, "FixedRow", v.FixedRow, 1, MAX_ROWS);
    readInt(j, "FixedRows", v.FixedRows, 0, MAX_ROWS);
    readInt(j, "FixedCol", v.FixedCol, 1, MAX_COLS);
    readInt(j, "FixedCols", v.FixedCols, 0, MAX_COLS);
    readInt(j, "TopRow", v.TopRow, 1, MAX_ROWS);
    readInt(j, "LeftCol", v.LeftCol, 1, MAX_COLS);
    readBool(j, "ShowGridLines", v.ShowGridLines);
    readBool(j, "ShowRowHeading", v.ShowRowHeading);
    readBool(j, "ShowColHeading", v.ShowColHeading);
    readBool(j, "ShowTabs", v.ShowTabs);
    readBool(j, "ShowEditBar", v.ShowEditBar);
    readBool(j, "ShowHScrollBar", v.ShowHScrollBar);
    readBool(j, "ShowVScrollBar", v.ShowVScrollBar);
    readBool(j, "AllowFormulas", v.AllowFormulas);
    readBool(j, "AllowDesigner", v.AllowDesigner);
    readBool(j, "AllowDelete", v.AllowDelete);
}

// Changes only the settings present in the file. The page counts accept 0, unlike the scale, which
// must lie between MIN_SCALE and MAX_SCALE.
void readPrint(const Json& j, PrintSetup& p)
{
    object(j, "print");
    readBool(j, "PrintGridLines", p.PrintGridLines);
    readBool(j, "PrintRowHeading", p.PrintRowHeading);
    readBool(j, "PrintColHeading", p.PrintColHeading);
    readBool(j, "PrintHCenter", p.PrintHCenter);
    readBool(j, "PrintVCenter", p.PrintVCenter);
    readBool(j, "PrintLandscape", p.PrintLandscape);
    if (const Json* h = optionalMember(j, "PrintHeader"))
        p.PrintHeader = text(*h, "PrintHeader", MAX_PRINT_TEXT_LENGTH);
    if (const Json* f = optionalMember(j, "PrintFooter"))
        p.PrintFooter = text(*f, "PrintFooter", MAX_PRINT_TEXT_LENGTH);
    readDouble(j, "PrintLeftMargin", p.PrintLeftMargin);
    readDouble(j, "PrintRightMargin", p.PrintRightMargin);
    readDouble(j, "PrintTopMargin", p.PrintTopMargin);
    readDouble(j, "PrintBottomMargin", p.PrintBottomMargin);
    readDouble(j, "PrintHeaderMargin", p.PrintHeaderMargin);
    readDouble(j, "PrintFooterMargin", p.PrintFooterMargin);
    readInt(j, "PrintScale", p.PrintScale, MIN_SCALE, MAX_SCALE);
    readBool(j, "PrintFitToPages", p.PrintFitToPages);
    readInt(j, "PrintPagesWide", p.PrintPagesWide, 0, MAX_PRINT_PAGES);
    readInt(j, "PrintPagesTall", p.PrintPagesTall, 0, MAX_PRINT_PAGES);
    if (const Json* a = optionalMember(j, "PrintArea"))
        p.PrintArea = range(*a, "PrintArea");
    // The text limit is rounded up to whole groups of four so that padding fits: for 10 bytes, (10
    // + 2) / 3 * 4 gives 16 characters.
    if (const Json* d = optionalMember(j, "PrintDevMode")) {
        // Base64 takes 4 characters for every 3 bytes.
        const QByteArray encoded =
            text(*d, "PrintDevMode", (MAX_PRINT_DEVMODE_SIZE + 2) / 3 * 4).toLatin1();
        // The strict option makes a foreign character an error; by default Qt skips it and would
        // return altered bytes.
        const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("\"PrintDevMode\" non è in base64"));
        p.PrintDevMode = *decoded;
    }
}

// Fills a fresh WorkbookData, so a failure midway leaves no half-read workbook with the caller.
// Only the format name, version and extent are required; the other sections are optional and keep
// their defaults.
WorkbookData readDocument(const Json& root, FormulaEngine* engine)
{
    object(root, "documento");
    // Comes first, so that an unrelated JSON object is reported as a foreign file and not by some
    // missing detail.
    if (text(member(root, "format"), "format", 64) != QLatin1String(VTS_FORMAT_NAME))
        fail(QStringLiteral("non è una tabella del programma"));
    const Json& version = member(root, "version");
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1)
        fail(QStringLiteral("versione del formato non valida"));
    // Older versions from 1 on are accepted and read by the same code; a newer one gets its own
    // message, because the file itself may be intact.
    if (version.get<std::int64_t>() > VTS_FORMAT_VERSION)
        fail(QStringLiteral("è stato scritto da una versione più recente del programma"));

    WorkbookData data;
    const Json& extent = object(member(root, "extent"), "extent");
    data.maxRow = integer(member(extent, "rows"), "rows", 1, MAX_ROWS);
    data.maxCol = integer(member(extent, "cols"), "cols", 1, MAX_COLS);
    if (const Json* font = optionalMember(root, "defaultFont")) {
        object(*font, "defaultFont");
        data.defaultFont.name = text(member(*font, "name"), "name", MAX_FONT_NAME_LENGTH);
        data.defaultFont.size = number(member(*font, "size"), "size");
    }
    readDouble(root, "defaultColumnWidth", data.defaultColumnWidth);
    readBool(root, "protection", data.enableProtection);
    readBool(root, "autoRecalc", data.autoRecalc);
    // A range is accepted too, but only its top-left corner is kept: "B2:C3" makes B2 active.
    if (const Json* a = optionalMember(root, "activeCell")) {
        const CellRange r = range(*a, "activeCell");
        data.activeCell = CellKey{r.row1, r.col1};
    }
    if (const Json* s = optionalMember(root, "selection"))
        data.selection = range(*s, "selection");
    if (const Json* v = optionalMember(root, "view"))
        readView(*v, data.view);
    if (const Json* p = optionalMember(root, "print"))
        readPrint(*p, data.print);
    // Entries may come in any order. If a column is listed twice, the later width replaces the
    // earlier one, but a later "hidden": false does not unhide it, as false is treated like an
    // absent key. Rows work the same way.
    if (const Json* cols = optionalMember(root, "columns")) {
        for (const Json& c : array(*cols, "columns")) {
            object(c, "columns");
            const int col = integer(member(c, "col"), "col", 1, MAX_COLS);
            if (const Json* w = optionalMember(c, "width"))
                data.columnWidths[col] = number(*w, "width");
            if (const Json* h = optionalMember(c, "hidden"); h && boolean(*h, "hidden"))
                data.hiddenColumns.insert(col);
        }
    }
    if (const Json* rows = optionalMember(root, "rows")) {
        for (const Json& r : array(*rows, "rows")) {
            object(r, "rows");
            const int row = integer(member(r, "row"), "row", 1, MAX_ROWS);
            if (const Json* h = optionalMember(r, "height"))
                data.rowHeights[row] = number(*h, "height");
            if (const Json* h = optionalMember(r, "hidden"); h && boolean(*h, "hidden"))
                data.hiddenRows.insert(row);
        }
    }
    if (const Json* merged = optionalMember(root, "merged")) {
        for (const Json& m : array(*merged, "merged"))
            data.mergedRanges.push_back(range(m, "merged"));
    }
    // A list in the file replaces the initial one entirely, so index 0 is the file's first style.
    // This must stay ahead of the cells, whose indexes are checked against the final size.
    if (const Json* styles = optionalMember(root, "styles")) {
        data.styles.clear();
        for (const Json& s : array(*styles, "styles"))
            data.styles.push_back(readStyle(s));
    }
    bool defaultCells = false;
    if (const Json* cells = optionalMember(root, "cells")) {
        // Checked before any cell is built, so an oversized list costs no further memory.
        if (array(*cells, "cells").size() > VTS_MAX_CELLS)
            fail(QStringLiteral("troppe celle"));
        // readCell() has to stand on the left of ||: the other way round, the first default cell
        // would short-circuit the test and the cells after it would never be read.
        for (const Json& c : *cells)
            defaultCells = readCell(c, data) || defaultCells;
    }
    // Needs the complete data, and runs before the formulas so that the engine is not given cells
    // from data already found faulty.
    if (const std::optional<QString> problem = data.findProblem())
        fail(*problem);

    // With an engine, each formula is parsed once: the check and the loading are one pass.
    std::optional<QString> problem;
    if (engine) {
        try {
            // A workbook that recalculates by itself is calculated whole once read.
            problem = engine->load(data.cells, data.autoRecalc ? FormulaEngine::StoredResults::Recalculated
                                                               : FormulaEngine::StoredResults::Kept);
        } catch (const std::exception&) {
            // An exception from the engine is turned into an ordinary problem here, because
            // parseVts() catches only Invalid and the JSON library's exceptions.
            problem = QStringLiteral("formule che non si possono calcolare");
        }
    } else {
        problem = findFormulaProblem(data.cells);
    }
    if (problem)
        fail(*problem);
    // A cell that only repeats the defaults is not kept, so that reading and writing
    // again gives the same data.
    if (defaultCells)
        std::erase_if(data.cells, [](const auto& entry) { return entry.second.isDefault(); });
    return data;
}

/// Whether arrays and objects nest deeper than VTS_MAX_DEPTH anywhere in the bytes, found
/// before the parser builds anything.
bool nestsTooDeep(const QByteArray& bytes)
{
    // A stray closing bracket can take this below zero. That does no harm: the parser stops with
    // an error at that bracket and never reaches any nesting after it.
    int depth = 0;
    // Brackets within a string are plain text: "[[[" as a value adds no depth.
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. In "a\"[" the
            // bracket is therefore still text, and a doubled backslash is consumed as one pair.
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // A depth equal to the limit still passes; only the next opening bracket is refused.
            if (++depth > VTS_MAX_DEPTH)
                return true;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return false;
}

QString damagedMessage(const QString& fileName, const QString& detail)
{
    return damagedWorkbookMessage(fileName, detail);
}

} // namespace

QString damagedWorkbookMessage(const QString& fileName, const QString& detail)
{
    // Both values go in with a single arg() call, so a "%2" that happens to be in the file name is
    // not replaced by the detail.
    return QStringLiteral("Il file %1 è danneggiato o non è una tabella del programma (%2).")
        .arg(QDir::toNativeSeparators(fileName), detail);
}

// The file name serves only for messages; nothing is opened here. The engine may be null, in which
// case the formulas are checked without being loaded anywhere.
WorkbookData parseVts(const QByteArray& bytes, const QString& fileName, FormulaEngine* engine)
{
    if (bytes.size() > VTS_MAX_FILE_SIZE)
        throw WorkbookError(damagedMessage(fileName, QStringLiteral("file troppo grande")));
    // The parser recurses as deep as the nesting goes: deeper files are refused first.
    if (nestsTooDeep(bytes))
        throw WorkbookError(
            damagedMessage(fileName, QStringLiteral("struttura annidata troppo in profondità")));
    // Bad content found by the readers arrives as Invalid, failures of the library as
    // Json::exception. Ids from 100 to 199 are its parse errors, meaning that the bytes are not
    // valid JSON; the others come from using a value in a way its type does not allow.
    try {
        const Json root = Json::parse(bytes.constBegin(), bytes.constEnd());
        return readDocument(root, engine);
    } catch (const Invalid& e) {
        throw WorkbookError(damagedMessage(fileName, e.detail));
    } catch (const Json::exception& e) {
        // The library's own texts are English: only the kind of failure is told.
        const QString detail = e.id >= 100 && e.id < 200 ? QStringLiteral("contenuto non leggibile")
                                                         : QStringLiteral("dato di tipo errato");
        throw WorkbookError(damagedMessage(fileName, detail));
    }
}

QByteArray readVtsBytes(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw WorkbookError(QStringLiteral("Il file %1 non esiste.").arg(shown));
    if (!file.open(QIODevice::ReadOnly))
        throw WorkbookError(
            QStringLiteral("Impossibile aprire il file %1: %2.").arg(shown, base::fileErrorReason(file.error())));
    // Refuses a file that is too large before any of it is read into memory.
    if (file.size() > VTS_MAX_FILE_SIZE)
        throw WorkbookError(damagedMessage(path, QStringLiteral("file troppo grande")));
    // As much as the file holds (one byte more shows that it grew meanwhile), never more
    // than one byte past the limit, which parseVts refuses.
    const qint64 expected = std::min<qint64>(file.size(), VTS_MAX_FILE_SIZE);
    QByteArray bytes = file.read(expected + 1);
    // The extra byte arrived, so the file grew after its size was taken. If 1000 bytes were
    // expected, 1001 have been read and this fetches the rest, up to one byte past the limit. If
    // the limit itself was expected, there are 0 bytes left to ask for.
    if (bytes.size() > expected && file.error() == QFile::NoError)
        bytes += file.read(VTS_MAX_FILE_SIZE + 1 - bytes.size());
    // read() returns a short or empty array on failure, which looks like the end of the file; only
    // error() tells the two apart.
    if (file.error() != QFile::NoError)
        throw WorkbookError(
            QStringLiteral("Impossibile leggere il file %1: %2.").arg(shown, base::fileErrorReason(file.error())));
    return bytes;
}

// The path is used both to open the file and to name it in messages from parsing.
WorkbookData readVtsFile(const QString& path, FormulaEngine* engine)
{
    return parseVts(readVtsBytes(path), path, engine);
}

} // namespace grid
