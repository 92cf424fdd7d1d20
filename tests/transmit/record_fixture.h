#pragma once

#include <map>
#include <string>

#include "support/scripted_prompter.h"
#include "support/fake_sheet.h"
#include "transmit/writer_context.h"

namespace transmittest {

using testsupport::FakeSheet;
using testsupport::Sheets;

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
                                [this](int s) { progress.push_back(s); },
                                nullptr};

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
