/*
 * Holds one row as parallel lists of names and values, and converts a value only when it is asked
 * for. text() and number() both find it through valueOf and then choose by the type the engine
 * stored, so a column gives usable results whether it holds text or numbers.
 */
#include "store/reference_row.h"

#include <utility>

#include "base/error.h"
#include "base/italian.h"

namespace store {

ReferenceRow::ReferenceRow(QString table, QStringList fields, QList<QVariant> values)
    : m_table(std::move(table))
    , m_fields(std::move(fields))
    , m_values(std::move(values))
{
    Q_ASSERT(m_fields.size() == m_values.size());
}

const QVariant& ReferenceRow::valueOf(const QString& field) const
{
    // The position in m_fields is the position in m_values; the constructor asserts equal sizes.
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    }
    throw base::Error(QStringLiteral("Il campo ") + field + QStringLiteral(" non esiste nella tabella ") + m_table +
                      QStringLiteral("."));
}

QString ReferenceRow::text(const QString& field) const
{
    const QVariant& v = valueOf(field);
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 21166.71 comes out as "21166.71", where
        // 17 digits would show the error.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

double ReferenceRow::number(const QString& field) const
{
    const QVariant& v = valueOf(field);
    switch (v.typeId()) {
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::LongLong:
        return static_cast<double>(v.toLongLong());
    default:
        break;
    }
    // NULL gives an empty string here, so it takes the same way as blank text.
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return 0;
    if (const std::optional<double> n = base::parseDecimalNumber(text))
        return *n;
    throw base::Error(QStringLiteral("Il campo ") + field + QStringLiteral(" della tabella ") + m_table +
                      QStringLiteral(" non contiene un numero: \"") + text + QStringLiteral("\"."));
}

} // namespace store
