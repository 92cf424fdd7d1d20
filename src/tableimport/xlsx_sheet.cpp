/*
 * Turns an Office Open XML package into the cells and merged ranges of its first worksheet.
 * readXlsxSheet() follows relationships from the root to the workbook and on to the sheet, whose
 * XML tokens drive SheetPart, a small state machine that writes into the SheetFile. A cell's
 * shared string and date format live in other parts, so SheetPart only records their indexes in
 * two lists. Once the sheet has been read, those lists decide whether the shared strings and the
 * styles are opened at all, and the results are merged into the cells.
 */
#include "tableimport/xlsx_sheet.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <cmath>
#include <set>
#include <string_view>

#include "base/italian.h"

namespace tableimport {

namespace {

using Next = PackageReader::Next;

// The format's own grid limits, wider than MAX_SHEET_ROWS and MAX_SHEET_COLS. A reference past
// these is invalid, while a cell within them but past the smaller limits is merely skipped.
constexpr int XLSX_MAX_ROWS = 1048576;
constexpr int XLSX_MAX_COLS = 16384;

// One Relationship element, its target still as written in the package; resolvedPart() makes it a
// part name.
struct Relationship
{
    QString id;
    QString type;
    QString target;
};

// The slash is part of the match, so a longer last segment that merely ends with the kind does not
// pass for it.
bool hasType(const Relationship &r, QStringView kind)
{
    // Transitional and strict files name the same kinds under different addresses.
    return r.type.endsWith(QLatin1Char('/') + kind.toString());
}

/// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml"; "_rels/.rels" for the package root
/// (the empty part name).
QString relationshipsPart(const QString &part)
{
    // Without a slash lastIndexOf() gives -1, so left(0) is empty and mid(0) is the whole name:
    // the root folder needs no branch of its own.
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

/// The part a relationship of `source` points to: from the source's folder, or from the
/// package root for a target starting with '/'; "." and ".." are walked.
QString resolvedPart(const QString &source, const QString &target)
{
    // From "xl/workbook.xml", the target "worksheets/sheet1.xml" starts with the segment "xl" and
    // gives "xl/worksheets/sheet1.xml", while "/xl/a.xml" starts from nothing. max() turns the -1
    // of a source in the root into an empty folder; left(-1) would return the whole file name.
    QStringList segments;
    if (!target.startsWith(QLatin1Char('/')))
        segments = source.left(std::max<qsizetype>(source.lastIndexOf(QLatin1Char('/')), 0))
                       .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &segment : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A ".." that would climb above the root is ignored.
        if (segment == u"..") {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (segment != u".") {
            segments << segment;
        }
    }
    return segments.join(QLatin1Char('/'));
}

/// The entry of the part a relationship points to; targets are URIs, so an escaped name
/// ("sheet%201.xml") is tried unescaped too.
std::optional<int> findTarget(const PackageReader &package, const QString &source, const QString &target)
{
    // The name as written goes first, so a part whose real name contains a percent sign is still
    // found.
    if (const std::optional<int> index = package.find(resolvedPart(source, target)))
        return index;
    if (target.contains(QLatin1Char('%')))
        return package.find(resolvedPart(source, QUrl::fromPercentEncoding(target.toUtf8())));
    return std::nullopt;
}

// Returns the relationships of `part` in document order, or none when it has no relationships
// part, which leaves the caller to decide whether that is an error. External ones are left out
// because their targets are not parts of this package.
std::vector<Relationship> readRelationships(PackageReader &package, const QString &part)
{
    std::vector<Relationship> relationships;
    const std::optional<int> index = package.find(relationshipsPart(part));
    if (!index)
        return relationships;
    package.readXml(*index, [&](const QXmlStreamReader &xml) {
        if (xml.isStartElement() && xml.name() == u"Relationship" &&
            xml.attributes().value(QStringLiteral("TargetMode")) != u"External") {
            const QXmlStreamAttributes a = xml.attributes();
            relationships.push_back({a.value(QStringLiteral("Id")).toString(),
                                     a.value(QStringLiteral("Type")).toString(),
                                     a.value(QStringLiteral("Target")).toString()});
        }
        return Next::Continue;
    });
    return relationships;
}

/// The relationship id of an element (r:id, whatever the prefix).
QString relationshipId(const QXmlStreamReader &xml)
{
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        // An attribute without a prefix has no namespace, so a plain "id" is not mistaken for the
        // relationship's.
        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return {};
}

/// Reads "B12" into (row, col); false for anything else.
bool parseCellRef(QStringView ref, int &row, int &col)
{
    // Column letters are digits of base 26 running from A=1 to Z=26: "AA" gives 1*26+1 = 27 and
    // "XFD" gives 16384, the last column allowed. Both limits are checked inside the loops, so a
    // long reference stops early instead of overflowing. `row` and `col` are written only on
    // success.
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        if (c > XLSX_MAX_COLS)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit() || ref[i].unicode() >= 128)
            return false;
        r = r * 10 + (ref[i].unicode() - '0');
        if (r > XLSX_MAX_ROWS)
            return false;
    }
    if (r < 1)
        return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

/// Texts of the format keep characters XML cannot carry as "_xHHHH_" ("_x005F_" for an
/// underscore that would otherwise start such a sequence).
QString unescaped(const QString &text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape is seven characters long: "_x000D_" becomes a carriage return, and i += 6 plus
        // the loop's own step moves past it. In "_x005F_x0041_" the first seven become "_" and the
        // rest no longer starts with an underscore, so the result is the literal "_x0041_".
        // Without four valid hexadecimal digits the underscore is copied as it is.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out.append(QChar(code));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

/// The number formats that show a date or a time: Excel's built-in ones by number,
/// any other by its letters outside quotes, brackets and escapes.
bool isDateFormat(int identifier, const QString &code)
{
    // An empty code means the styles part declares none for this identifier, so the built-in
    // numbers decide.
    if (code.isEmpty())
        return (identifier >= 14 && identifier <= 22) || (identifier >= 27 && identifier <= 36) ||
               (identifier >= 45 && identifier <= 47) || (identifier >= 50 && identifier <= 58);
    bool quoted = false;
    bool bracket = false;
    // "dd/mm/yyyy" is a date at its first letter. In "[Red]0.00" the "d" is inside brackets and in
    // 0" mesi" the letters are inside quotes, so neither counts. After a backslash, "_" or "*" the
    // next character is a literal, a width or a fill, and is skipped.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (quoted) {
            quoted = ch != u'"';
            continue;
        }
        if (bracket) {
            bracket = ch != u']';
            continue;
        }
        if (ch == u'"')
            quoted = true;
        else if (ch == u'[')
            bracket = true;
        else if (ch == u'\\' || ch == u'_' || ch == u'*')
            ++i;
        else if (QStringView(u"dDmMyYhHsS").contains(ch))
            return true;
    }
    return false;
}

/// The cells of a worksheet part, read token by token.
class SheetPart
{
public:
    // Keeps references to both arguments, which must outlive this object.
    SheetPart(const QString &path, SheetFile &file)
        : m_path(path)
        , m_file(file)
    {
    }

