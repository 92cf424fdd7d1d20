/*
 * Turns the findings and obstacles of a run into one flat list, then counts, filters and exports
 * that list. listEntries fixes the order, findings first and obstacles after, and both the table
 * names and the CSV lines follow it. An obstacle counts as blocking whatever flags its finding
 * carries, so the filter and the CSV column test the obstacle mark beside the blocking flag. The
 * functions keep no state between calls.
 */
#include "checks/finding_list.h"

namespace checks {

namespace {

// Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b"; in the other
// order the outer pair would be doubled too.
QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) &&
        !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

ListEntries listEntries(const Findings& findings, const Findings& obstacles)
{
    ListEntries entries;
    entries.reserve(findings.size() + obstacles.size());
    for (const Finding& f : findings)
        entries.push_back({f, false});
    for (const Finding& f : obstacles)
        entries.push_back({f, true});
    return entries;
}

// The tests go from the obstacle mark down, so an entry lands in one counter only and the four add
// up to the number of entries. A report flag without the blocking flag counts as a notice.
EntryCounts countEntries(const ListEntries& entries)
{
    EntryCounts counts;
    for (const ListEntry& e : entries) {
        if (e.obstacle)
            ++counts.obstacles;
        else if (e.finding.blocking && e.finding.report)
            ++counts.report;
        else if (e.finding.blocking)
            ++counts.blocking;
        else
            ++counts.notices;
    }
    return counts;
}

bool EntryFilter::accepts(const ListEntry& entry) const
{
    switch (kind) {
    case Kind::All:
        return true;
    case Kind::Blocking:
        return entry.obstacle || entry.finding.blocking;
    case Kind::Table:
        return entry.finding.where.kind == Location::Kind::Table &&
               entry.finding.where.table.compare(table, Qt::CaseInsensitive) == 0;
    }
    return false;
}

QStringList tablesOf(const ListEntries& entries)
{
    QStringList tables;
    for (const ListEntry& e : entries) {
        if (e.finding.where.kind == Location::Kind::Table && !tables.contains(e.finding.where.table))
            tables << e.finding.where.table;
    }
    return tables;
}

QString oneLine(const QString& text)
{
    QString line = text;
    // The pair is replaced first; taken singly, a CR LF would leave two blanks instead of one.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QByteArray entriesCsv(const ListEntries& entries)
{
    QString csv = QStringLiteral("tabella;riga;colonna;bloccante;testo\r\n");
    for (const ListEntry& e : entries) {
        const Location& where = e.finding.where;
        QString place;
        QString row;
        QString col;
        if (where.kind == Location::Kind::Table) {
            place = where.table;
            if (const CellRef* cell = where.firstCell()) {
                row = QString::number(cell->row);
                col = QString::number(cell->col);
            }
        } else if (where.kind == Location::Kind::Form) {
            place = where.describe();
        }
        const bool blocking = e.obstacle || e.finding.blocking;
        csv += csvField(place) + QLatin1Char(';') + row + QLatin1Char(';') + col + QLatin1Char(';') +
               (blocking ? QStringLiteral("S") : QStringLiteral("N")) + QLatin1Char(';') +
               csvField(oneLine(e.finding.text)) + QStringLiteral("\r\n");
    }
    // The byte-order mark lets a spreadsheet recognise the accented letters as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

} // namespace checks
