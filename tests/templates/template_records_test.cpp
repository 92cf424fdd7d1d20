#include <gtest/gtest.h>

#include "base/program_folder.h"
#include "grid/workbook_cell_source.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"
#include "template_fixture.h"
#include "transmit/workbook_section_writers.h"

using namespace templatetest;

namespace {

const int ACCOUNT_SECTIONS[] = {1, 2, 31, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 39, 43};
const int REPORT_SECTIONS[] = {18, 19, 20};
constexpr int ACCOUNT_LENGTH = 4250;
constexpr int REPORT_LENGTH = 800;

class Lines : public transmit::LineSink
{
public:
    void writeLine(const QString &line) override { all << line; }
    QStringList all;
};

/// Runs every table writer over the workbooks of `folder` with every table selected;
/// collects the lines of each section and what the writers showed.
struct Transmission
{
    store::SurveyState state;
    testsupport::ScriptedPrompter prompter;
    std::map<int, QStringList> account;
    std::map<int, QStringList> report;

    explicit Transmission(const QString &folder)
    {
        state.setText(QStringLiteral("TABCOMP"), QString(22, QLatin1Char('S')));
        transmit::WorkbookSectionWriters writers(grid::workbookLoader(base::ProgramFolder(folder)));
        for (int section : ACCOUNT_SECTIONS)
            account[section] = run(
                section, [&](transmit::WriterContext &ctx) { writers.writeAccountSection(section, ctx); });
        for (int section : REPORT_SECTIONS)
            report[section] =
                run(section, [&](transmit::WriterContext &ctx) { writers.writeReportSection(section, ctx); });
    }

    QStringList run(int, const std::function<void(transmit::WriterContext &)> &write)
    {
        Lines lines;
        transmit::WriterContext ctx{state,
                                    prompter,
                                    lines,
                                    QStringLiteral("trasmissione@conto-annuale.example"),
                                    QDate(2017, 3, 5),
                                    [] { return QStringLiteral("123"); },
                                    [](int) {},
                                    nullptr};
        write(ctx);
        return lines.all;
    }
};

/// The answer the user would type into an open cell of a template.
QString typedValue(const grid::Workbook &wb, const QString &stem, int row, int col)
{
    if (stem.startsWith(QStringLiteral("TabSici")) && col == 5) {
        const QString tag = wb.CellEntry(row, 3);
        if (tag == u"FLAG")
            return QStringLiteral("S");
        if (tag == u"DATE")
            return QStringLiteral("31/12/2016");
        if (tag == u"PERC")
            return QStringLiteral("12,5");
        return QStringLiteral("12");
    }
    if (stem == u"Tab14" && row == 27 && col == 4)
        return QStringLiteral("TRUE");
    if (wb.CellNumberFormat(row, col) == u"@")
        return QStringLiteral("Nota di prova");
    return QStringLiteral("1");
}

/// Copies every template into `folder` with every open cell filled as a user would.
void writeFilledTemplates(const testsupport::TempProgramFolder &folder)
{
    for (const QString &stem : allStems()) {
        std::unique_ptr<grid::Workbook> wb = load(stem);
        wb->SetAutoRecalc(false); // once, after the last entry
        std::vector<grid::CellKey> open;
        for (const auto &[key, cell] : wb->data().cells) {
            if (!cell.locked)
                open.push_back(key);
        }
        for (const grid::CellKey &key : open) {
            // A merged range keeps its content in its top-left cell.
            const auto merged = wb->mergedRangeAt(key.row, key.col);
            if (merged && (merged->row1 != key.row || merged->col1 != key.col))
                continue;
            ASSERT_TRUE(wb->UserSetCellEntry(key.row, key.col, typedValue(*wb, stem, key.row, key.col)))
                << at(stem, key.row, key.col).toStdString();
        }
        wb->SetAutoRecalc(true);
        wb->WriteWorkbook(folder.path(stem + QStringLiteral(".vts")), grid::FILE_TYPE_VTS);
    }
}

} // namespace

TEST(TemplateRecords, EmptyTemplatesGiveNoRecordButOnlyTheEmptyTableMessages)
{
    const Transmission t{QStringLiteral(CA_TEST_PROGRAM_DIR)};
    for (const auto &[section, lines] : t.account) {
        EXPECT_TRUE(lines.isEmpty()) << section;
    }
    for (const auto &[section, lines] : t.report) {
        EXPECT_TRUE(lines.isEmpty()) << section;
    }
    // Every row is built and length-tested even when empty: a code of a wrong length in
    // any template would show "Errore TAB..." here.
    for (const QString &text : t.prompter.texts()) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("Errore: Nella maschera"))) << text.toStdString();
    }
}

TEST(TemplateRecords, FilledTemplatesGiveRecordsOfTheExactLength)
{
    testsupport::TempProgramFolder folder;
    writeFilledTemplates(folder);
    const Transmission t{folder.folder().dir()};

    EXPECT_EQ(t.prompter.texts(), QStringList());
    for (const auto &[section, lines] : t.account) {
        SCOPED_TRACE(section);
        EXPECT_FALSE(lines.isEmpty());
        for (const QString &line : lines) {
            EXPECT_EQ(line.size(), ACCOUNT_LENGTH) << line.left(40).toStdString();
            EXPECT_TRUE(line.endsWith(QLatin1Char('X')));
        }
    }
    for (const auto &[section, lines] : t.report) {
        SCOPED_TRACE(section);
        EXPECT_FALSE(lines.isEmpty());
        for (const QString &line : lines) {
            EXPECT_EQ(line.size(), REPORT_LENGTH) << line.left(40).toStdString();
        }
    }
    // One D01 record per category, with the code of its row.
    ASSERT_EQ(t.account.at(1).size(), 44);
    EXPECT_EQ(t.account.at(1).front().mid(3, 6), QStringLiteral("0D0102"));
    // Every item row of both contract tables and the two notes of each.
    const QStringList &contract = t.account.at(43);
    EXPECT_EQ(contract.filter(QStringLiteral("D43MNF")).size(), 35 + 2);
    EXPECT_EQ(contract.filter(QStringLiteral("D43MND")).size(), 36 + 2);
    // One D18 record per service and form of management, one D20 per product.
    EXPECT_EQ(t.report.at(18).size(), 48 * 15);
    EXPECT_EQ(t.report.at(20).size(), 62);
}
