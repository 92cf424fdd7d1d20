/*
 * Exercises the logic behind the table window without a window: loading, saving, closing,
 * printing, the toolbar, pasting from the calculator and export. A test writes a table file into
 * the temporary folder, opens it through the fixture, which hands over the table and then loads
 * it, and afterwards looks at the sheet, the files on disk and the recorded messages. Edits go
 * through typeEntry() or pasteNumber(), which turn saving on; save() turns it off again once the
 * table and both copies are written. Questions take their answers from the shared prompter, so an
 * answer has to be queued before the call that asks.
 */
#include <QDir>
#include <QFileInfo>

#include "table_fixture.h"
#include "tables/table_texts.h"

using namespace tabletest;
using Answer = base::Prompter::Answer;
namespace texts = tables::texts;

namespace {

// Adds to the shared fixture only a helper for the paths of the two copies. googletest builds a
// new object for each test, so folder, state and messages start afresh every time.
class TableWindow : public TableFixture
{
protected:
    // Gives a path relative to the program folder, for example "BackupTab/Tab3.vts", as readFile()
    // and stored() expect it.
    QString backup(const QString &folder, const QString &file) const
    {
        return folder + QLatin1Char('/') + file;
    }
};

} // namespace

TEST_F(TableWindow, LoadingAppliesTheLayoutHeadingAndOpeningCell)
{
    // The file is stored with size 8 and grid lines on, the opposite of what loading should leave,
    // so the checks below can't pass on stored values. The font name is the exception: Tahoma must
    // be kept.
    writeTable(tmp, QStringLiteral("Tab1"), [](grid::Workbook &wb) {
        wb.SetDefaultCellFont(QStringLiteral("Tahoma"), 8);
        wb.modifyView([](grid::SheetView &v) { v.ShowGridLines = true; });
    });
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    const grid::Workbook &wb = logic.sheet();
    // Both parts of the heading come from the survey state, filled in by the fixture, and not from
    // the file.
    EXPECT_EQ(wb.CellText(2, 8), QStringLiteral("Cod.Ente: 123456 - Comune di Prova"));
    EXPECT_EQ(wb.Row(), 11);
    EXPECT_EQ(wb.Col(), 3);
    EXPECT_EQ(wb.MaxRow(), 65);
    EXPECT_EQ(wb.MaxCol(), 13);
    EXPECT_TRUE(wb.EnableProtection());
    const grid::SheetView &v = wb.View();
    // Five fixed rows from row 6 cover rows 6 to 10, and two fixed columns from column 1 cover
    // columns 1 and 2. The first cell that scrolls is thus (11, 3), which is also the opening
    // cell.
    EXPECT_EQ(v.FixedRow, 6);
    EXPECT_EQ(v.FixedRows, 5);
    EXPECT_EQ(v.FixedCol, 1);
    EXPECT_EQ(v.FixedCols, 2);
    EXPECT_FALSE(v.ShowGridLines);
    EXPECT_FALSE(v.ShowRowHeading);
    EXPECT_FALSE(v.ShowColHeading);
    EXPECT_FALSE(v.AllowFormulas);
    EXPECT_EQ(v.ViewScale, 100);
    QString font;
    double size = 0;
    wb.GetDefaultCellFont(font, size);
    EXPECT_EQ(font, QStringLiteral("Tahoma"));
    EXPECT_EQ(size, 10.0);
    // The spacing index goes with the font size: 0 is size 8, 1 is size 10, 2 is size 12.
    EXPECT_EQ(logic.spacingIndex(), 1);
    EXPECT_TRUE(logic.accountButtonsVisible());
    EXPECT_FALSE(logic.passagesPanelVisible());
    EXPECT_FALSE(logic.saveEnabled());

    // A report table: the entity name alone, spacing 12.
    writeTable(tmp, QStringLiteral("TabXX18"));
    // Opened over Tab1 with the same logic object, so the settings of the earlier table must all
    // give way to those of this one.
    ASSERT_TRUE(open(QStringLiteral("TabXX18")));
    EXPECT_EQ(logic.sheet().CellText(3, 1), QStringLiteral("Comune di Prova"));
    logic.sheet().GetDefaultCellFont(font, size);
    EXPECT_EQ(size, 12.0);
    EXPECT_EQ(logic.spacingIndex(), 2);
    EXPECT_FALSE(logic.accountButtonsVisible());
    EXPECT_EQ(logic.sheet().Row(), 9);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(TableWindow, AMissingEntityCodeIsAskedForAndTheHeadingKeepsItsPlace)
{
    // Undoes the code set by the fixture. Loading still succeeds, and the heading keeps the two
    // spaces around the empty code.
    state.setText(QStringLiteral("IGOP"), QString());
    writeTable(tmp, QStringLiteral("Tab2"));
    ASSERT_TRUE(open(QStringLiteral("Tab2")));
    EXPECT_EQ(logic.sheet().CellText(2, 8), QStringLiteral("Cod.Ente:  - Comune di Prova"));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "Inserire il codice IGOP nella maschera di personalizzazione dei dati "
                                    "dell'Ente.")});
}

