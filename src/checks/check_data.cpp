#include "checks/check_data.h"

namespace checks {

namespace {

const char* const TABLES_READ[] = {"Tab1",  "Tab2",  "Tab3",    "Tab4",    "Tab5",    "Tab6",
                                   "Tab7",  "Tab8",  "Tab9",    "Tab11",   "Tab12",   "Tab13",
                                   "Tab14", "Tab15_1", "Tab15_2", "TabXX18", "TabXX19", "TabXX20"};

} // namespace

CheckData::CheckData(const store::SurveyState& state, const base::WorkbookLoader& load, ReferenceAmount reference)
    : m_state(state)
    , m_reference(std::move(reference))
{
    for (const char* stem : TABLES_READ) {
        const QString name = QString::fromLatin1(stem);
        m_tables.emplace(name, load(name + QStringLiteral(".vts")));
    }
}

const base::CellSource& CheckData::table(const char* stem) const
{
    const auto it = m_tables.find(QString::fromLatin1(stem));
    Q_ASSERT_X(it != m_tables.end(), "CheckData", stem);
    return *it->second;
}

std::optional<double> CheckData::reference(const QString& code, const QString& item) const
{
    return m_reference ? m_reference(code, item) : std::nullopt;
}

} // namespace checks
