#pragma once

#include <vector>

#include <QString>

#include "inspect/transmission_inspector.h"

namespace inspect {

/// A section of a file as the tree of the viewer shows it.
struct SectionEntry
{
    int file = 0;     // index in Inspection::files
    int section = 0;  // 0: records before any section header
    QString label;    // "Sezione 5 - Tabella 5 (12 record)"
};

/// One row of the viewer's table: a named field of a record.
struct FieldRow
{
    int line = 0;
    QString record;
    QString item;
    QString field;
    int start = 0;
    int width = 0;
    QString value;
    QString origin; // "Tab5 riga 14 colonna 3", "impostazione IGOP"
    FieldSource source;
    bool faulty = false; // a finding names this field
};

/// The sections of every file, in file order.
std::vector<SectionEntry> sectionEntries(const Inspection& inspection);
/// The named fields of the records of one section (blanks and zeros that carry nothing
/// left out).
std::vector<FieldRow> sectionRows(const Inspection& inspection, const SectionEntry& entry);
/// The findings as lines for the top of the viewer.
QStringList findingLines(const Inspection& inspection);

} // namespace inspect
