/*
 * Loads every workbook the checks use when it is constructed, so that the checks afterwards read
 * from memory by table stem. Loading goes one by one or across the cores, and in both cases the
 * first failing table in list order decides the error that is thrown.
 */
#include "checks/check_data.h"

#include <exception>
#include <iterator>
#include <vector>

#include "base/on_cores.h"

namespace checks {

namespace {

// Each stem is both the file name without ".vts" and the key for table(). A check that reads
// another table needs its stem added here.
const char* const TABLES_READ[] = {"Tab1",  "Tab2",  "Tab3",    "Tab4",    "Tab5",    "Tab6",
                                   "Tab7",  "Tab8",  "Tab9",    "Tab11",   "Tab12",   "Tab13",
                                   "Tab14", "Tab15_1", "Tab15_2", "TabXX18", "TabXX19", "TabXX20"};

} // namespace

CheckData::CheckData(const store::SurveyState& state, const base::WorkbookLoader& load, ReferenceAmount reference,
                     bool sideBySide)
    : m_state(state)
    , m_reference(std::move(reference))
{
    constexpr qsizetype count = std::size(TABLES_READ);
    const auto fileName = [](qsizetype i) -> QString {
        return QString::fromLatin1(TABLES_READ[i]) + QStringLiteral(".vts");
    };
    std::vector<std::unique_ptr<base::CellSource>> read(count);
    if (sideBySide) {
        // Each task writes only its own slot in the two vectors, so no lock is needed. Failures
        // are kept until all tasks are done: if Tab9 fails before Tab2, Tab2's error is still the
        // one thrown.
        std::vector<std::exception_ptr> failed(count);
        base::forEachOnCores(count, [&](qsizetype i) {
            try {
                read[static_cast<size_t>(i)] = load(fileName(i));
            } catch (...) {
                failed[static_cast<size_t>(i)] = std::current_exception();
            }
        });
        for (const std::exception_ptr& failure : failed) {
            if (failure)
                std::rethrow_exception(failure);
        }
    } else {
        for (qsizetype i = 0; i < count; ++i)
            read[static_cast<size_t>(i)] = load(fileName(i));
    }
    for (qsizetype i = 0; i < count; ++i)
        m_tables.emplace(QString::fromLatin1(TABLES_READ[i]), std::move(read[static_cast<size_t>(i)]));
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
