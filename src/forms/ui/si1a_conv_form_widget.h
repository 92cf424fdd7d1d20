/*
 * Declares a form widget that leaves values and rules to a logic object and holds only the editors
 * and warning labels that display them.
 */
#pragma once

#include <array>

#include "forms/si1a_conv_form_logic.h"
#include "forms/ui/form_widget.h"

class QLabel;

namespace forms::ui {

class FieldEditors;

/// The form S.I. 1A CONV (`TdlgDetailSI_1A_CONV`), item code 33: five agreements, one
/// page each.
class Si1aConvFormWidget : public FormWidget
{
    Q_OBJECT

public:
    Si1aConvFormWidget(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter,
                       QWidget* parent = nullptr);

    void load() override;
    bool save() override;
    bool isModified() const override { return m_logic.isModified(); }
    void discard() override;

protected:
    void tick() override;

private:
    QWidget* buildPage(int n);
    void refresh();
    void print();
    void closeForm();

    // Held by reference and used again for each print, so the folder must outlive the form.
    const base::ProgramFolder& m_folder;
    Si1aConvFormLogic m_logic;
    FieldEditors* m_editors;
    // Entry n - 1 belongs to page n; buildPage() fills it.
    std::array<QLabel*, Si1aConvFormLogic::PAGE_COUNT> m_warnings{};
    QLabel* m_stipulationWarning = nullptr;
};

} // namespace forms::ui
