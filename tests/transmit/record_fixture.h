#pragma once

#include <map>
#include <string>

#include <QHash>

#include "support/scripted_prompter.h"
#include "transmit/cell_source.h"
#include "transmit/writer_context.h"

namespace transmittest {

/// Collects the lines a writer appends.
class Lines : public transmit::LineSink
{
public:
    void writeLine(const QString& line) override { all << line; }
    QStringList all;
};

/// A survey state, a prompter and a line sink wired into a writer context.
struct Fixture
{
    store::SurveyState state;
    testsupport::ScriptedPrompter prompter;
    Lines lines;
    QString igop = QStringLiteral("123");
    std::vector<int> progress;
    transmit::WriterContext ctx{state,
                                prompter,
                                lines,
                                QStringLiteral("trasmissione@conto-annuale.example"),
                                QDate(2017, 3, 5),
                                [this] { return igop; },
                                [this](int s) { progress.push_back(s); }};

    /// Sets values written as the settings files hold them.
    void set(const std::map<std::string, std::string>& values)
    {
        for (const auto& [key, text] : values) {
            const store::KeyDef* def = store::SurveyState::findKey(QString::fromStdString(key));
            ASSERT_NE(def, nullptr) << key;
            state.setValue(*def, store::SurveyState::parseStored(*def, QString::fromStdString(text)));
        }
    }
};

/// A workbook made of the cells a test sets: numbers, texts and formatted texts.
class FakeSheet : public transmit::CellSource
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

    transmit::WorkbookLoader loader()
    {
        return [this](const QString& name) -> std::unique_ptr<transmit::CellSource> {
            loaded << name;
            const auto it = byName.find(name);
            if (it == byName.end())
                throw transmit::WriteError("missing workbook");
            return std::make_unique<FakeSheet>(it->second);
        };
    }
};

/// The field at a 1-based position.
inline QString field(const QString& record, int position, int width)
{
    return record.mid(position - 1, width);
}

inline QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace transmittest
