#pragma once

#include <QProxyStyle>

namespace app::ui {

/// The platform's style, with the program's own picture on the button that shows the tools a
/// bar has no room for. The style's own picture is an image file, and reading it loaded
/// every image format the system has before the main window could show.
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace app::ui
