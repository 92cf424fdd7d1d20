#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/save_observer.h"
#include "grid/cell_range.h"
#include "support/sheet_files.h"
#include "table_fixture.h"
#include "tableimport/import_planner.h"
#include "tables/note_areas.h"
#include "tables/table_texts.h"

using namespace importtest;
using namespace tabletest;

namespace {

enum class Format { Xlsx, Ods, Csv };

const char *nameOf(Format f)
{
    return f == Format::Xlsx ? "xlsx" : f == Format::Ods ? "ods" : "csv";
}

QByteArray fileOf(Format f, const Cells &cells)
{
    return f == Format::Xlsx ? openpyxlXlsx(cells) : f == Format::Ods ? odsOf(cells) : csvOf(cells);
}

/// Tab 1 as shipped with a number in each of a few cells open for input, open in the
/// table window's logic.
class HostileCells : public TableFixture
{
protected:
    /// Cells open for input (no notes), each holding 5 + its index.
    std::vector<std::pair<int, int>> numbers;
    std::pair<int, int> total;
    std::pair<int, int> closed;

    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral(CA_TEST_PROGRAM_DIR "/Tab1.vts")))
            GTEST_SKIP() << "the table templates are not part of this build";
        tmp.copyShipped(QStringLiteral("Tab1.vts"));
        grid::Workbook wb;
        wb.ReadWorkbook(tmp.path(QStringLiteral("Tab1.vts")));
        const store::TableDef &table = def(QStringLiteral("Tab1"));
        for (int r = 1; r <= table.lastRow; ++r) {
            for (int c = 1; c <= table.lastCol; ++c) {
                const grid::Cell *cell = wb.cell(r, c);
                const bool formula = cell && cell->hasFormula();
                const bool heading = r == table.headingCell.row && c == table.headingCell.col;
                if (tables::noteAreaOfCell(QStringLiteral("Tab1"), r, c) || heading)
                    continue;
                if (!wb.CellLocked(r, c) && !formula && numbers.size() < 8)
                    numbers.emplace_back(r, c);
                else if (formula && total.first == 0)
                    total = {r, c};
                else if (wb.CellLocked(r, c) && !formula && wb.cellValue(r, c).isEmpty() && closed.first == 0)
                    closed = {r, c};
            }
        }
        ASSERT_EQ(numbers.size(), 8u);
        ASSERT_GT(total.first, 0);
        ASSERT_GT(closed.first, 0);
        for (size_t i = 0; i < numbers.size(); ++i)
            wb.SetCellNumber(numbers[i].first, numbers[i].second, 5.0 + static_cast<double>(i));
        wb.WriteWorkbook(tmp.path(QStringLiteral("Tab1.vts")), grid::FILE_TYPE_VTS);
        ASSERT_TRUE(open(QStringLiteral("Tab1")));
    }

    tables::ImportPlan plan(const QString &path) { return tableimport::planImportFile(path, logic, state); }
};

/// Records where the program writes safely.
class WriteLog : public base::SaveObserver
{
public:
    WriteLog() { base::addSaveObserver(this); }
    ~WriteLog() override { base::removeSaveObserver(this); }
    bool follows(const QString &) const override { return true; }
    void fileSaved(const QString &path, const QByteArray &, const QString &) noexcept override
    {
        paths << path;
    }
    QStringList paths;
};

} // namespace

