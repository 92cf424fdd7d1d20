/*
 * Draws the toolbar pictures in code, so no image files are needed. tableIcon passes the requested
 * kind to draw, which paints it on a transparent pixmap and returns it, to be wrapped in a QIcon.
 * Nothing is cached: a second request draws the picture again. QPixmap needs a running GUI
 * application, so icons cannot be made before it exists.
 */
#include "tables/ui/table_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tables::ui {

namespace {

// The shapes below use fixed coordinates made for 32 pixels; another size would crop them or leave
// a margin, not scale them.
constexpr int SIZE = 32;
const QColor NAVY(0x1F, 0x3A, 0x68);

QPixmap draw(TableIcon which)
{
    QPixmap pixmap(SIZE, SIZE);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(NAVY, 2);
    p.setPen(pen);
    // There is no default case; a new TableIcon value without a case here would give an empty
    // picture.
    switch (which) {
    case TableIcon::Save:
        p.setBrush(QColor(0x3E, 0x6F, 0xB5));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 5, 14, 8));
        p.drawRect(QRectF(8, 18, 16, 9));
        break;
    case TableIcon::Print:
        // The order makes the layers: the body covers the foot of the upper sheet, and the lower
        // sheet lies over the body.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 10));
        p.setBrush(QColor(0x8A, 0x96, 0xA8));
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 9));
        break;
    case TableIcon::Excel:
        p.setBrush(QColor(0x1E, 0x7B, 0x45));
        p.setPen(QPen(QColor(0x14, 0x55, 0x30), 2));
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case TableIcon::Charts:
        // The three bars share one base line: 16 + 11, 8 + 19 and 12 + 15 all give 27.
        p.setBrush(QColor(0xE0, 0x9A, 0x2B));
        p.drawRect(QRectF(5, 16, 5, 11));
        p.setBrush(QColor(0x3E, 0x6F, 0xB5));
        p.drawRect(QRectF(13, 8, 5, 19));
        p.setBrush(QColor(0x1E, 0x7B, 0x45));
        p.drawRect(QRectF(21, 12, 5, 15));
        break;
    case TableIcon::Help:
    case TableIcon::Checks: {
        p.setBrush(which == TableIcon::Help ? QColor(0x3E, 0x6F, 0xB5) : QColor(0xE0, 0x9A, 0x2B));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        QFont font = p.font();
        font.setBold(true);
        // A size in pixels keeps the sign in proportion to the circle whatever the screen
        // resolution.
        font.setPixelSize(18);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter,
                   which == TableIcon::Help ? QStringLiteral("?") : QStringLiteral("!"));
        break;
    }
    case TableIcon::Close:
        p.setBrush(QColor(0xC6, 0x28, 0x28));
        p.setPen(QPen(QColor(0x8E, 0x1B, 0x1B), 2));
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case TableIcon::Import: {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 4, 16, 20));
        // The outline runs along the top of the shaft, round the head with its tip at (21, 25) and
        // back below. It is drawn after the sheet so that the tip lies on it.
        QPainterPath arrow;
        arrow.moveTo(3, 22);
        arrow.lineTo(13, 22);
        arrow.lineTo(13, 17);
        arrow.lineTo(21, 25);
        arrow.lineTo(13, 31);
        arrow.lineTo(13, 27);
        arrow.lineTo(3, 27);
        arrow.closeSubpath();
        p.setBrush(QColor(0x1E, 0x7B, 0x45));
        p.drawPath(arrow);
        break;
    }
    case TableIcon::ContractCode:
        p.setBrush(QColor(0xF4, 0xE9, 0xC8));
        p.drawRect(QRectF(6, 3, 20, 26));
        p.drawLine(QPointF(10, 10), QPointF(22, 10));
        p.drawLine(QPointF(10, 15), QPointF(22, 15));
        p.drawLine(QPointF(10, 20), QPointF(18, 20));
        break;
    case TableIcon::Versions:
        // Two sheets, the older one behind, and a clock face.
        p.setBrush(QColor(0xD8, 0xDF, 0xEA));
        p.drawRect(QRectF(9, 3, 17, 21));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 7, 17, 21));
        p.setBrush(QColor(0x3E, 0x6F, 0xB5));
        p.drawEllipse(QRectF(15, 15, 15, 15));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        // Both hands start at the centre of the clock face: 15 + 15 / 2 = 22.5.
        p.drawLine(QPointF(22.5, 22.5), QPointF(22.5, 18));
        p.drawLine(QPointF(22.5, 22.5), QPointF(26, 22.5));
        break;
    }
    return pixmap;
}

} // namespace

QIcon tableIcon(TableIcon which)
{
    return QIcon(draw(which));
}

} // namespace tables::ui
