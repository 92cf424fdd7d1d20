/*
 * Clicks and starts edits in the notes areas and checks how a long text from the text window is
 * split over cells of 250 characters and joined again. The reply is set before the click;
 * afterwards the window's last request shows the title, limit and text it was given. The tests
 * also follow where the active cell goes, since clicks are redirected on several tables, and which
 * note is copied to SI2.
 */
#include "store/contract_info.h"
#include "table_fixture.h"
#include "tables/table_texts.h"

using namespace tabletest;

namespace {

class Notes : public TableFixture
{
protected:
    /// Clicks a cell as the grid does: the active cell moves, then OnClick.
    void click(int row, int col)
    {
        // clicked() is given no position, so the active cell must already be the clicked one; the
        // other way round the previous cell would be handled.
        logic.sheet().MoveActiveCell(row, col);
        logic.clicked();
    }

    QStringList cells(int col, int r1, int r2) const
    {
        QStringList texts;
        for (int r = r1; r <= r2; ++r)
            texts << logic.sheet().CellText(r, col);
        return texts;
    }
};

// The 26 letters do not divide 250 evenly, so the pieces of a long note start differently, at a,
// q, g and w. Cells that were swapped or shifted would not match.
QString letters(int count, char first = 'a')
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(static_cast<char>(first + i % 26));
    return text;
}

} // namespace

TEST_F(Notes, ANoteOfAThousandCharactersFillsItsFourCellsExactly)
{
    writeTable(tmp, QStringLiteral("Tab1"));
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    const QString note = letters(1000);
    textWindow.reply = note;
    click(60, 7); // any column of rows 58 to 61 opens the notes

    ASSERT_EQ(textWindow.calls, 1);
    EXPECT_EQ(textWindow.last.title,
              QStringLiteral("NOTE: Indicare il provvedimento di riferimento della dotazione organica"));
    EXPECT_EQ(textWindow.last.hint, QString(80, QLatin1Char('-')));
    EXPECT_EQ(textWindow.last.limit, 1000) << "what the four cells hold";
    EXPECT_EQ(cells(1, 58, 61),
              (QStringList{note.mid(0, 250), note.mid(250, 250), note.mid(500, 250), note.mid(750)}));
    // The active cell is moved out of the notes to a cell of the table.
    EXPECT_EQ(logic.sheet().Row(), 33);
    EXPECT_EQ(logic.sheet().Col(), 3);
    EXPECT_TRUE(logic.saveEnabled());
    EXPECT_FALSE(logic.printEnabled());

    // The text window opens on the note as stored; emptying it empties every cell.
    textWindow.reply = QString();
    click(58, 1);
    EXPECT_EQ(textWindow.last.text, note);
    EXPECT_EQ(cells(1, 58, 61), (QStringList{{}, {}, {}, {}}));
}

TEST_F(Notes, TheLimitOfTheReportNotesCannotBeExceeded)
{
    writeTable(tmp, QStringLiteral("TabXX18"));
    ASSERT_TRUE(open(QStringLiteral("TabXX18")));
    // The reply is longer than the limit and the test window hands it back uncut, so the cut has
    // to happen when the note is stored. Rows 76 and 77 stay empty because 500 characters fill
    // just two cells.
    textWindow.reply = letters(600);
    click(75, 4);
    EXPECT_EQ(textWindow.last.limit, 500);
    EXPECT_EQ(textWindow.last.title, QStringLiteral("NOTE E CHIARIMENTI ALLA RELAZIONE (max 500 caratteri)"));
    EXPECT_EQ(cells(1, 74, 77), (QStringList{letters(600).left(250), letters(600).mid(250, 250), {}, {}}));
    EXPECT_EQ(logic.sheet().Row(), 69);
    EXPECT_EQ(logic.sheet().Col(), 3);
}

