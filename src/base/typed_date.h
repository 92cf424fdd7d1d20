#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace base {

/// A date as a clerk types it: day, month and year in that order, separated by '/', '-'
/// or '.' (the same one twice), the year with four digits or two (00 to 29 is taken as
/// 2000 to 2029, 30 to 99 as 1930 to 1999, as spreadsheets do). Blanks around ignored;
/// anything else, or an impossible day, gives nothing.
std::optional<QDate> parseTypedDate(const QString& text);

} // namespace base
