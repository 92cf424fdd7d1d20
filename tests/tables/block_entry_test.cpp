/*
 * Runs block paste, block clearing, import, undo and redo on an open table and checks what the
 * cells hold afterwards. A test writes a table file into a temporary folder, opens it, acts
 * through the shared logic object, then reads the sheet and the returned result. The result lists
 * the refused cells with their reasons, and counts the cells changed and the rows and columns cut
 * at the edge. The order write, open, act matters, because the start state is built in the file
 * before the entry rules come into play. Whether saving is enabled is checked along the way, as it
 * must follow the real difference from the saved table.
 */
#include <QFile>
#include <QFileInfo>

#include "base/italian.h"
#include "grid/number_format.h"
#include "table_fixture.h"
#include "tables/cell_block.h"
#include "tables/table_texts.h"

using namespace tabletest;
namespace texts = tables::texts;

namespace {

// The entry is the text form of the cell's content: the number 1234.5 reads "1234,5", and a
// formula reads with its equals sign, as "=SUM(C12:L12)". An empty string means the cell must be
// empty.
struct Expected
{
    int row;
    int col;
    const char *entry; // the cell's entry afterwards
};

// A cell that must turn down its piece of the block, with the message that explains it.
struct Refused
{
    int row;
    int col;
    QString reason;
};

// One row of the paste table: the start state, the clipboard text with the cell it is pasted at,
// and the outcome.
struct PasteCase
{
    const char *name;
    // Name of the table file without its extension, used both to write the file and to open it.
    const char *stem;
    // Prepares the workbook before it is opened, so values and locks can be put in place that the
    // entry rules would not accept from a user. It may be left empty.
    std::function<void(grid::Workbook &)> fill;
    // Row and column are the top left corner of the paste; the block's size comes from the
    // clipboard text alone.
    int row;
    int col;
    const char *clipboard;
    // Just the cells worth checking, not the whole block.
    std::vector<Expected> after;
    // Compared by position, so the order must be that of the paste: row by row, and left to right
    // within a row.
    std::vector<Refused> refused;
    // Counts cells that took a new value or were emptied. A locked cell that already shows the
    // pasted value is neither pasted nor refused, and an empty piece over an empty cell is not
    // counted either.
    int pasted;
    // Rows and columns of the block that fall outside the table. They are counted here and not
    // listed as refusals.
    int rowsCut = 0;
    int colsCut = 0;
};

/// Table 1 as the clerk meets it: the labels of rows 11 and 12 locked in column 2, and
/// the row totals locked in column 13.
void tab1Labels(grid::Workbook &wb)
{
    wb.SetCellString(11, 2, QStringLiteral("Segretario"));
    wb.SetCellString(12, 2, QStringLiteral("Dirigente"));
    wb.setLocked(grid::CellRange(11, 2, 12, 2), true);
    // C to L are columns 3 to 12, so the total in column 13 sums the cells to its left and changes
    // while a row is being pasted.
    wb.SetCellFormula(11, 13, QStringLiteral("SUM(C11:L11)"));
    wb.SetCellFormula(12, 13, QStringLiteral("SUM(C12:L12)"));
    wb.setLocked(grid::CellRange(11, 13, 12, 13), true);
}

/// The contract-information table with one row of each kind: INT 10, FLAG 11, DATE 12,
/// PERC 13, a plain row 14.
void siciKinds(grid::Workbook &wb)
{
    // Column 3 holds the kind that decides which rule applies to the row's value. The loop fills
    // rows 10 to 13, so row 14 has no kind and stays plain.
    const char *kinds[] = {"INT", "FLAG", "DATE", "PERC"};
    for (int i = 0; i < 4; ++i)
        wb.SetCellString(10 + i, 3, QString::fromLatin1(kinds[i]));
    wb.setLocked(grid::CellRange(9, 2, 14, 3), true);
}

class BlockEntry : public TableFixture
{
protected:
    tables::BlockResult paste(int row, int col, const char *clipboard)
    {
        // Goes through the same text parser as a real clipboard, so line ends, tabs and quotes in
        // the test strings count.
        return logic.applyBlock(row, col, tables::parseClipboardText(QString::fromUtf8(clipboard)));
    }

