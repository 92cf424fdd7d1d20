#include "batch/progress_view.h"

#include <cmath>

#include <QDir>

namespace batch {

namespace {

QString duration(double seconds)
{
    const qint64 s = std::llround(std::max(0.0, seconds));
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

/// The time left at the pace so far; unknown before the first entity is done.
QString timeLeft(const Progress& p)
{
    if (p.done == 0)
        return QStringLiteral("--:--");
    if (p.done >= p.total)
        return duration(0);
    return duration(p.elapsedSeconds / p.done * (p.total - p.done));
}

} // namespace

ProgressView::ProgressView(QTextStream& err, bool terminal, int width)
    : m_err(err)
    , m_terminal(terminal)
    , m_width(std::max(width, 20))
{
}

QString ProgressView::barLine(const Progress& p, int width)
{
    const QString counts = QStringLiteral(" %1/%2 enti, %3 errori, mancano %4")
                               .arg(p.done)
                               .arg(p.total)
                               .arg(p.failed)
                               .arg(timeLeft(p));
    // Room for the brackets; the bar shrinks first, then the text is cut.
    const int barWidth = std::min(40, width - static_cast<int>(counts.size()) - 2);
    if (barWidth < 5)
        return counts.trimmed().left(width);
    const int filled = p.total > 0 ? barWidth * p.done / p.total : barWidth;
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(barWidth - filled, QLatin1Char('.')) +
           QLatin1Char(']') + counts;
}

QString ProgressView::entityLine(const Progress& p)
{
    const EntityResult& r = *p.finished;
    QString line = QStringLiteral("[%1/%2] %3").arg(p.done).arg(p.total).arg(QDir::toNativeSeparators(r.folder));
    if (!r.entityName.isEmpty())
        line += QStringLiteral(" (") + r.entityName + QLatin1Char(')');
    line += QStringLiteral(": ") + outcomeText(r.outcome);
    if (r.findings > 0)
        line += QStringLiteral(" (%1)").arg(r.findings);
    if (!r.reason.isEmpty())
        line += QStringLiteral(" - ") + QString(r.reason).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

void ProgressView::show(const Progress& progress)
{
    if (!m_terminal) {
        if (progress.finished)
            m_err << entityLine(progress) << '\n';
        m_err.flush();
        return;
    }
    // One column is left free so that the cursor never wraps to a new line.
    const QString line = barLine(progress, m_width - 1);
    m_err << '\r' << line.leftJustified(m_width - 1);
    m_err.flush();
    m_drawn = true;
}

void ProgressView::finish()
{
    if (m_terminal && m_drawn)
        m_err << '\r' << QString(m_width - 1, QLatin1Char(' ')) << '\r';
    m_err.flush();
    m_drawn = false;
}

} // namespace batch
