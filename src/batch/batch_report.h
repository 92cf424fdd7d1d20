#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

#include "batch/entity_result.h"

namespace batch {

/// What the whole batch was: the job's name, whether Ctrl+C cut it short, and one row per
/// entity in the order of the arguments.
struct BatchSummary
{
    QString job;
    bool interrupted = false;
    std::vector<EntityResult> entities;
};

/// The summary as a table aligned in columns, for a person on a terminal: folder, entity,
/// code, result, findings, blocking, files written, time, note. One line per entity, then
/// the counts.
QString summaryTable(const BatchSummary& summary);

/// The summary for spreadsheets: UTF-8 with a byte-order mark, ';'-separated, CR LF, a
/// header line, one line per entity; fields that hold ';' or '"' are quoted. The files
/// written are joined by " | "; line breaks inside a field become blanks.
QByteArray summaryCsv(const BatchSummary& summary);

/// The summary for programs: a JSON object with "job", "interrupted", "exit_status" and
/// "entities", each entity an object with "folder", "entity", "code", "result" (see
/// outcomeKey()), "findings", "blocking", "files", "seconds", "reason" and "messages".
QByteArray summaryJson(const BatchSummary& summary);

/// Writes the report in the form its name's suffix asks for (".csv" or ".json", without
/// regard to letter case) through the atomic write. Throws base::Error for another
/// suffix or when the file cannot be written; the old file then stays whole.
void writeReport(const QString& path, const BatchSummary& summary);

/// Whether writeReport() knows the form of a file name.
bool isReportName(const QString& path);

} // namespace batch
