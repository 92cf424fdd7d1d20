#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include "base/error.h"
#include "base/italian.h"
#include "base/zip_archive.h"
#include "cli/cli_app.h"
#include "grid/cell_range.h"
#include "grid/xlsx_exporter.h"
#include "support/cli_run.h"
#include "table_fixture.h"
#include "tableimport/import_planner.h"
#include "tableimport/sheet_file.h"
#include "tables/table_cells.h"
#include "tables/table_texts.h"

using namespace tabletest;
using namespace testsupport;

namespace {

/// Tab 1 as shipped, open in the table window's logic, and its export by "Salva in
/// formato Excel".
class ImportTab1 : public TableFixture
{
protected:
    QString exported;
    std::vector<std::pair<int, int>> writable;

    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral(CA_TEST_PROGRAM_DIR "/Tab1.vts")))
            GTEST_SKIP() << "the table templates are not part of this build";
        tmp.copyShipped(QStringLiteral("Tab1.vts"));
        ASSERT_TRUE(open(QStringLiteral("Tab1")));
        const grid::Workbook &wb = logic.sheet();
        for (int r = 1; r <= wb.MaxRow(); ++r)
            for (int c = 1; c <= wb.MaxCol(); ++c)
                if (wb.CanUserEdit(r, c))
                    writable.emplace_back(r, c);
        ASSERT_GE(writable.size(), 6u);
        exported = tmp.path(QStringLiteral("Tab1.xlsx"));
        ASSERT_TRUE(logic.exportTo(exported, grid::FILE_TYPE_XLSX));
    }

    std::pair<int, int> cell(size_t i) const { return writable.at(i * (writable.size() / 6)); }

    /// The table as shown, changed by `edit`, written by the program's own exporter.
    QString exportChanged(const QString &name, const std::function<void(grid::Workbook &)> &edit)
    {
        grid::Workbook wb;
        wb.setData(logic.sheet().data());
        wb.SetEnableProtection(false);
        edit(wb);
        wb.Recalc();
        const QString path = tmp.path(name);
        grid::exportXlsx(wb.data(), path);
        return path;
    }

    /// Every non-empty cell of `wb` as a line of `sep`-separated fields; numbers written by
    /// `number`.
    QString writeCsv(const QString &name, const grid::Workbook &wb, QChar sep,
                     const std::function<QString(double)> &number)
    {
        QString text;
        for (int r = 1; r <= wb.MaxRow(); ++r) {
            QStringList fields;
            for (int c = 1; c <= wb.MaxCol(); ++c) {
                const grid::CellValue v = wb.cellValue(r, c);
                QString f;
                if (v.kind == grid::CellValue::Kind::Number)
                    f = number(v.number);
                else if (v.kind == grid::CellValue::Kind::Text)
                    f = v.text;
                if (f.contains(sep) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n')))
                    f = QLatin1Char('"') + f.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
                fields << f;
            }
            text += fields.join(sep) + QStringLiteral("\r\n");
        }
        tmp.writeFile(name, text.toUtf8());
        return tmp.path(name);
    }

    tables::ImportPlan plan(const QString &path) { return tableimport::planImportFile(path, logic, state); }

    static std::set<std::pair<int, int>> cellsOf(const tables::ImportPlan &p)
    {
        std::set<std::pair<int, int>> cells;
        for (const tables::ImportChange &c : p.changes)
            cells.emplace(c.row, c.col);
        return cells;
    }

    QString errorOf(const QString &path)
    {
        try {
            plan(path);
        } catch (const base::Error &e) {
            return e.userText();
        }
        return QString();
    }
};

QString italianNumber(double x) { return base::formatGeneralNumber(x); }
QString dotNumber(double x) { return QString::number(x, 'g', 15); }

} // namespace