TEST_F(TableWindow, AnUnreadableTableIsNotOpened)
{
    tmp.writeFile(QStringLiteral("Tab3.vts"), "{ non è una tabella");
    EXPECT_FALSE(open(QStringLiteral("Tab3")));
    // setTable() has already run when load() fails, so a failed load has to take the hand-over
    // back.
    EXPECT_FALSE(logic.isTableOpen()) << "another item may be opened";
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, base::Prompter::Icon::Error);
}

TEST_F(TableWindow, SavingLeavesTheTableAndItsTwoCopies)
{
    writeTable(tmp, QStringLiteral("Tab3"));
    ASSERT_TRUE(open(QStringLiteral("Tab3")));
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("7")));
    EXPECT_TRUE(logic.save());
    EXPECT_FALSE(logic.saveEnabled());
    EXPECT_TRUE(logic.printEnabled());
    const QByteArray saved = tmp.readFile(QStringLiteral("Tab3.vts"));
    EXPECT_EQ(stored(QStringLiteral("Tab3.vts"))->CellNumber(11, 3), 7.0);
    // Compared byte by byte with the table just written: both folders hold the new content, not
    // the state before the save. BackupTab is also where TableRecovery takes its copy from.
    EXPECT_EQ(tmp.readFile(backup(QStringLiteral("BackupTab"), QStringLiteral("Tab3.vts"))), saved);
    EXPECT_EQ(tmp.readFile(backup(QStringLiteral("BackupTabCurr"), QStringLiteral("Tab3.vts"))), saved);

    // Now both copies exist already and must be replaced. A copy step that gives up on an existing
    // file would leave the 7 there.
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("8")));
    EXPECT_TRUE(logic.save());
    for (const QString &file :
         {QStringLiteral("Tab3.vts"), backup(QStringLiteral("BackupTab"), QStringLiteral("Tab3.vts")),
          backup(QStringLiteral("BackupTabCurr"), QStringLiteral("Tab3.vts"))}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(stored(file)->CellNumber(11, 3), 8.0);
    }
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(TableWindow, AFailedSaveSaysSoAndKeepsTheChangesUnsaved)
{
    writeTable(tmp, QStringLiteral("Tab3"));
    // "BackupTabCurr" cannot be a folder: a file of that name is in the way.
    tmp.writeFile(QStringLiteral("BackupTabCurr"), "x");
    ASSERT_TRUE(open(QStringLiteral("Tab3")));
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("7")));
    EXPECT_FALSE(logic.save());
    EXPECT_EQ(prompter.texts(), QStringList{texts::saveFailed()});
    EXPECT_TRUE(logic.saveEnabled()) << "closing must still ask about the edits";
    // Printing stays available after a failed save; it does not wait for a successful one.
    EXPECT_TRUE(logic.printEnabled());
}

TEST_F(TableWindow, ClosingWithNoShowsTheLastSavedContentWhenReopened)
{
    writeTable(tmp, QStringLiteral("Tab3"), [](grid::Workbook &wb) { wb.SetCellNumber(11, 3, 5); });
    ASSERT_TRUE(open(QStringLiteral("Tab3")));
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("9")));
    // Queued before close(), which asks at once because of the typed 9.
    prompter.queueAnswer(Answer::No);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(prompter.texts(), QStringList{texts::saveQuestion()});
    EXPECT_EQ(closedCalls, 1);
    EXPECT_FALSE(logic.isTableOpen());
    EXPECT_FALSE(logic.saveEnabled());
    EXPECT_EQ(logic.sheet().CellNumber(11, 3), 5.0) << "the grid holds the stored table again";

    ASSERT_TRUE(open(QStringLiteral("Tab3")));
    EXPECT_EQ(logic.sheet().CellNumber(11, 3), 5.0);
    // A save creates this folder, so its absence shows that the No wrote nothing.
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("BackupTab"))));
}

