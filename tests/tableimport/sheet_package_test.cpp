/*
 * Builds small xlsx and ods packages, reads them back through `tableimport::readSheetFile`, and
 * checks either the cells that come out or the error text. The helpers at the top assemble the XML
 * of single parts. `writePackage` or `zipOf` then joins the parts into a file inside a
 * `TempProgramFolder`, and the reader gets its path. Cases that need a false part size patch the
 * zip bytes with `declareSize` after zipping and before writing. Cells are addressed as row and
 * column counted from 1, and `at` gives a null pointer for an empty cell. One test reads a stored
 * fixture instead of building its package.
 */
#include <QDir>

#include <gtest/gtest.h>

#include "base/error.h"
#include "support/sheet_files.h"
#include "support/temp_program_folder.h"
#include "tableimport/sheet_file.h"

using namespace importtest;
using Kind = tableimport::SheetValue::Kind;
using Parts = std::vector<std::pair<QString, QByteArray>>;

namespace {

// The slash at the end matters, because file names are appended to this directly.
const QString FIXTURES = QStringLiteral(CA_TEST_SOURCE_DIR "/tests/tableimport/fixtures/");

// Runs the reader only for its failure: gives the user text of the `base::Error` thrown, or an
// empty string when the file is read without one. An exception of another type is not caught here
// and fails the calling test.
QString errorOf(const QString &path)
{
    try {
        tableimport::readSheetFile(path);
    } catch (const base::Error &e) {
        return e.userText();
    }
    // Reached only when the read succeeded. A caller that looks for a phrase in the result
    // therefore also fails when a file that should be refused is accepted.
    return QString();
}

/// A package of `parts` written as `name` into the folder.
QString writePackage(const testsupport::TempProgramFolder &tmp, const QString &name, const Parts &parts)
{
    // Callers may pass the same name again in a loop; the path stays the same and the file holds
    // the parts of the latest case.
    tmp.writeFile(name, zipOf(parts));
    return tmp.path(name);
}

// Wraps `relationship` elements, simply concatenated by the caller, into one relationships part.
// Their order is kept, which lets a case list them in another order than the workbook lists its
// sheets.
QByteArray relationships(const QString &items)
{
    return (QStringLiteral(
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">") +
            items + QStringLiteral("</Relationships>"))
        .toUtf8();
}

// One entry of a relationships part. `kind` is only the last piece of the type address, such as
// `worksheet` or `sharedStrings`, and `target` is written as given, so the caller does any
// escaping.
QString relationship(const QString &id, const QString &kind, const QString &target)
{
    // The three values are filled in by one call, in a single pass, so the `%20` in a target like
    // `../fogli/foglio%20uno.xml` stays text and is not taken for a place marker.
    return QStringLiteral("<Relationship Id=\"%1\" "
                          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/%2\" "
                          "Target=\"%3\"/>")
        .arg(id, kind, target);
}

// Builds the workbook part, with one sheet entry for each relationship id, in the given order. For
// `rId9, rId1` the first entry is S1 with sheetId 1 and r:id `rId9`, the second S2 with sheetId 2
// and r:id `rId1`. The position and the relationship id therefore disagree on purpose, and only
// r:id leads to the sheet's part.
QByteArray workbook(const QStringList &sheetIds)
{
    QString sheets;
    for (int i = 0; i < sheetIds.size(); ++i)
        sheets +=
            QStringLiteral("<sheet name=\"S%1\" sheetId=\"%1\" r:id=\"%2\"/>").arg(i + 1).arg(sheetIds[i]);
    return (QStringLiteral(
                "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>") +
            sheets + QStringLiteral("</sheets></workbook>"))
        .toUtf8();
}

// Puts ready-made cell XML into row 1 of a worksheet. The text goes in unescaped, so it must be
// well formed and its cell references must belong to row 1.
QByteArray sheetWithText(const QString &cellXml)
{
    return (QStringLiteral(
                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                "<row r=\"1\">") +
            cellXml + QStringLiteral("</row></sheetData></worksheet>"))
        .toUtf8();
}

} // namespace

