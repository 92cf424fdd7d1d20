/*
 * Holds the fixed list of contract codes, turns the ticked items into one index into it, and
 * writes a chosen entry into two cells of the table. The index only has meaning against
 * contractCodes(), so the order of the list decides what a selection writes.
 */
#include "tables/contract_code.h"

namespace tables {

const std::vector<ContractCode>& contractCodes()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. The first entry holds blanks, not empty strings.
    static const std::vector<ContractCode> codes = {
        {QStringLiteral("VUOTO"), QStringLiteral("    "), QStringLiteral("   ")},
        {QStringLiteral("RALN  => Regioni ed autonomie locali"), QStringLiteral("RALN"),
         QStringLiteral("  Regioni ed autonomie locali")},
        {QStringLiteral("RESI   => Regione Sicilia"), QStringLiteral("RESI"), QStringLiteral("  Regione Sicilia")},
        {QStringLiteral("REVA  => Regione Val D'Aosta"), QStringLiteral("REVA"), QStringLiteral("  Regione Val D'Aosta")},
        {QStringLiteral("REFR  => Regione Friuli Venezia Giulia"), QStringLiteral("REFR"),
         QStringLiteral("  Regione Friuli Venezia Giulia")},
        {QStringLiteral("PRBZ  => Provincia Autonoma di Bolzano"), QStringLiteral("PRBZ"),
         QStringLiteral("  Provincia Autonoma di Bolzano")},
        {QStringLiteral("PRTN  => Provincia Autonoma di Trento"), QStringLiteral("PRTN"),
         QStringLiteral("  Provincia Autonoma di Trento")},
    };
    return codes;
}

std::optional<int> selectContractCode(const std::vector<int>& ticked, base::Prompter& prompter)
{
    // The size is tested first so that ticked[0] is not read from an empty list. With seven
    // entries, index 6 passes and 7 gets the message.
    if (ticked.size() != 1 || ticked[0] < 0 || ticked[0] >= static_cast<int>(contractCodes().size())) {
        prompter.message(QStringLiteral("Bisogna selezionare una ed una sola opzione."), base::Prompter::Icon::Information);
        return std::nullopt;
    }
    return ticked[0];
}

void writeContractCode(grid::Workbook& table, const ContractCode& choice)
{
    table.MoveActiveCell(4, 7);
    table.SetCellString(4, 7, choice.code);
    table.MoveActiveCell(4, 8);
    table.SetCellString(4, 8, choice.description);
}

} // namespace tables