    // Feeds one token to the state machine. The reader may split a text over several character
    // tokens, so each is appended to the string m_collect points to; elsewhere the pointer is null
    // and the text is dropped.
    Next token(const QXmlStreamReader &xml)
    {
        if (xml.isStartElement())
            start(xml);
        else if (xml.isEndElement())
            end(xml.name());
        else if (xml.isCharacters() && m_collect)
            m_collect->append(xml.text());
        return Next::Continue;
    }

    /// Cells holding a shared string, by the string's index.
    std::vector<std::pair<std::pair<int, int>, int>> shared;
    /// Cells holding a number, by their style's index.
    std::vector<std::pair<std::pair<int, int>, int>> numbers;

private:
    void start(const QXmlStreamReader &xml)
    {
        const QStringView name = xml.name();
        if (name == u"extLst" || m_extensions > 0) {
            // Extensions may hold elements of the same names (formulas of rules, ...).
            ++m_extensions;
            return;
        }
        // Rows and cells count only inside sheetData and merged ranges only outside it, where the
        // format puts them.
        if (name == u"sheetData") {
            m_inData = true;
        } else if (!m_inData) {
            if (name == u"mergeCell")
                addMerge(xml.attributes().value(QStringLiteral("ref")));
        } else if (name == u"row") {
            // The row number is optional: a row without one follows the row before it. A number
            // that is present but invalid refuses the file, since its cells could not be placed.
            const QStringView r = xml.attributes().value(QStringLiteral("r"));
            if (r.isEmpty()) {
                ++m_row;
            } else {
                bool ok = false;
                m_row = r.toInt(&ok);
                if (!ok || m_row < 1 || m_row > XLSX_MAX_ROWS)
                    refuseDamagedSheetFile(m_path);
            }
            m_lastCol = 0;
        } else if (name == u"c") {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView ref = a.value(QStringLiteral("r"));
            // A cell without a reference comes right after the previous one of its row: after "C5"
            // it gets column 4. A reference, when present, decides the row too, whatever the row
            // element says.
            if (ref.isEmpty()) {
                m_cellRow = std::max(m_row, 1);
                m_cellCol = m_lastCol + 1;
            } else if (!parseCellRef(ref, m_cellRow, m_cellCol)) {
                refuseDamagedSheetFile(m_path);
            }
            m_lastCol = m_cellCol;
            m_inCell = true;
            // All the state of a cell is reset here, or a cell without a value would inherit that
            // of the one before.
            m_type = a.value(QStringLiteral("t")).toString();
            m_style = a.value(QStringLiteral("s")).toInt();
            m_formula = false;
            m_inline = false;
            m_phonetic = 0;
            m_value.clear();
            m_text.clear();
        } else if (m_inCell) {
            // For a formula only its presence is noted; its text is not collected, and "v" brings
            // the stored result. Text inside "rPh" is a phonetic reading of the string and must
            // not be joined to it.
            if (name == u"f")
                m_formula = true;
            else if (name == u"v")
                m_collect = &m_value;
            else if (name == u"is")
                m_inline = true;
            else if (name == u"rPh")
                ++m_phonetic;
            else if (name == u"t" && m_inline && m_phonetic == 0)
                m_collect = &m_text;
        }
    }

