/*
 * Paints the shell's icons and pictures in code, so no image files are loaded here. Except for the
 * panel background, which works in pixels, the pictures are described in a 32-unit square that
 * drawn() scales to the wanted size. Icons wrap such a painting function in DrawnIconEngine, which
 * runs it when a size is first requested and keeps the result; the emblem, envelope and calendar
 * are drawn at once and returned as pixmaps. Painting functions set their own pens and brushes,
 * since helpers such as sheet() and arrow() leave theirs changed.
 */
#include "app/ui/artwork.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include <QApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

namespace app::ui::artwork {

namespace {

constexpr int ICON_SIZE = 32;

QColor paper()
{
    return QColor(0xfb, 0xfc, 0xfe);
}

QColor green()
{
    return QColor(0x2e, 0x7d, 0x32);
}

QColor amber()
{
    return QColor(0xc7, 0x8a, 0x12);
}

QColor red()
{
    return QColor(0xb7, 0x32, 0x32);
}

/// Draws on a transparent square pixmap in a 32-unit coordinate system.
template <typename Draw>
QPixmap drawn(int size, const Draw& draw)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale along with the shapes: at size 64 the factor is 2, and a 1.4-unit outline
    // becomes 2.8 pixels wide.
    p.scale(size / 32.0, size / 32.0);
    draw(p);
    return pixmap;
}

/// An icon drawn at the size it is shown at, when it is first shown: most are only ever
/// shown at one size, and drawing every size up front slowed the program's start. The
/// other modes (disabled, selected) are made from the drawn picture by the style, as for an
/// icon of pixmaps.
class DrawnIconEngine final : public QIconEngine
{
public:
    using Painting = std::function<void(QPainter&)>;

    DrawnIconEngine(Painting draw, QList<int> sizes)
        : m_draw(std::make_shared<const Painting>(std::move(draw)))
        , m_sizes(std::move(sizes))
    {
    }

    // The pictures are square, so the shorter side decides: a request for 40 x 24 gives 24 x 24.
    // The size list is not consulted, because any size can be drawn.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        // An empty size gives a null pixmap, before a painter is started on it and without an
        // entry in the cache.
        if (side <= 0)
            return {};
        // The state is left out of the key because on and off look the same; the mode is part of
        // it because a disabled picture differs from a normal one.
        const auto key = std::make_pair(side, mode);
        if (const auto found = m_pixmaps.find(key); found != m_pixmaps.end())
            return found->second;
        QPixmap result;
        if (mode == QIcon::Normal) {
            result = drawn(side, *m_draw);
        } else {
            // The style derives the other modes from the normal picture. The inner call asks for
            // Normal, so it takes the drawing branch and goes no deeper, and it leaves the normal
            // picture in the cache as well.
            QStyleOption option;
            option.palette = QApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, QIcon::Off),
                                                                &option);
        }
        m_pixmaps.emplace(key, result);
        return result;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The picture is drawn in device pixels to stay sharp on scaled screens. With a ratio of
        // 2, a 16 x 16 rectangle asks for 32 x 32 pixels, and once marked with that ratio the
        // picture covers 16 x 16 again.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        const QSize shown = (QSizeF(picture.size()) / ratio).toSize();
        // Centres the square in a rectangle that may not be one: in 24 x 16 the picture is 16 wide
        // and starts 4 units in from the left.
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                           (rect.height() - shown.height()) / 2),
                                  shown),
                            picture);
    }

    // These sizes are only advertised; pixmap() also draws sizes that are not in the list.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : m_sizes)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }

private:
    // Shared between clones and constant, so copying an engine does not copy the painting
    // function.
    std::shared_ptr<const Painting> m_draw;
    /// The sizes the picture is made for, as window managers and menus ask.
    QList<int> m_sizes;
    std::map<std::pair<int, QIcon::Mode>, QPixmap> m_pixmaps;
};

// Paintings run after the function that made the icon has returned, so they must capture by value.
// The QIcon takes ownership of the engine.
template <typename Draw>
QIcon icon(Draw draw, QList<int> sizes = {16, 24, ICON_SIZE, 48})
{
    return QIcon(new DrawnIconEngine(std::move(draw), std::move(sizes)));
}