TEST_F(ImportTab1, TheUnchangedExportComesBackWithoutChanges)
{
    const tables::ImportPlan p = plan(exported);
    EXPECT_TRUE(p.changes.empty()) << p.changes.front().row << "," << p.changes.front().col;
    EXPECT_TRUE(p.refusals.empty()) << p.refusals.front().reason.toStdString();
    EXPECT_EQ(p.tableTag, logic.tag());
}

TEST_F(ImportTab1, ChangedValuesComeBackExactlyThroughXlsxAndCsv)
{
    const auto [r0, c0] = cell(0);
    const auto [r1, c1] = cell(2);
    const auto [r2, c2] = cell(4);
    // A value to clear first: the table holds it before the import.
    ASSERT_TRUE(logic.typeEntry(r2, c2, QStringLiteral("7")));
    const auto edit = [&](grid::Workbook &wb) {
        wb.SetCellNumber(r0, c0, 12);
        wb.SetCellNumber(r1, c1, 1234.5);
        wb.SetCellEntry(r2, c2, QString());
    };
    const QString xlsx = exportChanged(QStringLiteral("changed.xlsx"), edit);
    grid::Workbook changed;
    changed.setData(logic.sheet().data());
    changed.SetEnableProtection(false);
    edit(changed);
    const QString semicolons = writeCsv(QStringLiteral("changed-it.csv"), changed, QLatin1Char(';'), italianNumber);
    const QString commas = writeCsv(QStringLiteral("changed-dot.csv"), changed, QLatin1Char(','), dotNumber);

    const std::set<std::pair<int, int>> expected{{r0, c0}, {r1, c1}, {r2, c2}};
    for (const QString &path : {xlsx, semicolons, commas}) {
        SCOPED_TRACE(path.toStdString());
        const tables::ImportPlan p = plan(path);
        EXPECT_TRUE(p.refusals.empty()) << p.refusals.front().reason.toStdString();
        EXPECT_EQ(cellsOf(p), expected);
    }

    const tables::ImportPlan p = plan(xlsx);
    const QStringList was{logic.sheet().CellEntry(r0, c0), logic.sheet().CellEntry(r1, c1),
                          logic.sheet().CellEntry(r2, c2)};
    EXPECT_EQ(logic.applyImport(p), 3);
    EXPECT_EQ(logic.sheet().CellNumber(r0, c0), 12);
    EXPECT_EQ(logic.sheet().CellNumber(r1, c1), 1234.5);
    EXPECT_TRUE(logic.sheet().cellValue(r2, c2).isEmpty());
    EXPECT_TRUE(logic.saveEnabled());
    // Once applied, the same file changes nothing more.
    EXPECT_TRUE(plan(xlsx).changes.empty());

    // One undo takes the whole import back; the entry typed before it is the step before.
    ASSERT_TRUE(logic.undo());
    EXPECT_EQ((QStringList{logic.sheet().CellEntry(r0, c0), logic.sheet().CellEntry(r1, c1),
                           logic.sheet().CellEntry(r2, c2)}),
              was);
    ASSERT_TRUE(logic.undo());
    EXPECT_TRUE(logic.sheet().CellEntry(r2, c2).isEmpty());
}

