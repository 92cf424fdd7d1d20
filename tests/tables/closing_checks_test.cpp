/*
 * Saves and closes tables kept in a temporary folder and checks the side effects: figures carried
 * into the reconciliation table or the SI2 values, and the notices and questions that come up. A
 * test writes its workbooks, opens one through the window logic, edits it, then saves or closes.
 * Answers are queued in the scripted prompter ahead of the call that asks. Its record of shown
 * texts grows through the whole test, so later counts include earlier messages. Outcomes are read
 * back from disk, from the shared survey state and from what the fixture records about opened and
 * closed tables.
 */
#include "store/contract_info.h"
#include "table_fixture.h"
#include "tables/table_texts.h"

using namespace tabletest;
using Answer = base::Prompter::Answer;
namespace texts = tables::texts;

namespace {

class ClosingChecks : public TableFixture
{
protected:
    /// The reconciliation table: column 2 carried, with a formula in row 36 that follows it
    /// and its totals as formulas or left to the carries.
    void writeReconciliation(bool totalFormulas)
    {
        writeTable(tmp, QStringLiteral("TabRiconciliazione"), [&](grid::Workbook &wb) {
            // The lock covers the cells the carries write to, so a test can check both that the
            // figures get in and that the lock is still there afterwards. Row 36 lies outside it.
            wb.setLocked(grid::CellRange(9, 2, 35, 2), true);
            // These seeds tell a replaced row from an untouched one: once 12345 is carried into
            // row 9 and the 2 stays in row 10, SUM(B9:B32) gives 12347.
            wb.SetCellNumber(9, 2, 1);
            wb.SetCellNumber(10, 2, 2);
            wb.SetCellFormula(36, 2, QStringLiteral("B35*2"));
            if (totalFormulas) {
                wb.SetCellFormula(33, 2, QStringLiteral("SUM(B9:B32)"));
                wb.SetCellFormula(35, 2, QStringLiteral("B33-B34"));
            }
        });
    }

    store::SurveyState savedContractInfo() const
    {
        // Loading into a new state shows what was really written to the folder, not what the
        // window logic holds in the fixture's own state.
        store::SurveyState saved;
        store::LoadContractInfo(saved, tmp.folder());
        return saved;
    }
};

} // namespace

TEST_F(ClosingChecks, SavingTable12CarriesItsTotalIntoTheReconciliationTable)
{
    writeReconciliation(true);
    // Row 55 of column 11 sums rows 11 to 54, so the entries typed below make 12000 + 345 = 12345,
    // the figure expected in row 9 of the other table.
    writeTable(tmp, QStringLiteral("Tab12"), [](grid::Workbook &wb) { lockedSum(wb, 55, 11, 11, 54); });
    ASSERT_TRUE(open(QStringLiteral("Tab12")));
    ASSERT_TRUE(logic.typeEntry(11, 11, QStringLiteral("12000")));
    ASSERT_TRUE(logic.typeEntry(12, 11, QStringLiteral("345")));
    ASSERT_TRUE(logic.save());

    const auto ric = stored(QStringLiteral("TabRiconciliazione.vts"));
    EXPECT_EQ(ric->CellNumber(9, 2), 12345.0);
    // Row 34 is empty, so B33-B34 equals the sum: 12347 in rows 33 and 35, and twice that, 24694,
    // in row 36.
    EXPECT_EQ(ric->CellNumber(33, 2), 12345.0 + 2);
    EXPECT_EQ(ric->CellNumber(35, 2), 12345.0 + 2);
    EXPECT_EQ(ric->CellNumber(36, 2), 2 * (12345.0 + 2)) << "the formulas of the table follow";
    EXPECT_EQ(ric->CellFormula(33, 2), QStringLiteral("SUM(B9:B32)")) << "its own totals stay formulas";
    EXPECT_TRUE(ric->EnableProtection());
    EXPECT_TRUE(ric->CellLocked(9, 2));
    EXPECT_EQ(logic.sheet().CellNumber(11, 11), 12000.0) << "the table on screen is untouched";
}

