/*
 * Builds a fixed-size frameless window, centres it on the primary screen and draws its content in
 * paintEvent(). showAndPaint() forces that drawing before it returns, so the picture does not
 * depend on the event loop already running.
 */
#include "app/ui/splash_screen.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "app/shell_texts.h"
#include "app/ui/artwork.h"
#include "base/ui/qt_prompter.h"

namespace app::ui {

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(620, 380);
    // close() also deletes the object, so it must live on the heap and no pointer to it may be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

void SplashScreen::showAndPaint()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    show();
    repaint();
    QApplication::processEvents();
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x2a, 0x4b, 0x80));
    gradient.setColorAt(1, artwork::navy());
    p.fillRect(rect(), gradient);
    p.setPen(QPen(QColor(0xc9, 0xd6, 0xea), 2));
    // drawRect() puts the right line at x + width: lines at 6 and 613 in columns 0 to 619 leave
    // equal margins.
    p.drawRect(rect().adjusted(6, 6, -7, -7));

    constexpr int EMBLEM = 96;
    p.drawPixmap((width() - EMBLEM) / 2, 28, artwork::emblem(EMBLEM));

    QFont font = p.font();
    font.setPointSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text starts at 28 + 96 + 18 = 142 and is 380 - 96 - 70 = 214 high, ending at 356: 24
    // above the bottom edge, like the side margins.
    const QRect textArea(24, 28 + EMBLEM + 18, width() - 48, height() - EMBLEM - 70);
    p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               base::ui::QtPrompter::displayText(texts::splashHeading()));
}

} // namespace app::ui
