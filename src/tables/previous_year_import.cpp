/*
 * Copies last year's closing staff figures into the opening columns of the current Table 1, once
 * the user has agreed. The earlier workbook is read into a temporary grid first, so a failed read
 * ends the import before a cell of the open table is touched. Tables other than Tab1 get a message
 * and no change.
 */
#include "tables/previous_year_import.h"

namespace tables {

bool importPreviousYear(grid::Workbook& table, const QString& tag, const QString& previousPath,
                        base::Prompter& prompter)
{
    using Answer = base::Prompter::Answer;
    if (tag != u"Tab1") {
        prompter.message(QStringLiteral("Le tabelle SICI non riprendono alcun dato dall'archivio dell'anno "
                                        "precedente: vanno compilate per l'anno in corso."),
                         base::Prompter::Icon::Information);
        return false;
    }
    const QString question =
        QStringLiteral("Con questo comando, si leggono dall'archivio dell'anno precedente le due ultime colonne "
                       "(uomini \re donne presenti al 31-12-") +
        QString::number(CA_PREVIOUS_YEAR) +
        QStringLiteral(") e si riportano nelle le prime due colonne di questa tabella (uomini e donne \r"
                       "presenti al 31-12-") +
        QString::number(CA_PREVIOUS_YEAR) + QStringLiteral(")\r\rProcedo ?");
    if (prompter.ask(QStringLiteral("Informazione"), question, base::Prompter::Icon::Question,
                     {Answer::Yes, Answer::No}, Answer::Yes) != Answer::Yes)
        return false;

    base::BusyCursor busy(prompter);
    grid::Workbook previous;
    try {
        previous.ReadWorkbook(previousPath);
    } catch (const grid::WorkbookError&) {
        prompter.message(QStringLiteral("Operazione fallita: impossibilità nell'aprire l'archivio dell'anno precedente. "));
        return true;
    }
    // 88 cells follow (44 rows, two columns), so recalculation is held off while they are written;
    // it has to come back on afterwards, or formulas would stop following later edits.
    table.SetAutoRecalc(false);
    for (int r = 11; r <= 54; ++r) {
        table.SetCellNumber(r, 3, previous.CellNumber(r, 12));
        table.SetCellNumber(r, 4, previous.CellNumber(r, 13));
    }
    table.SetAutoRecalc(true);
    prompter.message(QStringLiteral("Operazione eseguita."));
    return true;
}

} // namespace tables
