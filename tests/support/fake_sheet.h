/*
 * Workbooks in memory: a test fills sheets cell by cell through chained setters, and the code
 * under test reads them back through base::CellSource. Numbers, texts and formatted texts lie in
 * three hashes under one packed key. The loader hands out a copy made at the time of the call, so
 * later changes to a sheet do not reach it.
 */
#pragma once

#include <map>
#include <memory>

#include <QHash>
#include <QStringList>

#include "base/cell_source.h"
#include "base/error.h"

namespace testsupport {

/// A workbook made of the cells a test sets: numbers, texts and formatted texts.
class FakeSheet : public base::CellSource
{
public:
    FakeSheet& set(int row, int col, double value)
    {
        m_numbers.insert(key(row, col), value);
        return *this;
    }
    FakeSheet& set(int row, int col, const QString& text)
    {
        m_texts.insert(key(row, col), text);
        return *this;
    }
    FakeSheet& setFormatted(int row, int col, double value, const QString& shown)
    {
        m_formatted.insert(key(row, col), shown);
        return set(row, col, value);
    }
    double number(int row, int col) const override { return m_numbers.value(key(row, col), 0.0); }
    QString text(int row, int col) const override
    {
        // A text wins over a number in the same cell; a cell with neither reads as an empty
        // string.
        const auto it = m_texts.constFind(key(row, col));
        if (it != m_texts.cend())
            return *it;
        const auto n = m_numbers.constFind(key(row, col));
        return n == m_numbers.cend() ? QString() : QString::number(*n);
    }
    QString formattedText(int row, int col) const override
    {
        return m_formatted.value(key(row, col), text(row, col));
    }

private:
    // Row 2, column 3 gives 0x200000003; the cast to quint32 keeps a negative column's sign bits
    // out of the row half.
    static qint64 key(int row, int col) { return (static_cast<qint64>(row) << 32) | static_cast<quint32>(col); }
    QHash<qint64, double> m_numbers;
    QHash<qint64, QString> m_texts;
    QHash<qint64, QString> m_formatted;
};

/// Hands out copies of the sheets set up by name; a name without a sheet throws, as a
/// missing workbook does.
struct Sheets
{
    std::map<QString, FakeSheet> byName;
    QStringList loaded;

    base::WorkbookLoader loader()
    {
        // Captures this object by pointer, so the Sheets must outlive the loader.
        return [this](const QString& name) -> std::unique_ptr<base::CellSource> {
            loaded << name;
            const auto it = byName.find(name);
            if (it == byName.end())
                throw base::Error(QStringLiteral("File mancante: ") + name);
            return std::make_unique<FakeSheet>(it->second);
        };
    }
};

} // namespace testsupport