    void end(QStringView name)
    {
        // Inside an extension every start adds one and every end takes one away, so the count is
        // back to zero exactly at the end of the outer extLst.
        if (m_extensions > 0) {
            --m_extensions;
            return;
        }
        if (name == u"v" || name == u"t")
            m_collect = nullptr;
        else if (name == u"rPh")
            --m_phonetic;
        else if (name == u"is")
            m_inline = false;
        else if (name == u"c" && m_inCell)
            finishCell();
        else if (name == u"sheetData")
            m_inData = false;
    }

    void addMerge(QStringView ref)
    {
        // A reference without a colon or with a malformed corner is passed over; unlike a bad cell
        // reference, it does not refuse the file.
        const qsizetype colon = ref.indexOf(u':');
        int r1 = 0;
        int c1 = 0;
        int r2 = 0;
        int c2 = 0;
        if (colon < 0 || !parseCellRef(ref.left(colon), r1, c1) || !parseCellRef(ref.mid(colon + 1), r2, c2))
            return;
        // Up to MAX_SHEET_MERGES + 1 ranges are held, so that a count over the limit can still be
        // noticed. Only the top left corner is tested against the grid limits: a range may begin
        // inside them and end beyond.
        const grid::CellRange range(r1, c1, r2, c2);
        // Beyond the most a sheet may have the file is refused anyway: no need to hold more.
        if ((range.rows() > 1 || range.cols() > 1) && range.row1 <= MAX_SHEET_ROWS &&
            range.col1 <= MAX_SHEET_COLS && m_file.merged.size() <= MAX_SHEET_MERGES)
            m_file.merged.push_back(range);
    }

    // Classifies the cell just closed and stores it, or queues it in `shared` when its text is in
    // another part.
    void finishCell()
    {
        m_inCell = false;
        m_collect = nullptr;
        if (m_cellRow > MAX_SHEET_ROWS || m_cellCol > MAX_SHEET_COLS)
            return;
        const std::pair<int, int> at(m_cellRow, m_cellCol);
        // A formula without a stored result passes this test and is kept as a Formula with an
        // empty text.
        if (!m_formula && m_type != u"inlineStr" && m_value.isEmpty())
            return; // a cell with a format only
        SheetValue v;
        if (m_formula) {
            v.kind = SheetValue::Kind::Formula;
            v.text = unescaped(m_value);
        } else if (m_type == u"s") {
            // The string itself is not known yet. Only the index is recorded, and readXlsxSheet()
            // adds the cell later.
            bool ok = false;
            const int index = m_value.trimmed().toInt(&ok);
            if (!ok || index < 0)
                refuseDamagedSheetFile(m_path);
            shared.emplace_back(at, index);
            return;
        } else if (m_type == u"inlineStr" || m_type == u"str") {
            v.text = unescaped(m_type == u"str" ? m_value : m_text);
        } else if (m_type == u"b") {
            v.kind = SheetValue::Kind::Boolean;
            v.number = m_value.trimmed() == u"1" ? 1 : 0;
            v.text = v.number != 0 ? QStringLiteral("VERO") : QStringLiteral("FALSO");
        } else if (m_type == u"e") {
            v.kind = SheetValue::Kind::Error;
            v.text = m_value.trimmed();
        } else if (m_type == u"d") {
            v.kind = SheetValue::Kind::Date;
            v.text = m_value.trimmed();
        } else {
            bool ok = false;
            const double x = m_value.trimmed().toDouble(&ok);
            if (ok && std::isfinite(x)) {
                v.kind = SheetValue::Kind::Number;
                v.number = x;
                v.text = base::formatGeneralNumber(x);
                numbers.emplace_back(at, m_style);
            } else {
                // Not a number, whatever the cell claims: taken as the text it is.
                v.text = m_value;
            }
        }
        // Only plain texts are dropped when blank; an empty formula result still marks the cell as
        // occupied.
        if (v.kind == SheetValue::Kind::Text && v.text.trimmed().isEmpty())
            return;
        m_file.cells.insert_or_assign(at, std::move(v));
    }

