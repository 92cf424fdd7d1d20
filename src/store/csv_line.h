#pragma once

#include <optional>

#include <QStringList>

namespace store {

/// Splits one line of a ';'-separated file at the semicolons outside double quotes; a
/// field may be enclosed in double quotes, where "" is one quote. Fields are trimmed.
/// Nothing when a quote is left open.
std::optional<QStringList> splitCsvLine(const QString& line);

} // namespace store
