/*
 * Draws the idle panel and places its labels by hand, without a layout object. The constructor
 * creates the labels, and arrange() measures and stacks them from top to bottom on each resize and
 * each show. The background pixmap is kept between paints and redrawn for a new size. Clicks on
 * the mail and circular links are passed to two callbacks that the owner may set at any time after
 * construction. While a callback is empty, its links do nothing.
 */
#include "app/ui/information_panel.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>

#include "app/shell_texts.h"
#include "app/ui/artwork.h"
#include "base/ui/qt_prompter.h"

namespace app::ui {

namespace {

constexpr int TOP_MARGIN = 24;

QString shown(const QString& text)
{
    return base::ui::QtPrompter::displayText(text);
}

/// A circular's link: navy, underlined; the link target is the file name.
QString linkHtml(const QString& caption, const QString& fileName)
{
    // Both parts are escaped, so a quote in the file name cannot end the href attribute and an
    // ampersand in the caption is not read as an entity. The rich text parser undoes the escaping,
    // and linkActivated delivers the plain file name.
    return QStringLiteral("<a href=\"") + fileName.toHtmlEscaped() +
           QStringLiteral("\" style=\"color:#000080; text-decoration:underline;\">") + caption.toHtmlEscaped() +
           QStringLiteral("</a>");
}

QLabel* plainLabel(QWidget* parent, const QString& name, const QString& text, const QString& style)
{
    auto* label = new QLabel(shown(text), parent);
    label->setObjectName(name);
    // Without this QLabel guesses the format, and text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

} // namespace

InformationPanel::InformationPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormIdle"));
    m_heading = plainLabel(this, QStringLiteral("lbHeading"), texts::panelHeading(),
                           QStringLiteral("color:#0000ff; font-weight:bold; font-size:15pt;"));
    m_heading->setAlignment(Qt::AlignHCenter);
    m_subHeading = plainLabel(this, QStringLiteral("lbSubHeading"), texts::panelSubHeading(),
                              QStringLiteral("color:#1a1a1a; font-size:10pt;"));
    m_subHeading->setAlignment(Qt::AlignHCenter);
    m_separator = new QLabel(this);
    m_separator->setObjectName(QStringLiteral("lbSeparator"));
    m_separator->setFixedSize(360, 2);
    m_separator->setStyleSheet(QStringLiteral("background-color:#9db4d3;"));

    m_envelope = new QLabel(this);
    m_envelope->setPixmap(artwork::envelope(24));
    m_envelope->setFixedSize(24, 24);
    m_mail = new QLabel(this);
    m_mail->setObjectName(QStringLiteral("lbScrivici"));
    m_mail->setTextFormat(Qt::RichText);
    m_mail->setStyleSheet(QStringLiteral("font-size:11pt;"));
    m_mail->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The callback is looked up at the moment of the click, so replacing it later needs no new
    // connection.
    connect(m_mail, &QLabel::linkActivated, this, [this] {
        if (m_writeToSupport)
            m_writeToSupport();
    });

    m_firstCircular = new QLabel(linkHtml(texts::firstCircularLabel(), texts::firstCircularFile()), this);
    m_secondCircular = new QLabel(linkHtml(texts::secondCircularLabel(), texts::secondCircularFile()), this);
    for (QLabel* link : {m_firstCircular, m_secondCircular}) {
        link->setTextFormat(Qt::RichText);
        link->setStyleSheet(QStringLiteral("font-size:11pt;"));
        link->setCursor(Qt::PointingHandCursor);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The argument is the link's href, which linkHtml() filled with the file name, so one
        // handler serves both circulars.
        connect(link, &QLabel::linkActivated, this, [this](const QString& fileName) {
            if (m_openCircular)
                m_openCircular(fileName);
        });
    }
    m_firstCircular->setObjectName(QStringLiteral("lbCircolare14"));
    m_secondCircular->setObjectName(QStringLiteral("lbCircolare19"));

