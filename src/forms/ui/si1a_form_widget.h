#pragma once

#include <array>

#include "forms/si1a_form_logic.h"
#include "forms/ui/form_widget.h"

class QLabel;

namespace forms::ui {

class FieldEditors;

/// The form S.I. 1A (`TdlgDetailSI_1A`), item code 31: the pages "COMUNI", "UNIONE
/// COMUNI" and "COMUNITA' MONTANE", of which only the one of the entity's kind shows its
/// contents.
class Si1aFormWidget : public FormWidget
{
    Q_OBJECT

public:
    Si1aFormWidget(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter,
                   QWidget* parent = nullptr);

    void load() override;
    bool save() override;
    bool isModified() const override { return m_logic.isModified(); }
    void discard() override;

protected:
    void tick() override;

private:
    QWidget* buildPage(const Si1aPage& page);
    QWidget* buildCodes(const Si1aPage& page, QWidget* parent);
    void refresh();
    void print();
    void closeForm();

    const base::ProgramFolder& m_folder;
    Si1aFormLogic m_logic;
    FieldEditors* m_editors;
    std::array<QWidget*, 3> m_contents{};
    QLabel* m_directorWarning = nullptr;
    QLabel* m_functionsWarning = nullptr;
};

} // namespace forms::ui
