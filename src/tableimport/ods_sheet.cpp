/*
 * Reads the first table of a spreadsheet's content part into a SheetFile in one pass, without
 * building a document tree. readOdsSheet() hands each XML token to ContentPart::token(), which
 * passes it to start(), end() or append(); these know where they are only from the member
 * counters. A cell is gathered in m_value and m_text, copied into m_rowCells at its end tag, and
 * the row is copied into the file at its own end tag. Repeats are unfolded at those two points, so
 * attributes read at a start tag must be kept until the matching end.
 */
#include "tableimport/ods_sheet.h"

#include <QXmlStreamReader>
#include <cmath>

#include "base/italian.h"

namespace tableimport {

namespace {

using Next = PackageReader::Next;

// Elements are matched by namespace URI, since a document may bind any prefix to it.
const QString OFFICE = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString TABLE = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString TEXT = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

/// A count of repetitions or of spanned cells: 1 when missing or not a positive number;
/// at most `limit`, beyond which nothing is looked at anyway.
qint64 countOf(QStringView text, qint64 limit)
{
    // A failed conversion leaves `ok` false and gives 1. With a limit of 1000, "5" gives 5, "5000"
    // gives 1000 and "-3" gives 1.
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n > 1 ? std::min(n, limit) : 1;
}

/// The first table of a content part, read token by token.
class ContentPart
{
public:
    ContentPart(const PackageReader &package, SheetFile &file)
        : m_package(package)
        , m_file(file)
    {
    }

    Next token(const QXmlStreamReader &xml)
    {
        // Characters count only inside an open paragraph and outside a comment, so the white space
        // that indents the XML never enters a cell's text.
        if (xml.isStartElement())
            start(xml);
        else if (xml.isEndElement())
            end(xml);
        else if (xml.isCharacters() && m_paragraphs > 0 && m_comment == 0)
            append(xml.text());
        return m_done ? Next::Stop : Next::Continue;
    }

private:
    void start(const QXmlStreamReader &xml)
    {
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        // Inside a cell every start tag raises m_depth, even one that is otherwise ignored,
        // because end() relies on the balance to recognise the cell's own end tag.
        if (m_inCell) {
            ++m_depth;
            if (ns == OFFICE && name == u"annotation")
                ++m_comment;
            if (m_comment > 0)
                return;
            if (ns == TEXT && (name == u"p" || name == u"h")) {
                // The break goes before each paragraph but the first, so "a" and "b" give "a\nb"
                // with none at the end. An empty first paragraph still counts as a line.
                if (m_lines++ > 0)
                    append(u"\n");
                ++m_paragraphs;
            } else if (ns == TEXT && name == u"s" && m_paragraphs > 0) {
                // A run of blanks is written as one element with a count; without the count it
                // stands for a single blank.
                appendBlanks(countOf(xml.attributes().value(TEXT, QStringLiteral("c")), m_package.cap()));
            } else if (ns == TEXT && name == u"tab" && m_paragraphs > 0) {
                append(u"\t");
            } else if (ns == TEXT && name == u"line-break" && m_paragraphs > 0) {
                append(u"\n");
            }
            return;
        }
        if (ns != TABLE)
            return;
        if (name == u"table") {
            // This is a nesting depth, not a count of tables: rows and cells are taken only while
            // it is 1, so a table nested directly in the first one adds none.
            ++m_tables;
        } else if (m_tables != 1) {
            return;
        } else if (name == u"table-row") {
            m_rowRepeat = countOf(xml.attributes().value(TABLE, QStringLiteral("number-rows-repeated")),
                                  MAX_SHEET_ROWS);
            m_col = 1;
            m_rowCells.clear();
            m_rowMerges.clear();
        } else if (name == u"table-cell" || name == u"covered-table-cell") {
            // A covered cell takes up its columns like any other, but cannot begin a merged range.
            startCell(xml, name == u"table-cell");
        }
    }