TEST_F(HostileCells, EveryValueTheTableCannotTakeIsRefusedWithItsReasonAndNothingIsEmptied)
{
    const QString onlyNumbers = tables::texts::onlyNumbers();
    const double shownTotal = logic.sheet().CellNumber(total.first, total.second);
    struct Case
    {
        const char *name;
        std::pair<int, int> at;
        Cell value;
        QString reason;
        std::vector<Format> formats;
    };
    const std::vector<Format> all{Format::Xlsx, Format::Ods, Format::Csv};
    const std::vector<Case> cases{
        {"text in a number cell", numbers[0], Cell::str(QStringLiteral("abc")), onlyNumbers, all},
        {"error value", numbers[1], Cell::error(QStringLiteral("#DIV/0!")), onlyNumbers, all},
        {"a NUL",
         numbers[2],
         Cell::str(QString(QChar(0)) + QStringLiteral("3")),
         onlyNumbers,
         {Format::Xlsx, Format::Csv}},
        {"control characters",
         numbers[3],
         Cell::str(QStringLiteral("\x01\x02\x1f")),
         onlyNumbers,
         {Format::Xlsx, Format::Csv}},
        {"100,000 characters", numbers[4], Cell::str(QString(100000, QLatin1Char('9')) + QLatin1Char('x')),
         onlyNumbers, all},
        {"a total changed", total, Cell::num(shownTotal + 1000), QStringLiteral("cella calcolata"), all},
        {"a protected cell written", closed, Cell::num(7), QStringLiteral("cella protetta"), all},
    };
    const grid::WorkbookData before = logic.sheet().data();
    const QByteArray stored = tmp.readFile(QStringLiteral("Tab1.vts"));
    for (const Format format : all) {
        SCOPED_TRACE(nameOf(format));
        Cells cells = cellsOf(logic.sheet());
        std::vector<const Case *> used;
        for (const Case &c : cases) {
            if (std::find(c.formats.begin(), c.formats.end(), format) == c.formats.end())
                continue;
            cells[c.at] = c.value;
            used.push_back(&c);
        }
        const QString name = QStringLiteral("ostile.") + QLatin1String(nameOf(format));
        tmp.writeFile(name, fileOf(format, cells));

        const tables::ImportPlan p = plan(tmp.path(name));
        EXPECT_TRUE(p.changes.empty())
            << grid::cellName(p.changes.front().row, p.changes.front().col).toStdString() << " "
            << p.changes.front().newText.toStdString();
        std::map<std::pair<int, int>, QString> reasons;
        for (const tables::ImportRefusal &r : p.refusals)
            reasons[{r.row, r.col}] = r.reason;
        for (const Case *c : used) {
            SCOPED_TRACE(c->name);
            ASSERT_EQ(reasons.count(c->at), 1u);
            EXPECT_EQ(reasons[c->at], c->reason);
        }
        EXPECT_EQ(reasons.size(), used.size());

        // Applied, the plan changes nothing: every cell keeps what it had.
        EXPECT_EQ(logic.applyImport(p), 0);
        EXPECT_TRUE(logic.sheet().data() == before);
        EXPECT_FALSE(logic.saveEnabled());
        EXPECT_EQ(tmp.readFile(QStringLiteral("Tab1.vts")), stored);
    }
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(logic.sheet().CellNumber(numbers[i].first, numbers[i].second),
                  5.0 + static_cast<double>(i));
}

TEST_F(HostileCells, ATotalAsTheTableShowsItBeforeOrAfterTheChangesIsNoRefusal)
{
    const auto [r, c] = numbers[0];
    grid::Workbook changed;
    changed.setData(logic.sheet().data());
    changed.SetEnableProtection(false);
    changed.SetCellNumber(r, c, 40);
    changed.Recalc();
    int totalsMoved = 0;
    for (const auto &[key, cell] : changed.data().cells) {
        if (cell.hasFormula() &&
            changed.CellNumber(key.row, key.col) != logic.sheet().CellNumber(key.row, key.col))
            ++totalsMoved;
    }
    ASSERT_GT(totalsMoved, 0);
    struct Case
    {
        const char *name;
        const grid::Workbook &totals;
    };
    const Case cases[] = {{"totals of the changed values", changed},
                          {"totals as the table has them", logic.sheet()}};
    for (const Case &t : cases) {
        for (const Format format : {Format::Xlsx, Format::Ods, Format::Csv}) {
            SCOPED_TRACE(std::string(t.name) + " in " + nameOf(format));
            // Totals as plain numbers, as another program that lost the formulas writes them.
            Cells cells = cellsOf(t.totals);
            for (auto &[at, cell] : cells) {
                if (cell.kind == Cell::Kind::Formula && cell.textResult.isEmpty())
                    cell = Cell::num(cell.number);
            }
            cells[{r, c}] = Cell::num(40);
            const QString name = QStringLiteral("totali.") + QLatin1String(nameOf(format));
            tmp.writeFile(name, fileOf(format, cells));
            const tables::ImportPlan p = plan(tmp.path(name));
            EXPECT_TRUE(p.refusals.empty())
                << grid::cellName(p.refusals.front().row, p.refusals.front().col).toStdString() << ": "
                << p.refusals.front().reason.toStdString();
            ASSERT_EQ(p.changes.size(), 1u);
            EXPECT_EQ(std::pair(p.changes.front().row, p.changes.front().col), numbers[0]);
        }
    }
}

TEST_F(HostileCells, TheScratchCopyIsTypedInAHiddenFolderOfTheProgramFolderAndRemoved)
{
    const auto [r, c] = numbers[0];
    Cells cells = cellsOf(logic.sheet());
    cells[{r, c}] = Cell::num(11);
    tmp.writeFile(QStringLiteral("uno.xlsx"), openpyxlXlsx(cells));
    // No system temporary folder can be made: a file stands in its place.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path(QStringLiteral("Tab1.vts"))));
    WriteLog log;
    tables::ImportPlan p;
    QString error;
    try {
        p = plan(tmp.path(QStringLiteral("uno.xlsx")));
    } catch (const base::Error &e) {
        error = e.userText();
    }
    qputenv("TMPDIR", tmpdir);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(p.changes.size(), 1u);

    ASSERT_FALSE(log.paths.isEmpty());
    for (const QString &path : std::as_const(log.paths)) {
        SCOPED_TRACE(path.toStdString());
        const QString folder = QFileInfo(path).absolutePath();
        EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(tmp.folder().dir()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QLatin1Char('.')));
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
    EXPECT_TRUE(QDir(tmp.folder().dir())
                    .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("importazione"))
                    .isEmpty());
}
