#pragma once

#include <optional>

#include <QDate>
#include <QString>

namespace base {

/// Italian conventions, whatever the system locale: decimal comma, thousands dot,
/// dates "dd/mm/yyyy" (in file names "ddmmyyyy").

/// Reads a number as an Italian user types it: an optional sign, digits with optional
/// thousands dots in groups of three, an optional comma and decimals ("1.234,5", "-3",
/// "0,25", "1234"). Blanks around the number are ignored. Anything else gives nothing.
std::optional<double> parseItalianNumber(const QString& text);

/// Reads a number with a comma or a dot before the decimals and no thousands separator
/// ("12,5", "12.5", "-3", "1E20"); used for values stored in settings files.
std::optional<double> parseDecimalNumber(const QString& text);

/// Writes a number with a decimal comma and, when asked, thousands dots. Rounds half
/// away from zero to the given decimals.
QString formatItalianNumber(double value, int decimals, bool thousands = false);

/// Writes a number in the shortest form that reads back as the same value (at most 15
/// significant digits), with a decimal comma: 12.5 -> "12,5", 2.0 -> "2".
QString formatGeneralNumber(double value);

/// Rounds half away from zero to the given number of decimals.
double roundHalfAwayFromZero(double value, int decimals);

/// The day zero of the date type of the settings files: 30/12/1899. A date that is not
/// after it counts as no date.
QDate dateZero();

/// Reads "dd/mm/yyyy" (one or two digits for day and month, four for the year, blanks
/// around ignored). Anything else, or an impossible day, gives nothing.
std::optional<QDate> parseDate(const QString& text);

/// "dd/mm/yyyy"; an invalid date is written as the day zero.
QString formatDate(const QDate& date);

/// "ddmmyyyy", the form of dates inside file names.
QString formatFileNameDate(const QDate& date);

} // namespace base

namespace base {

/// Longest piece of a faulty value that a message quotes.
constexpr int MAX_QUOTED_LENGTH = 80;

/// A value from a file as a message quotes it: between double quotes, cut to at most
/// MAX_QUOTED_LENGTH characters ending in "…" when longer, line breaks and other control
/// characters shown as blanks.
QString quotedValue(const QString& value);

/// The reason of a failed file operation in Italian (the system's own texts are English).
QString fileErrorReason(int fileError);

} // namespace base
