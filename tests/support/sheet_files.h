/*
 * Turns a map of cells into the bytes of a spreadsheet file. cellsOf takes the cells from a
 * workbook, or a test builds them by hand; the .xlsx and .ods writers then make the XML parts,
 * which zipOf packs through a temporary file, while csvOf writes plain text directly. The writers
 * all walk the map once and depend on its order, by row and then by column, with rows and columns
 * counted from 1. declareSize alters a finished archive in place.
 */
#pragma once

// Spreadsheet files written byte by byte for the import's tests: a sheet as other
// programs write it (.xlsx the way openpyxl does, .ods, .csv), and ZIP packages whose
// entries declare sizes of the test's choosing.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <map>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/italian.h"
#include "base/zip_archive.h"
#include "grid/cell_range.h"
#include "grid/workbook.h"

namespace importtest {

/// One cell of a sheet: a number, a text, an error value ("#DIV/0!") or a formula (with
/// its result as the number).
struct Cell
{
    // Number uses only the number field; Text and Error use only text; Formula uses number and
    // text, and textResult when the result is a text.
    enum class Kind { Number, Text, Error, Formula };
    Kind kind = Kind::Text;
    double number = 0;
    /// The text, the error's code or the formula (without "=").
    QString text;
    /// A formula's result when it is a text.
    QString textResult;

    static Cell num(double x) { return {Kind::Number, x, {}, {}}; }
    static Cell str(const QString &s) { return {Kind::Text, 0, s, {}}; }
    static Cell error(const QString &code) { return {Kind::Error, 0, code, {}}; }
    static Cell formula(const QString &f, double result, const QString &textResult = {})
    {
        return {Kind::Formula, result, f, textResult};
    }
};

using Cells = std::map<std::pair<int, int>, Cell>;

/// What a table shows, as another program would save it: texts, numbers, and formulas
/// with their results.
inline Cells cellsOf(const grid::Workbook &wb)
{
    Cells cells;
    // The stored cells can reach past the table's last row or column, and those beyond it are left
    // out.
    for (const auto &[key, cell] : wb.data().cells) {
        if (key.row > wb.MaxRow() || key.col > wb.MaxCol())
            continue;
        const grid::CellValue v = wb.cellValue(key.row, key.col);
        // Formulas are tested first, because a formula's value also has the kind Number or Text
        // and would otherwise be saved as a plain constant. Empty texts and the remaining kinds of
        // value get no entry.
        if (cell.hasFormula())
            cells[{key.row, key.col}] =
                Cell::formula(wb.CellFormula(key.row, key.col), wb.CellNumber(key.row, key.col),
                              v.kind == grid::CellValue::Kind::Text ? v.text : QString());
        else if (v.kind == grid::CellValue::Kind::Number)
            cells[{key.row, key.col}] = Cell::num(v.number);
        else if (v.kind == grid::CellValue::Kind::Text && !v.text.isEmpty())
            cells[{key.row, key.col}] = Cell::str(v.text);
    }
    return cells;
}

inline QString xmlEscaped(const QString &text)
{
    // Escapes the double quote as well as the angle brackets and the ampersand, so the result also
    // fits inside a quoted attribute.
    return text.toHtmlEscaped();
}

/// A text as an .xlsx file carries it: characters XML cannot hold as "_xHHHH_".
inline QString xlsxText(const QString &text)
{
    QString out;
    for (const QChar ch : text) {
        // XML 1.0 allows only tab, line feed and carriage return below U+0020. The code is padded
        // to four digits: U+001F gives "1F" and then "_x001F_".
        if (ch.unicode() < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r')
            out += QStringLiteral("_x") +
                   QString::number(ch.unicode(), 16).toUpper().rightJustified(4, u'0') + QLatin1Char('_');
        else
            out += ch;
    }
    // Escaping comes last and leaves the codes alone, as they hold no markup characters.
    return xmlEscaped(out);
}

inline QString xlsxNumber(double x)
{
    // Seventeen significant digits bring any finite double back unchanged; 0.1 is written as
    // 0.10000000000000001.
    return QString::number(x, 'g', 17);
}

/// A ZIP archive holding the entries in their order.
inline QByteArray zipOf(const std::vector<std::pair<QString, QByteArray>> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("package.zip"));
    base::ZipWriter zip(path, 6);
    for (const auto &[name, data] : entries)
        zip.addData(name, data);
    // The archive must be committed before it is read back; the temporary folder disappears on
    // return, when the bytes are already in memory.
    zip.commit();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("cannot read back ") + path);
    return in.readAll();
}

