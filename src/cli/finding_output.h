#pragma once

#include <string>

#include <QString>
#include <QStringList>

#include "checks/finding.h"

namespace cli {

/// The value of a `--format` option: the plain lines, or JSON.
enum class OutputFormat { Plain, Json };

/// Reads `--format testo|json` out of the arguments (removing it); plain when absent.
/// Throws base::Error with `usage` for any other value.
OutputFormat takeFormat(QStringList& args, const QString& usage);

/// A list of findings as a JSON array (UTF-8): each with its text, its flags and where it
/// points.
std::string findingsJson(const checks::Findings& findings);

/// A JSON object of the lists given, under their names.
std::string findingListsJson(std::initializer_list<std::pair<const char*, const checks::Findings*>> lists,
                             std::initializer_list<std::pair<const char*, bool>> flags);

} // namespace cli
