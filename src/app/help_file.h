#pragma once

#include <QList>
#include <QString>

namespace app {

/// A help file of the program ("manuale.hlp", "NORMATIVA.hlp"): one UTF-8 HTML document
/// whose beginning is the contents page and in which every topic starts with an anchor
/// named "topic-" + its context number (`<a name="topic-5"></a>`).
class HelpFile
{
public:
    /// Reads the file. Throws base::Error naming the file when it is missing or unreadable.
    static HelpFile load(const QString& path);
    /// Builds a help file from its text (for tests and previews).
    static HelpFile fromHtml(QString html, QString path = {});

    static QString anchorFor(int context);

    const QString& path() const { return m_path; }
    const QString& html() const { return m_html; }
    /// The document's <title>, empty when it has none.
    QString title() const;
    /// The context numbers of the topics, in document order.
    const QList<int>& topics() const { return m_topics; }
    bool hasTopic(int context) const { return m_topics.contains(context); }

private:
    QString m_path;
    QString m_html;
    QList<int> m_topics;
};

} // namespace app
