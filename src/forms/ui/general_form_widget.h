#pragma once

#include <functional>

#include <QHash>

#include "forms/general_form_logic.h"
#include "forms/ui/form_widget.h"

class QGridLayout;
class QListWidget;
class QPlainTextEdit;

namespace forms::ui {

class FormLineEdit;
class NumberBox;
class RadioGroup;

/// The general information form "S.I. 1 - Generale" (`TdlgEnte`, caption "Prospetto
/// Informativo"), item code 1: pages "ISTITUZIONE", "COMPONENTI COLLEGIO",
/// "RESPONSABILI" and "TAB. COMPILATE".
class GeneralFormWidget : public FormWidget
{
    Q_OBJECT

public:
    /// `entityCode` gives the entity's survey code for the print (or an empty text after
    /// telling the user that it is missing).
    GeneralFormWidget(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter,
                      InstitutionLookup& institutions, std::function<QString()> entityCode,
                      QWidget* parent = nullptr);

    void load() override;
    /// "Usa questo codice" of the code list: the Belfiore field takes the code and the IGOP
    /// field follows, as when the code is typed and the field is left.
    void useBelfiore(const QString& code);
    bool save() override;
    bool isModified() const override { return m_logic.isModified(); }
    void discard() override;

protected:
    void pageSelected(int page) override;

private:
    QWidget* buildInstitutionPage();
    QWidget* buildAuditorsPage();
    QWidget* buildContactsPage();
    QWidget* buildTablesPage();
    FormLineEdit* textBox(const QString& key, QWidget* parent);
    void addPerson(QGridLayout* grid, int& row, int person, QWidget* parent);

    void showValues();
    void belfioreLeft();
    void showCodeList();
    void notesChanged();
    void print();
    void closeForm();

    GeneralFormLogic m_logic;
    const base::ProgramFolder& m_folder;
    QHash<QString, FormLineEdit*> m_texts;
    QHash<QString, NumberBox*> m_numbers;
    RadioGroup* m_populationClass = nullptr;
    RadioGroup* m_entityKind = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QListWidget* m_tables = nullptr;
    bool m_showing = false;
};

} // namespace forms::ui
