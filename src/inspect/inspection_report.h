#pragma once

#include <vector>

#include <QString>

#include "inspect/transmission_inspector.h"

namespace inspect {

enum class ReportFormat { Text, Json, Csv };

/// Which records a report shows: all, or those of one section and/or one record type.
struct RecordFilter
{
    int section = 0;  // 0: every section
    QString record;   // empty: every record type ("D12", "T")

    bool accepts(const ParsedRecord& r) const;
};

/// Every record of the inspection as named fields with their values and origins, then
/// the findings. Blanks and zeros that carry nothing are left out, and so are the empty
/// items that fill a record.
QString formatInspection(const Inspection& inspection, ReportFormat format, const RecordFilter& filter = {});

/// The differences between two inspections, one per line (text), as an array (JSON) or
/// as rows (CSV).
QString formatDifferences(const std::vector<FieldDifference>& differences, ReportFormat format);

} // namespace inspect
