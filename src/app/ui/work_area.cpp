/*
 * Sizes embedded child widgets to the whole area, both when a child is polished and when the area
 * itself is resized.
 */
#include "app/ui/work_area.h"

#include <QChildEvent>

namespace app::ui {

WorkArea::WorkArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlForm"));
}

void WorkArea::fill(QWidget* child) const
{
    // A dialog parented here is a window of its own and keeps its geometry.
    if (!child->isWindow())
        child->setGeometry(rect());
}

void WorkArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QObject* object : children()) {
        if (auto* child = qobject_cast<QWidget*>(object))
            fill(child);
    }
}

void WorkArea::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // When ChildAdded arrives, the child may still be under construction and not yet castable to
    // QWidget.
    if (event->type() == QEvent::ChildPolished) {
        if (auto* child = qobject_cast<QWidget*>(event->child()))
            fill(child);
    }
}

} // namespace app::ui
