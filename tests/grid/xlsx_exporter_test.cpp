/*
 * Exports workbooks to xlsx and checks the result by opening the file as the zip archive it is and
 * reading the XML inside. One helper pulls a named entry out of the archive; two small parsers
 * turn the sheet and the styles into plain structures. A cell holds only an index into the list of
 * cell formats, so the number format, lock and bold checks need both parsed parts together.
 */
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include <gtest/gtest.h>
#include <zip.h>

#include "grid/workbook.h"
#include "grid_fixtures.h"

using namespace grid;

namespace {

// Gives an empty array when the archive cannot be opened or the entry is missing, so a caller sees
// the problem as XML without content.
QByteArray zipEntry(const QString& zipPath, const char* name)
{
    int error = 0;
    zip_t* archive = zip_open(zipPath.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(archive, name, 0)) {
            bytes.resize(static_cast<qsizetype>(st.size));
            // zip_fread returns -1 on failure; the buffer is cut to what was really read, so no
            // unread bytes reach the parser.
            const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
            bytes.truncate(n < 0 ? 0 : static_cast<qsizetype>(n));
            zip_fclose(f);
        }
    }
    zip_close(archive);
    return bytes;
}

// Attributes and element texts exactly as the XML has them. The style is an index into cellXfs,
// and for type "s" the value is an index into the shared strings, not the text itself.
struct XlsxCell
{
    QString type;
    QString style;
    QString formula;
    QString value;
    QString inlineText;
};

/// The cells, merged ranges and protection of the sheet XML.
struct XlsxSheet
{
    std::map<QString, XlsxCell> cells;
    QStringList merged;
    bool protectedSheet = false;
    QStringList columns; ///< "min-max:width[:hidden]"
};

// Walks the XML once from start to end. The f, v and t elements do not name their cell, so the
// reference of the last c element is remembered and they are stored under it.
XlsxSheet parseSheet(const QByteArray& xml)
{
    XlsxSheet sheet;
    QXmlStreamReader r(xml);
    QString current;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto name = r.name();
        const QXmlStreamAttributes a = r.attributes();
        if (name == u"c") {
            current = a.value(QLatin1String("r")).toString();
            // Creates the entry even for a cell with a style alone, so such cells can be looked up
            // too.
            sheet.cells[current] = {
                a.value(QLatin1String("t")).toString(), a.value(QLatin1String("s")).toString(), {}, {}, {}};
        } else if (name == u"f") {
            sheet.cells[current].formula = r.readElementText();
        } else if (name == u"v") {
            sheet.cells[current].value = r.readElementText();
        } else if (name == u"t") {
            sheet.cells[current].inlineText = r.readElementText();
        } else if (name == u"mergeCell") {
            sheet.merged << a.value(QLatin1String("ref")).toString();
        } else if (name == u"sheetProtection") {
            sheet.protectedSheet = true;
        } else if (name == u"col") {
            // Column 1 with width 40.5 becomes 1-1:40.5, and a hidden one gets the suffix at the
            // end.
            QString col = a.value(QLatin1String("min")).toString() + u'-' +
                          a.value(QLatin1String("max")).toString() + u':' +
                          a.value(QLatin1String("width")).toString();
            if (a.value(QLatin1String("hidden")) == u"1")
                col += QStringLiteral(":hidden");
            sheet.columns << col;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return sheet;
}

/// For each cell format (xf) of styles.xml: its number format code and whether it is
/// locked.
struct XfInfo
{
    QString numberFormat;
    // Locked unless the file says otherwise, which is the default of the format.
    bool locked = true;
    bool bold = false;
};

// The list it returns has the order of cellXfs, so a cell's style number indexes it directly. It
// works in one pass because styles.xml puts number formats and fonts before the cell formats that
// refer to them.
std::vector<XfInfo> parseStyles(const QByteArray& xml)
{
    // Format 0 is built in and needs no numFmt element. Any other id without one is returned as
    // the id itself, so 14 would come back as "14".
    std::map<QString, QString> codes{{QStringLiteral("0"), QStringLiteral("General")}};
    std::vector<bool> boldFonts;
    std::vector<XfInfo> xfs;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    bool inFonts = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == u"cellXfs")
            inCellXfs = false;
        if (r.isEndElement() && r.name() == u"fonts")
            inFonts = false;
        if (!r.isStartElement())
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == u"numFmt") {
            codes[a.value(QLatin1String("numFmtId")).toString()] =
                a.value(QLatin1String("formatCode")).toString();
        } else if (r.name() == u"fonts") {
            inFonts = true;
        } else if (inFonts && r.name() == u"font") {
            boldFonts.push_back(false);
        } else if (inFonts && r.name() == u"b") {
            boldFonts.back() = true;
        } else if (r.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (inCellXfs && r.name() == u"xf") {
            // Only xf elements inside cellXfs count; cellStyleXfs holds xf elements too, and
            // taking those in would shift every index.
            XfInfo xf;
            const QString id = a.value(QLatin1String("numFmtId")).toString();
            xf.numberFormat = codes.count(id) ? codes[id] : id;
            const auto font = static_cast<std::size_t>(a.value(QLatin1String("fontId")).toInt());
            xf.bold = font < boldFonts.size() && boldFonts[font];
            xfs.push_back(xf);
        } else if (inCellXfs && r.name() == u"protection") {
            // The protection element is a child of xf, so the format it belongs to is the last one
            // added. A missing attribute leaves the cell locked.
            xfs.back().locked = a.value(QLatin1String("locked")) != u"0";
        }
    }
    return xfs;
}

} // namespace