/// Makes entry `name` of an archive declare `size` bytes once inflated, in its local
/// header and in the central directory alike; its data stays as it was.
inline bool declareSize(QByteArray &zip, const QString &name, quint32 size)
{
    const QByteArray wanted = name.toUtf8();
    int patched = 0;
    // The three positions count from the start of the signature. For an entry "a.xml" the length
    // field reads 5, and the five bytes at nameAt are compared with the wanted name.
    const auto patch = [&](const char *signature, int nameLengthAt, int nameAt, int sizeAt) {
        // The search resumes just after the signature, not after the entry. A signature that turns
        // up by chance inside compressed data is passed over unless the wanted name follows it at
        // the right distance.
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
            const quint16 length = qFromLittleEndian<quint16>(zip.constData() + at + nameLengthAt);
            if (zip.mid(at + nameAt, length) != wanted)
                continue;
            // ZIP stores its numbers in little-endian order whatever the machine. Four bytes are
            // overwritten in place, so the offsets of the other entries stay valid.
            qToLittleEndian<quint32>(size, zip.data() + at + sizeAt);
            ++patched;
        }
    };
    patch("PK\x03\x04", 26, 30, 22);
    patch("PK\x01\x02", 28, 46, 24);
    // One local header and one central entry make 2. A name that is not in the archive gives 0 and
    // a name present twice gives 4, and both return false.
    return patched == 2;
}

/// The parts of an .xlsx package as openpyxl writes it: the workbook's relationships name
/// the sheet by an absolute path, every text is an inline string, there are no shared
/// strings. `more` are added as they are (other parts a test wants in the package).
inline std::vector<std::pair<QString, QByteArray>>
openpyxlParts(const Cells &cells, const std::vector<grid::CellRange> &merged = {},
              const std::vector<std::pair<QString, QByteArray>> &more = {})
{
    QString sheet =
        QStringLiteral("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<sheetData>");
    // Row 0 means that no row element is open yet, which is why the cells' rows must start at 1.
    int row = 0;
    for (const auto &[at, cell] : cells) {
        // The map keeps the cells of one row together, so each row element is opened once and
        // closed when the row number changes.
        if (at.first != row) {
            if (row)
                sheet += QStringLiteral("</row>");
            row = at.first;
            sheet += QStringLiteral("<row r=\"%1\">").arg(row);
        }
        const QString ref = grid::columnName(at.second) + QString::number(at.first);
        switch (cell.kind) {
        case Cell::Kind::Number:
            sheet += QStringLiteral("<c r=\"%1\" t=\"n\"><v>%2</v></c>").arg(ref, xlsxNumber(cell.number));
            break;
        case Cell::Kind::Text:
            // Both values go into one arg() call, so a "%1" inside a cell's text is not taken for
            // a marker. The xml:space attribute keeps leading and trailing blanks.
            sheet +=
                QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
                    .arg(ref, xlsxText(cell.text));
            break;
        case Cell::Kind::Error:
            sheet += QStringLiteral("<c r=\"%1\" t=\"e\"><v>%2</v></c>").arg(ref, xmlEscaped(cell.text));
            break;
        case Cell::Kind::Formula:
            // Carries the formula together with its stored result, so a reader can show the value
            // without calculating it.
            sheet += QStringLiteral("<c r=\"%1\"><f>%2</f><v>%3</v></c>")
                         .arg(ref, xmlEscaped(cell.text), xlsxNumber(cell.number));
            break;
        }
    }
    // Closes the last row; with no cells none was opened, and the sheet data stays empty.
    if (row)
        sheet += QStringLiteral("</row>");
    sheet += QStringLiteral("</sheetData>");
    // The mergeCells element may not be empty, so it is written only when there are ranges, and
    // the format wants it after the sheet data.
    if (!merged.empty()) {
        sheet += QStringLiteral("<mergeCells count=\"%1\">").arg(merged.size());
        for (const grid::CellRange &m : merged) {
            sheet += QStringLiteral("<mergeCell ref=\"%1%2:%3%4\"/>")
                         .arg(grid::columnName(m.col1))
                         .arg(m.row1)
                         .arg(grid::columnName(m.col2))
                         .arg(m.row2);
        }
        sheet += QStringLiteral("</mergeCells>");
    }
    sheet += QStringLiteral("</worksheet>");

    // The parts refer to each other by path and by id: "rId1" in the workbook leads through its
    // relationships to sheet1.xml, which the content types name as well. Renaming a part means
    // changing each of these places.
    std::vector<std::pair<QString, QByteArray>> parts{
        {QStringLiteral("[Content_Types].xml"),
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\" Id=\"rId1\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets>"
         "<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "name=\"Sheet\" "
         "sheetId=\"1\" state=\"visible\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"/xl/worksheets/sheet1.xml\" Id=\"rId1\"/>"
         "<Relationship Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
         "Target=\"styles.xml\" Id=\"rId2\"/></Relationships>"},
        {QStringLiteral("xl/styles.xml"),
         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
         "xfId=\"0\"/></cellXfs>"
         "</styleSheet>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheet.toUtf8()},
    };
    // Added at the end without a look at the names: a part called like one of those above does not
    // replace it.
    parts.insert(parts.end(), more.begin(), more.end());
    return parts;
}

inline QByteArray openpyxlXlsx(const Cells &cells, const std::vector<grid::CellRange> &merged = {})
{
    return zipOf(openpyxlParts(cells, merged));
}

/// The content part of an OpenDocument spreadsheet with one table.
inline QByteArray odsContent(const Cells &cells)
{
    // Cells in this format carry no address; a reader finds their place by counting. Skipped rows
    // and columns must therefore be written as repeated empty ones.
    QString table;
    int lastRow = 0;
    int col = 0;
    for (const auto &[at, cell] : cells) {
        if (at.first != lastRow) {
            if (lastRow)
                table += QStringLiteral("</table:table-row>");
            // With cells in rows 2 and 5 only, one empty row goes before row 2 (2 - 0 - 1) and two
            // before row 5 (5 - 2 - 1).
            if (at.first > lastRow + 1)
                table +=
                    QStringLiteral("<table:table-row table:number-rows-repeated=\"%1\"><table:table-cell/>"
                                   "</table:table-row>")
                        .arg(at.first - lastRow - 1);
            lastRow = at.first;
            col = 1;
            table += QStringLiteral("<table:table-row>");
        }
        // The next free column is kept in col. When a row's first cell is in column 4, three empty
        // cells come first and col becomes 5; a direct neighbour needs no filler.
        if (at.second > col)
            table += QStringLiteral("<table:table-cell table:number-columns-repeated=\"%1\"/>")
                         .arg(at.second - col);
        col = at.second + 1;
        switch (cell.kind) {
        case Cell::Kind::Number:
            table +=
                QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"><text:p>%1"
                               "</text:p></table:table-cell>")
                    .arg(xlsxNumber(cell.number));
            break;
        case Cell::Kind::Text:
        // An error is saved as plain text with its code. Each line becomes a paragraph of its own,
        // since a line break inside a paragraph would count as a blank; an empty text still gives
        // one empty paragraph.
        case Cell::Kind::Error: {
            QString paragraphs;
            for (const QString &line : cell.text.split(QLatin1Char('\n')))
                paragraphs += QStringLiteral("<text:p>%1</text:p>").arg(xmlEscaped(line));
            table += QStringLiteral("<table:table-cell office:value-type=\"string\">%1</table:table-cell>")
                         .arg(paragraphs);
            break;
        }
        case Cell::Kind::Formula:
            // The "of:" prefix marks the formula as OpenFormula syntax. The same number serves as
            // the stored value and as the text shown.
            table += QStringLiteral("<table:table-cell table:formula=\"of:=%1\" office:value-type=\"float\" "
                                    "office:value=\"%2\"><text:p>%2</text:p></table:table-cell>")
                         .arg(xmlEscaped(cell.text), xlsxNumber(cell.number));
            break;
        }
    }
    if (lastRow)
        table += QStringLiteral("</table:table-row>");
    // The rows are joined with + and not through arg(), so percent signs in the cells' texts stay
    // as they are. The bytes are UTF-8, as the XML declaration says.
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                "<office:document-content "
                "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
                "<office:body><office:spreadsheet><table:table table:name=\"Foglio1\">") +
            table +
            QStringLiteral("</table:table></office:spreadsheet></office:body></office:document-content>"))
        .toUtf8();
}

