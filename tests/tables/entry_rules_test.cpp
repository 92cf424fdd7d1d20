/*
 * Types entries into opened tables and checks what each rule does with them: store the value, keep
 * the old one or empty the cell, and which message appears. Most tests run through a list of
 * cases, writing or preparing a cell, typing through the window logic and then comparing the
 * return value, the cell and the newly shown texts. Other tests cover edits refused before they
 * start, percent formats, locked cells and the contract date that goes to SI2 without a save.
 * Changes are discarded between cases, while the prompter's record keeps growing.
 */
#include "store/contract_info.h"
#include "table_fixture.h"
#include "tables/table_texts.h"

using namespace tabletest;
namespace texts = tables::texts;

namespace {

class EntryRules : public TableFixture
{
};

// One typed entry and its expected outcome. A refusal comes in two forms that the fields tell
// apart: after equals before when the entry is dropped, and after is empty when the cell is
// cleared. accepted is what typeEntry returns.
struct Case
{
    const char *name;
    const char *stem;
    int row;
    int col;
    const char *before; // the cell's entry before typing ("" for empty)
    // Numbers are written the Italian way, with a comma for decimals and a dot for thousands.
    const char *typed;
    const char *after; // the cell's entry afterwards
    QString message;   // empty: nothing shown
    bool accepted;
};

/// The contract-information table with one row of each kind: INT 10, FLAG 11, DATE 12
/// (the contract date GEN196), PERC 13, a plain row 14.
void writeSici(const testsupport::TempProgramFolder &tmp, const QString &stem)
{
    writeTable(tmp, stem, [](grid::Workbook &wb) {
        const char *kinds[] = {"INT", "FLAG", "DATE", "PERC"};
        for (int i = 0; i < 4; ++i) {
            wb.SetCellString(10 + i, 3, QString::fromLatin1(kinds[i]));
            // The codes run from GEN190 in row 10 to GEN193 in row 13. Row 12 gets GEN192 here and
            // is overwritten below, because the contract date is recognised by its code.
            wb.SetCellString(10 + i, 2, QStringLiteral("GEN%1").arg(190 + i));
        }
        wb.SetCellString(12, 2, QStringLiteral("GEN196"));
        // Only the description columns are locked; the tests type into column 4, which has to stay
        // open.
        wb.setLocked(grid::CellRange(9, 2, 14, 3), true);
    });
}

} // namespace