TEST_F(ImportTab1, AFileOutsideTheRulesIsRefusedWholeWithItsName)
{
    const QString missing = tmp.path(QStringLiteral("nessuno.xlsx"));
    tmp.writeFile(QStringLiteral("vuoto.xlsx"), QByteArray());
    tmp.writeFile(QStringLiteral("rotto.xlsx"), QByteArray("PK\x03\x04") + QByteArray(" non un archivio"));
    tmp.writeFile(QStringLiteral("testo.txt"), QByteArray("1;2;3\n"));
    QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    compound.append(QByteArray(512, '\0'));
    QByteArray wide;
    for (const char ch : QByteArray("EncryptedPackage"))
        wide.append(ch).append('\0');
    tmp.writeFile(QStringLiteral("cifrato.xlsx"), compound + wide);
    tmp.writeFile(QStringLiteral("vecchio.xls"), compound);
    {
        base::ZipWriter zip(tmp.path(QStringLiteral("cifrato.ods")), 6);
        zip.addData(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
        zip.addData(QStringLiteral("META-INF/manifest.xml"),
                    "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\">"
                    "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>");
        zip.addData(QStringLiteral("content.xml"), "\x01\x02\x03");
        zip.commit();
    }
    {
        QFile huge(tmp.path(QStringLiteral("enorme.csv")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(tableimport::MAX_SHEET_FILE_BYTES + 1));
    }
    tmp.writeFile(QStringLiteral("bianco.csv"), QByteArray(";;;\r\n;;\r\n"));
    const QString otherTable = exportChanged(QStringLiteral("altra.xlsx"), [](grid::Workbook &wb) {
        for (const auto &[key, cell] : wb.data().cells) {
            if (cell.value.kind == grid::CellValue::Kind::Text && cell.locked && !cell.hasFormula() &&
                cell.value.text.size() > 3) {
                wb.SetCellString(key.row, key.col, QStringLiteral("Tabella di un altro tipo"));
                return;
            }
        }
    });

    struct Case
    {
        QString path;
        QString says;
    };
    const std::vector<Case> cases{
        {missing, QStringLiteral("non esiste")},
        {tmp.path(QStringLiteral("vuoto.xlsx")), QStringLiteral("è vuoto")},
        {tmp.path(QStringLiteral("rotto.xlsx")), QStringLiteral("non si può leggere")},
        {tmp.path(QStringLiteral("testo.txt")), QStringLiteral("non è un foglio di calcolo")},
        {tmp.path(QStringLiteral("cifrato.xlsx")), QStringLiteral("protetto da password")},
        {tmp.path(QStringLiteral("cifrato.ods")), QStringLiteral("protetto da password")},
        {tmp.path(QStringLiteral("vecchio.xls")), QStringLiteral("vecchio formato .xls")},
        {tmp.path(QStringLiteral("enorme.csv")), QStringLiteral("supera i 20 MB")},
        {tmp.path(QStringLiteral("bianco.csv")), QStringLiteral("non contiene alcun valore")},
        {otherTable, QStringLiteral("non contiene la tabella Tab1")},
    };
    const QByteArray before = tmp.readFile(QStringLiteral("Tab1.vts"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString error = errorOf(c.path);
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(c.path))) << error.toStdString();
    }
    EXPECT_FALSE(logic.saveEnabled());
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), before);
}