// Draws a page with text lines every 4 units, keeping clear of the border. A sheet from y = 5 to
// 25 gets lines at 10, 14 and 18; 22 is already too close to the bottom.
void sheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(navy(), 1.4));
    p.setBrush(paper());
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setPen(QPen(softBlue(), 1.2));
    for (qreal y = r.top() + 5; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour)
{
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // Runs backwards from the tip, because setLength() and setAngle() move only the second point.
    // Both wings therefore start at the tip and lean 35 degrees to either side of the shaft.
    const QLineF line(to, from);
    QLineF wing1 = line;
    wing1.setLength(6);
    wing1.setAngle(line.angle() + 35);
    QLineF wing2 = line;
    wing2.setLength(6);
    wing2.setAngle(line.angle() - 35);
    p.drawLine(wing1);
    p.drawLine(wing2);
}

void box(QPainter& p)
{
    p.setPen(QPen(navy(), 1.4));
    p.setBrush(QColor(0xd9, 0xe3, 0xf0));
    p.drawRect(QRectF(4, 18, 24, 11));
    p.drawLine(QPointF(12, 22), QPointF(20, 22));
}

void drawTool(QPainter& p, ToolIcon which)
{
    switch (which) {
    case ToolIcon::Recovery:
        sheet(p, QRectF(9, 5, 15, 20));
        p.setPen(QPen(green(), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This arc starts at 200 degrees, lower left, and sweeps 250 to end at the top; the
        // triangle below puts an arrowhead on its start.
        p.drawArc(QRectF(4, 10, 24, 19), 200 * 16, 250 * 16);
        p.setBrush(green());
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(2, 17), QPointF(9, 17), QPointF(4.5, 23)}));
        break;
    case ToolIcon::Index:
        p.setPen(QPen(navy(), 2));
        // The first row is the root, amber and further left. The other three sit at x = 10, and
        // the vertical line drawn after the loop runs down beside them.
        for (int i = 0; i < 4; ++i) {
            const qreal y = 7 + i * 6;
            const qreal x = i == 0 ? 5 : 10;
            p.setBrush(i == 0 ? amber() : softBlue());
            p.drawRect(QRectF(x, y - 2, 4, 4));
            p.drawLine(QPointF(x + 7, y), QPointF(28, y));
        }
        p.drawLine(QPointF(7, 9), QPointF(7, 25));
        break;
    case ToolIcon::FullScreen:
        p.setPen(QPen(navy(), 1.4));
        p.setBrush(paper());
        p.drawRect(QRectF(5, 7, 22, 18));
        arrow(p, QPointF(12, 16), QPointF(8, 12), navy());
        arrow(p, QPointF(20, 16), QPointF(24, 20), navy());
        break;
    case ToolIcon::Checks:
        sheet(p, QRectF(5, 4, 16, 22));
        p.setPen(QPen(amber(), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(14, 14, 10, 10));
        p.drawLine(QPointF(22.5, 22.5), QPointF(28, 28));
        break;
    case ToolIcon::Backup:
        box(p);
        arrow(p, QPointF(16, 3), QPointF(16, 16), navy());
        break;
    // The same box as for Backup with the arrow's ends swapped, so it points out of the box; the
    // green colour also tells the two apart.
    case ToolIcon::Restore:
        box(p);
        arrow(p, QPointF(16, 16), QPointF(16, 3), green());
        break;
    case ToolIcon::Transmission:
        p.setPen(QPen(navy(), 1.4));
        p.setBrush(paper());
        p.drawRect(QRectF(3, 10, 20, 15));
        p.drawPolyline(QPolygonF({QPointF(3, 10), QPointF(13, 19), QPointF(23, 10)}));
        arrow(p, QPointF(17, 6), QPointF(29, 6), green());
        break;
    case ToolIcon::Calculator:
        p.setPen(QPen(navy(), 1.4));
        p.setBrush(QColor(0xe6, 0xec, 0xf5));
        p.drawRoundedRect(QRectF(7, 3, 18, 26), 2, 2);
        p.setBrush(QColor(0xcf, 0xe8, 0xd2));
        p.drawRect(QRectF(10, 6, 12, 6));
        p.setBrush(navy());
        p.setPen(Qt::NoPen);
        // Nine keys at steps of 4.5 units: the last column starts at 19 and ends at 22, flush with
        // the right edge of the display above.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(10 + c * 4.5, 15 + r * 4.5, 3, 3));
        }
        break;
    case ToolIcon::Manual:
        p.setPen(QPen(navy(), 1.4));
        p.setBrush(QColor(0x3d, 0x5a, 0x8a));
        p.drawRoundedRect(QRectF(6, 4, 19, 24), 1.5, 1.5);
        p.setBrush(paper());
        p.drawRect(QRectF(9, 4, 16, 21));
        p.setPen(QPen(softBlue(), 1.2));
        for (qreal y = 9; y < 22; y += 3.5)
            p.drawLine(QPointF(12, y), QPointF(22, y));
        break;
    case ToolIcon::About:
        p.setPen(Qt::NoPen);
        p.setBrush(navy());
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(paper());
        p.drawEllipse(QRectF(14.2, 8.5, 3.6, 3.6));
        p.drawRoundedRect(QRectF(14.5, 14, 3, 10), 1, 1);
        break;
    case ToolIcon::Exit:
        p.setPen(QPen(red(), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Starts at 120 degrees and sweeps 300 to end at 60, which leaves a 60-degree gap at the
        // top for the vertical stroke.
        p.drawArc(QRectF(6, 7, 20, 20), 120 * 16, 300 * 16);
        p.drawLine(QPointF(16, 4), QPointF(16, 15));
        break;
    case ToolIcon::OpenSelected:
        p.setPen(QPen(navy(), 1.4));
        p.setBrush(paper());
        p.drawRect(QRectF(4, 4, 18, 22));
        p.setPen(QPen(amber(), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 24), QPointF(27, 11));
        break;
    }
}

// Chooses the picture by number: a folder for 0, a grid for 1, a green triangle for 2. Any other
// index, negative ones included, gets the list page.
void drawTreeImage(QPainter& p, int index)
{
    switch (index) {
    // The braces limit the scope of the path; without them the later case labels would jump past
    // its initialisation, which does not compile.
    case 0: {
        p.setPen(QPen(QColor(0x8a, 0x6a, 0x1c), 1.5));
        p.setBrush(QColor(0xf2, 0xcf, 0x6b));
        QPainterPath folder;
        folder.moveTo(3, 8);
        folder.lineTo(12, 8);
        folder.lineTo(15, 11);
        folder.lineTo(29, 11);
        folder.lineTo(29, 27);
        folder.lineTo(3, 27);
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    case 1:
        p.setPen(QPen(navy(), 1.5));
        p.setBrush(paper());
        p.drawRect(QRectF(3, 5, 26, 22));
        // Inset by 0.75, half the pen width, so the header band does not paint over the inner half
        // of the border.
        p.fillRect(QRectF(3.75, 5.75, 24.5, 5), softBlue());
        p.drawLine(QPointF(12, 5), QPointF(12, 27));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(3, 21.5), QPointF(29, 21.5));
        break;
    case 2:
        p.setPen(Qt::NoPen);
        p.setBrush(green());
        p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(27, 16), QPointF(6, 28)}));
        break;
    default:
        p.setPen(QPen(navy(), 1.5));
        p.setBrush(paper());
        p.drawRect(QRectF(6, 3, 20, 26));
        p.setPen(QPen(amber(), 2));
        for (qreal y = 9; y < 26; y += 5) {
            p.drawLine(QPointF(9, y), QPointF(11, y));
        }
        p.setPen(QPen(softBlue(), 2));
        for (qreal y = 9; y < 26; y += 5)
            p.drawLine(QPointF(13, y), QPointF(23, y));
        break;
    }
}

} // namespace

