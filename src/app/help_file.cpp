/*
 * Turns the text of an HTML help document into an object that keeps the whole markup and the topic
 * numbers found in its anchors. Text read from disk and text given directly go through the same
 * parse.
 */
#include "app/help_file.h"

#include <utility>

#include <QFile>
#include <QRegularExpression>

#include "base/error.h"

namespace app {

HelpFile HelpFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("Impossibile aprire il file della guida ") + path);
    return fromHtml(QString::fromUtf8(file.readAll()), path);
}

HelpFile HelpFile::fromHtml(QString html, QString path)
{
    HelpFile help;
    help.m_path = std::move(path);
    help.m_html = std::move(html);
    // The raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote.
    static const QRegularExpression anchor(QStringLiteral(R"re(<a\s+name\s*=\s*"topic-(\d+)")re"),
                                           QRegularExpression::CaseInsensitiveOption);
    // A number that occurs again keeps its first place: anchors 5, 2, 5 give the list 5, 2.
    for (auto it = anchor.globalMatch(help.m_html); it.hasNext();) {
        const int context = it.next().captured(1).toInt();
        if (!help.m_topics.contains(context))
            help.m_topics << context;
    }
    return help;
}

QString HelpFile::anchorFor(int context)
{
    return QStringLiteral("topic-") + QString::number(context);
}

QString HelpFile::title() const
{
    // The lazy group stops at the first closing tag, and the dot also matches line breaks, so a
    // title split over lines is found.
    static const QRegularExpression titleTag(QStringLiteral(R"(<title>(.*?)</title>)"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = titleTag.match(m_html);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace app