TEST_F(ClosingChecks, Table14CarriesItsLinesAndSums)
{
    // Without total formulas in the reconciliation table, rows 33 and 35 get their values from the
    // carry itself.
    writeReconciliation(false);
    writeTable(tmp, QStringLiteral("Tab14"), [](grid::Workbook &wb) {
        // A value of ten times its row number shows where a carried figure came from: 90 in
        // reconciliation row 11 points to row 9 here.
        for (int r = 9; r <= 34; ++r)
            wb.SetCellNumber(r, 3, r * 10);
    });
    ASSERT_TRUE(open(QStringLiteral("Tab14")));
    ASSERT_TRUE(logic.save());
    const auto ric = stored(QStringLiteral("TabRiconciliazione.vts"));
    // Rows 9 and 10 keep their seeds in this carry and still count towards the total.
    double total = 1 + 2;
    for (int r = 11; r <= 31; ++r) {
        // Lines land two rows lower than in Table 14: rows 9 to 29 go to rows 11 to 31.
        EXPECT_EQ(ric->CellNumber(r, 2), (r - 2) * 10.0) << r;
        total += (r - 2) * 10.0;
    }
    // Two source lines, rows 30 and 31, share one reconciliation row; rows 32 to 34 are likewise
    // added up into row 34.
    EXPECT_EQ(ric->CellNumber(32, 2), 300.0 + 310.0);
    total += 610;
    EXPECT_EQ(ric->CellNumber(34, 2), 320.0 + 330.0 + 340.0);
    // The total is 3 + 3990 + 610 = 4603. Row 34 is not part of it but is taken off in row 35,
    // which leaves 3613.
    EXPECT_EQ(ric->CellNumber(33, 2), total);
    EXPECT_EQ(ric->CellNumber(35, 2), total - 990.0);
}

TEST_F(ClosingChecks, AMissingReconciliationTableMakesTheSaveFailWithoutWritingTheTable)
{
    writeTable(tmp, QStringLiteral("Tab13"));
    // The raw bytes are kept so that even a rewrite with the same cells but a different file
    // content would be noticed.
    const QByteArray before = tmp.readFile(QStringLiteral("Tab13.vts"));
    ASSERT_TRUE(open(QStringLiteral("Tab13")));
    ASSERT_TRUE(logic.typeEntry(11, 24, QStringLiteral("5")));
    // The carry has to succeed before the table is stored: no reconciliation table was written, so
    // the save stops, the file keeps its old bytes and the edit stays pending.
    EXPECT_FALSE(logic.save());
    EXPECT_EQ(prompter.texts(), QStringList{texts::saveFailed()});
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab13.vts")), before);
    EXPECT_TRUE(logic.saveEnabled());

    // Closing without saving: the carry waits for the save question, which fails the same way.
    prompter.queueAnswer(Answer::Yes);
    EXPECT_FALSE(logic.close());
    EXPECT_TRUE(logic.isTableOpen());
    // Dropping the edit also drops its carry, so this close works although the reconciliation
    // table is still absent.
    prompter.queueAnswer(Answer::No);
    EXPECT_TRUE(logic.close());
    // An unchanged table carries at close: the failure is shown and the table stays open.
    ASSERT_TRUE(open(QStringLiteral("Tab13")));
    // No answer is queued here because nothing was edited and no save question comes up; the last
    // thing shown is the error.
    EXPECT_FALSE(logic.close());
    EXPECT_TRUE(logic.isTableOpen());
    EXPECT_EQ(prompter.shown().back().icon, base::Prompter::Icon::Error);
}

