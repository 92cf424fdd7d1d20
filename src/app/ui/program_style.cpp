/*
 * Supplies the program's own overflow pictures for the two tool bar extension buttons and leaves
 * the other standard icons to the base style.
 */
#include "app/ui/program_style.h"

#include <QStyleOption>
#include <QWidget>

#include "app/ui/artwork.h"

namespace app::ui {

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    // The option's direction wins over the widget's; with both null, left-to-right applies.
    const Qt::LayoutDirection direction =
        option ? option->direction : widget ? widget->layoutDirection() : Qt::LeftToRight;
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton:
        return artwork::overflowIcon(Qt::Horizontal, direction);
    case SP_ToolBarVerticalExtensionButton:
        return artwork::overflowIcon(Qt::Vertical, direction);
    default:
        return QProxyStyle::standardIcon(which, option, widget);
    }
}

} // namespace app::ui