    /// Entries and number formats of a rectangle, to compare whole states.
    QStringList state(int r1, int c1, int r2, int c2) const
    {
        // Each cell becomes "entry|format", row by row. Keeping the format in the comparison
        // catches an undo that brings back the value but not the format: 5 under "0%" reads
        // "500%|0%", while a literal percent format would read differently.
        QStringList cells;
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                cells << logic.sheet().CellEntry(r, c) + u'|' + logic.sheet().CellNumberFormat(r, c);
        return cells;
    }
};

} // namespace

// Drives the table of cases through one loop. Each case starts from a freshly written file, so no
// case depends on the one before it.
TEST_F(BlockEntry, EachPastedCellGoesThroughTheEntryRulesAndRefusedCellsKeepTheirValue)
{
    // In the second case the pasted 4 in column 12 makes the locked total 4, so the 4 pasted over
    // that total agrees with it. In row 12 the total becomes 5 and the pasted 99 is refused. This
    // works only if the locked cell is compared after the total has taken in the cells pasted
    // before it. In the case at the corner, the block starts at row 64, column 12, and the table
    // ends at row 65, column 13: of three by three cells, two by two remain, with one row and one
    // column cut.
    const PasteCase cases[] = {
        {"Tab 1: locked cells refuse unless they already show the value",
         "Tab1",
         [](grid::Workbook &wb) {
             // Of the eight cells in this block five count as pasted: 1, 2 and 3 in row 11, the 3
             // in row 12, and the empty piece that clears the 9. "Segretario" matches its locked
             // label, "Altro" is refused, and the empty piece in column 5 finds an empty cell.
             tab1Labels(wb);
             wb.SetCellNumber(12, 4, 9);
         },
         11,
         2,
         "Segretario\t1\t2\t\t3\r\nAltro\t3\t\r\n",
         {{11, 2, "Segretario"}, {11, 3, "1"}, {11, 4, "2"}, {12, 2, "Dirigente"}, {12, 3, "3"}, {12, 4, ""}},
         {{12, 2, texts::lockedCell()}},
         5},
        {"Tab 1: a pasted total that differs from the locked one is refused",
         "Tab1",
         tab1Labels,
         11,
         12,
         "4\t4\r\n5\t99\r\n",
         {{11, 12, "4"}, {12, 12, "5"}, {12, 13, "=SUM(C12:L12)"}},
         {{12, 13, texts::lockedCell()}},
         2},
        {"Tab 1: Italian, plain and English numbers; words and percent signs refused",
         "Tab1",
         [](grid::Workbook &wb) { wb.SetCellNumber(12, 5, 8); },
         11,
         3,
         "1.234,5\t1234.5\t1234,5\t1,234.5\t1.234\t-3\r\n 7 \t0.5\tmolti\t12%\r\n",
         {{11, 3, "1234,5"},
          {11, 4, "1234,5"},
          {11, 5, "1234,5"},
          {11, 6, "1234,5"},
          {11, 7, "1234"},
          {11, 8, "-3"},
          {12, 3, "7"},
          {12, 4, "0,5"},
          {12, 5, "8"},
          {12, 6, ""}},
         {{12, 5, texts::onlyNumbers()}, {12, 6, texts::onlyNumbers()}},
         8},
        {"Tab 18: whole percentages up to 100 only",
         "TabXX18",
         [](grid::Workbook &wb) {
             // Under the scaling format "0%" a stored 5 has the entry "500%". The refused 101 must
             // leave both number and format alone, so that entry is still expected. "1.000" reads
             // as one thousand, not as 1, and so falls to the limit of 100.
             wb.SetCellNumber(10, 4, 5);
             wb.setNumberFormat(grid::CellRange(10, 3, 10, 6), QStringLiteral("0%"));
         },
         10,
         3,
         "50\t101\t1,5\t1.000\r\n",
         {{10, 3, "50"}, {10, 4, "500%"}, {10, 5, ""}, {10, 6, ""}},
         {{10, 4, texts::notAbove100()}, {10, 5, texts::onlyWholeValues()}, {10, 6, texts::notAbove100()}},
         1},
        {"Tab 19: whole numbers in columns 3 to 14, decimals beyond",
         "TabXX19",
         {},
         20,
         14,
         "2,5\t2,5\r\n",
         {{20, 14, ""}, {20, 15, "2,5"}},
         {{20, 14, texts::onlyWholeValues()}},
         1},
        {"Tab 12: a negative count keeps the old one; the IIS column refuses before the edit",
         "Tab12",
         [](grid::Workbook &wb) { wb.SetCellNumber(21, 10, 7); },
         21,
         9,
         "1\t-1\r\n",
         {{21, 9, "1"}, {21, 10, "7"}},
         {{21, 10, texts::onlyPositiveValues()}},
         1},
        {"Tab 12: the IIS column refuses before the edit",
         "Tab12",
         {},
         14,
         4,
         "100\t200\r\n",
         {{14, 4, "100"}, {14, 5, ""}},
         {{14, 5, tables::oneLine(texts::tab12IisRefused())}},
         1},
        {"SICI: each kind of row normalises or refuses; a plain row drops a word silently",
         "TabSici1",
         [](grid::Workbook &wb) {
             // The block runs down column 4 over rows 10 to 14. "0012" becomes 12, "s" becomes "S"
             // and "12.5" becomes "12,5", which makes three pasted cells. 31 February is no date,
             // so the old date stays. The plain row gives no message of its own for a word, so a
             // general reason has to be reported.
             siciKinds(wb);
             wb.SetCellEntry(12, 4, QStringLiteral("01/01/2016"));
             wb.SetCellNumber(14, 4, 1);
         },
         10,
         4,
         "0012\r\ns\r\n31/02/2016\r\n12.5\r\nuno\r\n",
         {{10, 4, "12"}, {11, 4, "S"}, {12, 4, "01/01/2016"}, {13, 4, "12,5"}, {14, 4, "1"}},
         {{12, 4, texts::siciDate()}, {14, 4, QStringLiteral("valore non accettato")}},
         3},
        {"an empty cell of the block empties its cell",
         "Tab1",
         [](grid::Workbook &wb) { wb.SetCellNumber(11, 3, 9); },
         11,
         3,
         "\t5\r\n",
         {{11, 3, ""}, {11, 4, "5"}},
         {},
         2},
        {"a block beyond the table's corner is cut at its edge",
         "Tab1",
         {},
         64,
         12,
         "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n",
         {{64, 12, "1"}, {64, 13, "2"}, {65, 12, "4"}, {65, 13, "5"}},
         {},
         4,
         1,
         1},
    };
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeTable(tmp, QString::fromLatin1(c.stem), c.fill);
        // An assertion here ends the whole test, since the checks below would read the sheet of
        // the wrong table.
        ASSERT_TRUE(open(QString::fromLatin1(c.stem)));
        // Taken after opening, so that a message shown while the table opens is not blamed on the
        // paste.
        const std::size_t shownBefore = prompter.shown().size();
        const tables::BlockResult result = paste(c.row, c.col, c.clipboard);
        for (const Expected &e : c.after)
            EXPECT_EQ(logic.sheet().CellEntry(e.row, e.col), QString::fromUtf8(e.entry))
                << "cell " << e.row << "," << e.col;
        // Sizes must agree before the loop below uses one index for both lists.
        ASSERT_EQ(result.refused.size(), c.refused.size());
        for (std::size_t i = 0; i < c.refused.size(); ++i) {
            EXPECT_EQ(result.refused[i].row, c.refused[i].row);
            EXPECT_EQ(result.refused[i].col, c.refused[i].col);
            // Reasons are reported as one line, so the expected text is brought to the same form.
            // Some messages span several lines and would break the layout of a summary.
            EXPECT_EQ(result.refused[i].reason, tables::oneLine(c.refused[i].reason));
        }
        EXPECT_EQ(result.pasted, c.pasted);
        EXPECT_EQ(result.rowsCut, c.rowsCut);
        EXPECT_EQ(result.colsCut, c.colsCut);
        // Nothing is shown cell by cell: the window shows one summary.
        EXPECT_EQ(prompter.shown().size(), shownBefore);
        EXPECT_EQ(logic.saveEnabled(), c.pasted > 0);
        // Drops the unsaved paste before the next case writes and opens its own table.
        logic.discard();
    }
}

