/*
 * Turns a set of report variables into HTML. renderReport() loads the template and hands it to
 * fill(), which walks the text from left to right, copies what lies between placeholders and
 * replaces each placeholder. fill() and variableNames() use the same pattern, so they agree on
 * what a placeholder is. Values shown directly are escaped, while items chosen from the template
 * are not.
 */
#include "forms/report_template.h"

#include <algorithm>

#include <QFile>
#include <QRegularExpression>

#include "forms/report.h"

namespace forms {

namespace {

const QRegularExpression& placeholderPattern()
{
    // Captures the name, the position and the items with their leading bar: [TABCOMP@20|S=SI|*=NO]
    // gives "TABCOMP", "20" and "|S=SI|*=NO". An item cannot hold a bar or a square bracket.
    static const QRegularExpression pattern(
        QStringLiteral(R"(\[([A-Za-z_][A-Za-z0-9_]*)(?:@([0-9]+))?((?:\|[^\]\[|]*)*)\])"));
    return pattern;
}

QString escaped(const QString& text)
{
    // Escaping comes first, or the <br> tags added below would be escaped too.
    QString html = text.toHtmlEscaped();
    // The pair goes before the single characters, otherwise one "\r\n" would give two breaks.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

std::optional<qint64> wholeNumber(const ReportVariables::Value& value)
{
    if (const qint64* whole = std::get_if<qint64>(&value))
        return *whole;
    // A text such as " 2 " also serves as an index; a number with decimals does not.
    if (const QString* text = std::get_if<QString>(&value)) {
        bool ok = false;
        const qint64 n = text->trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

QString choose(const ReportVariables::Value& value, const QString& rawText, const QStringList& items)
{
    // One item with "=" makes the whole list keyed, and items without "=" are then skipped.
    const bool byKey = std::any_of(items.cbegin(), items.cend(),
                                   [](const QString& item) { return item.contains(QLatin1Char('=')); });
    if (byKey) {
        for (const QString& item : items) {
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            // The first match wins, so "*" belongs at the end: an item after it is never reached.
            if (eq >= 0 && (item.left(eq) == rawText || item.left(eq) == u"*"))
                return item.mid(eq + 1);
        }
        return {};
    }
    const std::optional<qint64> index = wholeNumber(value);
    if (!index || *index < 0 || *index >= items.size())
        return {};
    return items.at(qsizetype(*index));
}

} // namespace

ReportTemplate::ReportTemplate(QString html)
    : m_html(std::move(html))
{
}

std::optional<ReportTemplate> ReportTemplate::load(const base::ProgramFolder& folder, const QString& fileName)
{
    QFile file(folder.path(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReportTemplate(QString::fromUtf8(file.readAll()));
}

QString ReportTemplate::fill(const ReportVariables& variables) const
{
    QString out;
    out.reserve(m_html.size());
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = placeholderPattern().globalMatch(m_html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(m_html).mid(last, m.capturedStart() - last);
        // Moved on before the test below, so the placeholder of an unset variable is dropped, not
        // copied.
        last = m.capturedEnd();

        const std::optional<ReportVariables::Value> value = variables.value(m.captured(1));
        if (!value)
            continue;
        ReportVariables::Value shown = *value;
        QString text = ReportVariables::displayText(shown);
        if (m.capturedLength(2) > 0) {
            // The position counts in the displayed text: a whole number 1234 reads "1.234", so @2
            // gives the dot. A position too large to convert becomes 0 and gives nothing.
            const qsizetype pos = m.captured(2).toLongLong();
            text = pos >= 1 && pos <= text.size() ? text.mid(pos - 1, 1) : QString();
            shown = text;
        }
        // The leading bar is cut before splitting; left in, it would add an empty item 0 and shift
        // the others by one.
        const QString items = m.captured(3);
        if (items.isEmpty())
            out += escaped(text);
        else
            out += choose(shown, text, items.mid(1).split(QLatin1Char('|')));
    }
    out += QStringView(m_html).mid(last);
    return out;
}

QStringList ReportTemplate::variableNames() const
{
    QStringList names;
    QRegularExpressionMatchIterator it = placeholderPattern().globalMatch(m_html);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QString renderReport(const base::ProgramFolder& folder, const Report& report)
{
    const std::optional<ReportTemplate> layout = ReportTemplate::load(folder, report.templateName);
    return layout ? layout->fill(report.variables) : QString();
}

} // namespace forms
