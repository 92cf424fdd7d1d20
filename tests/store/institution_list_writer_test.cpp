/*
 * Checks the XLSX list of institutions by opening the finished workbook as a zip archive and
 * parsing its XML directly. readSheet first collects the shared strings, then works out which cell
 * styles have a solid yellow fill, and last resolves the cells of the first sheet against both.
 * The tests pass institutions to InstitutionListWriter::write, compare order, texts and colours,
 * and check that an old file of the same name is replaced.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>

#include "store/institution_list_writer.h"
#include "support/temp_program_folder.h"

using namespace store;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives the unpacked bytes of one entry, or nothing if the archive or the entry can't be opened;
// the XML readers then find no elements and the cell checks fail.
QByteArray zipEntry(const QString& archive, const char* name)
{
    int error = 0;
    zip_t* zip = zip_open(archive.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_stat(zip, name, 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(zip, name, 0)) {
            bytes.resize(static_cast<qsizetype>(stat.size));
            const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
            // zip_fread returns -1 on failure, which becomes an empty array; a short read is cut
            // to the bytes that arrived.
            bytes.resize(read < 0 ? 0 : static_cast<qsizetype>(read));
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return bytes;
}

struct Cell
{
    QString text;
    bool yellow = false;
};

/// The cells of the first sheet by row (from 1) and column letter, with whether their
/// background is solid yellow.
QMap<int, QMap<QChar, Cell>> readSheet(const QString& path)
{
    // A cell refers to a shared string by its position, so the list must keep file order and needs
    // one t element per string.
    QStringList shared;
    QXmlStreamReader strings(zipEntry(path, "xl/sharedStrings.xml"));
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == u"t")
            shared << strings.readElementText();
    }

    // The position in yellowFills is the fillId, and the position among the cellXfs is the style
    // number a cell carries. With fills none, gray125 and solid FFFFFF00 the list is false, false,
    // true; an xf with fillId 2 then puts its own index in yellowStyles.
    QList<bool> yellowFills;
    QSet<int> yellowStyles;
    QXmlStreamReader styles(zipEntry(path, "xl/styles.xml"));
    // xf and patternFill also occur in other parts of styles.xml, such as cellStyleXfs and dxfs,
    // and counting those would shift the indexes.
    bool inFills = false;
    bool inCellXfs = false;
    int xfIndex = 0;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement()) {
            if (styles.name() == u"fills")
                inFills = true;
            else if (styles.name() == u"cellXfs")
                inCellXfs = true;
            else if (inFills && styles.name() == u"patternFill")
                yellowFills << (styles.attributes().value(QLatin1String("patternType")) == u"solid");
            else if (inFills && styles.name() == u"fgColor" && yellowFills.last())
                yellowFills.last() = styles.attributes().value(QLatin1String("rgb")) == u"FFFFFF00";
            else if (inCellXfs && styles.name() == u"xf") {
                const int fill = styles.attributes().value(QLatin1String("fillId")).toInt();
                if (fill < yellowFills.size() && yellowFills.at(fill))
                    yellowStyles.insert(xfIndex);
                ++xfIndex;
            }
        } else if (styles.isEndElement()) {
            if (styles.name() == u"fills")
                inFills = false;
            else if (styles.name() == u"cellXfs")
                inCellXfs = false;
        }
    }

    QMap<int, QMap<QChar, Cell>> cells;
    QXmlStreamReader sheet(zipEntry(path, "xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement() || sheet.name() != u"c")
            continue;
        // A reference such as B12 is split into column B and row 12, which needs column names of
        // one letter; the list uses A to C.
        const QString ref = sheet.attributes().value(QLatin1String("r")).toString();
        const int style = sheet.attributes().value(QLatin1String("s")).toInt();
        // With type s the v element holds an index into the shared strings, otherwise the value
        // itself.
        const bool isShared = sheet.attributes().value(QLatin1String("t")) == u"s";
        QString text;
        while (sheet.readNextStartElement()) {
            if (sheet.name() == u"v")
                text = sheet.readElementText();
            else
                sheet.skipCurrentElement();
        }
        cells[ref.mid(1).toInt()][ref.at(0)] = {isShared ? shared.value(text.toInt()) : text,
                                                yellowStyles.contains(style)};
    }
    return cells;
}

} // namespace

TEST(InstitutionListWriter, ListsEveryInstitutionByNameWithTheSurveyCodesOnYellow)
{
    testsupport::TempProgramFolder folder;
    const QString path = folder.path(s("ListaIstituzioni.xlsx"));
    // Given out of name order, so that the sorted rows expected below must come from the writer.
    InstitutionListWriter::write({{s("H501"), s("6144"), s("ROMA CAPITALE")},
                                  {s("F402"), QString(), s("COMUNE DI MONTALCINO")},
                                  {s("UBXK"), s("15464"), s("UNIONE BASSA OVEST PARMENSE")},
                                  {s("C745"), s("02376"), s("COMUNE DI CITTÀ DI CASTELLO")}},
                                 path);

    const auto cells = readSheet(path);
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells[1][u'A'].text, s("Codice Belfiore"));
    EXPECT_EQ(cells[1][u'B'].text, s("Codice IGOP"));
    EXPECT_EQ(cells[1][u'C'].text, s("Denominazione"));

    struct Row
    {
        const char* cadastral;
        const char* code;
        const char* name;
    };
    const Row expected[] = {{"C745", "02376", "COMUNE DI CITTÀ DI CASTELLO"},
                            {"F402", nullptr, "COMUNE DI MONTALCINO"},
                            {"H501", "6144", "ROMA CAPITALE"},
                            {"UBXK", "15464", "UNIONE BASSA OVEST PARMENSE"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        // Row 1 is the header, so the data starts at row 2. cells is const, so looking up a key
        // adds nothing and contains below sees just what the sheet holds.
        const auto& row = cells[i + 2];
        EXPECT_EQ(row[u'A'].text, s(expected[i].cadastral));
        EXPECT_EQ(row[u'C'].text, s(expected[i].name));
        EXPECT_FALSE(row[u'A'].yellow);
        EXPECT_FALSE(row[u'C'].yellow);
        if (expected[i].code) {
            EXPECT_EQ(row[u'B'].text, s(expected[i].code));
            EXPECT_TRUE(row[u'B'].yellow);
        } else {
            EXPECT_FALSE(row.contains(u'B'));
        }
    }
}

TEST(InstitutionListWriter, ReplacesTheOldListOnlyWhenTheNewOneIsWritten)
{
    testsupport::TempProgramFolder folder;
    // Not a workbook, so a readable cell afterwards proves that the content was replaced.
    folder.writeFile(s("ListaIstituzioni.xlsx"), "vecchia lista");
    InstitutionListWriter::write({{s("H501"), s("6144"), s("ROMA CAPITALE")}}, folder.path(s("ListaIstituzioni.xlsx")));
    EXPECT_EQ(readSheet(folder.path(s("ListaIstituzioni.xlsx")))[2][u'C'].text, s("ROMA CAPITALE"));
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files), QStringList{s("ListaIstituzioni.xlsx")});
}