    void startCell(const QXmlStreamReader &xml, bool covering)
    {
        const QXmlStreamAttributes a = xml.attributes();
        m_inCell = true;
        m_colRepeat = countOf(a.value(TABLE, QStringLiteral("number-columns-repeated")), MAX_SHEET_COLS);
        m_text.clear();
        m_depth = 0;
        m_lines = 0;
        m_paragraphs = 0;
        m_comment = 0;
        m_value = SheetValue();
        const QStringView type = a.value(OFFICE, QStringLiteral("value-type"));
        const auto number = [&](QStringView text) {
            bool ok = false;
            const double x = text.toDouble(&ok);
            if (ok && std::isfinite(x)) {
                m_value.kind = SheetValue::Kind::Number;
                m_value.number = x;
                m_value.text = base::formatGeneralNumber(x);
            } else {
                m_value.text = text.toString();
            }
        };
        m_kind = Kind::FromText;
        // Tested before the value type, because a formula cell usually carries its last result as
        // a typed value too and would otherwise pass for a plain number. Its text comes from its
        // paragraphs.
        if (a.hasAttribute(TABLE, QStringLiteral("formula"))) {
            m_value.kind = SheetValue::Kind::Formula;
        } else if (type == u"float" || type == u"percentage" || type == u"currency") {
            number(a.value(OFFICE, QStringLiteral("value")));
            m_kind = Kind::Given;
        } else if (type == u"date" || type == u"time") {
            m_value.kind = SheetValue::Kind::Date;
            m_value.text =
                a.value(OFFICE, type == u"date" ? QStringLiteral("date-value") : QStringLiteral("time-value"))
                    .toString();
            m_kind = Kind::Given;
        } else if (type == u"boolean") {
            m_value.kind = SheetValue::Kind::Boolean;
            // Anything but "true", a missing attribute included, counts as false.
            m_value.number = a.value(OFFICE, QStringLiteral("boolean-value")) == u"true" ? 1 : 0;
            m_value.text = m_value.number != 0 ? QStringLiteral("VERO") : QStringLiteral("FALSO");
            m_kind = Kind::Given;
        } else if (type == u"string" && a.hasAttribute(OFFICE, QStringLiteral("string-value"))) {
            m_value.text = a.value(OFFICE, QStringLiteral("string-value")).toString();
            m_kind = Kind::Given;
        }
        m_span.reset();
        if (covering) {
            const qint64 cols =
                countOf(a.value(TABLE, QStringLiteral("number-columns-spanned")), MAX_SHEET_COLS);
            const qint64 rows =
                countOf(a.value(TABLE, QStringLiteral("number-rows-spanned")), MAX_SHEET_ROWS);
            // A span of one cell is no merge. A cell at row 3, column 2 spanning two columns and
            // one row gives the range from (3, 2) to (3, 3).
            if ((cols > 1 || rows > 1) && m_row <= MAX_SHEET_ROWS && m_col <= MAX_SHEET_COLS)
                m_span =
                    grid::CellRange(static_cast<int>(m_row), static_cast<int>(m_col),
                                    static_cast<int>(m_row + rows - 1), static_cast<int>(m_col + cols - 1));
        }
    }

    void end(const QXmlStreamReader &xml)
    {
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        if (m_inCell) {
            // Everything inside a cell (paragraphs, comments, even a table of its own)
            // belongs to the cell.
            if (m_depth == 0) {
                finishCell();
            } else {
                // Mirrors start(): paragraphs inside a comment never raised m_paragraphs, so they
                // must not lower it.
                --m_depth;
                if (ns == OFFICE && name == u"annotation")
                    --m_comment;
                else if (m_comment == 0 && ns == TEXT && (name == u"p" || name == u"h"))
                    --m_paragraphs;
            }
            return;
        }
        if (ns != TABLE)
            return;
        if (name == u"table")
            m_done = --m_tables == 0;
        else if (m_tables == 1 && name == u"table-row")
            finishRow();
    }

    /// Counts what the cells' texts unfold into, before it is held.
    void unfold(qint64 n)
    {
        // Compares with what is left instead of adding first, so the sum cannot overflow and
        // m_unfolded never passes the cap.
        if (n > m_package.cap() - m_unfolded)
            m_package.refuseTooLarge();
        m_unfolded += n;
    }

