#pragma once

#include <vector>

#include "base/desktop_opener.h"
#include "base/program_folder.h"
#include "base/prompter.h"
#include "forms/field_def.h"
#include "forms/form_values.h"
#include "forms/report.h"
#include "store/survey_state.h"

namespace forms {

/// The logic of the form S.I. 1A CONV (`TdlgDetailSI_1A_CONV`): five agreements between
/// local entities, one page each ("Convenzione 1" .. "Convenzione 5"), with the keys
/// x1... to x5... of SI2.ini. Every radio group has the items "SI", "NO", "NULL".
class Si1aConvFormLogic
{
public:
    static constexpr int PAGE_COUNT = 5;

    struct Page
    {
        QString title;                // "Convenzione 1"
        std::vector<FieldDef> fields; // first question, lead-entity code, services 35 to 45
    };

    Si1aConvFormLogic(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter);

    static const std::vector<Page>& pages();
    /// Keys of the first question and of the lead-entity code of page 1 .. 5.
    static QString stipulationKey(int page);
    static QString leadCodeKey(int page);

    /// Opening: re-reads SI2.ini, copies the five pages into the values; then, by the
    /// entity's kind, the warning beside the first question of page 1 and that question's
    /// colour follow question 15 of S.I. 1A (kind "0": both; kind "2": the warning only;
    /// any other kind: neither changes). The form starts unmodified.
    void open();

    const FormValues& values() const { return m_values; }
    void setChoice(const QString& key, int index);
    void setText(const QString& key, const QString& text);

    /// Page n (1 .. 5): its warning "E' obbligatorio selezionare tutte le opzioni che
    /// seguono:" shows when its first answer is "SI"; its lead-entity code is required
    /// (yellow) when the answer is "NO".
    bool pageWarningVisible(int page) const;
    bool leadCodeRequired(int page) const;
    /// The warning "E' obbligatorio selezionare SI o NO" of page 1, and whether page 1's
    /// first question is yellow.
    bool stipulationWarningVisible() const { return m_stipulationWarning; }
    bool stipulationRequired() const { return m_stipulationRequired; }

    bool isModified() const { return m_modified; }
    /// How many times the values were written (by save, or by the close and print flows).
    int saveCount() const { return m_saves; }
    void discard() { m_modified = false; }
    /// Copies the five pages into the survey state, writes SI2.ini and shows the problems
    /// of the S.I. 1A check (which asks for agreement 1 when S.I. 1A question 15 is "SI").
    /// Returns false, still modified, when the file could not be written.
    bool save();

    /// The print, from the values as they stand.
    Report print() const;
    bool close();
    QString prepareCodeList();
    /// "Visualizza Lista Codici": prepareCodeList(), then the list opens with `opener`.
    void openCodeList(base::DesktopOpener& opener);

private:
    store::SurveyState& m_state;
    const base::ProgramFolder& m_folder;
    base::Prompter& m_prompter;

    FormValues m_values;
    bool m_modified = false;
    int m_saves = 0;
    bool m_stipulationWarning = true;
    bool m_stipulationRequired = true;
};

} // namespace forms