TEST_F(TableWindow, TheSaveQuestionIsAskedOnceOnEitherClosePath)
{
    writeTable(tmp, QStringLiteral("Tab3"));
    // The table's own close button: one question; Yes saves with both copies.
    ASSERT_TRUE(open(QStringLiteral("Tab3")));
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("9")));
    prompter.queueAnswer(Answer::Yes);
    EXPECT_TRUE(logic.close());
    EXPECT_EQ(prompter.texts(), QStringList{texts::saveQuestion()});
    // Yes has to run the full save, copies included, and not just write the table.
    EXPECT_EQ(stored(QStringLiteral("Tab3.vts"))->CellNumber(11, 3), 9.0);
    EXPECT_EQ(stored(QStringLiteral("BackupTabCurr/Tab3.vts"))->CellNumber(11, 3), 9.0);

    // Cancel keeps the table open with its edits.
    ASSERT_TRUE(open(QStringLiteral("Tab3")));
    ASSERT_TRUE(logic.typeEntry(11, 3, QStringLiteral("10")));
    prompter.queueAnswer(Answer::Cancel);
    // False tells the caller to stop closing; the closed hook must not fire either, as the count
    // at the end confirms.
    EXPECT_FALSE(logic.close());
    EXPECT_TRUE(logic.isTableOpen());
    EXPECT_TRUE(logic.saveEnabled());
    EXPECT_EQ(logic.sheet().CellNumber(11, 3), 10.0);

    // The main window asked already and dropped the edits: no second question.
    logic.discard();
    // 9 is the value saved by the Yes above, so discard() goes back to the file and not to an
    // empty cell.
    EXPECT_EQ(logic.sheet().CellNumber(11, 3), 9.0);
    // No answer is queued here, since this path must not ask.
    EXPECT_TRUE(logic.close(tables::TableWindowLogic::Origin::MainWindow));
    // Two questions, for the Yes and the Cancel, and two closings, for the Yes and the main
    // window. The Cancel counts only as a question, the last close only as a closing.
    EXPECT_EQ(prompter.texts().count(texts::saveQuestion()), 2);
    EXPECT_EQ(closedCalls, 2);
}

TEST_F(TableWindow, PrintingFitsTheWholeTableAndKeepsTheActiveCell)
{
    // What differs between the two kinds of table: Tab2 is squeezed onto one page and centred
    // vertically, while TabXX18 may run to 15 pages in height and starts at the top.
    struct PrintCase
    {
        const char *stem;
        int pagesTall;
        bool vCenter;
    };
    for (const PrintCase &c : {PrintCase{"Tab2", 1, true}, PrintCase{"TabXX18", 15, false}}) {
        SCOPED_TRACE(c.stem);
        writeTable(tmp, QString::fromLatin1(c.stem));
        ASSERT_TRUE(open(QString::fromLatin1(c.stem)));
        // Away from the opening cell, so that a selection moved by preparePrint() and not put back
        // would be noticed.
        logic.sheet().MoveActiveCell(12, 4);
        logic.preparePrint();
        const grid::PrintSetup &p = logic.sheet().Print();
        const store::TableDef &table = def(QString::fromLatin1(c.stem));
        EXPECT_EQ(p.PrintArea, grid::CellRange(1, 1, table.lastRow, table.lastCol));
        EXPECT_TRUE(p.PrintFitToPages);
        EXPECT_EQ(p.PrintPagesWide, 1);
        EXPECT_EQ(p.PrintPagesTall, c.pagesTall);
        EXPECT_TRUE(p.PrintLandscape);
        EXPECT_TRUE(p.PrintHCenter);
        EXPECT_EQ(p.PrintVCenter, c.vCenter);
        EXPECT_EQ(p.PrintLeftMargin, 0.5);
        EXPECT_EQ(p.PrintTopMargin, 0.5);
        EXPECT_FALSE(p.PrintGridLines);
        EXPECT_FALSE(p.PrintRowHeading);
        EXPECT_EQ(logic.sheet().Selection(), grid::CellRange::cell(12, 4));
    }
}