TEST_F(ImportTab1, TheWrongTableNamesTheCellWhoseLabelDiffers)
{
    tmp.copyShipped(QStringLiteral("Tab2.vts"));
    tables::TableWindowLogic other(prompter, state, tmp.folder(), textWindow);
    other.setTable(def(QStringLiteral("Tab2")));
    ASSERT_TRUE(other.load());
    const QString tab2 = tmp.path(QStringLiteral("Tab2.xlsx"));
    ASSERT_TRUE(other.exportTo(tab2, grid::FILE_TYPE_XLSX));
    const QString error = errorOf(tab2);
    EXPECT_TRUE(error.contains(QStringLiteral("la cella "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("dovrebbe contenere"))) << error.toStdString();
}

TEST_F(ImportTab1, CellsTheTableCannotTakeAreRefusedAndTheRestIsPlanned)
{
    const auto [rf, cf] = cell(0);
    const auto [rd, cd] = cell(1);
    const auto [rt, ct] = cell(2);
    const auto [rm, cm] = cell(3);
    const auto [rok, cok] = cell(5);
    const QString path = exportChanged(QStringLiteral("cattivo.xlsx"), [&](grid::Workbook &wb) {
        wb.SetCellFormula(rf, cf, QStringLiteral("1+1"));
        wb.SetCellNumber(rd, cd, 42736);
        wb.setNumberFormat(grid::CellRange::cell(rd, cd), QStringLiteral("dd/mm/yyyy"));
        wb.SetCellString(rt, ct, QStringLiteral("molti"));
        wb.mergeCells(grid::CellRange(rm, cm, rm, cm + 1));
        wb.SetCellNumber(rok, cok, 5);
    });
    const tables::ImportPlan p = plan(path);
    std::map<std::pair<int, int>, QString> reasons;
    for (const tables::ImportRefusal &r : p.refusals)
        reasons[{r.row, r.col}] = r.reason;
    struct Case
    {
        std::pair<int, int> at;
        QString says;
    };
    const std::vector<Case> cases{
        {{rf, cf}, QStringLiteral("formula")},
        {{rd, cd}, QStringLiteral("data")},
        {{rt, ct}, tables::texts::onlyNumbers()},
        {{rm, cm}, QStringLiteral("celle unite")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(grid::cellName(c.at.first, c.at.second).toStdString());
        ASSERT_TRUE(reasons.count(c.at));
        EXPECT_TRUE(reasons[c.at].contains(c.says)) << reasons[c.at].toStdString();
    }
    EXPECT_EQ(cellsOf(p), (std::set<std::pair<int, int>>{{rok, cok}}));
    // Nothing of the table changed while the plan was made.
    EXPECT_FALSE(logic.saveEnabled());
    EXPECT_TRUE(logic.sheet().cellValue(rok, cok).isEmpty());
}

namespace {

QString soffice() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

/// Converts with LibreOffice into `outDir`; returns the new file's path or an empty string.
QString convert(const QString &source, const QString &format, const QString &outDir)
{
    QProcess p;
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + outDir + QStringLiteral("/lo-profile");
    p.start(soffice(), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                        QStringLiteral("--outdir"), outDir, source});
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        return QString();
    const QString out = outDir + QLatin1Char('/') + QFileInfo(source).completeBaseName() + QLatin1Char('.') + format;
    return QFileInfo::exists(out) ? out : QString();
}

} // namespace

TEST_F(ImportTab1, AnExportConvertedByLibreOfficeComesBackWithExactlyTheChangedCells)
{
    if (soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: the .ods round trip is not tried";
    const auto [r0, c0] = cell(1);
    const auto [r1, c1] = cell(3);
    const QString changed = exportChanged(QStringLiteral("cambiata.xlsx"), [&](grid::Workbook &wb) {
        wb.SetCellNumber(r0, c0, 31);
        wb.SetCellNumber(r1, c1, 2.25);
    });
    const QString odsDir = tmp.path(QStringLiteral("ods"));
    QDir().mkpath(odsDir);
    const QString same = convert(exported, QStringLiteral("ods"), odsDir);
    const QString other = convert(changed, QStringLiteral("ods"), odsDir);
    ASSERT_FALSE(same.isEmpty());
    ASSERT_FALSE(other.isEmpty());

    const tables::ImportPlan unchanged = plan(same);
    EXPECT_TRUE(unchanged.changes.empty()) << grid::cellName(unchanged.changes.front().row, unchanged.changes.front().col).toStdString();
    EXPECT_TRUE(unchanged.refusals.empty()) << unchanged.refusals.front().reason.toStdString();
    const tables::ImportPlan p = plan(other);
    EXPECT_TRUE(p.refusals.empty()) << p.refusals.front().reason.toStdString();
    EXPECT_EQ(cellsOf(p), (std::set<std::pair<int, int>>{{r0, c0}, {r1, c1}}));
}

TEST_F(ImportTab1, TheCommandLineListsTheChangesAndSavesOnlyWithoutADryRun)
{
    const auto [r0, c0] = cell(0);
    const auto [r1, c1] = cell(2);
    const QString path = exportChanged(QStringLiteral("riga.xlsx"), [&](grid::Workbook &wb) {
        wb.SetCellNumber(r0, c0, 9);
        wb.SetCellString(r1, c1, QStringLiteral("nove"));
    });
    const QByteArray before = tmp.readFile(QStringLiteral("Tab1.vts"));
    const QString changeLine = grid::cellName(r0, c0) + QStringLiteral("\t(vuota)\t9\n");

    const CliRun dry = runCli(tmp, {QStringLiteral("cells"), QStringLiteral("Tab1"), QStringLiteral("import"), path,
                                    QStringLiteral("--dry-run")});
    EXPECT_EQ(dry.code, cli::EXIT_FINDINGS);
    EXPECT_EQ(dry.out, changeLine);
    EXPECT_TRUE(dry.err.contains(QStringLiteral(", cella ") + grid::cellName(r1, c1))) << dry.err.toStdString();
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), before);

    const CliRun real = runCli(tmp, {QStringLiteral("cells"), QStringLiteral("Tab1"), QStringLiteral("import"), path});
    EXPECT_EQ(real.code, cli::EXIT_FINDINGS);
    EXPECT_EQ(real.out, changeLine);
    EXPECT_EQ(stored(QStringLiteral("Tab1.vts"))->CellNumber(r0, c0), 9);
    EXPECT_TRUE(stored(QStringLiteral("Tab1.vts"))->cellValue(r1, c1).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(tmp.path(QStringLiteral("BackupTabCurr/Tab1.vts"))));
}

