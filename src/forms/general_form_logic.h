#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "base/program_folder.h"
#include "base/prompter.h"
#include "forms/form_prompts.h"
#include "forms/form_values.h"
#include "forms/institution_lookup.h"
#include "forms/report.h"
#include "forms/tabcomp_rows.h"
#include "store/survey_state.h"

namespace forms {

/// The logic of the general information form "S.I. 1 - Generale" (`TdlgEnte`): its values
/// are the Ente.ini keys of the entity, the contacts, the numeric questions and TABCOMP.
/// The controls' values live here; the window shows them and hands every edit back.
///
/// Keys of the values: every text box under its Ente.ini key (`ENTE`, `BELFIORE`, ...,
/// `SUGG` for the notes), the two radio groups under `TIPOENTE` and
/// `TIPOENTE_UNIONE_COMUNI` (item indices), the number boxes under `zDOMANDA5` ...
/// `zDOMANDA40`. The check list of tables is kept apart (tableRows()).
class GeneralFormLogic
{
public:
    /// A text box: control name, key, most characters typed (0: no limit), yellow
    /// (required) or white, trimmed when shown and saved.
    struct TextField
    {
        QString control;
        QString key;
        int maxLength;
        bool required;
        bool trimmed;
    };
    /// A numeric question: control name, key, yellow or white.
    struct Question
    {
        QString control;
        QString key;
        int number;
        bool required;
        QString label;
    };

    static constexpr int NOTES_MAX_LENGTH = 1500;
    static constexpr int QUESTION_MAX_LENGTH = 5;

    /// `entityCode` gives the entity's survey code for the print, or an empty text after
    /// telling the user that it is missing.
    GeneralFormLogic(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter,
                     InstitutionLookup& institutions, std::function<QString()> entityCode);

    static const std::vector<TextField>& textFields();
    static const std::vector<Question>& questions();
    static const TextField* textField(const QString& key);

    /// Opening: copies the keys from the survey state into the values (persons' names and
    /// mail addresses trimmed; TIPOENTE chooses an item only when it is "0" or "1",
    /// TIPOENTE_UNIONE_COMUNI "1" or "2" else the first item), ticks the check list from
    /// TABCOMP, and starts as modified exactly when no population class is chosen.
    void open();

    const FormValues& values() const { return m_values; }
    const TabcompRows::Rows& tableRows() const { return m_rows; }

    /// Edits of the user; each change marks the form modified.
    void setText(const QString& key, const QString& text);
    void setChoice(const QString& key, int index);
    void setNumber(const QString& key, double value);
    void setTableRow(int row, bool ticked);

    /// The focus left the Belfiore field: BELFIORE takes the text at once, and the IGOP
    /// field takes the code found in the institutions, or is emptied after a message.
    void belfioreLeft();

    /// "Usa questo codice" of the code list: the Belfiore field takes the code as if typed
    /// (cut to the field's length), then the focus leaves it (belfioreLeft()).
    void useCadastralCode(const QString& code);
    /// The institutions for the code list; nothing after a message when they cannot be read.
    std::optional<QList<store::InstitutionRecord>> codeList();

    bool isModified() const { return m_modified; }
    /// How many times the values were written (by save, or by the close and print flows).
    int saveCount() const { return m_saves; }
    /// Drops the changes (the values stay as they are until the next opening).
    void discard() { m_modified = false; }
    /// Copies the values into the survey state, writes Ente.ini and shows the problems of
    /// the general check. Returns false, with the form still modified, when the file could
    /// not be written (the user has been told).
    bool save();

    /// The print preview: asks to save first when modified; the report shows the survey
    /// state.
    Report print();
    /// The close button's flow. Returns whether the form closes.
    bool close();

    HelpTopic help() const;
    QString prepareCodeList();
    /// The code list's spreadsheet file: prepareCodeList(), then the file opens with
    /// `opener`.
    void openCodeList(base::DesktopOpener& opener);

private:
    void storeValues();

    store::SurveyState& m_state;
    const base::ProgramFolder& m_folder;
    base::Prompter& m_prompter;
    InstitutionLookup& m_institutions;
    std::function<QString()> m_entityCode;

    FormValues m_values;
    TabcompRows::Rows m_rows{};
    bool m_modified = false;
    int m_saves = 0;
};

} // namespace forms