// A cell formatted "0%" would show 50 as 5000%. Accepting the value must therefore also change the
// format to one with a literal percent sign, and this has to happen on a paste as it does for
// typed values.
TEST_F(BlockEntry, PercentCellsOfTheReportTablesTakeTheirLiteralFormatFromAPaste)
{
    writeTable(tmp, QStringLiteral("TabXX18"), [](grid::Workbook &wb) {
        wb.setNumberFormat(grid::CellRange(10, 3, 10, 4), QStringLiteral("0%"));
    });
    ASSERT_TRUE(open(QStringLiteral("TabXX18")));
    paste(10, 3, "50\t200\r\n");
    // The stored number stays 50 and is not scaled to 0.5; the percent sign comes from the format
    // alone.
    EXPECT_EQ(logic.sheet().CellNumber(10, 3), 50.0);
    EXPECT_EQ(logic.sheet().CellFormattedText(10, 3), QStringLiteral("50%"));
    // The refused cell keeps its format as well as its value.
    EXPECT_EQ(logic.sheet().CellNumberFormat(10, 4), QStringLiteral("0%"));
}

// An import passes through the same rules as typing, but a refusal must put the old value back,
// even where typing would leave the cell empty.
TEST_F(BlockEntry, AnImportedChangeTheRulesRefuseLeavesItsCellAsItWas)
{
    writeTable(tmp, QStringLiteral("TabXX18"), [](grid::Workbook &wb) {
        wb.SetCellNumber(10, 3, 30);
        wb.SetCellNumber(10, 4, 20);
    });
    ASSERT_TRUE(open(QStringLiteral("TabXX18")));
    tables::ImportPlan plan;
    // The plan names the table it was made for, here the one that is open.
    plan.tableTag = logic.tag();
    // Rules that empty the cell they refuse when the value is typed.
    plan.changes = {{10, 3, QStringLiteral("30"), QStringLiteral("12,5"), QStringLiteral("12,5")},
                    {10, 4, QStringLiteral("20"), QStringLiteral("150"), QStringLiteral("150")},
                    {10, 5, QString(), QStringLiteral("40"), QStringLiteral("40")}};
    // The return value counts the accepted changes. 12,5 is not whole and 150 is above 100, so
    // just the 40 goes in.
    EXPECT_EQ(logic.applyImport(plan), 1);
    EXPECT_EQ(logic.sheet().CellNumber(10, 3), 30.0);
    EXPECT_EQ(logic.sheet().CellNumber(10, 4), 20.0);
    EXPECT_EQ(logic.sheet().CellNumber(10, 5), 40.0);
    EXPECT_TRUE(logic.saveEnabled());
}