TEST(SheetXlsx, AWorkbookSavedByOpenpyxlIsReadFromItsFirstSheet)
{
    // Absolute part names in the workbook's relationships, inline strings, a second sheet.
    const tableimport::SheetFile file =
        tableimport::readSheetFile(FIXTURES + QStringLiteral("openpyxl_sheet.xlsx"));
    struct Case
    {
        const char *name;
        std::pair<int, int> at;
        // Decides which of the two fields below is compared: `number` for numbers and booleans,
        // `text` for texts. For formulas and dates only the kind is checked, so their 0 and empty
        // text are fillers.
        Kind kind;
        double number;
        QString text;
    };
    // Must list every filled cell of the fixture's first sheet, because the table's size is also
    // the expected number of cells further down.
    const std::vector<Case> cases{
        {"inline string", {1, 1}, Kind::Text, 0, QStringLiteral("Titolo della tabella")},
        {"whole number", {2, 2}, Kind::Number, 12, {}},
        {"decimal number", {3, 3}, Kind::Number, 1234.5, {}},
        {"negative number", {3, 4}, Kind::Number, -7, {}},
        {"formula without a stored result", {4, 1}, Kind::Formula, 0, {}},
        {"date by its format", {4, 2}, Kind::Date, 0, {}},
        {"true", {4, 3}, Kind::Boolean, 1, {}},
        {"accented text", {5, 4}, Kind::Text, 0, QStringLiteral("città")},
        {"two lines", {5, 5}, Kind::Text, 0, QStringLiteral("prima riga\nseconda riga")},
        {"leading blanks kept", {5, 6}, Kind::Text, 0, QStringLiteral("  rientrato")},
        {"merged cell's value", {6, 1}, Kind::Text, 0, QStringLiteral("celle unite")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tableimport::SheetValue *v = file.at(c.at.first, c.at.second);
        // Ends the test here on a missing cell, before the lines below dereference the pointer.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->kind, c.kind);
        if (c.kind == Kind::Number || c.kind == Kind::Boolean) {
            // Exact comparison of doubles works because the expected values, such as 1234.5, have
            // an exact binary form. A value like 0.1 would depend on how it was parsed.
            EXPECT_EQ(v->number, c.number);
        }
        if (c.kind == Kind::Text) {
            EXPECT_EQ(v->text, c.text);
        }
    }
    EXPECT_EQ(file.at(7, 2), nullptr) << "a text of blanks counts as empty";
    EXPECT_EQ(file.cells.size(), cases.size()) << "nothing of the second sheet";
    // The corners are given as top row, left column, bottom row, right column: this is A6 to C6.
    // The value sits in A6 alone, and B6 and C6 add nothing to the cell count.
    EXPECT_EQ(file.merged, (std::vector<grid::CellRange>{grid::CellRange(6, 1, 6, 3)}));
}

TEST(SheetXlsx, RelationshipsAreFollowedFromThePartThatHoldsThem)
{
    testsupport::TempProgramFolder tmp;
    const QByteArray rootToXl = relationships(relationship(
        QStringLiteral("rId1"), QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")));
    // The number in a cell of type `s` is an index into the shared strings, counted from 0, so 1
    // picks the second item.
    const QByteArray cellA1 = sheetWithText(QStringLiteral("<c r=\"A1\" t=\"s\"><v>1</v></c>"));
    // The second item is split into two runs, `pri` and `mo`, which must be joined to `primo`. The
    // phonetic text inside `rPh` is not part of the value. Item 0 reads `zero`, so an index off by
    // one shows up at once.
    const QByteArray strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<si><t>zero</t></si><si><r><t>pri</t></r><r><t>mo</t></r>"
                               "<rPh><t>FONETICA</t></rPh></si></sst>";
    struct Case
    {
        const char *name;
        Parts parts;
    };
    // Each package must give `primo` in A1, however its parts are named and linked. Relative
    // targets start at the folder of the part that owns the relationships: from
    // `libro/principale.xml`, `../fogli/foglio%20uno.xml` leads to `fogli/foglio uno.xml`, and
    // `./testi/../testi/comuni.xml` to `libro/testi/comuni.xml`. A leading slash starts at the
    // package root. In the case with two sheets, `rId9` comes first in the workbook though second
    // in the relationships, and taking the wrong one gives `secondo`. In the last case `_x0072_`
    // stands for the character with hexadecimal code 72, which is `r`.
    const std::vector<Case> cases{
        {"targets from the workbook's folder",
         {{QStringLiteral("_rels/.rels"), rootToXl},
          {QStringLiteral("xl/workbook.xml"), workbook({QStringLiteral("rId1")})},
          {QStringLiteral("xl/_rels/workbook.xml.rels"),
           relationships(relationship(QStringLiteral("rId1"), QStringLiteral("worksheet"),
                                      QStringLiteral("worksheets/sheet1.xml")) +
                         relationship(QStringLiteral("rId2"), QStringLiteral("sharedStrings"),
                                      QStringLiteral("sharedStrings.xml")))},
          {QStringLiteral("xl/worksheets/sheet1.xml"), cellA1},
          {QStringLiteral("xl/sharedStrings.xml"), strings}}},
        {"targets from the package root",
         {{QStringLiteral("_rels/.rels"), rootToXl},
          {QStringLiteral("xl/workbook.xml"), workbook({QStringLiteral("rId1")})},
          {QStringLiteral("xl/_rels/workbook.xml.rels"),
           relationships(relationship(QStringLiteral("rId1"), QStringLiteral("worksheet"),
                                      QStringLiteral("/xl/worksheets/sheet1.xml")) +
                         relationship(QStringLiteral("rId2"), QStringLiteral("sharedStrings"),
                                      QStringLiteral("/xl/sharedStrings.xml")))},
          {QStringLiteral("xl/worksheets/sheet1.xml"), cellA1},
          {QStringLiteral("xl/sharedStrings.xml"), strings}}},
        {"parts in folders of their own, reached through \"..\" and escaped names",
         {{QStringLiteral("_rels/.rels"),
           relationships(relationship(QStringLiteral("rId7"), QStringLiteral("officeDocument"),
                                      QStringLiteral("/libro/principale.xml")))},
          {QStringLiteral("libro/principale.xml"), workbook({QStringLiteral("rId3")})},
          {QStringLiteral("libro/_rels/principale.xml.rels"),
           relationships(relationship(QStringLiteral("rId3"), QStringLiteral("worksheet"),
                                      QStringLiteral("../fogli/foglio%20uno.xml")) +
                         relationship(QStringLiteral("rId4"), QStringLiteral("sharedStrings"),
                                      QStringLiteral("./testi/../testi/comuni.xml")))},
          {QStringLiteral("fogli/foglio uno.xml"), cellA1},
          {QStringLiteral("libro/testi/comuni.xml"), strings}}},
        {"the first sheet of the workbook's list, whatever the relationships' order",
         {{QStringLiteral("_rels/.rels"), rootToXl},
          {QStringLiteral("xl/workbook.xml"), workbook({QStringLiteral("rId9"), QStringLiteral("rId1")})},
          {QStringLiteral("xl/_rels/workbook.xml.rels"),
           relationships(relationship(QStringLiteral("rId1"), QStringLiteral("worksheet"),
                                      QStringLiteral("worksheets/sheet1.xml")) +
                         relationship(QStringLiteral("rId9"), QStringLiteral("worksheet"),
                                      QStringLiteral("worksheets/sheet9.xml")))},
          {QStringLiteral("xl/worksheets/sheet1.xml"),
           sheetWithText(QStringLiteral("<c r=\"A1\" t=\"inlineStr\"><is><t>secondo</t></is></c>"))},
          {QStringLiteral("xl/worksheets/sheet9.xml"),
           sheetWithText(QStringLiteral("<c r=\"A1\" t=\"inlineStr\"><is><t>primo</t></is></c>"))}}},
        {"a formula's text result and escaped characters",
         {{QStringLiteral("_rels/.rels"), rootToXl},
          {QStringLiteral("xl/workbook.xml"), workbook({QStringLiteral("rId1")})},
          {QStringLiteral("xl/_rels/workbook.xml.rels"),
           relationships(relationship(QStringLiteral("rId1"), QStringLiteral("worksheet"),
                                      QStringLiteral("/xl/worksheets/sheet1.xml")))},
          {QStringLiteral("xl/worksheets/sheet1.xml"),
           sheetWithText(QStringLiteral("<c r=\"A1\" t=\"str\"><v>p_x0072_imo</v></c>"))}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tableimport::SheetFile file =
            tableimport::readSheetFile(writePackage(tmp, QStringLiteral("rel.xlsx"), c.parts));
        ASSERT_NE(file.at(1, 1), nullptr);
        EXPECT_EQ(file.at(1, 1)->kind, Kind::Text);
        EXPECT_EQ(file.at(1, 1)->text, QStringLiteral("primo"));
    }
}

TEST(SheetXlsx, CellsOfEveryKindAreKeptSoThatNoneCountsAsEmpty)
{
    testsupport::TempProgramFolder tmp;
    // Values that a reader could easily drop or alter. XML 1.0 cannot hold the characters 0, 1 and
    // 2 themselves, so those two texts come back whole only if an escape is written and then
    // undone. The text of 100000 characters checks that nothing is cut. The keys are row and
    // column.
    Cells cells{{{1, 1}, Cell::str(QStringLiteral("abc"))},
                {{1, 2}, Cell::error(QStringLiteral("#DIV/0!"))},
                {{1, 3}, Cell::str(QString(QChar(0)) + QStringLiteral("1"))},
                {{1, 4}, Cell::str(QStringLiteral("\x01\x02"))},
                {{1, 5}, Cell::str(QString(100000, QLatin1Char('x')))},
                {{2, 1}, Cell::num(3.25)}};
    tmp.writeFile(QStringLiteral("tipi.xlsx"), openpyxlXlsx(cells));
    const tableimport::SheetFile file = tableimport::readSheetFile(tmp.path(QStringLiteral("tipi.xlsx")));
    // Together with the lookup of each key below, equal counts mean that no cell was lost and none
    // was invented.
    ASSERT_EQ(file.cells.size(), cells.size());
    for (const auto &[at, cell] : cells) {
        SCOPED_TRACE(grid::cellName(at.first, at.second).toStdString());
        const tableimport::SheetValue *v = file.at(at.first, at.second);
        ASSERT_NE(v, nullptr);
        // `Cell::Kind` belongs to the writing side and `Kind` to the reading side. They are
        // different types, so the kinds are matched up here by hand instead of being compared
        // directly.
        if (cell.kind == Cell::Kind::Number) {
            EXPECT_EQ(v->kind, Kind::Number);
            EXPECT_EQ(v->number, cell.number);
        } else {
            EXPECT_EQ(v->kind, cell.kind == Cell::Kind::Error ? Kind::Error : Kind::Text);
            EXPECT_EQ(v->text, cell.text);
        }
    }
}

TEST(SheetPackage, OnlyThePartsTheFirstSheetNeedsAreInflated)
{
    // Every other part declares more than the cap allows in all: reading any of them would
    // refuse the file, and inflating one would find less than it declares.
    testsupport::TempProgramFolder tmp;
    // Much more than the few bytes these parts really hold. Since one such part is enough to pass
    // the cap, a successful read shows that none of them was touched.
    constexpr quint32 HUGE_SIZE = 200u * 1024 * 1024;
    Parts others;
    QStringList unneeded;
    // The images take up positions 0 to 39 of `unneeded`. The loop further down starts at 40 to
    // add content only for the names appended after them, so the two numbers must change together.
    for (int i = 1; i <= 40; ++i) {
        unneeded << QStringLiteral("xl/media/image%1.png").arg(i);
        others.emplace_back(unneeded.back(), QByteArray(64, 'x'));
    }
    // The shared strings are unneeded too, because the text cells in these packages are stored
    // inline.
    unneeded << QStringLiteral("xl/worksheets/sheet2.xml") << QStringLiteral("xl/theme/theme1.xml")
             << QStringLiteral("docProps/app.xml") << QStringLiteral("xl/sharedStrings.xml");
    for (int i = 40; i < unneeded.size(); ++i)
        others.emplace_back(unneeded[i], QByteArray("<x/>"));
    const Cells texts{{{1, 1}, Cell::str(QStringLiteral("solo testo"))}};
    // The number in B2 is what makes the styles necessary: in xlsx a date is stored as a number,
    // and only the cell's format tells the two apart.
    const Cells numbers{{{1, 1}, Cell::str(QStringLiteral("testo"))}, {{2, 2}, Cell::num(42)}};

    struct Case
    {
        const char *name;
        QString file;
        Parts parts;
        // Parts whose declared size is raised before reading. The first case adds `xl/styles.xml`,
        // so a sheet with text alone must be read without it. The second case leaves that part at
        // its true size, since it is needed there.
        QStringList unneeded;
    };
    const std::vector<Case> cases{
        {"xlsx without numbers: no styles either", QStringLiteral("testi.xlsx"),
         openpyxlParts(texts, {}, others), unneeded + QStringList{QStringLiteral("xl/styles.xml")}},
        {"xlsx with numbers: their styles", QStringLiteral("numeri.xlsx"), openpyxlParts(numbers, {}, others),
         unneeded},
        {"ods: its content alone",
         QStringLiteral("foglio.ods"),
         odsParts(odsContent(numbers), {{QStringLiteral("styles.xml"), "<x/>"},
                                        {QStringLiteral("meta.xml"), "<x/>"},
                                        {QStringLiteral("Thumbnails/thumbnail.png"), QByteArray(64, 'x')},
                                        {QStringLiteral("settings.xml"), "<x/>"}}),
         {QStringLiteral("styles.xml"), QStringLiteral("meta.xml"),
          QStringLiteral("Thumbnails/thumbnail.png"), QStringLiteral("settings.xml")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Not const, because `declareSize` changes the bytes in place. The patching has to be
        // finished before the file is written.
        QByteArray zip = zipOf(c.parts);
        // A patch that does not succeed stops the test, because the case would then pass without
        // proving anything.
        for (const QString &name : c.unneeded)
            ASSERT_TRUE(declareSize(zip, name, HUGE_SIZE)) << name.toStdString();
        tmp.writeFile(c.file, zip);
        const tableimport::SheetFile file = tableimport::readSheetFile(tmp.path(c.file));
        ASSERT_NE(file.at(1, 1), nullptr);
        EXPECT_EQ(file.at(1, 1)->kind, Kind::Text);
        // The first case has a single text cell, the other two a text and a number.
        EXPECT_EQ(file.cells.size(), c.file == u"testi.xlsx" ? 1u : 2u);
    }
}

TEST(SheetPackage, WhatWouldInflatePastTheCapIsRefusedBeforeItIsRead)
{
    testsupport::TempProgramFolder tmp;
    const Cells cells{{{1, 1}, Cell::str(QStringLiteral("testo"))}, {{2, 2}, Cell::num(42)}};
    constexpr quint32 GIGABYTE = 1024u * 1024 * 1024;
    // Two parts of this size come to 80 MB. The case that uses them makes its point only while
    // `MAX_SHEET_PARTS_BYTES` lies between 40 and 80 MB, so a change to that limit calls for a
    // look at this number.
    constexpr quint32 FORTY_MB = 40u * 1024 * 1024;
    // The sheet part and a shared strings part the sheet uses: each below the cap, not
    // both together.
    Parts sharedParts = openpyxlParts(cells);
    // Turns a package with inline text into one with shared strings: the cell gets index 0 in
    // place of its text, and the workbook gets a relationship to the new part. Both replacements
    // depend on the exact bytes that `openpyxlParts` writes, and `replace` changes nothing,
    // without any error, when the pattern is not found.
    for (auto &[name, data] : sharedParts) {
        if (name == u"xl/worksheets/sheet1.xml")
            data.replace("t=\"inlineStr\"><is><t xml:space=\"preserve\">testo</t></is>", "t=\"s\"><v>0</v>");
        if (name == u"xl/_rels/workbook.xml.rels")
            data.replace(
                "</Relationships>",
                "<Relationship Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "sharedStrings\" Target=\"sharedStrings.xml\" Id=\"rId3\"/></Relationships>");
    }
    sharedParts.emplace_back(QStringLiteral("xl/sharedStrings.xml"),
                             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<si><t>testo</t></si></sst>");
    // The altered package is first read with its true sizes. When it is refused later, the cause
    // is then the declared sizes and not a broken package.
    ASSERT_EQ(tableimport::readSheetFile(writePackage(tmp, QStringLiteral("condivisi.xlsx"), sharedParts))
                  .at(1, 1)
                  ->text,
              QStringLiteral("testo"));
    // A content part whose blanks unfold beyond the cap.
    const QByteArray blanks = odsContent(cells).replace(
        "<text:p>testo</text:p>", "<text:p>te<text:s text:c=\"70000000\"/>sto</text:p>");

    struct Case
    {
        const char *name;
        Parts parts;
        // Parts and the false sizes written for them. Empty means that the package keeps its true
        // sizes.
        std::vector<std::pair<QString, quint32>> declared;
        QString says;
    };
    // Two different refusals are expected. Too much data, declared or unfolded, is reported as too
    // large. A sheet that declares 20 bytes but inflates to more is reported as damaged, because
    // its size is small but untrue.
    const std::vector<Case> cases{
        {"an xlsx sheet of a gigabyte",
         openpyxlParts(cells),
         {{QStringLiteral("xl/worksheets/sheet1.xml"), GIGABYTE}},
         QStringLiteral("è troppo grande")},
        {"an ods content of a gigabyte",
         odsParts(odsContent(cells)),
         {{QStringLiteral("content.xml"), GIGABYTE}},
         QStringLiteral("è troppo grande")},
        {"two parts each below the cap",
         sharedParts,
         {{QStringLiteral("xl/worksheets/sheet1.xml"), FORTY_MB},
          {QStringLiteral("xl/sharedStrings.xml"), FORTY_MB}},
         QStringLiteral("è troppo grande")},
        {"an ods whose runs of blanks unfold past the cap",
         odsParts(blanks),
         {},
         QStringLiteral("è troppo grande")},
        {"a part that inflates to more than it declares",
         openpyxlParts(cells),
         {{QStringLiteral("xl/worksheets/sheet1.xml"), 20}},
         QStringLiteral("non si può leggere: il foglio di calcolo è danneggiato")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray zip = zipOf(c.parts);
        for (const auto &[name, size] : c.declared)
            ASSERT_TRUE(declareSize(zip, name, size)) << name.toStdString();
        // The extension follows from the first part: the ods packages begin with `mimetype`, as
        // the OpenDocument format asks, and the xlsx ones do not.
        const QString name =
            QStringLiteral("grande.") + (c.parts.front().first == u"mimetype" ? u"ods" : u"xlsx");
        tmp.writeFile(name, zip);
        const QString error = errorOf(tmp.path(name));
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        // The message must name the file the way the platform writes paths, hence the conversion
        // of the separators before comparing.
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(tmp.path(name)))) << error.toStdString();
        // Only the size message states the limit, in whole megabytes. Taking the number from the
        // constant keeps this check right when the limit changes.
        if (c.says.contains(QStringLiteral("troppo grande"))) {
            EXPECT_TRUE(error.contains(
                QStringLiteral("%1 MB").arg(tableimport::MAX_SHEET_PARTS_BYTES / (1024 * 1024))))
                << error.toStdString();
        }
    }
}

TEST(SheetOds, TextsRepeatsAndMergesAreReadAsTheSheetShowsThem)
{
    testsupport::TempProgramFolder tmp;
    // Row 1 has a text with a comment, a percentage and a date. The next row element stands for
    // rows 2 and 3: columns 1 and 2 hold 7, column 3 a boolean merged over column 4, and column 5
    // a formula. The row after it repeats 1048570 times with 1024 empty cells, over a billion
    // positions that must leave no cells behind. A second sheet follows, which must not be read.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Primo\">"
        "<table:table-column table:number-columns-repeated=\"3\"/>"
        "<table:table-row>"
        "<table:table-cell office:value-type=\"string\"><office:annotation><dc:creator>io</dc:creator>"
        "<text:p>un commento</text:p></office:annotation><text:p>due <text:s text:c=\"2\"/>spazi</text:p>"
        "<text:p>e <text:span>una riga</text:span></text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"percentage\" "
        "office:value=\"0.25\"><text:p>25%</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"date\" "
        "office:date-value=\"2016-12-31\"><text:p>31/12/16</text:p>"
        "</table:table-cell>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\">"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"float\" "
        "office:value=\"7\">"
        "<text:p>7</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-spanned=\"2\" table:number-rows-spanned=\"1\" "
        "office:value-type=\"boolean\" "
        "office:boolean-value=\"false\"><text:p>FALSO</text:p></table:table-cell>"
        "<table:covered-table-cell/>"
        "<table:table-cell table:formula=\"of:=[.A2]*2\" office:value-type=\"float\" office:value=\"14\">"
        "<text:p>14</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"1024\"/></table:table-row>"
        "</table:table>"
        "<table:table table:name=\"Secondo\"><table:table-row><table:table-cell office:value-type=\"string\">"
        "<text:p>altro foglio</text:p></table:table-cell></table:table-row></table:table>"
        "</office:spreadsheet></office:body></office:document-content>";
    tmp.writeFile(QStringLiteral("vario.ods"), zipOf(odsParts(content)));
    const tableimport::SheetFile file = tableimport::readSheetFile(tmp.path(QStringLiteral("vario.ods")));

    struct Case
    {
        const char *name;
        std::pair<int, int> at;
        Kind kind;
        double number;
        QString text;
    };
    // The blank written after `due` plus the two of `text:s` make three, and the second paragraph
    // starts a new line. The percentage comes from its stored value 0.25, not from the shown
    // `25%`. The covered cell takes up column 4, which puts the formula in column 5, and it stays
    // a formula even though a result of 14 is stored with it.
    const std::vector<Case> cases{
        {"paragraphs and blanks, without the comment",
         {1, 1},
         Kind::Text,
         0,
         QStringLiteral("due   spazi\ne una riga")},
        {"percentage as its value", {1, 2}, Kind::Number, 0.25, {}},
        {"date", {1, 3}, Kind::Date, 0, {}},
        {"repeated cell", {2, 2}, Kind::Number, 7, {}},
        {"repeated row", {3, 1}, Kind::Number, 7, {}},
        {"merged cell", {3, 3}, Kind::Boolean, 0, {}},
        {"formula after a covered cell", {3, 5}, Kind::Formula, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tableimport::SheetValue *v = file.at(c.at.first, c.at.second);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->kind, c.kind);
        if (c.kind == Kind::Number || c.kind == Kind::Boolean) {
            EXPECT_EQ(v->number, c.number);
        }
        if (c.kind == Kind::Text) {
            EXPECT_EQ(v->text, c.text);
        }
    }
    // Three cells in row 1 and four in each of rows 2 and 3. Covered cells and the empty repeated
    // rows do not count.
    EXPECT_EQ(file.cells.size(), 11u);
    // The merge belongs to a repeated row, so it appears once for row 2 and once for row 3, both
    // over columns 3 and 4. The comparison also fixes their order, from top to bottom.
    EXPECT_EQ(file.merged,
              (std::vector<grid::CellRange>{grid::CellRange(2, 3, 2, 4), grid::CellRange(3, 3, 3, 4)}));
}