    void append(QStringView text)
    {
        unfold(text.size());
        m_text.append(text);
    }

    void appendBlanks(qint64 n)
    {
        unfold(n);
        m_text.append(QString(static_cast<qsizetype>(n), QLatin1Char(' ')));
    }

    void finishCell()
    {
        m_inCell = false;
        if (m_span)
            m_rowMerges.push_back(*m_span);
        if (m_kind == Kind::FromText)
            m_value.text = m_text;
        // Only blank text is dropped; a formula, date or number is kept even if its text is blank.
        // The column still advances below, so later cells keep their place.
        const bool empty = m_value.kind == SheetValue::Kind::Text && m_value.text.trimmed().isEmpty();
        for (qint64 k = 0; !empty && k < m_colRepeat && m_col + k <= MAX_SHEET_COLS; ++k)
            m_rowCells.emplace_back(static_cast<int>(m_col + k), m_value);
        // Stopping one past the limit keeps a long chain of repeats from growing the number, while
        // still marking the position as outside. From column 3, four repeats fill columns 3 to 6
        // and the next cell is at 7.
        m_col = std::min<qint64>(m_col + m_colRepeat, MAX_SHEET_COLS + 1);
    }

    void finishRow()
    {
        // A row at 5 repeated three times is stored at 5, 6 and 7, and the next one starts at 8.
        for (qint64 k = 0; k < m_rowRepeat && m_row + k <= MAX_SHEET_ROWS; ++k) {
            const int row = static_cast<int>(m_row + k);
            for (const auto &[col, value] : m_rowCells)
                m_file.cells.insert_or_assign({row, col}, value);
            // Beyond the most a sheet may have the file is refused anyway: no need to
            // hold more.
            for (const grid::CellRange &m : m_rowMerges) {
                // The `<=` lets in one range more than the limit, which is what readSheetFile()
                // needs to see to refuse the file. Each repeated row gets its own copy of the
                // range, with the same height.
                if (m_file.merged.size() <= MAX_SHEET_MERGES)
                    m_file.merged.emplace_back(row, m.col1, row + m.rows() - 1, m.col2);
            }
        }
        m_row = std::min<qint64>(m_row + m_rowRepeat, MAX_SHEET_ROWS + 1);
        m_rowCells.clear();
        m_rowMerges.clear();
    }

    /// Whether the cell's value was given by its attributes, or is its text.
    enum class Kind { Given, FromText };

    const PackageReader &m_package;
    SheetFile &m_file;
    int m_tables = 0;
    bool m_done = false;
    // Row and column are 1-based and name the place of the next cell to store.
    qint64 m_row = 1;
    qint64 m_col = 1;
    qint64 m_rowRepeat = 1;
    qint64 m_colRepeat = 1;
    std::vector<std::pair<int, SheetValue>> m_rowCells;
    std::vector<grid::CellRange> m_rowMerges;
    bool m_inCell = false;
    Kind m_kind = Kind::FromText;
    SheetValue m_value;
    std::optional<grid::CellRange> m_span;
    QString m_text;
    int m_depth = 0;
    int m_lines = 0;
    int m_paragraphs = 0;
    int m_comment = 0;
    // Runs over the whole part; unlike the counters above, it is not reset for each cell.
    qint64 m_unfolded = 0;
};

} // namespace

SheetFile readOdsSheet(PackageReader &package)
{
    const std::optional<int> content = package.find(QStringLiteral("content.xml"));
    if (!content)
        refuseDamagedSheetFile(package.path());
    SheetFile file;
    file.path = package.path();
    // ContentPart holds references to both, so they must outlive the reading. A document without a
    // table leaves the cells empty, which readSheetFile() refuses.
    ContentPart part(package, file);
    package.readXml(*content, [&part](const QXmlStreamReader &xml) { return part.token(xml); });
    return file;
}

} // namespace tableimport