// The pasted block mixes new values, a refusal, a piece that clears text and format changes, so
// undo has to restore more than plain numbers.
TEST_F(BlockEntry, UndoOfAPasteRestoresEveryCellAndRedoPastesAgain)
{
    writeTable(tmp, QStringLiteral("TabXX18"), [](grid::Workbook &wb) {
        wb.SetCellNumber(10, 3, 5);
        wb.SetCellString(10, 5, QStringLiteral("nota"));
        wb.setNumberFormat(grid::CellRange(10, 3, 11, 6), QStringLiteral("0%"));
        // Row 12 holds a locked sum of rows 10 and 11 in column 3. It lies outside the pasted
        // rows, yet inside the compared rectangle, so it shows whether undo also recalculates.
        lockedSum(wb, 12, 3, 10, 11);
    });
    ASSERT_TRUE(open(QStringLiteral("TabXX18")));
    const QStringList before = state(10, 3, 12, 6);
    const double totalBefore = logic.sheet().CellNumber(12, 3);
    EXPECT_FALSE(logic.canUndo());

    // 200 is refused, the empty third piece clears "nota", and the total becomes 50 + 20 = 70.
    paste(10, 3, "50\t200\t\t7\r\n20\t30\t40\t\r\n");
    const QStringList after = state(10, 3, 12, 6);
    ASSERT_NE(after, before);
    EXPECT_EQ(logic.sheet().CellNumber(12, 3), 70.0);
    EXPECT_TRUE(logic.saveEnabled());

    ASSERT_TRUE(logic.undo());
    EXPECT_EQ(state(10, 3, 12, 6), before);
    EXPECT_EQ(logic.sheet().CellNumber(12, 3), totalBefore);
    // Back where it was loaded: nothing to save.
    EXPECT_FALSE(logic.saveEnabled());
    EXPECT_FALSE(logic.canUndo());
    // Undo selects the rectangle of the paste, two rows by four columns, including the cells that
    // were refused or left empty.
    EXPECT_EQ(logic.sheet().Selection(), grid::CellRange(10, 3, 11, 6));

    ASSERT_TRUE(logic.redo());
    EXPECT_EQ(state(10, 3, 12, 6), after);
    EXPECT_TRUE(logic.saveEnabled());
    // One paste is one step, so after a single redo there is nothing further to repeat.
    EXPECT_FALSE(logic.redo());
}