TEST(XlsxExport, WritesCellsFormulasFormatsAndProtection)
{
    Workbook wb;
    gridtest::buildRichWorkbook(wb);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab1.xlsx"));
    wb.WriteWorkbook(path, FILE_TYPE_XLSX);

    const XlsxSheet sheet = parseSheet(zipEntry(path, "xl/worksheets/sheet1.xml"));
    const std::vector<XfInfo> xfs = parseStyles(zipEntry(path, "xl/styles.xml"));
    const QByteArray sharedStrings = zipEntry(path, "xl/sharedStrings.xml");
    // Follows a cell's style index to its format. An unknown cell fails the check and falls back
    // to index 0; an index past the end gives a default XfInfo, so the lambda does not read
    // outside the list.
    auto xfOf = [&](const char* ref) {
        const auto it = sheet.cells.find(QString::fromLatin1(ref));
        EXPECT_NE(it, sheet.cells.end()) << ref;
        const auto index = static_cast<std::size_t>(it == sheet.cells.end() ? 0 : it->second.style.toInt());
        return index < xfs.size() ? xfs[index] : XfInfo();
    };

    // Stops here if nothing was parsed, because at() below throws for a missing key.
    ASSERT_FALSE(sheet.cells.empty());
    // The file uses a decimal point, whatever separator the program shows.
    EXPECT_EQ(sheet.cells.at(QStringLiteral("B4")).value, QStringLiteral("1234.5"));
    EXPECT_EQ(sheet.cells.at(QStringLiteral("E5")).formula, QStringLiteral("SUM(B5:D5)"));
    EXPECT_EQ(sheet.cells.at(QStringLiteral("E9")).formula, QStringLiteral("$B$4*2"));
    // The result is stored next to the formula: 1234.5 * 2 = 2469.
    EXPECT_EQ(sheet.cells.at(QStringLiteral("E9")).value, QStringLiteral("2469"));
    EXPECT_EQ(sheet.cells.at(QStringLiteral("A4")).type, QStringLiteral("s"));
    EXPECT_TRUE(sharedStrings.contains("000061"));
    EXPECT_TRUE(sharedStrings.contains(QStringLiteral("Qualifica àèìòù €").toUtf8()));

    EXPECT_TRUE(sheet.protectedSheet);
    EXPECT_FALSE(xfOf("B4").locked);
    EXPECT_TRUE(xfOf("A4").locked);
    EXPECT_EQ(xfOf("B4").numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(xfOf("C4").numberFormat, QStringLiteral("0.00%"));
    EXPECT_EQ(xfOf("C5").numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_TRUE(xfOf("A1").bold);
    EXPECT_FALSE(xfOf("A4").bold);

    EXPECT_TRUE(sheet.merged.contains(QStringLiteral("A1:F1")));
    EXPECT_TRUE(sheet.merged.contains(QStringLiteral("A2:A3")));
    const auto firstColumn = std::find_if(sheet.columns.begin(), sheet.columns.end(), [](const QString& c) {
        return c.startsWith(QStringLiteral("1-1:"));
    });
    // Has to end the test on failure, since the next check dereferences the iterator.
    ASSERT_NE(firstColumn, sheet.columns.end()) << sheet.columns.join(u' ').toStdString();
    // mid(4) skips the four characters of "1-1:" and leaves the width. The tolerance allows for a
    // width that is converted on export.
    EXPECT_NEAR(firstColumn->mid(4).toDouble(), 40.5, 1.0);
    EXPECT_EQ(sheet.columns.filter(QStringLiteral(":hidden")).size(), 1);
}

// Protection is off in a new workbook, and the sheet must then lack the element entirely, since
// the parser takes its mere presence as protected.
TEST(XlsxExport, UnprotectedWorkbookHasNoSheetProtection)
{
    Workbook wb;
    wb.SetCellNumber(1, 1, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.xlsx"));
    wb.WriteWorkbook(path, FILE_TYPE_XLSX);
    const XlsxSheet sheet = parseSheet(zipEntry(path, "xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(sheet.protectedSheet);
    EXPECT_EQ(sheet.cells.at(QStringLiteral("A1")).value, QStringLiteral("1"));
}
