#pragma once

#include <functional>

#include <QWidget>

#include "app/item_window.h"

class QLabel;

namespace app::ui {

/// Stands in the work area for an information form whose window is not part of this
/// build: it shows the form's caption and a note, holds no data and is never modified.
/// Its close button ends the item like a form's close button does.
class PlaceholderFormWindow : public QWidget, public ItemWindow
{
    Q_OBJECT

public:
    PlaceholderFormWindow(int itemCode, QWidget* workArea, std::function<void()> onClosed);

    void show() override { QWidget::show(); }
    void hide() override { QWidget::hide(); }
    bool isShown() const override { return isVisible(); }
    bool load() override { return true; }
    bool isModified() const override { return false; }
    bool save() override { return true; }
    void discard() override {}

private:
    std::function<void()> m_onClosed;
};

} // namespace app::ui