TEST_F(ClosingChecks, TheFundOfTable15GoesIntoSi2WithoutItsFraction)
{
    writeTable(tmp, QStringLiteral("Tab15_1"));
    ASSERT_TRUE(open(QStringLiteral("Tab15_1")));
    // The fraction is cut off, not rounded: 1234,9 becomes 1234, where rounding would give 1235.
    ASSERT_TRUE(logic.typeEntry(42, 3, QStringLiteral("1234,9")));
    ASSERT_TRUE(logic.save());
    // The carry has to reach both the state in memory and the copy on disk, or the two would
    // disagree until the next load.
    EXPECT_EQ(state.integer(QStringLiteral("xDomanda3")), 1234);
    EXPECT_EQ(savedContractInfo().integer(QStringLiteral("xDomanda3")), 1234);

    // Tab15_2 takes its figure from row 43, one below Tab15_1, and keeps it under another key. The
    // negative value shows that the cut goes towards zero: -7.8 becomes -7, not -8.
    writeTable(tmp, QStringLiteral("Tab15_2"), [](grid::Workbook &wb) { wb.SetCellNumber(43, 3, -7.8); });
    ASSERT_TRUE(open(QStringLiteral("Tab15_2")));
    EXPECT_TRUE(logic.close()) << "an unchanged table carries at close";
    EXPECT_EQ(savedContractInfo().integer(QStringLiteral("yDomanda3")), -7);
    // Storing the second value must leave the first one in the same store alone.
    EXPECT_EQ(savedContractInfo().integer(QStringLiteral("xDomanda3")), 1234);
}

TEST_F(ClosingChecks, DroppedEditsAreNotCarried)
{
    // The stored 100 differs from the typed 999, so a result of 0 rules out both: closing with No
    // carries neither the dropped entry nor the value on file.
    writeTable(tmp, QStringLiteral("Tab15_1"), [](grid::Workbook &wb) { wb.SetCellNumber(42, 3, 100); });
    ASSERT_TRUE(open(QStringLiteral("Tab15_1")));
    ASSERT_TRUE(logic.typeEntry(42, 3, QStringLiteral("999")));
    prompter.queueAnswer(Answer::No);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(savedContractInfo().integer(QStringLiteral("xDomanda3")), 0) << "nothing carried";
    EXPECT_EQ(state.integer(QStringLiteral("xDomanda3")), 0);
}

TEST_F(ClosingChecks, Table15AsksBeforeClosingWhenItsTotalsDisagree)
{
    struct FundCase
    {
        double resources;
        double uses;
        bool asks;
    };
    // A gap of half a unit already asks, so the totals are not rounded to whole numbers first. Two
    // zero totals count as agreement.
    for (const FundCase c : {FundCase{1000, 999.5, true}, FundCase{0, 0, false}, FundCase{500, 500, false},
                             FundCase{0, 3, true}}) {
        SCOPED_TRACE(c.uses);
        writeTable(tmp, QStringLiteral("Tab15_1"), [&](grid::Workbook &wb) {
            wb.SetCellNumber(46, 3, c.resources);
            wb.SetCellNumber(46, 7, c.uses);
            // A contract date keeps the follow-up question away.
            wb.SetCellNumber(42, 3, 0);
        });
        state.setText(QStringLiteral("SICI_DataContrIntegrDIRIGENTE"), QStringLiteral("01/06/2016"));
        ASSERT_TRUE(open(QStringLiteral("Tab15_1")));
        // The prompter is not cleared between the cases, so only the difference from this count
        // belongs to the current one.
        const qsizetype before = prompter.texts().count(texts::tab15CloseQuestion());
        if (c.asks) {
            // No must leave the table open. The Yes queued afterwards serves the second close,
            // which asks again, hence the expected count of 2.
            prompter.queueAnswer(Answer::No);
            EXPECT_FALSE(logic.close());
            EXPECT_TRUE(logic.isTableOpen());
            prompter.queueAnswer(Answer::Yes);
        }
        EXPECT_TRUE(logic.close());
        EXPECT_EQ(prompter.texts().count(texts::tab15CloseQuestion()) - before, c.asks ? 2 : 0);
    }
}

