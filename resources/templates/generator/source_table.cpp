/*
 * Turns a semicolon-separated text file into checked rows whose fields are looked up by column
 * name. SourceTable::read validates the header and the field counts, expands the year placeholders
 * and gives each SourceRow its file and line number. Later errors found by a table builder can
 * therefore point at the source line through SourceRow::fail.
 */
#include "source_table.h"

#include <QFile>

#include "base/error.h"

namespace templates {

SourceRow::SourceRow(QString file, int line, QStringList columns, QStringList fields)
    : m_file(std::move(file))
    , m_line(line)
    , m_columns(std::move(columns))
    , m_fields(std::move(fields))
{
}

QString SourceRow::text(const char *column) const
{
    const qsizetype index = m_columns.indexOf(QLatin1String(column));
    if (index < 0)
        fail(QStringLiteral("la colonna %1 non esiste").arg(QLatin1String(column)));
    // The column index also fits the fields, because read builds a row only when both lists have
    // the same length.
    return m_fields.at(index);
}

int SourceRow::number(const char *column) const
{
    bool ok = false;
    // Blanks around the digits are accepted here, although text keeps them; an empty field fails.
    const int value = text(column).trimmed().toInt(&ok);
    if (!ok)
        fail(QStringLiteral("il campo %1 non è un numero intero").arg(QLatin1String(column)));
    return value;
}

void SourceRow::fail(const QString &what) const
{
    throw base::Error(QStringLiteral("%1, riga %2: %3").arg(m_file).arg(m_line).arg(what));
}

SourceTable SourceTable::read(const QString &path, const QStringList &columns)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(QStringLiteral("Impossibile leggere il file %1").arg(path));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    SourceTable table;
    table.m_path = path;
    table.m_columns = columns;
    bool header = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Splitting at the line feed leaves the carriage return of Windows line ends, which would
        // otherwise stick to the last field and make the header comparison fail.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A '#' counts only as the very first character; after a blank the line is read as data.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (header) {
            if (fields != columns)
                throw base::Error(QStringLiteral("%1, riga %2: le colonne devono essere %3")
                                      .arg(path)
                                      .arg(i + 1)
                                      .arg(columns.join(QLatin1Char(';'))));
            header = false;
            continue;
        }
        if (fields.size() != columns.size())
            throw base::Error(QStringLiteral("%1, riga %2: attesi %3 campi, trovati %4")
                                  .arg(path)
                                  .arg(i + 1)
                                  .arg(columns.size())
                                  .arg(fields.size()));
        QStringList expanded;
        for (const QString &field : fields)
            expanded << withYears(field);
        // Skipped lines are counted too, so i + 1 is the line number an editor shows.
        table.m_rows.emplace_back(path, i + 1, columns, expanded);
    }
    // Reached with the flag still set when the file is empty or holds just comments and blank
    // lines.
    if (header)
        throw base::Error(QStringLiteral("%1: manca la riga delle colonne").arg(path));
    return table;
}

QString withYears(QString text)
{
    // The closing brace keeps the two placeholders apart, so neither replacement can touch the
    // other one.
    text.replace(QStringLiteral("{ANNO_PREC}"), QString::number(CA_PREVIOUS_YEAR));
    text.replace(QStringLiteral("{ANNO}"), QString::number(CA_SURVEY_YEAR));
    return text;
}

} // namespace templates