// Follows the undo history through typing, saving, a new branch, a refused entry and a reload. The
// order of the steps matters, because each check builds on the position in the history left by the
// one before.
TEST_F(BlockEntry, TheHistoryFollowsTypingSavingAndLoading)
{
    writeTable(tmp, QStringLiteral("Tab1"));
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("1")));
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("2")));
    // Marks the state with 2 in the cell as the saved one. The later entry in column 4 comes on
    // top of it, so one undo leads back to this point.
    ASSERT_TRUE(logic.save());
    ASSERT_TRUE(logic.typeEntry(11, 4, QStringLiteral("3")));

    // Each typed entry is one step; the saved state is known.
    ASSERT_TRUE(logic.undo());
    EXPECT_EQ(logic.sheet().CellEntry(11, 4), QString());
    EXPECT_FALSE(logic.saveEnabled());
    ASSERT_TRUE(logic.undo());
    EXPECT_EQ(logic.sheet().CellEntry(11, 3), QStringLiteral("1"));
    // Undoing past the save makes the table differ from its file again, so saving has to be
    // offered even though the user only went back.
    EXPECT_TRUE(logic.saveEnabled());

    // A new change after an undo drops the steps undone, and with them the saved state.
    ASSERT_TRUE(logic.typeEntry(11, 5, QStringLiteral("4")));
    EXPECT_FALSE(logic.canRedo());
    // Takes back the 4 and then the 1. The 2 was dropped with its branch, so no undo or redo can
    // reach the saved state any more.
    ASSERT_TRUE(logic.undo());
    ASSERT_TRUE(logic.undo());
    EXPECT_EQ(logic.sheet().CellEntry(11, 3), QString());
    EXPECT_TRUE(logic.saveEnabled());

    // A refused entry changes nothing and is no step.
    ASSERT_TRUE(logic.redo());
    // Refused while a redo is still waiting. If a refusal counted as a step, it would drop that
    // redo and the next assertion would fail.
    EXPECT_FALSE(logic.typeEntry(11, 3, QStringLiteral("molti")));
    ASSERT_TRUE(logic.redo());
    EXPECT_FALSE(logic.canRedo());

    // Loading the table starts a new history.
    ASSERT_TRUE(logic.load());
    EXPECT_FALSE(logic.canUndo());
    // The 2 comes from the file: it was saved, whereas the 4 typed later was not.
    EXPECT_EQ(logic.sheet().CellEntry(11, 3), QStringLiteral("2"));
}

// Copying, clearing and pasting must give back the same cells, although the copied text has no
// thousands dots and the block includes locked labels and totals.
TEST_F(BlockEntry, ACopiedBlockPastesBackAsTheSameCells)
{
    writeTable(tmp, QStringLiteral("Tab1"), [](grid::Workbook &wb) {
        tab1Labels(wb);
        // Two decimals are enough for each value below. A copy carries the number as shown, so a
        // format with fewer decimals would round 1234567.25 and the paste could not restore it.
        wb.setNumberFormat(grid::CellRange(11, 3, 12, 12), QStringLiteral("#,##0.00"));
        wb.SetCellNumber(11, 3, 1234567.25);
        wb.SetCellNumber(11, 4, -3);
        wb.SetCellNumber(12, 5, 0.5);
        wb.SetCellNumber(12, 12, 1500);
    });
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    const tables::CellBlock block{11, 2, 12, 13};
    const QStringList before = state(11, 2, 12, 13);
    const QString copied = tables::copiedText(logic.sheet(), block);

    const tables::BlockResult cleared = logic.clearBlock(block);
    // Clearing passes over locked cells without reporting them, so the labels and totals in the
    // block give no refusal.
    EXPECT_TRUE(cleared.refused.empty());
    EXPECT_EQ(logic.sheet().CellEntry(11, 3), QString());
    const tables::BlockResult pasted = logic.applyBlock(11, 2, tables::parseClipboardText(copied));
    // The labels never changed, and each total is back at its copied value by the time its own
    // piece is reached, so nothing is refused.
    EXPECT_TRUE(pasted.refused.empty()) << tables::blockSummary(pasted).toStdString();
    EXPECT_EQ(state(11, 2, 12, 13), before);
    // 1234567.25 - 3, recalculated from the pasted cells.
    EXPECT_EQ(logic.sheet().CellNumber(11, 13), 1234564.25);
}

