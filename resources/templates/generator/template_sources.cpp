/*
 * Reads the CSV sources of the templates from one directory and checks them before a sheet is
 * drawn. The constructor loads the categories once and keeps them, while column blocks and titles
 * are read from their file again at each call. Errors tied to a row are reported through that row;
 * a wrong category count or a missing title throws base::Error with the file path.
 */
#include "template_sources.h"

#include <QDir>
#include <QSet>

#include "base/error.h"

namespace templates {

namespace {

constexpr int CATEGORY_COUNT = 44;

} // namespace

TemplateSources::TemplateSources(QString dir)
    : m_dir(std::move(dir))
{
    // Calling a member function here is fine because m_dir is already initialised.
    const SourceTable t =
        table(QStringLiteral("qualifiche.csv"),
              {QStringLiteral("codice"), QStringLiteral("qualifica"), QStringLiteral("gruppo")});
    QSet<QString> codes;
    for (const SourceRow &row : t.rows()) {
        Category c{row.text("codice"), row.text("qualifica"), row.text("gruppo")};
        if (c.code.size() != 6 || c.code.contains(QLatin1Char(' ')))
            row.fail(QStringLiteral("il codice di una qualifica ha sei caratteri"));
        if (codes.contains(c.code))
            row.fail(QStringLiteral("codice ripetuto"));
        codes.insert(c.code);
        m_categories.push_back(c);
    }
    // The staff tables compute their rows from the same count: with the first category in row 11,
    // the last is in row 54 and the totals in row 55. Another count would leave gaps or run into
    // the totals.
    if (m_categories.size() != CATEGORY_COUNT)
        throw base::Error(
            QStringLiteral("%1: le qualifiche devono essere %2").arg(t.path()).arg(CATEGORY_COUNT));
}

SourceTable TemplateSources::table(const QString &name, const QStringList &columns) const
{
    return SourceTable::read(QDir(m_dir).filePath(name), columns);
}

const std::vector<Category> &TemplateSources::categories() const
{
    return m_categories;
}

std::vector<ColumnBlock> TemplateSources::columns(const QString &name) const
{
    const SourceTable t = table(name, {QStringLiteral("colonne"), QStringLiteral("codice"),
                                       QStringLiteral("intestazione"), QStringLiteral("gruppo")});
    std::vector<ColumnBlock> blocks;
    // Columns 1 and 2 are taken by labels and codes. Blocks must follow one another without gaps
    // or overlaps: "3-4" moves this from 3 to 5, and a single "5" then moves it to 6.
    int next = 3;
    for (const SourceRow &row : t.rows()) {
        const QStringList bounds = row.text("colonne").split(QLatin1Char('-'));
        bool ok1 = false;
        // Starts true because a single column has no second number to parse.
        bool ok2 = true;
        ColumnBlock b;
        b.first = bounds.value(0).toInt(&ok1);
        b.last = bounds.size() == 2 ? bounds.value(1).toInt(&ok2) : b.first;
        if (!ok1 || !ok2 || bounds.size() > 2 || (b.last != b.first && b.last != b.first + 1))
            row.fail(QStringLiteral("colonne: una colonna o una coppia \"n-n+1\""));
        // The message names the last column already used, hence the minus one.
        if (b.first != next)
            row.fail(QStringLiteral("le colonne devono seguire la colonna %1").arg(next - 1));
        next = b.last + 1;
        b.code = row.text("codice");
        b.label = row.text("intestazione");
        b.group = row.text("gruppo");
        blocks.push_back(b);
    }
    return blocks;
}

QString TemplateSources::title(const QString &stem) const
{
    const SourceTable t =
        table(QStringLiteral("titoli.csv"),
              {QStringLiteral("tabella"), QStringLiteral("titolo"), QStringLiteral("sottotitolo")});
    // The first row with this stem wins; later duplicates are ignored.
    for (const SourceRow &row : t.rows()) {
        if (row.text("tabella") == stem)
            return row.text("titolo");
    }
    throw base::Error(QStringLiteral("%1: manca il titolo della tabella %2").arg(t.path(), stem));
}

QString TemplateSources::subtitle(const QString &stem) const
{
    const SourceTable t =
        table(QStringLiteral("titoli.csv"),
              {QStringLiteral("tabella"), QStringLiteral("titolo"), QStringLiteral("sottotitolo")});
    // An empty subtitle is returned as it is; only a missing row is an error.
    for (const SourceRow &row : t.rows()) {
        if (row.text("tabella") == stem)
            return row.text("sottotitolo");
    }
    throw base::Error(QStringLiteral("%1: manca il titolo della tabella %2").arg(t.path(), stem));
}

} // namespace templates
