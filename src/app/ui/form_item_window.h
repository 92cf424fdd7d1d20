#pragma once

#include "app/item_window.h"
#include "forms/ui/form_widget.h"

namespace app::ui {

/// An information form hosted by the main window's work area. The form widget is a child
/// of the work area (which owns it); this adapter only forwards.
class FormItemWindow : public ItemWindow
{
public:
    explicit FormItemWindow(forms::ui::FormWidget* form)
        : m_form(form)
    {
    }

    void show() override { m_form->show(); }
    void hide() override { m_form->hide(); }
    bool isShown() const override { return m_form->isVisible(); }
    bool load() override
    {
        m_form->load();
        return true;
    }
    bool isModified() const override { return m_form->isModified(); }
    bool save() override { return m_form->save(); }
    void discard() override { m_form->discard(); }

    forms::ui::FormWidget* widget() const { return m_form; }

private:
    forms::ui::FormWidget* m_form;
};

} // namespace app::ui
