#pragma once

#include <QString>
#include <functional>

#include "base/program_folder.h"
#include "base/prompter.h"
#include "store/survey_state.h"

namespace grid {
class Workbook;
}

namespace tables {

/// What the table window does with a table's totals when it is saved or closed: the
/// carries into SI2.ini and into the reconciliation table, the warnings about a few
/// inconsistencies inside the table, the questions that confirm closing a table whose
/// totals do not agree, and the comparison of Table 2 with Table 14.
///
/// Other workbooks ("TabRiconciliazione.vts", "Tab1.vts", "Tab14.vts") are read into the
/// hidden workbook handed in, so that the table on screen is not disturbed.
class ClosingChecks
{
public:
    /// All references must outlive the object.
    ClosingChecks(base::Prompter &prompter, store::SurveyState &state, const base::ProgramFolder &folder,
                  grid::Workbook &background);

    /// Lets pending screen events run around the reading of another workbook.
    void setKeepResponsive(std::function<void()> keepResponsive)
    {
        m_keepResponsive = std::move(keepResponsive);
    }

    /// The carries and warnings of table `tag`, in their fixed order: the fund of Table
    /// 15 into SI2.ini, the totals of Tables 12, 13 and 14 into the reconciliation table,
    /// the establishment warning of Table 1 and the notes warnings of "Tab 18" and of the
    /// reconciliation table. Each step acts only for its own table. Throws base::Error
    /// when SI2.ini or the reconciliation table cannot be read or written.
    void runClosingCarries(const QString &tag, const grid::Workbook &table);

    /// The questions asked before table `tag` closes. Returns false when the user answered
    /// No (the table stays open). Throws base::Error when "Tab1.vts" cannot be read.
    bool confirmClose(const QString &tag, const grid::Workbook &table);

    /// Compares the staff kinds of the saved Table 2 with the spending of "Tab14.vts"; when
    /// they disagree, lists why and asks whether to show Table 14. Returns true when the
    /// user wants Table 14. Throws base::Error when "Tab14.vts" cannot be read.
    bool checkTab2AgainstTab14(const grid::Workbook &tab2);
    /// The same comparison told as a notice, without the offer (the save came from the
    /// main window, which is on its way elsewhere). Throws as checkTab2AgainstTab14().
    void noticeTab2AgainstTab14(const grid::Workbook &tab2);

    /// After Table 15 (1) or (2) has closed: when it holds data and the contract date and
    /// note of the matching contract-information table are both missing, offers to open
    /// that table. Returns its item code when the user accepts, else 0.
    int offerContractInformation(const QString &tag, const grid::Workbook &table);

private:
    void carryFund(const QString &key, double amount);
    void carryIntoReconciliation(const QString &tag, const grid::Workbook &table);
    void readBackground(const QString &fileName);
    bool askYesNo(const QString &text);
    /// The lines of the Table 2 / Table 14 comparison, empty when they agree.
    QString tab2AgainstTab14Lines(const grid::Workbook &tab2);

    base::Prompter &m_prompter;
    store::SurveyState &m_state;
    const base::ProgramFolder &m_folder;
    grid::Workbook &m_background;
    std::function<void()> m_keepResponsive;
};

} // namespace tables
