#pragma once

#include <array>

#include "forms/cococo_form_logic.h"
#include "forms/ui/form_widget.h"

class QLabel;

namespace forms::ui {

class NumberBox;

/// The form S.I. 1 CoCoCo (`TdlgDetailCoCoCo`), item code 30.
class CoCoCoFormWidget : public FormWidget
{
    Q_OBJECT

public:
    CoCoCoFormWidget(store::SurveyState& state, const base::ProgramFolder& folder, base::Prompter& prompter,
                     QWidget* parent = nullptr);

    void load() override;
    bool save() override;
    bool isModified() const override { return m_logic.isModified(); }
    void discard() override;

protected:
    void tick() override;
    void showEvent(QShowEvent* event) override;

private:
    void edited(int box, double value);
    /// The values of the logic into the boxes.
    void showValues();
    /// What the logic has to say once the form is on screen.
    void afterShown();
    void showWarnings();
    void print();
    void closeForm();

    const base::ProgramFolder& m_folder;
    CoCoCoFormLogic m_logic;
    std::array<NumberBox*, CoCoCoFormLogic::COUNT> m_boxes{};
    std::array<QLabel*, CoCoCoFormLogic::WARNING_COUNT> m_warnings{};
    bool m_openingPending = false; // loaded, and its notices not yet shown
};

} // namespace forms::ui