TEST_F(BlockEntry, DeleteEmptiesTheOpenCellsOfABlockAsOneStep)
{
    writeTable(tmp, QStringLiteral("Tab12"), [](grid::Workbook &wb) {
        wb.SetCellString(14, 2, QStringLiteral("Segretario"));
        wb.setLocked(grid::CellRange::cell(14, 2), true);
        wb.SetCellNumber(14, 4, 100);
        wb.SetCellNumber(14, 5, 3);
        wb.SetCellNumber(15, 4, 200);
        // A locked sum of rows 14 and 15, inside the block to be cleared. It must survive as a
        // formula and drop to 0.
        lockedSum(wb, 16, 4, 14, 15);
    });
    ASSERT_TRUE(open(QStringLiteral("Tab12")));
    const QStringList before = state(14, 2, 16, 5);
    // Covers a locked label, two open amounts, one filled and one empty cell of column 5, and the
    // locked sum.
    const tables::BlockResult result = logic.clearBlock({14, 2, 16, 5});
    EXPECT_EQ(logic.sheet().CellEntry(14, 2), QStringLiteral("Segretario"));
    EXPECT_EQ(logic.sheet().CellEntry(14, 4), QString());
    EXPECT_EQ(logic.sheet().CellEntry(15, 4), QString());
    EXPECT_EQ(logic.sheet().CellNumber(16, 4), 0.0);
    // The IIS column refuses the edit itself, as it does for a typed entry.
    EXPECT_EQ(logic.sheet().CellNumber(14, 5), 3.0);
    // Cells that are empty already are no refusal, whatever their rules.
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].row, 14);
    EXPECT_EQ(result.refused[0].col, 5);
    EXPECT_EQ(result.refused[0].reason, tables::oneLine(texts::tab12IisRefused()));
    // The two amounts in column 4. For a clear, this field counts the cells emptied.
    EXPECT_EQ(result.pasted, 2);
    EXPECT_TRUE(logic.saveEnabled());

    ASSERT_TRUE(logic.undo());
    EXPECT_EQ(state(14, 2, 16, 5), before);
    EXPECT_FALSE(logic.canUndo());
}

// Note cells take free text up to a length limit. The second half checks that several changes made
// by the program itself can be undone together.
TEST_F(BlockEntry, NoteCellsTakeTheirPieceAndProgramChangesAreOneStep)
{
    writeTable(tmp, QStringLiteral("Tab1"));
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    // Longer than the 250 characters a note cell accepts, so the second row must be refused whole
    // and not shortened.
    const QString longPiece(300, u'x');
    const tables::BlockResult result =
        logic.applyBlock(58, 1, {{QStringLiteral("Delibera n. 12")}, {longPiece}});
    EXPECT_EQ(logic.sheet().CellText(58, 1), QStringLiteral("Delibera n. 12"));
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].row, 59);

    // Writes straight to the sheet, past the entry rules; the wrapper compares or records the
    // change so that both cells form one step.
    EXPECT_TRUE(logic.recordChange([this] {
        logic.sheet().SetCellNumber(20, 3, 4);
        logic.sheet().SetCellNumber(21, 3, 5);
    }));
    // A function that changes nothing returns false and adds no step. Otherwise the next undo
    // would seem to do nothing.
    EXPECT_FALSE(logic.recordChange([] {}));
    ASSERT_TRUE(logic.undo());
    EXPECT_EQ(logic.sheet().CellEntry(20, 3), QString());
    EXPECT_EQ(logic.sheet().CellEntry(21, 3), QString());
    // The paste before the recorded change is a step of its own and must still stand after the
    // first undo.
    EXPECT_EQ(logic.sheet().CellText(58, 1), QStringLiteral("Delibera n. 12"));
    ASSERT_TRUE(logic.undo());
    EXPECT_EQ(logic.sheet().CellText(58, 1), QString());
}

