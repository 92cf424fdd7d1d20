#pragma once

#include <QString>
#include <optional>

#include "base/program_folder.h"
#include "base/prompter.h"
#include "store/survey_state.h"

namespace grid {
class Workbook;
}

namespace tables {

/// What the end of an edit decided.
struct EndEditResult
{
    /// The grid must not store the edit string: the entry was dropped (the cell keeps what
    /// it had) or a rule has already stored the value itself.
    bool cancel = false;
    /// The entry was refused (a message was shown, or the entry was silently dropped).
    bool refused = false;
};

/// The rules that act while the user types into a table: which cells refuse an edit
/// before it starts, and how a finished entry is checked and normalised. They work on
/// the active cell of the table's workbook. Every refusal shows its message through the
/// Prompter.
class EntryRules
{
public:
    /// `state` gives TIPOENTE_UNIONE_COMUNI and receives the contract date of the SICI
    /// tables, written into SI2.ini of `folder` at once. All references must outlive the
    /// rules.
    EntryRules(base::Prompter &prompter, store::SurveyState &state, const base::ProgramFolder &folder);

    /// The start of an edit of the active cell of `wb`, table `tag`. Returns true when the
    /// edit is refused (the message has been shown).
    bool refuseStart(const QString &tag, const grid::Workbook &wb);

    /// The end of an edit of the active cell with the typed text `entry`. A rule may empty
    /// `entry` (the grid then stores an empty cell), cancel the edit (the cell keeps its
    /// content), or store a normalised value itself and cancel. In "Tab 18" and "Tab 19" a
    /// cell whose format scales by 100 takes the format 0\% first, so that 50 shows as
    /// "50%" and stays the number 50.
    EndEditResult endEdit(const QString &tag, grid::Workbook &wb, QString &entry);

    /// A whole number as typed here: an optional sign and digits, blanks around ignored.
    static std::optional<qlonglong> parseWhole(const QString &text);

private:
    EndEditResult refuseAndEmpty(const QString &message, QString &entry);
    EndEditResult numericFailure(const QString &tag);
    /// The row kinds of the contract-information tables; nothing for a plain number row.
    std::optional<EndEditResult> siciEntry(const QString &tag, grid::Workbook &wb, const QString &entry);
    void storeContractDate(const QString &tag, const QString &shownDate);

    base::Prompter &m_prompter;
    store::SurveyState &m_state;
    const base::ProgramFolder &m_folder;
};

/// The table is one of the two contract-information tables.
bool isSiciTable(const QString &tag);

} // namespace tables
