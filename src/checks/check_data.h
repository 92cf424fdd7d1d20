#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "base/cell_source.h"
#include "store/survey_state.h"

namespace checks {

/// The reference salary (IMPORTO) of a category code and item code in Iu.dat, or
/// nothing when there is no such row.
using ReferenceAmount = std::function<std::optional<double>(const QString& code, const QString& item)>;

/// Everything a check run reads: the saved workbooks of the tables, the survey state and
/// the reference amounts.
class CheckData
{
public:
    /// Reads every workbook the checks need; throws (the loader's error) when one cannot
    /// be read. With `sideBySide` (a loader that may be called from several threads at
    /// once) the workbooks are read on as many threads as the processor has; the error is
    /// still that of the first table in the order of the list that cannot be read.
    CheckData(const store::SurveyState& state, const base::WorkbookLoader& load, ReferenceAmount reference,
              bool sideBySide = false);

    /// The workbook of a table stem ("Tab1", "TabXX18").
    const base::CellSource& table(const char* stem) const;
    double number(const char* stem, int row, int col) const { return table(stem).number(row, col); }
    QString text(const char* stem, int row, int col) const { return table(stem).text(row, col); }

    const store::SurveyState& state() const { return m_state; }
    std::optional<double> reference(const QString& code, const QString& item) const;

    /// The label of category k (1 to 44): Tab1 (k + 10, 1), trimmed.
    QString label(int k) const { return text("Tab1", k + 10, 1).trimmed(); }
    /// Survey-year staff of category k, men and women (Tab1 columns 12 and 13).
    double men(int k) const { return number("Tab1", k + 10, 12); }
    double women(int k) const { return number("Tab1", k + 10, 13); }
    /// Moved into / out of category k (Tab4 column totals and row totals).
    double movedIn(int k) const { return number("Tab4", 55, k + 2); }
    double movedOut(int k) const { return number("Tab4", k + 10, 47); }
    /// Ceased (Tab5 columns 19, 20) and hired (Tab6 columns 21, 22).
    double ceased(int k) const { return number("Tab5", k + 11, 19) + number("Tab5", k + 11, 20); }
    double hired(int k) const { return number("Tab6", k + 11, 21) + number("Tab6", k + 11, 22); }

    static constexpr int CATEGORIES = 44;

private:
    const store::SurveyState& m_state;
    ReferenceAmount m_reference;
    std::map<QString, std::unique_ptr<base::CellSource>> m_tables;
};

} // namespace checks