namespace {

class ImportSici : public TableFixture
{
};

} // namespace

TEST_F(ImportSici, ThePreviewTypesTheContractDateWithoutWritingTheSettingsTheImportDoes)
{
    if (!QFileInfo::exists(QStringLiteral(CA_TEST_PROGRAM_DIR "/TabSici1.vts")))
        GTEST_SKIP() << "the table templates are not part of this build";
    tmp.copyShipped(QStringLiteral("TabSici1.vts"));
    ASSERT_TRUE(open(QStringLiteral("TabSici1")));
    const grid::Workbook &wb = logic.sheet();
    int row = 0;
    int col = 0;
    for (int r = 1; r <= wb.MaxRow() && !row; ++r) {
        if (wb.CellEntry(r, tables::sici::CODE_COLUMN).trimmed() != tables::sici::contractDateCode())
            continue;
        for (int c = tables::sici::KIND_COLUMN + 1; c <= wb.MaxCol() && !col; ++c)
            if (wb.CanUserEdit(r, c))
                col = c;
        row = r;
    }
    ASSERT_GT(row, 0);
    ASSERT_GT(col, 0);
    grid::Workbook changed;
    changed.setData(wb.data());
    changed.SetEnableProtection(false);
    changed.SetCellString(row, col, QStringLiteral("15/03/2016"));
    const QString path = tmp.path(QStringLiteral("sici.xlsx"));
    grid::exportXlsx(changed.data(), path);
    tmp.writeFile(QStringLiteral("SI2.ini"), "[INFO]\r\n");
    const QByteArray settings = tmp.readFile(QStringLiteral("SI2.ini"));

    const tables::ImportPlan p = tableimport::planImportFile(path, logic, state);
    EXPECT_TRUE(p.refusals.empty()) << p.refusals.front().reason.toStdString();
    ASSERT_EQ(p.changes.size(), 1u);
    EXPECT_EQ(p.changes.front().newText, QStringLiteral("15/03/2016"));
    EXPECT_EQ(tmp.readFile(QStringLiteral("SI2.ini")), settings);

    EXPECT_EQ(logic.applyImport(p), 1);
    EXPECT_NE(tmp.readFile(QStringLiteral("SI2.ini")), settings);
}

