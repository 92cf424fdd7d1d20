#pragma once

#include <vector>

#include <QString>

#include "base/program_folder.h"
#include "base/prompter.h"

namespace tables {

/// One table of the recovery list.
struct RecoveryItem
{
    QString text;     // "Tabella 1"
    QString fileName; // "Tab1.vts"
};

/// The tables that can be restored, in the order of the list: the 21 tables of the
/// return, then SICI(1) and SICI(2).
const std::vector<RecoveryItem>& recoveryItems();

/// "Recupero Tabella Corrotta": replaces a table workbook of the program folder with the
/// copy that its last successful save left in "BackupTab".
class TableRecovery
{
public:
    TableRecovery(const base::ProgramFolder& folder, base::Prompter& prompter);

    /// "Recupera" with these items ticked (indexes into recoveryItems()). Returns true
    /// when a table was restored.
    bool recover(const std::vector<int>& ticked);
    /// After a first successful recovery "Recupera" also closes the dialog, from then on.
    bool closeAfterRecover() const { return m_closeAfterRecover; }

private:
    base::ProgramFolder m_folder;
    base::Prompter& m_prompter;
    bool m_closeAfterRecover = false;
};

} // namespace tables