QColor navy()
{
    return QColor(0x1f, 0x3a, 0x68);
}

QColor softBlue()
{
    return QColor(0x9d, 0xb4, 0xd3);
}

QIcon toolIcon(ToolIcon which)
{
    return icon([which](QPainter& p) { drawTool(p, which); });
}

QIcon overflowIcon(Qt::Orientation orientation, Qt::LayoutDirection direction)
{
    return icon([orientation, direction](QPainter& p) {
        // Two chevrons pointing where the bar goes on: right (left in a right-to-left layout)
        // or down.
        p.setPen(QPen(navy(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The chevrons are drawn pointing right and the painter is turned instead. Rotating about
        // the centre (16, 16) moves the tips from x = 15 and 24 to y = 15 and 24, pointing down.
        // The transform needs no undoing, since drawn() uses a new painter for each picture.
        if (orientation == Qt::Vertical) {
            p.translate(16, 16);
            p.rotate(90);
            p.translate(-16, -16);
        } else if (direction == Qt::RightToLeft) {
            // Mirrors the drawing, x becoming 32 - x, so the tips at 15 and 24 land at 17 and 8
            // and point left.
            p.translate(32, 0);
            p.scale(-1, 1);
        }
        for (const qreal x : {8.0, 17.0})
            p.drawPolyline(QPolygonF({QPointF(x, 9), QPointF(x + 7, 16), QPointF(x, 23)}));
    });
}

QIcon treeImage(int index)
{
    return icon([index](QPainter& p) { drawTreeImage(p, index); });
}

namespace {

void drawEmblem(QPainter& p)
{
    // An arch over three columns of rising height: public accounts, calmly.
    p.setPen(Qt::NoPen);
    p.setBrush(navy());
    p.drawEllipse(QRectF(0.5, 0.5, 31, 31));
    p.setBrush(QColor(0xe9, 0xef, 0xf7));
    // The lighter disc is 2 units smaller all round, which leaves a navy ring.
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setBrush(navy());
    QPainterPath roof;
    roof.moveTo(6, 12);
    roof.lineTo(16, 6);
    roof.lineTo(26, 12);
    roof.closeSubpath();
    p.drawPath(roof);
    p.setBrush(QColor(0x3d, 0x5a, 0x8a));
    // The column tops lie at 18, 15 and 13, and their feet meet at y = 25, where the base bar
    // begins.
    p.drawRect(QRectF(8, 18, 4, 7));
    p.drawRect(QRectF(14, 15, 4, 10));
    p.drawRect(QRectF(20, 13, 4, 12));
    p.setBrush(navy());
    p.drawRect(QRectF(6, 25, 20, 2));
}

} // namespace

QPixmap emblem(int size)
{
    return drawn(size, drawEmblem);
}

// Works in pixels of the given size, without the 32-unit scaling. The gradient covers the whole
// pixmap, so no clearing is needed first.
QPixmap panelBackground(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0xf6, 0xf8, 0xfc));
    gradient.setColorAt(1, QColor(0xdc, 0xe5, 0xf1));
    p.fillRect(pixmap.rect(), gradient);
    // A faint watermark of the emblem's columns in the lower right corner.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x68, 14));
    // One unit is a twelfth of the shorter side, but at least 8 pixels. For 600 x 480 it is 40, so
    // the columns start at x = 360, 420 and 480, are 80, 120 and 160 high, and stand 40 above the
    // bottom edge.
    const int unit = std::max(8, std::min(size.width(), size.height()) / 12);
    const int baseX = size.width() - unit * 6;
    const int baseY = size.height() - unit;
    for (int i = 0; i < 3; ++i)
        p.drawRect(baseX + i * unit * 3 / 2, baseY - unit * (2 + i), unit, unit * (2 + i));
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x68, 40), 2));
    p.drawLine(0, 3, size.width(), 3);
    return pixmap;
}

