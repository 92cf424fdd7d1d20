#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "grid/cell.h"

namespace grid {

/// Excel number format codes shown with Italian conventions: decimal comma, thousands
/// dot, day names and month names in Italian. Supported: "General" (or empty), digit
/// placeholders 0 # ?, thousands separator, percent, literal text in quotes or after a
/// backslash, up to four sections (positive;negative;zero;text), colour and condition
/// brackets (ignored), dates and times (d dd ddd dddd m mm mmm mmmm yy yyyy h hh mm ss),
/// "@" for text.

/// Dates are kept as day numbers counted from 30/12/1899 (day 0), as spreadsheets do
/// from March 1900 on; the fraction is the time of day.
double dateToSerial(const QDate& date);
/// Nothing for a number outside the years 1900 to 9999.
std::optional<QDate> serialToDate(double serial);

bool isGeneralFormat(const QString& format);
bool isTextFormat(const QString& format);
/// The first section shows a date or time.
bool isDateFormat(const QString& format);
/// The first section shows a percentage.
bool isPercentFormat(const QString& format);

/// The number as the format shows it ("1.234,50" for 1234.5 and "#,##0.00").
QString formatNumber(double value, const QString& format);
/// The value as the format shows it: numbers through formatNumber(), texts through the
/// text section when there is one, errors as their Italian display text, empty as "".
QString formatValue(const CellValue& value, const QString& format);

} // namespace grid