TEST(SheetCsv, FieldsAreReadAsTheyAreTyped)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::pair<int, int> at;
        tableimport::SheetValue::Kind kind;
        double number;
        QString text;
    };
    using Kind = tableimport::SheetValue::Kind;
    const std::vector<Case> cases{
        {"italian number", "a;1.234,5;c\r\n", {1, 2}, Kind::Number, 1234.5, {}},
        {"plain decimal with commas between", "a,1234.5,c\n", {1, 2}, Kind::Number, 1234.5, {}},
        {"thousands dot only", "x;1.234\n", {1, 2}, Kind::Number, 1234, {}},
        {"negative whole", "x;-7\n", {1, 2}, Kind::Number, -7, {}},
        {"quoted separator stays in the text", "\"a;b\";2\n", {1, 1}, Kind::Text, 0, QStringLiteral("a;b")},
        {"quoted decimal comma with commas between", "x,\"12,5\"\n", {1, 2}, Kind::Number, 12.5, {}},
        {"second line", "a;b\nc;d;e\n", {2, 3}, Kind::Text, 0, QStringLiteral("e")},
        {"last field of a line ending in CR LF", "a;testo\r\nb\r\n", {1, 2}, Kind::Text, 0, QStringLiteral("testo")},
        {"quoted last field before CR LF", "a;\"b;c\"\r\nd\r\n", {1, 2}, Kind::Text, 0, QStringLiteral("b;c")},
        {"byte order mark", "\xEF\xBB\xBFtesto;1\n", {1, 1}, Kind::Text, 0, QStringLiteral("testo")},
        {"windows code page", "citt\xE0;1\n", {1, 1}, Kind::Text, 0, QStringLiteral("città")},
        {"utf-8", "citt\xC3\xA0;1\n", {1, 1}, Kind::Text, 0, QStringLiteral("città")},
        {"text that is no number", "x;12abc\n", {1, 2}, Kind::Text, 0, QStringLiteral("12abc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tableimport::SheetCells cells = tableimport::parseCsv(c.bytes, QStringLiteral("prova.csv"));
        const auto it = cells.find(c.at);
        ASSERT_NE(it, cells.end());
        EXPECT_EQ(it->second.kind, c.kind);
        if (c.kind == Kind::Number)
            EXPECT_EQ(it->second.number, c.number);
        else
            EXPECT_EQ(it->second.text, c.text);
    }
    EXPECT_TRUE(tableimport::parseCsv(";;\r\n ; \r\n", QStringLiteral("vuoto.csv")).empty());
}

TEST(SheetOds, CellsAfterAMergedCellKeepTheirColumns)
{
    testsupport::TempProgramFolder tmp;
    const QString path = tmp.path(QStringLiteral("unite.ods"));
    {
        base::ZipWriter zip(path, 6);
        zip.addData(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet");
        zip.addData(QStringLiteral("META-INF/manifest.xml"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
                    "<manifest:file-entry manifest:full-path=\"/\" "
                    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                    "</manifest:manifest>");
        zip.addData(
            QStringLiteral("content.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
            "<office:body><office:spreadsheet><table:table table:name=\"Foglio1\">"
            "<table:table-row>"
            "<table:table-cell office:value-type=\"string\" table:number-columns-spanned=\"3\" "
            "table:number-rows-spanned=\"1\"><text:p>Titolo</text:p></table:table-cell>"
            "<table:covered-table-cell table:number-columns-repeated=\"2\"/>"
            "<table:table-cell office:value-type=\"float\" office:value=\"42\"><text:p>42</text:p></table:table-cell>"
            "</table:table-row>"
            "</table:table></office:spreadsheet></office:body></office:document-content>");
        zip.commit();
    }
    const tableimport::SheetFile file = tableimport::readSheetFile(path);
    ASSERT_NE(file.at(1, 1), nullptr);
    EXPECT_EQ(file.at(1, 1)->text, QStringLiteral("Titolo"));
    ASSERT_NE(file.at(1, 4), nullptr);
    EXPECT_EQ(file.at(1, 4)->number, 42);
    EXPECT_EQ(file.at(1, 2), nullptr);
}