TEST_F(EntryRules, EachTableTakesOrRefusesEntriesAsItsRulesSay)
{
    // What cannot be taken as a number leaves the cell alone, while a number outside the table's
    // limits clears it: over a stored 5, "molti" keeps the 5 but 101 empties the cell. Tab12
    // differs for fractions, since "1,5" over 7 keeps the 7. A dot followed by three digits
    // separates thousands, so "1.234" is stored as 1234, whereas "1.5" in Tab 18 is refused as not
    // whole.
    const Case cases[] = {
        {"Tab12 col 10 negative is emptied", "Tab12", 21, 10, "7", "-1", "", texts::onlyPositiveValues(),
         false},
        {"Tab12 col 10 decimal is dropped", "Tab12", 21, 10, "7", "1,5", "7", texts::onlyNumbers(), false},
        {"Tab12 col 10 whole is stored", "Tab12", 21, 10, "7", "3", "3", {}, true},
        {"Tab12 other column takes decimals", "Tab12", 21, 4, "", "1.234,5", "1234,5", {}, true},
        {"Tab 18 above 100 is emptied", "TabXX18", 10, 3, "5", "101", "", texts::notAbove100(), false},
        {"Tab 18 100 is accepted", "TabXX18", 10, 3, "5", "100", "100", {}, true},
        {"Tab 18 a word is dropped", "TabXX18", 10, 3, "5", "molti", "5", texts::onlyNumbers(), false},
        {"Tab 18 a decimal mark is emptied", "TabXX18", 10, 3, "5", "1.5", "", texts::onlyWholeValues(),
         false},
        {"Tab 19 decimals in col 3-14 emptied", "TabXX19", 20, 14, "5", "2,5", "", texts::onlyWholeValues(),
         false},
        {"Tab 19 decimals in col 15 stored", "TabXX19", 20, 15, "", "2,5", "2,5", {}, true},
        {"percent sign is refused", "Tab1", 11, 3, "4", "12%", "4", texts::onlyNumbers(), false},
        {"a formula is not a number", "Tab1", 11, 3, "4", "=1+1", "4", texts::onlyNumbers(), false},
        {"thousands dot is read", "Tab1", 11, 3, "4", "1.234", "1234", {}, true},
        {"emptying needs no rule", "Tab1", 11, 3, "4", "", "", {}, true},
        {"Tab14 rows 35-38 are free text", "Tab14", 36, 2, "", "vedi allegato", "vedi allegato", {}, true},
        {"TabRic column 4 is free text",
         "TabRiconciliazione",
         12,
         4,
         "",
         "fondo 2015",
         "fondo 2015",
         {},
         true},
        {"Tab14 elsewhere is numeric", "Tab14", 20, 3, "", "vedi", "", texts::onlyNumbers(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old entry goes into the file before opening, so it is a stored value and not a
        // pending edit.
        writeTable(tmp, QString::fromLatin1(c.stem),
                   [&](grid::Workbook &wb) { wb.SetCellEntry(c.row, c.col, QString::fromUtf8(c.before)); });
        ASSERT_TRUE(open(QString::fromLatin1(c.stem)));
        // Messages of earlier cases remain in the prompter, so the texts from this position on are
        // the ones to compare.
        const std::size_t shownBefore = prompter.shown().size();
        EXPECT_EQ(logic.typeEntry(c.row, c.col, QString::fromUtf8(c.typed)), c.accepted);
        EXPECT_EQ(logic.sheet().CellEntry(c.row, c.col), QString::fromUtf8(c.after));
        const QStringList shown = prompter.texts().mid(static_cast<qsizetype>(shownBefore));
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        else
            EXPECT_EQ(shown, QStringList{c.message});
        // Even a refused entry leaves the table marked as changed.
        EXPECT_TRUE(logic.saveEnabled());
        logic.discard();
    }
}

TEST_F(EntryRules, ContractTablesNormaliseEachKindOfRow)
{
    // The workbook is written once for all cases; each turn opens it again and sets its own
    // starting entry on the sheet.
    writeSici(tmp, QStringLiteral("TabSici1"));
    // The word in column 3 of the row picks the rule. Unlike in the other tables, a refused entry
    // here leaves the old value standing. Dates are stored as two-digit day, two-digit month and
    // full year, so "5-3-2016" becomes 05/03/2016; of the two-digit years, 16 becomes 2016 and 98
    // becomes 1998. One separator must be used throughout. The plain row refuses a word without
    // any message, which is why its text is empty although accepted is false.
    const Case cases[] = {
        {"INT drops leading zeros", "TabSici1", 10, 4, "", "0012", "12", {}, true},
        {"INT refuses decimals", "TabSici1", 10, 4, "3", "1,5", "3", texts::siciWholeNumber(), false},
        {"FLAG takes lower case", "TabSici1", 11, 4, "", "s", "S", {}, true},
        {"FLAG refuses other letters", "TabSici1", 11, 4, "N", "x", "N", texts::siciFlag(), false},
        {"DATE refuses an impossible day", "TabSici1", 12, 4, "01/01/2016", "31/02/2016", "01/01/2016",
         texts::siciDate(), false},
        {"DATE stores a two-digit year in full", "TabSici1", 12, 4, "", "01/02/16", "01/02/2016", {}, true},
        {"DATE takes dashes", "TabSici1", 12, 4, "", "5-3-2016", "05/03/2016", {}, true},
        {"DATE takes dots and an old year", "TabSici1", 12, 4, "", "31.12.98", "31/12/1998", {}, true},
        {"DATE refuses mixed separators", "TabSici1", 12, 4, "01/01/2016", "01-02/2016", "01/01/2016",
         texts::siciDate(), false},
        {"DATE refuses a three-digit year", "TabSici1", 12, 4, "01/01/2016", "01/02/016", "01/01/2016",
         texts::siciDate(), false},
        {"PERC keeps two decimals", "TabSici1", 13, 4, "", "12,5", "12,5", {}, true},
        {"PERC refuses words", "TabSici1", 13, 4, "3", "tre", "3", texts::siciPercent(), false},
        {"plain row drops a word silently", "TabSici1", 14, 4, "1", "uno", "1", {}, false},
        {"plain row takes a number", "TabSici1", 14, 4, "1", "2", "2", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open(QStringLiteral("TabSici1")));
        // Setting the entry on the sheet goes around the typing rules, so the starting value
        // causes no message of its own.
        logic.sheet().SetCellEntry(c.row, c.col, QString::fromUtf8(c.before));
        const std::size_t shownBefore = prompter.shown().size();
        EXPECT_EQ(logic.typeEntry(c.row, c.col, QString::fromUtf8(c.typed)), c.accepted);
        EXPECT_EQ(logic.sheet().CellEntry(c.row, c.col), QString::fromUtf8(c.after));
        const QStringList shown = prompter.texts().mid(static_cast<qsizetype>(shownBefore));
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        else
            EXPECT_EQ(shown, QStringList{c.message});
        logic.discard();
    }
}

TEST_F(EntryRules, TheContractDateGoesIntoSi2AtOnce)
{
    writeSici(tmp, QStringLiteral("TabSici2"));
    // The date is expected in SI2 while the table file stays as it was, so its bytes are kept for
    // the comparison.
    const QByteArray tableBefore = tmp.readFile(QStringLiteral("TabSici2.vts"));
    ASSERT_TRUE(open(QStringLiteral("TabSici2")));
    EXPECT_TRUE(logic.typeEntry(12, 4, QStringLiteral("5/3/2016")));
    EXPECT_EQ(logic.sheet().CellFormattedText(12, 4), QStringLiteral("05/03/2016"));

    // A separate state is loaded from the folder, which proves that the date reached the disk
    // without a call to save.
    store::SurveyState reread;
    store::LoadContractInfo(reread, tmp.folder());
    EXPECT_EQ(reread.text(QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE")), QStringLiteral("05/03/2016"));
    // TabSici2 fills the NonDIRIGENTE key; the date under the other key must stay empty.
    EXPECT_EQ(reread.text(QStringLiteral("SICI_DataContrIntegrDIRIGENTE")), QString());
    EXPECT_EQ(tmp.readFile(QStringLiteral("TabSici2.vts")), tableBefore) << "the table itself is not saved";

    // Another date row of the table does not touch SI2.ini.
    logic.sheet().SetCellString(12, 2, QStringLiteral("GEN197"));
    EXPECT_TRUE(logic.typeEntry(12, 4, QStringLiteral("01/01/2016")));
    store::LoadContractInfo(reread, tmp.folder());
    EXPECT_EQ(reread.text(QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE")), QStringLiteral("05/03/2016"));
}

TEST_F(EntryRules, SomeCellsRefuseTheEditBeforeItStarts)
{
    writeTable(tmp, QStringLiteral("Tab12"));
    ASSERT_TRUE(open(QStringLiteral("Tab12")));
    struct Start
    {
        int row;
        bool refused;
    };
    // Rows 18 and 19 lie between refused rows and are still open, so the refusal follows single
    // rows and not one block.
    for (const Start s : {Start{13, false}, Start{14, true}, Start{17, true}, Start{18, false},
                          Start{19, false}, Start{20, true}, Start{54, true}}) {
        SCOPED_TRACE(s.row);
        // Discarding first makes sure that the change mark checked below comes from this start and
        // not from the previous turn.
        logic.discard();
        logic.sheet().MoveActiveCell(s.row, 5);
        const std::size_t before = prompter.shown().size();
        // A true result means that the cell must not go into editing, the reverse of typeEntry,
        // where true means accepted.
        EXPECT_EQ(logic.startEdit(), s.refused);
        EXPECT_TRUE(logic.saveEnabled()) << "every start of an edit marks the table changed";
        EXPECT_FALSE(logic.printEnabled());
        if (s.refused) {
            ASSERT_EQ(prompter.shown().size(), before + 1);
            EXPECT_EQ(prompter.shown().back().text, texts::tab12IisRefused());
            EXPECT_EQ(prompter.shown().back().caption, QStringLiteral("Attenzione"));
            EXPECT_EQ(prompter.shown().back().icon, base::Prompter::Icon::Warning);
        }
    }

    writeTable(tmp, QStringLiteral("TabXX18"));
    // Column 13 is refused when the setting is "1" and can be edited when it is "0".
    for (const char *kind : {"0", "1"}) {
        state.setText(QStringLiteral("TIPOENTE_UNIONE_COMUNI"), QString::fromLatin1(kind));
        ASSERT_TRUE(open(QStringLiteral("TabXX18")));
        logic.sheet().MoveActiveCell(10, 13);
        EXPECT_EQ(logic.startEdit(), QByteArray(kind) == "1");
        // typeEntry stands on the left of the && and therefore runs in both rounds, but its result
        // matters only for "1". A caller that skips startEdit is refused as well.
        EXPECT_FALSE(logic.typeEntry(10, 13, QStringLiteral("5")) && QByteArray(kind) == "1");
        logic.discard();
    }
    // Both messages belong to the round with "1": one from startEdit and one from typeEntry.
    EXPECT_EQ(prompter.texts().count(texts::tab18UnionColumnRefused()), 2);
}

TEST_F(EntryRules, PercentCellsOfTheReportTablesKeepTheTypedValue)
{
    writeTable(tmp, QStringLiteral("TabXX18"), [](grid::Workbook &wb) {
        // A "0%" format multiplies by 100 for display and would show 50 as 5000%, while "0\%" just
        // adds the sign. Both halves of the row must end up showing the number as typed.
        wb.setNumberFormat(grid::CellRange(10, 3, 10, 6), QStringLiteral("0%"));
        wb.setNumberFormat(grid::CellRange(10, 7, 10, 17), QStringLiteral("0\\%"));
        wb.SetCellFormula(10, 18, QStringLiteral("SUM(C10:Q10)"));
    });
    ASSERT_TRUE(open(QStringLiteral("TabXX18")));
    EXPECT_TRUE(logic.typeEntry(10, 5, QStringLiteral("50")));
    EXPECT_EQ(logic.sheet().CellFormattedText(10, 5), QStringLiteral("50%"));
    // The cell has to hold 50 and not 0.5, or the row total would mix two scales.
    EXPECT_EQ(logic.sheet().CellNumber(10, 5), 50.0);
    EXPECT_EQ(logic.sheet().CellNumberFormat(10, 6), QStringLiteral("0%")) << "only the cell typed into";
    EXPECT_TRUE(logic.typeEntry(10, 8, QStringLiteral("30")));
    EXPECT_EQ(logic.sheet().CellFormattedText(10, 8), QStringLiteral("30%"));
    EXPECT_EQ(logic.sheet().CellNumberFormat(10, 8), QStringLiteral("0\\%"));
    // 50 from a "0%" cell and 30 from a "0\%" cell make 80, which works because both are stored on
    // the same scale.
    EXPECT_EQ(logic.sheet().CellNumber(10, 18), 80.0) << "the row total adds both up";
}

TEST_F(EntryRules, LockedCellsAndCellsOutsideTheTableRefuse)
{
    // Row 55 of column 12 becomes a locked total; the other two positions tried below lie outside
    // the table. All three attempts show a message.
    writeTable(tmp, QStringLiteral("Tab1"), [](grid::Workbook &wb) { lockedSum(wb, 55, 12, 11, 54); });
    ASSERT_TRUE(open(QStringLiteral("Tab1")));
    EXPECT_FALSE(logic.typeEntry(55, 12, QStringLiteral("3")));
    EXPECT_EQ(logic.sheet().CellFormula(55, 12), QStringLiteral("SUM(L11:L54)"));
    EXPECT_FALSE(logic.typeEntry(66, 1, QStringLiteral("3")));
    EXPECT_FALSE(logic.typeEntry(10, 14, QStringLiteral("3")));
    EXPECT_EQ(prompter.texts().size(), 3);
    EXPECT_EQ(prompter.texts().first(), texts::lockedCell());
}

TEST_F(EntryRules, NumbersTheTransmissionFieldCannotHoldAreRefusedNamingTheLargest)
{
    // The names give the number of whole digits a field can hold, and the text quotes the largest
    // value in Italian notation.
    const QString eight = texts::tooLargeForTransmission(QStringLiteral("99.999.999"));
    const QString eightDecimals = texts::tooLargeForTransmission(QStringLiteral("99.999.999,99"));
    const QString twelve = texts::tooLargeForTransmission(QStringLiteral("999.999.999.999"));
    const QString nine = texts::tooLargeForTransmission(QStringLiteral("999.999.999"));
    // The limit depends on table and column. Where the value before is not empty, the refusal
    // keeps it: 100000000 over 4 leaves the 4. In Tab1 column 11 a fraction is judged after
    // rounding, so 99999999,5 counts as 100000000 and is refused. The sign does not use up a
    // digit: -999999999999 still fits the twelve digits of Tab15_1. Column 3 of Tab1 has no such
    // field and takes twelve digits freely.
    const Case cases[] = {
        {"Tab1 largest accepted", "Tab1", 12, 5, "4", "99.999.999", "99999999", {}, true},
        {"Tab1 one more refused, cell kept", "Tab1", 12, 5, "4", "100000000", "4", eight, false},
        {"Tab1 the digits of the issue", "Tab1", 12, 5, "", "123456789012345678901234567890", "", eight, false},
        {"Tab1 rounding past the field", "Tab1", 12, 11, "", "99999999,5", "", eight, false},
        {"Tab1 small negative as before", "Tab1", 12, 5, "", "-5", "-5", {}, true},
        {"Tab1 negative beyond the digits", "Tab1", 12, 5, "", "-100000000", "", eight, false},
        {"Tab1 column without a field", "Tab1", 12, 3, "", "123456789012", "123456789012", {}, true},
        {"Tab2 decimals largest", "Tab2", 11, 3, "", "99999999,99", "99999999,99", {}, true},
        {"Tab2 decimals one more", "Tab2", 11, 3, "", "100000000", "", eightDecimals, false},
        {"Tab15 negative largest", "Tab15_1", 12, 3, "", "-999999999999", "-999999999999", {}, true},
        {"Tab15 negative one more", "Tab15_1", 12, 3, "", "-1000000000000", "", twelve, false},
        {"Tab 19 hours largest", "TabXX19", 12, 3, "", "999999999", "999999999", {}, true},
        {"Tab 19 hours one more", "TabXX19", 12, 3, "", "1000000000", "", nine, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a newly written workbook, so a value stored by the one before cannot
        // influence it.
        writeTable(tmp, QString::fromLatin1(c.stem),
                   [&](grid::Workbook &wb) { wb.SetCellEntry(c.row, c.col, QString::fromUtf8(c.before)); });
        ASSERT_TRUE(open(QString::fromLatin1(c.stem)));
        const std::size_t shownBefore = prompter.shown().size();
        EXPECT_EQ(logic.typeEntry(c.row, c.col, QString::fromUtf8(c.typed)), c.accepted);
        EXPECT_EQ(logic.sheet().CellEntry(c.row, c.col), QString::fromUtf8(c.after));
        const QStringList shown = prompter.texts().mid(static_cast<qsizetype>(shownBefore));
        if (c.message.isEmpty())
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        else
            EXPECT_EQ(shown, QStringList{c.message});
        logic.discard();
    }
}
