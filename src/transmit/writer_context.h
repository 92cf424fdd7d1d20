#pragma once

#include <functional>

#include <QDate>
#include <QString>

#include "base/cell_source.h"
#include "base/prompter.h"
#include "checks/finding.h"
#include "store/survey_state.h"

namespace transmit {

using base::CellSource;
using base::WorkbookLoader;

/// Where a section writer appends its lines (the open transmission text file, or a list
/// in tests). A line is given without its CR LF.
class LineSink
{
public:
    virtual ~LineSink() = default;
    virtual void writeLine(const QString& line) = 0;
};

/// Raised by a writer for a value it cannot write at all (an entity code that is not a
/// whole number, an unreadable workbook); the builder reports it as an unknown error.
class WriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// What every section writer works with. Writers return true to go on (also when they
/// wrote nothing) and false to stop the build after showing their own message.
struct WriterContext
{
    const store::SurveyState& state;
    base::Prompter& prompter;
    LineSink& out;
    /// The mail address of the transmission service (installation setting).
    QString transmissionServiceAddress;
    QDate today;
    /// The entity's survey code, or an empty text after the message asking for it.
    std::function<QString()> entityCode;
    /// Moves the progress bar to a section number.
    std::function<void(int)> progress;
    /// Set during a dry run: every refusal is listed here instead of being shown, and the
    /// writer goes on with its next record.
    checks::Findings* dryRun;
};

/// A writer's refusal of a record or a table: shown, and the writer stops (returns false
/// to stop the build); in a dry run listed with its location, and the writer goes on.
/// Returns whether the writer goes on.
bool refuse(WriterContext& ctx, const QString& message, checks::Location where);

} // namespace transmit