    m_calendar = new QLabel(this);
    m_calendar->setPixmap(artwork::calendar(40));
    m_calendar->setFixedSize(40, 40);
    m_deadlines = plainLabel(this, QStringLiteral("lbScadenze"), texts::panelDeadlines(),
                             QStringLiteral("color:#000080; font-weight:bold; font-size:11pt;"));
    m_versionNotes = plainLabel(this, QStringLiteral("lbAggiornamenti"), texts::panelVersionNotes(),
                                QStringLiteral("color:#0000ff; font-weight:bold; font-size:9pt;"));
    // Gives the mail label its first text, in the greyed state. It must come after m_envelope and
    // m_mail are created, because it writes to both.
    setWriteToSupport({});
}

void InformationPanel::setWriteToSupport(std::function<void()> action)
{
    m_writeToSupport = std::move(action);
    const bool enabled = static_cast<bool>(m_writeToSupport);
    m_envelope->setEnabled(enabled);
    if (enabled) {
        m_mail->setText(QStringLiteral("<a href=\"mail\" style=\"color:#000080;\">") +
                        texts::panelMail().toHtmlEscaped() + QStringLiteral("</a>"));
        m_mail->setToolTip(QString());
    } else {
        // The greyed caption is a span and not a link, so linkActivated cannot fire from it.
        m_mail->setText(QStringLiteral("<span style=\"color:#8a94a6;\">") + texts::panelMail().toHtmlEscaped() +
                        QStringLiteral("</span>"));
        m_mail->setToolTip(QStringLiteral("Invio di posta non ancora disponibile"));
    }
    m_mail->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void InformationPanel::setOpenCircular(std::function<void(const QString&)> action)
{
    m_openCircular = std::move(action);
}

void InformationPanel::arrange()
{
    const int w = width();
    // Centres a label horizontally at height y and returns the first row below it, where the next
    // one can start. In a panel 800 wide, a label of 300 goes to x = 250; one of 900 would get -50
    // and is held at 0, so its beginning stays visible. adjustSize() comes first because no layout
    // sizes these labels and the width is needed for the sum.
    auto centre = [w](QLabel* label, int y) {
        label->adjustSize();
        label->move(std::max(0, (w - label->width()) / 2), y);
        return y + label->height();
    };
    int y = centre(m_heading, TOP_MARGIN);
    y = centre(m_subHeading, y + 4);
    m_separator->move(std::max(0, (w - m_separator->width()) / 2), y + 8);
    // QRect::bottom() is the last row inside the rectangle, not the one below it. If the
    // subheading ends at y = 80, the separator covers rows 88 and 89, bottom() is 89 and the mail
    // starts at 105.
    y = m_separator->geometry().bottom() + 16;
    y = centre(m_mail, y);
    // Placed from the mail label's final position, so it must follow the centring. A mail label 20
    // high gives (20 - 24) / 2 = -2, which lifts the envelope by 2 so that their middles match.
    m_envelope->move(m_mail->x() - m_envelope->width() - 8, m_mail->y() + (m_mail->height() - 24) / 2);
    y = centre(m_firstCircular, y + 22);
    m_secondCircular->adjustSize();
    // Takes the first circular's left edge instead of being centred, so the two links line up
    // whatever their lengths.
    m_secondCircular->move(m_firstCircular->x(), y + 6);
    y = m_secondCircular->geometry().bottom() + 28;
    y = centre(m_deadlines, y);
    // The calendar hangs to the left of the deadlines, and the version notes below share their
    // left edge, so both depend on m_deadlines being placed first.
    m_calendar->move(m_deadlines->x() - m_calendar->width() - 12, m_deadlines->y());
    m_versionNotes->adjustSize();
    m_versionNotes->move(m_deadlines->x(), y + 22);
}

void InformationPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_background = artwork::panelBackground(size());
    arrange();
}

void InformationPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Texts may have changed while the panel was hidden, with no resize to trigger a new
    // arrangement, so the labels are measured again.
    arrange();
}

void InformationPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Covers a paint for which the stored pixmap does not match the panel's size; otherwise the
    // one made in resizeEvent() is reused.
    if (m_background.size() != size())
        m_background = artwork::panelBackground(size());
    p.drawPixmap(0, 0, m_background);
}

} // namespace app::ui
