#pragma once

#include <QWidget>

namespace app::ui {

/// The main window's work area (`pnlForm`): every child widget placed in it is embedded
/// without border and kept filling it, so item windows only need to be its children.
class WorkArea : public QWidget
{
    Q_OBJECT

public:
    explicit WorkArea(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void fill(QWidget* child) const;
};

} // namespace app::ui
