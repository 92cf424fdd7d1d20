#pragma once

#include <QWidget>

namespace app::ui {

/// The borderless window shown while the program starts: the emblem and the heading,
/// centred on the screen. The main window destroys it when it is first shown.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SplashScreen(QWidget* parent = nullptr);

    /// Shows the window centred on the primary screen and paints it at once.
    void showAndPaint();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace app::ui