QPixmap envelope(int size)
{
    return drawn(size, [](QPainter& p) {
        p.setPen(QPen(navy(), 1.5));
        p.setBrush(paper());
        p.drawRect(QRectF(3, 8, 26, 17));
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
    });
}

QPixmap calendar(int size)
{
    return drawn(size, [](QPainter& p) {
        p.setPen(QPen(navy(), 1.5));
        p.setBrush(paper());
        p.drawRoundedRect(QRectF(4, 6, 24, 22), 2, 2);
        // Inset by half the 1.5-unit pen, like the grid's header in drawTreeImage(), so the frame
        // stays visible around the red band.
        p.fillRect(QRectF(4.75, 6.75, 22.5, 6), red());
        p.setPen(QPen(navy(), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 3), QPointF(10, 9));
        p.drawLine(QPointF(22, 3), QPointF(22, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(softBlue());
        // Twelve day marks in three rows of four, from x = 7 to 25, inside the frame and below the
        // red band.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c)
                p.drawRect(QRectF(7 + c * 5, 15 + r * 4, 3, 2.5));
        }
    });
}

QIcon applicationIcon()
{
    // Advertises sizes up to 128 for the places where the system shows the program's icon larger
    // than a toolbar does.
    return icon([](QPainter& p) { drawEmblem(p); }, {16, 32, 48, 64, 128});
}

} // namespace app::ui::artwork
