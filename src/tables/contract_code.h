#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "base/prompter.h"
#include "grid/workbook.h"

namespace tables {

/// One choice of the contract code chooser of Table 19.
struct ContractCode
{
    QString listText;
    QString code;        // written into (4, 7)
    QString description; // written into (4, 8)
};

/// The seven choices, "VUOTO" first.
const std::vector<ContractCode>& contractCodes();

/// "Seleziona" with these items ticked: the index of the one item, or nothing after the
/// message asking for exactly one.
std::optional<int> selectContractCode(const std::vector<int>& ticked, base::Prompter& prompter);

/// Writes the code into (4, 7) and the description into (4, 8) of Table 19, through the
/// active cell, exactly as given (blanks included).
void writeContractCode(grid::Workbook& table, const ContractCode& choice);

} // namespace tables