    const QString &m_path;
    SheetFile &m_file;
    // Depth inside an extLst element; while it is above zero everything is ignored.
    int m_extensions = 0;
    bool m_inData = false;
    int m_row = 0;
    int m_lastCol = 0;
    bool m_inCell = false;
    int m_cellRow = 0;
    int m_cellCol = 0;
    QString m_type;
    int m_style = 0;
    bool m_formula = false;
    bool m_inline = false;
    int m_phonetic = 0;
    QString m_value;
    QString m_text;
    // Points to m_value or m_text of this same object, or is null. A copy of the object made
    // during a read would still write into the original.
    QString *m_collect = nullptr;
};

/// The strings of the shared strings part whose index is in `wanted`.
QHash<int, QString> readSharedStrings(PackageReader &package, int index, const std::set<int> &wanted)
{
    // `wanted` must not be empty, because its highest index is read below. An item may be split
    // into several formatted runs, whose "t" texts are joined in order.
    QHash<int, QString> strings;
    int item = -1;
    bool inItem = false;
    bool inText = false;
    int phonetic = 0;
    QString text;
    package.readXml(index, [&](const QXmlStreamReader &xml) {
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"si") {
                ++item;
                inItem = true;
                phonetic = 0;
                text.clear();
            } else if (name == u"rPh") {
                ++phonetic;
            } else if (name == u"t" && inItem && phonetic == 0) {
                inText = true;
            }
        } else if (xml.isEndElement()) {
            if (name == u"t") {
                inText = false;
            } else if (name == u"rPh") {
                --phonetic;
            } else if (name == u"si" && inItem) {
                inItem = false;
                if (wanted.count(item))
                    strings.insert(item, unescaped(text));
                // The set is ordered, so rbegin() is the highest index wanted: with {2, 7} reading
                // ends at the eighth item.
                if (item >= *wanted.rbegin())
                    return Next::Stop;
            }
        } else if (xml.isCharacters() && inText && wanted.count(item)) {
            text.append(xml.text());
        }
        return Next::Continue;
    });
    return strings;
}

/// The number format's identifier of every cell format, and the formats' codes.
struct Styles
{
    std::vector<int> cellFormats;
    QHash<int, QString> codes;

    bool isDate(int style) const
    {
        // A style outside the table leaves the number a plain number instead of refusing the file.
        if (style < 0 || static_cast<size_t>(style) >= cellFormats.size())
            return false;
        const int id = cellFormats[static_cast<size_t>(style)];
        return isDateFormat(id, codes.value(id));
    }
};

Styles readStyles(PackageReader &package, int index)
{
    Styles styles;
    // Other lists of the styles part hold "xf" elements too, so only direct children of cellXfs
    // are taken, at depth 1; their position is the index that cells use. The end of cellXfs itself
    // arrives at depth 0 and stops the reading. The format codes come before it in the part, so
    // they are complete by then.
    bool inCellFormats = false;
    int depth = 0;
    package.readXml(index, [&](const QXmlStreamReader &xml) {
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (inCellFormats)
                ++depth;
            if (name == u"numFmt") {
                const QXmlStreamAttributes a = xml.attributes();
                styles.codes.insert(a.value(QStringLiteral("numFmtId")).toInt(),
                                    a.value(QStringLiteral("formatCode")).toString());
            } else if (name == u"cellXfs") {
                inCellFormats = true;
                depth = 0;
            } else if (inCellFormats && depth == 1 && name == u"xf") {
                styles.cellFormats.push_back(xml.attributes().value(QStringLiteral("numFmtId")).toInt());
            }
        } else if (xml.isEndElement() && inCellFormats) {
            if (depth == 0)
                return Next::Stop;
            --depth;
        }
        return Next::Continue;
    });
    return styles;
}