TEST_F(TableWindow, ToolbarChoicesAndHelpers)
{
    // Labels in column 1 and codes in column 2 of two category rows, the pieces the passages
    // caption is put together from.
    writeTable(tmp, QStringLiteral("Tab4"), [](grid::Workbook &wb) {
        wb.SetCellString(15, 1, QStringLiteral("Categoria B3"));
        wb.SetCellString(15, 2, QStringLiteral("0B3000"));
        wb.SetCellString(20, 1, QStringLiteral("Categoria C1"));
        wb.SetCellString(20, 2, QStringLiteral("0C1000"));
    });
    QString helpFile;
    int helpContext = -1;
    logic.hooks().showHelp = [&](const QString &file, int context) {
        helpFile = file;
        helpContext = context;
    };
    ASSERT_TRUE(open(QStringLiteral("Tab4")));
    EXPECT_TRUE(logic.passagesPanelVisible());
    // The row names the category left and the column the one entered: row 15 gives B3, and column
    // 12 leads to row 20, which gives C1.
    logic.sheet().MoveActiveCell(15, 12);
    EXPECT_EQ(
        logic.passagesCaption(),
        QStringLiteral("  Usciti da: \"Categoria B3 (0B3000)\"   Entrati in: \"Categoria C1 (0C1000)\""));

    logic.setSpacingIndex(0);
    QString font;
    double size = 0;
    logic.sheet().GetDefaultCellFont(font, size);
    EXPECT_EQ(size, 8.0);
    // Index 2 stands for 120 per cent; loading had set 100.
    logic.setZoomIndex(2);
    EXPECT_EQ(logic.sheet().View().ViewScale, 120);

    logic.help();
    EXPECT_EQ(helpFile, QStringLiteral("NORMATIVA.hlp"));
    EXPECT_EQ(helpContext, 8);

    // Only Tab4 answers with a message here. For Tab3, opened next, the call stays silent and the
    // caption is empty.
    logic.charts();
    EXPECT_EQ(prompter.texts(), QStringList{texts::chartNotAvailable()});
    writeTable(tmp, QStringLiteral("Tab3"));
    ASSERT_TRUE(open(QStringLiteral("Tab3")));
    logic.charts();
    EXPECT_EQ(prompter.texts().size(), 1) << "nothing for the other tables";
    EXPECT_EQ(logic.passagesCaption(), QString());
}

TEST_F(TableWindow, TheCalculatorPastesOnlyWhereTypingWould)
{
    writeTable(tmp, QStringLiteral("TabXX18"), [](grid::Workbook &wb) {
        wb.SetCellString(10, 4, QStringLiteral("testo"));
        wb.setLocked(grid::CellRange::cell(10, 5), true);
    });
    ASSERT_TRUE(open(QStringLiteral("TabXX18")));
    struct Paste
    {
        int col;
        double value;
        bool written;
    };
    // In row 10 the cell in column 4 holds text, column 5 is locked, and column 6 is open but
    // takes no value above 100, so 150 fails and 42 goes in. The accepted paste comes last because
    // it turns saving on, which would spoil the check for any refusal after it.
    for (const Paste p : {Paste{4, 5, false}, Paste{5, 5, false}, Paste{6, 150, false}, Paste{6, 42, true}}) {
        SCOPED_TRACE(p.col);
        logic.sheet().MoveActiveCell(10, p.col);
        EXPECT_EQ(logic.pasteNumber(p.value), p.written);
        EXPECT_EQ(logic.saveEnabled(), p.written);
    }
    EXPECT_EQ(logic.sheet().CellNumber(10, 6), 42.0);
    // Only the value above 100 is explained; the text cell and the locked cell refuse without a
    // word.
    EXPECT_EQ(prompter.texts(), QStringList{texts::notAbove100()});
}

TEST_F(TableWindow, ExportWritesAnExcelFile)
{
    writeTable(tmp, QStringLiteral("Tab3"));
    ASSERT_TRUE(open(QStringLiteral("Tab3")));
    EXPECT_TRUE(logic.exportTo(tmp.path(QStringLiteral("copia.xlsx")), grid::FILE_TYPE_XLSX));
    // An xlsx file is a zip archive, and those begin with the letters PK.
    EXPECT_TRUE(tmp.readFile(QStringLiteral("copia.xlsx")).startsWith("PK"));
    // The folder "manca" does not exist, so the write fails. The single message belongs to this
    // call, which also shows that the successful export said nothing.
    EXPECT_FALSE(logic.exportTo(tmp.path(QStringLiteral("manca/copia.xlsx")), grid::FILE_TYPE_XLSX));
    EXPECT_EQ(prompter.shown().size(), 1u);
}