// Pastes a full block over a real table template, with three deliberate errors, and checks the
// counts, the refusals and the wording of the summary together.
TEST_F(BlockEntry, ABlockCopiedFromASpreadsheetPastesIntoTable1WithItsRefusalsListed)
{
    const QString templatePath = QStringLiteral(CA_TEST_PROGRAM_DIR "/Tab1.vts");
    if (!QFileInfo::exists(templatePath))
        GTEST_SKIP() << "the table templates are not part of this build";
    ASSERT_TRUE(QFile::copy(templatePath, tmp.path(QStringLiteral("Tab1.vts"))));
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    // A reference to the live sheet: it supplies the locked codes for the clipboard text now and
    // shows the pasted values later.
    const grid::Workbook &wb = logic.sheet();

    // Ten categories, twelve columns from the code to the women's total, as LibreOffice
    // Calc puts them on the clipboard: tabs, CR LF, numbers as shown with thousands dots.
    // One code differs from the table's, one count is a note, one total does not add up.
    const auto count = [](int r, int c) { return r == 12 && c == 5 ? 1200 : (r * 7 + c * 3) % 11; };
    QString clipboard;
    for (int r = 11; r <= 20; ++r) {
        QStringList cells;
        // Column 2 is locked, so the code must equal the table's own to pass; row 15 gets a
        // different one on purpose.
        cells << (r == 15 ? QStringLiteral("0D9999") : wb.CellText(r, 2));
        for (int c = 3; c <= 11; ++c)
            cells << (r == 13 && c == 5 ? QStringLiteral("n.d.")
                                        : base::formatItalianNumber(count(r, c), 0, true));
        // Men stand in the even columns and women in the odd ones. For row 11 the men give 7 + 2 +
        // 8 = 17. The refused "n.d." is in column 5, so it does not upset the total of row 13.
        const int men = count(r, 6) + count(r, 8) + count(r, 10);
        const int women = count(r, 7) + count(r, 9) + count(r, 11);
        cells << QString::number(men) << QString::number(r == 18 ? women + 1 : women);
        clipboard += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    const tables::BlockResult result = logic.applyBlock(11, 2, tables::parseClipboardText(clipboard));

    // Ten rows of nine counts, less the "n.d.": 89. Codes and totals are locked and add nothing,
    // even where they match.
    EXPECT_EQ(result.pasted, 10 * 9 - 1);
    ASSERT_EQ(result.refused.size(), 3u);
    EXPECT_EQ(std::make_pair(result.refused[0].row, result.refused[0].col), std::make_pair(13, 5));
    EXPECT_EQ(result.refused[0].reason, tables::oneLine(texts::onlyNumbers()));
    EXPECT_EQ(std::make_pair(result.refused[1].row, result.refused[1].col), std::make_pair(15, 2));
    EXPECT_EQ(result.refused[1].reason, texts::lockedCell());
    EXPECT_EQ(std::make_pair(result.refused[2].row, result.refused[2].col), std::make_pair(18, 13));
    EXPECT_FALSE(result.cutAtEdge());
    EXPECT_EQ(wb.CellNumber(12, 5), 1200.0);
    EXPECT_EQ(wb.CellEntry(13, 5), QString());
    EXPECT_NE(wb.CellText(15, 2), QStringLiteral("0D9999"));
    for (int r = 11; r <= 20; ++r)
        EXPECT_EQ(wb.CellNumber(r, 12), count(r, 6) + count(r, 8) + count(r, 10)) << r;
    const QString summary = tables::blockSummary(result);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Celle incollate: 89.\nCelle rifiutate: 3;")))
        << summary.toStdString();
    // Both refusals share the reason for locked cells, so they appear in one group. This also
    // confirms the reason for row 18, which has no check of its own above.
    EXPECT_TRUE(summary.contains(QStringLiteral("riga 15, colonna 2; riga 18, colonna 13")))
        << summary.toStdString();
    EXPECT_TRUE(logic.saveEnabled());
}