TEST_F(ClosingChecks, Table1WarnsAndAsksAboutStaffWithoutEstablishment)
{
    writeTable(tmp, QStringLiteral("Tab1"), [](grid::Workbook &wb) {
        // Columns 12 and 13 hold the staff and column 5 the establishment, which stays empty at
        // first; the typed 2 and 1 therefore have nothing to match them.
        lockedSum(wb, 55, 5, 11, 54);
        lockedSum(wb, 55, 12, 11, 54);
        lockedSum(wb, 55, 13, 11, 54);
    });
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    ASSERT_TRUE(logic.typeEntry(11, 12, QStringLiteral("2")));
    ASSERT_TRUE(logic.typeEntry(11, 13, QStringLiteral("1")));
    ASSERT_TRUE(logic.save());
    EXPECT_EQ(prompter.texts(), QStringList{texts::establishmentWarning()});
    EXPECT_EQ(prompter.shown().back().icon, base::Prompter::Icon::Information) << "a notice, not a warning";

    // One answer is enough: the close repeats the notice, which takes none, and then asks its
    // question. With the notice from the save that makes three texts.
    prompter.queueAnswer(Answer::Yes);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(prompter.texts(), (QStringList{texts::establishmentWarning(), texts::establishmentWarning(),
                                             texts::tab1StaffingQuestion()}));
    EXPECT_EQ(closedCalls, 1);

    // The question looks at the stored table: with an establishment saved it is not asked.
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    ASSERT_TRUE(logic.typeEntry(11, 5, QStringLiteral("3")));
    ASSERT_TRUE(logic.save());
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(prompter.texts().size(), 3);
}

TEST_F(ClosingChecks, NotesWarningsOfTheReportAndReconciliationTables)
{
    writeTable(tmp, QStringLiteral("TabXX18"), [](grid::Workbook &wb) { wb.SetCellNumber(67, 17, 4); });
    ASSERT_TRUE(open(QStringLiteral("TabXX18")));
    ASSERT_TRUE(logic.save());
    EXPECT_EQ(prompter.texts(), QStringList{texts::tab18NotesWarning()});
    EXPECT_EQ(prompter.shown().back().icon, base::Prompter::Icon::Information);
    // The text goes straight into the sheet and not through the notes window. A note in row 76,
    // not the first row of the area, is enough to silence the notice.
    logic.sheet().SetCellString(76, 1, QStringLiteral("  vedi delibera "));
    ASSERT_TRUE(logic.save());
    EXPECT_EQ(prompter.texts().size(), 1);

    writeTable(tmp, QStringLiteral("TabRiconciliazione"), [](grid::Workbook &wb) {
        wb.SetCellNumber(33, 3, 9); // the total row is not looked at
        // Rows 12 and 20 both have a figure but no note in column 4, yet they produce a single
        // message.
        wb.SetCellNumber(12, 5, 1);
        wb.SetCellNumber(20, 3, 1);
    });
    ASSERT_TRUE(open(QStringLiteral("TabRiconciliazione")));
    ASSERT_TRUE(logic.save());
    EXPECT_EQ(prompter.texts().mid(1), QStringList{texts::tabRicNotesWarning()}) << "one message at most";
    EXPECT_EQ(prompter.shown().back().icon, base::Prompter::Icon::Information);
    logic.sheet().SetCellString(12, 4, QStringLiteral("nota"));
    logic.sheet().SetCellString(20, 4, QStringLiteral("nota"));
    // The 9 in row 33 still has no note beside it, so silence here also confirms that the total
    // row is left out.
    ASSERT_TRUE(logic.save());
    EXPECT_EQ(prompter.texts().size(), 2);
}

