#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace store {

/// A row located in a reference table, with the values of all its fields. Field names
/// are compared without regard to letter case; naming a field the table does not have
/// throws base::Error.
class ReferenceRow
{
public:
    ReferenceRow(QString table, QStringList fields, QList<QVariant> values);

    /// The field as text: text as stored, a number in its shortest form with a dot
    /// before the decimals ("21166.71"), nothing stored as an empty text.
    QString text(const QString& field) const;
    /// The field as a number: numbers as stored, text read with a dot or comma before
    /// the decimals, nothing stored (or blank text) as 0. Text that is not a number
    /// throws base::Error.
    double number(const QString& field) const;

    const QStringList& fields() const noexcept { return m_fields; }

private:
    const QVariant& valueOf(const QString& field) const;

    QString m_table;
    QStringList m_fields;
    QList<QVariant> m_values;
};

} // namespace store