[[noreturn]] void refuseNotAWorkbook(const QString &path)
{
    refuseSheetFile(path,
                    QStringLiteral("non si può leggere: non è un foglio di calcolo .xlsx o .ods integro."));
}

} // namespace

bool isOpenXmlPackage(const PackageReader &package)
{
    return package.find(relationshipsPart(QString())).has_value();
}

SheetFile readXlsxSheet(PackageReader &package)
{
    const QString &path = package.path();
    QString workbook;
    for (const Relationship &r : readRelationships(package, QString())) {
        if (hasType(r, u"officeDocument")) {
            workbook = resolvedPart(QString(), r.target);
            break;
        }
    }
    const std::optional<int> workbookIndex = workbook.isEmpty() ? std::nullopt : package.find(workbook);
    if (!workbookIndex)
        refuseNotAWorkbook(path);

    // The sheets' relationship ids in the order of the workbook's list. The root element is
    // checked first, so that another kind of Office document is refused; the end of the list stops
    // the reading.
    QStringList sheetIds;
    bool isWorkbook = false;
    bool first = true;
    package.readXml(*workbookIndex, [&](const QXmlStreamReader &xml) {
        if (!xml.isStartElement())
            return xml.isEndElement() && xml.name() == u"sheets" ? Next::Stop : Next::Continue;
        if (first) {
            isWorkbook = xml.name() == u"workbook";
            first = false;
            if (!isWorkbook)
                return Next::Stop;
        }
        if (xml.name() == u"sheet")
            sheetIds << relationshipId(xml);
        return Next::Continue;
    });
    if (!isWorkbook)
        refuseNotAWorkbook(path);

    const std::vector<Relationship> parts = readRelationships(package, workbook);
    // An empty id matches the first relationship of the kind, as needed for the strings and the
    // styles. The pointer returned refers into `parts`, which must stay unchanged while it is
    // used.
    const auto related = [&](QStringView kind, const QString &id) -> const Relationship * {
        for (const Relationship &r : parts) {
            if (hasType(r, kind) && (id.isEmpty() || r.id == id))
                return &r;
        }
        return nullptr;
    };
    const Relationship *sheet = nullptr;
    // Sheets without an id are skipped, since related() would take an empty id for any worksheet.
    // An id of another kind, such as a chart sheet, finds nothing and the next sheet is tried.
    for (const QString &id : std::as_const(sheetIds)) {
        if (!id.isEmpty() && (sheet = related(u"worksheet", id)))
            break;
    }
    if (!sheet)
        refuseSheetFile(path, QStringLiteral("non contiene alcun foglio."));
    const std::optional<int> sheetIndex = findTarget(package, workbook, sheet->target);
    if (!sheetIndex)
        refuseDamagedSheetFile(path);

    SheetFile file;
    file.path = path;
    SheetPart cells(path, file);
    package.readXml(*sheetIndex, [&cells](const QXmlStreamReader &xml) { return cells.token(xml); });

    // Cells that refer to strings cannot be read without them, so a missing part or index refuses
    // the file rather than silently losing values.
    if (!cells.shared.empty()) {
        const Relationship *strings = related(u"sharedStrings", QString());
        const std::optional<int> index =
            strings ? findTarget(package, workbook, strings->target) : std::nullopt;
        if (!index)
            refuseDamagedSheetFile(path);
        std::set<int> wanted;
        for (const auto &[at, i] : cells.shared)
            wanted.insert(i);
        const QHash<int, QString> texts = readSharedStrings(package, *index, wanted);
        for (const auto &[at, i] : cells.shared) {
            const auto it = texts.constFind(i);
            if (it == texts.constEnd())
                refuseDamagedSheetFile(path);
            if (!it->trimmed().isEmpty())
                file.cells.insert_or_assign(at, SheetValue{SheetValue::Kind::Text, 0, *it});
        }
    }
    // Missing styles are tolerated: the values are still right and only the distinction between
    // dates and numbers is lost.
    if (!cells.numbers.empty()) {
        const Relationship *styles = related(u"styles", QString());
        if (const std::optional<int> index =
                styles ? findTarget(package, workbook, styles->target) : std::nullopt) {
            const Styles formats = readStyles(package, *index);
            for (const auto &[at, style] : cells.numbers) {
                // The position is looked up again because a later cell with the same reference may
                // have replaced the number.
                const auto it = file.cells.find(at);
                if (it != file.cells.end() && it->second.kind == SheetValue::Kind::Number &&
                    formats.isDate(style))
                    it->second.kind = SheetValue::Kind::Date;
            }
        }
    }
    return file;
}

} // namespace tableimport
