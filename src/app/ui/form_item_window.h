#pragma once

#include <functional>

#include "app/item_window.h"
#include "forms/ui/form_widget.h"

namespace app::ui {

/// An information form hosted by the main window's work area. The form widget is built the
/// first time the form is needed (shown or loaded), not with the main window, so the
/// program starts without building forms the user may never open. The widget is a child of
/// the work area (which owns it); this adapter only builds and forwards.
class FormItemWindow : public ItemWindow
{
public:
    explicit FormItemWindow(std::function<forms::ui::FormWidget*()> build)
        : m_build(std::move(build))
    {
    }

    void show() override { widget()->show(); }
    void hide() override
    {
        if (m_form)
            m_form->hide();
    }
    bool isShown() const override { return m_form && m_form->isVisible(); }
    bool load() override
    {
        widget()->load();
        return true;
    }
    bool isModified() const override { return m_form && m_form->isModified(); }
    bool save() override { return !m_form || m_form->save(); }
    void discard() override
    {
        if (m_form)
            m_form->discard();
    }

    bool showField(const QString& key) override { return widget()->showField(key); }

    /// The form widget, built now if it was not yet.
    forms::ui::FormWidget* widget()
    {
        if (!m_form)
            m_form = m_build();
        return m_form;
    }
    bool isBuilt() const { return m_form != nullptr; }

private:
    std::function<forms::ui::FormWidget*()> m_build;
    forms::ui::FormWidget* m_form = nullptr;
};

} // namespace app::ui
