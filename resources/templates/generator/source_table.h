#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace templates {

/// One line of a source table: its fields by column name.
class SourceRow
{
public:
    SourceRow(QString file, int line, QStringList columns, QStringList fields);

    /// The field of that column, blanks kept; throws base::Error for a column the table
    /// does not have.
    QString text(const char *column) const;
    /// The field as a whole number; throws base::Error naming the file and line when it
    /// is not one.
    int number(const char *column) const;
    /// A failure about this line, naming the file and the line.
    [[noreturn]] void fail(const QString &what) const;

    int line() const { return m_line; }

private:
    QString m_file;
    int m_line;
    QStringList m_columns;
    QStringList m_fields;
};

/// A source file of the templates: UTF-8 text, fields separated by ';' (never quoted, so
/// a field cannot hold a ';'), the first line that is not a comment names the columns,
/// lines starting with '#' are comments, blank lines are skipped. "{ANNO}" and
/// "{ANNO_PREC}" in a field become the survey year and the year before it.
class SourceTable
{
public:
    /// Reads the file and checks that its columns are `columns` in this order and that
    /// every line has one field per column; throws base::Error otherwise.
    static SourceTable read(const QString &path, const QStringList &columns);

    const std::vector<SourceRow> &rows() const { return m_rows; }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    QStringList m_columns;
    std::vector<SourceRow> m_rows;
};

/// "{ANNO}" and "{ANNO_PREC}" replaced by the survey year and the previous year.
QString withYears(QString text);

} // namespace templates