TEST_F(ClosingChecks, Table2AgainstTable14ListsInterinaleAndOffersTable14)
{
    writeTable(tmp, QStringLiteral("Tab14"), [](grid::Workbook &wb) {
        // Row 28 is left empty on purpose: it is the spending that the 1 in column 8 of Table 2
        // calls for. The other rows are filled so that no second line joins the message.
        wb.SetCellNumber(21, 3, 100);
        wb.SetCellNumber(22, 3, 100);
        wb.SetCellNumber(29, 3, 100);
    });
    writeTable(tmp, QStringLiteral("Tab2"), [](grid::Workbook &wb) {
        for (int c = 3; c <= 10; ++c)
            wb.SetCellNumber(19, c, c == 8 ? 1 : 0);
    });
    ASSERT_TRUE(open(QStringLiteral("Tab2")));
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("1")));
    // Yes closes Table 2 and asks for the table numbered 19 to be opened, while the save itself
    // still counts as successful.
    prompter.queueAnswer(Answer::Yes);
    EXPECT_TRUE(logic.save());
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, texts::tab2AgainstTab14Question(QStringLiteral(
                                            "- presenza personale \"Interinale\" in Tabella 2, ma "
                                            "senza la corrispondente spesa in Tabella 14 (Cod. "
                                            "P062)\r")));
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(logic.isTableOpen());
    EXPECT_EQ(opened, std::vector<int>{19});

    // No keeps Table 2 open; the save from the main window's question runs the same
    // comparison and tells it, without the offer.
    ASSERT_TRUE(open(QStringLiteral("Tab2")));
    // After reopening nothing has been edited, so the change is marked by hand to give the save
    // something to do.
    logic.markChanged();
    prompter.queueAnswer(Answer::No);
    EXPECT_TRUE(logic.save());
    EXPECT_TRUE(logic.isTableOpen());
    logic.markChanged();
    EXPECT_TRUE(logic.save(tables::TableWindowLogic::Origin::MainWindow));
    ASSERT_EQ(prompter.shown().size(), 3u);
    EXPECT_EQ(prompter.shown()[2].kind, testsupport::ScriptedPrompter::Shown::Kind::Message);
    EXPECT_EQ(prompter.shown()[2].icon, base::Prompter::Icon::Information);
    EXPECT_EQ(prompter.shown()[2].text, texts::tab2AgainstTab14Notice(QStringLiteral(
                                            "- presenza personale \"Interinale\" in Tabella 2, ma "
                                            "senza la corrispondente spesa in Tabella 14 (Cod. "
                                            "P062)\r")));
    EXPECT_TRUE(logic.isTableOpen());
    EXPECT_EQ(opened, std::vector<int>{19}) << "nothing more is opened";

    // Tables that agree say nothing from either place.
    writeTable(tmp, QStringLiteral("Tab14"), [](grid::Workbook &wb) {
        // Table 14 is rewritten while Table 2 stays open; the next save must compare with the new
        // file, where row 28 now has its figure.
        for (int r : {21, 22, 28, 29})
            wb.SetCellNumber(r, 3, 100);
    });
    logic.markChanged();
    EXPECT_TRUE(logic.save(tables::TableWindowLogic::Origin::MainWindow));
    EXPECT_EQ(prompter.shown().size(), 3u);
}

TEST_F(ClosingChecks, ClosedTable15OffersItsContractTableWhenDateAndNoteAreMissing)
{
    writeTable(tmp, QStringLiteral("Tab15_2"), [](grid::Workbook &wb) {
        // Equal totals in row 47 keep the question about disagreeing totals away, so the follow-up
        // is the one question shown.
        wb.SetCellNumber(47, 3, 10);
        wb.SetCellNumber(47, 7, 10);
    });
    ASSERT_TRUE(open(QStringLiteral("Tab15_2")));
    prompter.queueAnswer(Answer::Yes);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(prompter.texts(), QStringList{texts::sici2FollowUpQuestion()});
    EXPECT_EQ(opened, std::vector<int>{3});

    // A note alone is enough to stop the follow-up, even though the date is still empty.
    state.setText(QStringLiteral("SICI_NoteNonDIRIGENTE"), QStringLiteral("in corso"));
    ASSERT_TRUE(open(QStringLiteral("Tab15_2")));
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(prompter.texts().size(), 1);
}
