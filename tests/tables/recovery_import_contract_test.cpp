/*
 * Checks the ways a table receives content other than typing: a damaged file is restored from its
 * copy in BackupTab, last year's closing staff figures are imported, and a contract code is
 * written into the header cells. Tables live in a temporary program folder or in a workbook in
 * memory. A scripted prompter plays the user, handing out its answers in order and recording the
 * messages, so a test compares both the resulting content and what was said. An operation that
 * asked one question too many would therefore shift the answers of the steps after it.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"
#include "tables/contract_code.h"
#include "tables/previous_year_import.h"
#include "tables/table_recovery.h"

using namespace tables;
using Answer = base::Prompter::Answer;

// The position in this list is what recover() takes, so the order is part of the contract: the
// tests below pass 9 for Tab10, 20 for TabRiconciliazione and 22 for TabSici2.
TEST(TableRecovery, EveryTableWithACopyInOrder)
{
    const auto& items = recoveryItems();
    // Stops the test on a wrong size, because the lines below index up to 22 and would read past
    // the end of a shorter list.
    ASSERT_EQ(items.size(), 23u);
    EXPECT_EQ(items[0].text, QStringLiteral("Tabella 1"));
    EXPECT_EQ(items[9].fileName, QStringLiteral("Tab10.vts"));
    EXPECT_EQ(items[14].text, QStringLiteral("Tabella 15_1"));
    EXPECT_EQ(items[16].fileName, QStringLiteral("TabXX18.vts"));
    EXPECT_EQ(items[19].text, QStringLiteral("Tabella 2A"));
    EXPECT_EQ(items[20].fileName, QStringLiteral("TabRiconciliazione.vts"));
    EXPECT_EQ(items[21].text, QStringLiteral("SICI(1) - dirigenti"));
    EXPECT_EQ(items[21].fileName, QStringLiteral("TabSici1.vts"));
    EXPECT_EQ(items[22].fileName, QStringLiteral("TabSici2.vts"));
}

TEST(TableRecovery, RestoresAContractTableFromItsCopy)
{
    testsupport::TempProgramFolder tmp;
    tmp.writeFile(QStringLiteral("TabSici2.vts"), "danneggiata");
    tmp.writeFile(QStringLiteral("BackupTab/TabSici2.vts"), "copia sici");
    testsupport::ScriptedPrompter prompter{Answer::Yes};
    TableRecovery recovery(tmp.folder(), prompter);
    // 22 is the last position of the 23 items.
    EXPECT_TRUE(recovery.recover({22}));
    EXPECT_EQ(tmp.readFile(QStringLiteral("TabSici2.vts")), QByteArray("copia sici"));
}

TEST(TableRecovery, RestoresOneTableFromItsCopy)
{
    testsupport::TempProgramFolder tmp;
    tmp.writeFile(QStringLiteral("Tab10.vts"), "danneggiata");
    tmp.writeFile(QStringLiteral("BackupTab/Tab10.vts"), "copia");
    // Yes belongs to the first recover({9}) and No to the second. The refused selections in
    // between must use up neither.
    testsupport::ScriptedPrompter prompter{Answer::Yes, Answer::No};
    TableRecovery recovery(tmp.folder(), prompter);

    // Two positions and none at all are refused alike, each with its own message, before any file
    // is touched.
    EXPECT_FALSE(recovery.recover({1, 2}));
    EXPECT_FALSE(recovery.recover({}));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Bisogna selezionare una ed una sola tabella."),
                                             QStringLiteral("Bisogna selezionare una ed una sola tabella.")}));
    // Refused selections leave this false; it turns true only once a restore has succeeded.
    EXPECT_FALSE(recovery.closeAfterRecover());

    EXPECT_TRUE(recovery.recover({9}));
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab10.vts")), QByteArray("copia"));
    // The copy stays in BackupTab after the restore, so the same table can be recovered again.
    EXPECT_EQ(tmp.readFile(QStringLiteral("BackupTab/Tab10.vts")), QByteArray("copia"));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Ripristino eseguito con successo"));
    EXPECT_TRUE(recovery.closeAfterRecover());

    // New content that differs from the copy, so that a restore going ahead in spite of the No
    // would show.
    tmp.writeFile(QStringLiteral("Tab10.vts"), "nuova");
    EXPECT_FALSE(recovery.recover({9})); // answered No
    EXPECT_EQ(tmp.readFile(QStringLiteral("Tab10.vts")), QByteArray("nuova"));
}

TEST(TableRecovery, MissingCopyIsReported)
{
    testsupport::TempProgramFolder tmp;
    tmp.writeFile(QStringLiteral("TabRiconciliazione.vts"), "attuale");
    testsupport::ScriptedPrompter prompter{Answer::Yes};
    TableRecovery recovery(tmp.folder(), prompter);
    EXPECT_FALSE(recovery.recover({20}));
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Spiacente, ma non esiste una copia della tabella da ripristinate."));
    // The current file must outlive a failed restore. Removing it before looking for the copy
    // would leave the user with no table at all.
    EXPECT_EQ(tmp.readFile(QStringLiteral("TabRiconciliazione.vts")), QByteArray("attuale"));
}

namespace {

/// A Tab1 with locked cells and protection on, as the template has it.
void tab1(grid::Workbook& wb)
{
    wb.SetMaxRow(65);
    wb.SetMaxCol(13);
    // Two markers: 99 sits in a row the import overwrites, 7 in row 55, which it must leave alone.
    wb.SetCellNumber(30, 3, 99);
    wb.SetCellNumber(55, 3, 7);
    wb.SetEnableProtection(true);
}

} // namespace

TEST(PreviousYearImport, CopiesLastYearsClosingStaff)
{
    testsupport::TempProgramFolder tmp;
    grid::Workbook previous;
    previous.SetMaxRow(65);
    previous.SetMaxCol(13);
    // Columns 12 and 13 of last year feed columns 3 and 4 of the same row: the 5 in (11, 12)
    // arrives in (11, 3), the 7 in (11, 13) in (11, 4). The 100 in row 55 must not arrive
    // anywhere.
    previous.SetCellNumber(11, 12, 5);
    previous.SetCellNumber(11, 13, 7);
    previous.SetCellNumber(55, 12, 100);
    previous.WriteWorkbook(tmp.path(QStringLiteral("Tab1.vts")), grid::FILE_TYPE_VTS);

    grid::Workbook table;
    tab1(table);
    testsupport::ScriptedPrompter prompter{Answer::Yes};
    EXPECT_TRUE(importPreviousYear(table, QStringLiteral("Tab1"), tmp.path(QStringLiteral("Tab1.vts")), prompter));
    EXPECT_EQ(table.CellNumber(11, 3), 5.0);
    EXPECT_EQ(table.CellNumber(11, 4), 7.0);
    EXPECT_EQ(table.CellNumber(30, 3), 0.0); // overwritten with the empty source
    EXPECT_EQ(table.CellNumber(55, 3), 7.0); // row 55 never touched
    // Recalculation has to be on when the import returns, or formulas would stop following later
    // entries.
    EXPECT_TRUE(table.AutoRecalc());
    // One question before the import and one closing message after it.
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Informazione"));
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral(
        "Con questo comando, si leggono dall'archivio dell'anno precedente le due ultime colonne (uomini \re donne "
        "presenti al 31-12-2015)")));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Operazione eseguita."));
}

TEST(PreviousYearImport, MissingFolderNoAndContractTables)
{
    grid::Workbook table;
    tab1(table);
    testsupport::ScriptedPrompter missing{Answer::Yes};
    // The result is true although nothing was read: it follows the user's Yes, and the failure is
    // told by the message alone. A caller can't take true to mean that figures were copied.
    EXPECT_TRUE(importPreviousYear(table, QStringLiteral("Tab1"), QStringLiteral("/nessuna/RUOLA2015/Tab1.vts"), missing));
    EXPECT_EQ(missing.texts().last(),
              QStringLiteral("Operazione fallita: impossibilità nell'aprire l'archivio dell'anno precedente. "));
    EXPECT_EQ(table.CellNumber(30, 3), 99.0);

    testsupport::ScriptedPrompter no{Answer::No};
    // After a No only the question has been shown. The path "x" is not reported as missing, so it
    // was not tried.
    EXPECT_FALSE(importPreviousYear(table, QStringLiteral("Tab1"), QStringLiteral("x"), no));
    EXPECT_EQ(no.shown().size(), 1u);

    // The contract tables take nothing from the previous year: they say so, and ask nothing.
    for (const QString &tag : {QStringLiteral("TabSici1"), QStringLiteral("TabSici2")}) {
        // No answers are scripted here, as these tables show a plain notice and return false.
        testsupport::ScriptedPrompter sici;
        EXPECT_FALSE(importPreviousYear(table, tag, QStringLiteral("x"), sici));
        ASSERT_EQ(sici.shown().size(), 1u);
        EXPECT_EQ(sici.shown()[0].icon, base::Prompter::Icon::Information);
        EXPECT_EQ(sici.shown()[0].text,
                  QStringLiteral("Le tabelle SICI non riprendono alcun dato dall'archivio dell'anno precedente: "
                                 "vanno compilate per l'anno in corso."));
    }
    // None of the four calls above may have changed the marker in row 30.
    EXPECT_EQ(table.CellNumber(30, 3), 99.0);
}

TEST(ContractCode, ChoicesAndWrites)
{
    ASSERT_EQ(contractCodes().size(), 7u);
    testsupport::ScriptedPrompter prompter;
    // Exactly one position must be selected. Two give no value and a message; a single one is
    // handed back as it is, ready to index contractCodes().
    EXPECT_EQ(selectContractCode({1, 6}, prompter), std::nullopt);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Bisogna selezionare una ed una sola opzione.")});
    EXPECT_EQ(selectContractCode({6}, prompter), 6);

    grid::Workbook table;
    table.SetMaxRow(77);
    table.SetMaxCol(15);
    table.SetEnableProtection(true);
    // The first entry writes blanks, not empty strings: four spaces in column 7 and three in
    // column 8.
    writeContractCode(table, contractCodes()[0]);
    EXPECT_EQ(table.CellText(4, 7), QStringLiteral("    "));
    EXPECT_EQ(table.CellText(4, 8), QStringLiteral("   "));
    // Writing again replaces the blanks, with protection still on.
    writeContractCode(table, contractCodes()[6]);
    EXPECT_EQ(table.CellText(4, 7), QStringLiteral("PRTN"));
    EXPECT_EQ(table.CellText(4, 8), QStringLiteral("  Provincia Autonoma di Trento"));
    // The active cell ends on (4, 8), the description written beside the code.
    EXPECT_EQ(table.Row(), 4);
    EXPECT_EQ(table.Col(), 8);
}