inline std::vector<std::pair<QString, QByteArray>>
odsParts(const QByteArray &content, const std::vector<std::pair<QString, QByteArray>> &more = {})
{
    // The mimetype entry must stay first, as OpenDocument packages require; zipOf keeps the order
    // of this list.
    std::vector<std::pair<QString, QByteArray>> parts{
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
        {QStringLiteral("META-INF/manifest.xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
         "<manifest:file-entry manifest:full-path=\"/\" "
         "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>"},
        {QStringLiteral("content.xml"), content},
    };
    parts.insert(parts.end(), more.begin(), more.end());
    return parts;
}

inline QByteArray odsOf(const Cells &cells)
{
    return zipOf(odsParts(odsContent(cells)));
}

/// Fields separated by ';', numbers in the Italian form, formulas as their results.
inline QByteArray csvOf(const Cells &cells)
{
    QByteArray text;
    // Row and column of the field being written. With cells at (1,1) and (3,2), two line ends lead
    // to row 3, column 1, and one semicolon then leads to column 2.
    int row = 1;
    int col = 1;
    for (const auto &[at, cell] : cells) {
        for (; row < at.first; ++row, col = 1)
            text += "\r\n";
        for (; col < at.second; ++col)
            text += ';';
        // A formula gives its text result when it has one and its number otherwise; texts and
        // error codes go out as they are.
        QString field = cell.kind == Cell::Kind::Number    ? base::formatGeneralNumber(cell.number)
                        : cell.kind != Cell::Kind::Formula ? cell.text
                        : cell.textResult.isEmpty()        ? base::formatGeneralNumber(cell.number)
                                                           : cell.textResult;
        // A field holding a separator, a quote or a line feed is put in quotes, with its inner
        // quotes doubled: 5" becomes "5""".
        if (field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"')) ||
            field.contains(QLatin1Char('\n')))
            field =
                QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        text += field.toUtf8();
    }
    // Ends the last row; a map without cells gives just this line end.
    text += "\r\n";
    return text;
}

} // namespace importtest
