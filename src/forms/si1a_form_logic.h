#pragma once

#include <optional>

#include "base/desktop_opener.h"
#include "base/program_folder.h"
#include "base/prompter.h"
#include "forms/form_values.h"
#include "forms/report.h"
#include "forms/si1a_pages.h"
#include "store/survey_state.h"

namespace forms {

/// The logic of the form S.I. 1A (`TdlgDetailSI_1A`): three versions of the questionnaire
/// (municipality, union, mountain community), all loaded and saved together, of which the
/// page of the entity's kind (TIPOENTE_UNIONE_COMUNI) is shown. Values are keyed by the
/// SI2.ini key of each control (si1aPages()).
class Si1aFormLogic
{
public:
    enum class Version { Municipality = 0, Union = 1, MountainCommunity = 2 };

    Si1aFormLogic(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter);

    /// Opening: re-reads SI2.ini into the survey state, copies every key of the three
    /// pages into the values (a radio group shows a stored index beyond its last item on
    /// the last item) and applies the dependent rules; the form starts unmodified.
    /// Throws nothing: SI2.ini reads its defaults when it cannot be read.
    void open();

    /// The page shown: "1" the union, "2" the mountain community, anything else the
    /// municipality.
    Version shownVersion() const;
    /// The dependent controls and the flashing warnings exist only for a municipality
    /// (kind exactly "0").
    bool rulesApply() const;

    const FormValues& values() const { return m_values; }

    /// Edits of the user; each change marks the form modified and reapplies the rules.
    /// A number above its box's maximum is brought back to the maximum.
    void setChoice(const QString& key, int index);
    void setNumber(const QString& key, double value);
    void setText(const QString& key, const QString& text);

    /// The Segretario choice of question 9 and the warning under question 9.
    bool secretaryChoiceVisible() const;
    bool directorWarningVisible() const;
    /// The warning "Obbligatoria risposta a domanda 29 e/o 30".
    bool functionsWarningVisible() const;

    bool isModified() const { return m_modified; }
    /// How many times the values were written (by save, or by the close and print flows).
    int saveCount() const { return m_saves; }
    void discard() { m_modified = false; }
    /// Copies the three pages into the survey state, writes SI2.ini and shows the problems
    /// of the S.I. 1A check. Returns false, still modified, when the file could not be
    /// written.
    bool save();

    /// The print of the page of the entity's kind, from the values as they stand (saved or
    /// not); nothing for a kind other than "0", "1", "2".
    std::optional<Report> print() const;
    /// The close button's flow. Returns whether the form closes.
    bool close();

    QString prepareCodeList();
    /// "Visualizza Lista Codici": prepareCodeList(), then the list opens with `opener`.
    void openCodeList(base::DesktopOpener& opener);

private:
    void applyRules();
    void storeValues();
    QString kind() const;

    store::SurveyState& m_state;
    const base::ProgramFolder& m_folder;
    base::Prompter& m_prompter;

    FormValues m_values;
    bool m_modified = false;
    int m_saves = 0;
};

} // namespace forms
