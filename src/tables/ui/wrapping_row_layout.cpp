/*
 * Arranges items in rows that wrap at the available width. heightForWidth() and setGeometry()
 * share arrange(), the first to measure and the second to place, so the height promised to the
 * parent matches the rows that are drawn. Nothing is cached: each call asks the items for their
 * size hints again, and items reported as empty, such as hidden widgets, take no room.
 */
#include "tables/ui/wrapping_row_layout.h"

#include <QWidget>
#include <algorithm>

namespace tables::ui {

WrappingRowLayout::WrappingRowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , m_spacing(spacing)
{
}

WrappingRowLayout::~WrappingRowLayout()
{
    // The layout owns its items, and the base class does not delete them. The widgets behind them
    // belong to their parent and stay.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrappingRowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *WrappingRowLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index out of range must
    // give null and not an assertion.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *WrappingRowLayout::takeAt(int index)
{
    // The caller becomes the owner of the item taken out.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int WrappingRowLayout::heightForWidth(int width) const
{
    // The zero height does no harm, since arrange() reads just the width and the top left corner
    // of the area.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrappingRowLayout::sizeHint() const
{
    // One line of everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        width += size.width() + m_spacing;
        height = std::max(height, size.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize WrappingRowLayout::minimumSize() const
{
    // As narrow as its widest item: the rest goes to further lines.
    QSize size;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void WrappingRowLayout::setGeometry(const QRect &rect)
{
    // The base class stores the rectangle that geometry() returns.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Line
    {
        // Indexes into `m_items`, both inclusive. Empty items may lie between them, which is why
        // the placing loop tests for them again.
        int first, last, height;
    };
    // First the lines, then each item centred on its line.
    QList<Line> lines;
    int x = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const QLayoutItem *item = m_items.at(i);
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // With width 100, spacing 2 and items of 40, 40 and 30, `x` reaches 84 after two; 84 + 30
        // exceeds 100, so the third opens a line. An item wider than the area still gets a line,
        // as the first on a line is placed without a further test.
        if (lines.isEmpty() || (x > 0 && x + size.width() > area.width())) {
            lines.append({i, i, 0});
            x = 0;
        }
        lines.last().last = i;
        lines.last().height = std::max(lines.last().height, size.height());
        x += size.width() + m_spacing;
    }
    int y = area.top();
    for (const Line &line : lines) {
        int left = area.left();
        for (int i = line.first; i <= line.last; ++i) {
            QLayoutItem *item = m_items.at(i);
            if (item->isEmpty())
                continue;
            const QSize size = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(left, y + (line.height - size.height()) / 2), size));
            left += size.width() + m_spacing;
        }
        y += line.height + m_spacing;
    }
    const QMargins m = contentsMargins();
    // `y` has one spacing too many after the last line: heights 20 and 30 with spacing 2 give 54,
    // and 52 is returned plus the margins.
    return (lines.isEmpty() ? 0 : y - m_spacing - area.top()) + m.top() + m.bottom();
}

} // namespace tables::ui