TEST_F(Notes, PiecesThatLookLikeNumbersStayText)
{
    writeTable(tmp, QStringLiteral("Tab14"));
    ASSERT_TRUE(open(QStringLiteral("Tab14")));
    // The first 250 characters fill row 45 and push "1.000" alone into row 46, where reading it as
    // a number would turn it into 1000 and change the note.
    const QString note = QString(250, QLatin1Char('x')) + QStringLiteral("1.000");
    textWindow.reply = note;
    click(45, 1);
    EXPECT_EQ(textWindow.last.title,
              QStringLiteral("NOTE: Elenco Istituzioni ed importi dei rimborsi ricevuti"));
    EXPECT_EQ(logic.sheet().CellType(46, 1), grid::CELL_TYPE_TEXT);
    EXPECT_EQ(logic.sheet().CellText(46, 1), QStringLiteral("1.000"));
    EXPECT_EQ(logic.sheet().Row(), 34);

    // Column 2 of the same rows is no notes area.
    const int calls = textWindow.calls;
    click(45, 2);
    EXPECT_EQ(textWindow.calls, calls);
}

TEST_F(Notes, TheSecondContractNoteIsAlsoKeptInSi2)
{
    writeTable(tmp, QStringLiteral("TabSici1"));
    ASSERT_TRUE(open(QStringLiteral("TabSici1")));
    // The opening text has 36 characters, so the first cell takes it plus 214 letters. Trimming
    // removes the two leading spaces, and 248 characters go to SI2.
    textWindow.reply = QStringLiteral("  contratto in corso di definizione ") + letters(400);
    click(76, 4);
    EXPECT_EQ(textWindow.last.limit, 1500);
    EXPECT_EQ(logic.sheet().Row(), 73);
    EXPECT_EQ(logic.sheet().Col(), 4);

    store::SurveyState reread;
    store::LoadContractInfo(reread, tmp.folder());
    const QString firstCell =
        QString(QStringLiteral("  contratto in corso di definizione ") + letters(400)).left(250);
    EXPECT_EQ(reread.text(QStringLiteral("SICI_NoteDIRIGENTE")), firstCell.trimmed());

    // The first area is not kept in SI2.ini.
    textWindow.reply = QStringLiteral("altro");
    click(65, 4);
    EXPECT_EQ(logic.sheet().Row(), 65);
    store::LoadContractInfo(reread, tmp.folder());
    // The value of the second note must survive a change to the first.
    EXPECT_EQ(reread.text(QStringLiteral("SICI_NoteDIRIGENTE")), firstCell.trimmed());
}

TEST_F(Notes, TypingIntoANotesAreaOpensTheTextWindowInstead)
{
    writeTable(tmp, QStringLiteral("Tab1"));
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    textWindow.reply = QStringLiteral("Delibera n. 12");
    logic.sheet().MoveActiveCell(59, 5);
    // True tells the grid not to begin its own edit.
    EXPECT_TRUE(logic.startEdit(QStringLiteral("D"))) << "no edit in the cell itself";
    EXPECT_EQ(textWindow.calls, 1);
    EXPECT_EQ(textWindow.last.typed, QStringLiteral("D")) << "the key that opened the window is typed there";
    // The note starts in the first cell of the area, although the edit began in row 59, column 5.
    EXPECT_EQ(logic.sheet().CellText(58, 1), QStringLiteral("Delibera n. 12"));

    // F2 or a double click types nothing.
    logic.sheet().MoveActiveCell(59, 5);
    EXPECT_TRUE(logic.startEdit());
    EXPECT_EQ(textWindow.last.typed, QString());
}

TEST_F(Notes, TheCursorGuardsMoveTheActiveCell)
{
    writeTable(tmp, QStringLiteral("TabRiconciliazione"));
    ASSERT_TRUE(open(QStringLiteral("TabRiconciliazione")));
    click(10, 5);
    // A click on row 10 is sent down to row 11 in the same column.
    EXPECT_EQ(logic.sheet().Row(), 11);
    EXPECT_EQ(logic.sheet().Col(), 5);
    click(9, 2);
    EXPECT_EQ(logic.sheet().Row(), 9) << "column 2 is not guarded";

    writeTable(tmp, QStringLiteral("TabXX19"));
    ASSERT_TRUE(open(QStringLiteral("TabXX19")));
    click(4, 7);
    EXPECT_EQ(prompter.texts().last(), tables::texts::tab19ContractCodeByButton());
    // The click on row 4 is answered with a message, and the selection moves to row 12 of the same
    // column without opening the text window.
    EXPECT_EQ(logic.sheet().Selection(), grid::CellRange::cell(12, 7));
    EXPECT_EQ(logic.sheet().Row(), 12);
    EXPECT_EQ(textWindow.calls, 0);
}
