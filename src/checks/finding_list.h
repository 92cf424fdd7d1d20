#pragma once

#include <QByteArray>
#include <QStringList>

#include "checks/finding.h"

namespace checks {

/// One entry of the findings window: a finding of the check run, or an obstacle that would
/// stop the transmission build (listed by the pre-flight).
struct ListEntry
{
    Finding finding;
    bool obstacle = false;

    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};
using ListEntries = std::vector<ListEntry>;

ListEntries listEntries(const Findings& findings, const Findings& obstacles = {});

/// How many entries of each kind: blocking findings of the staff and spending tables,
/// blocking findings of the report tables, findings that do not block, obstacles.
struct EntryCounts
{
    int blocking = 0;
    int report = 0;
    int notices = 0;
    int obstacles = 0;

    friend bool operator==(const EntryCounts&, const EntryCounts&) = default;
};
EntryCounts countEntries(const ListEntries& entries);

/// What the window lists: every entry, the blocking ones (obstacles included), or those
/// pointing at one table (by its workbook stem).
struct EntryFilter
{
    enum class Kind { All, Blocking, Table };
    Kind kind = Kind::All;
    QString table;

    bool accepts(const ListEntry& entry) const;
};

/// The tables the entries point at, in the order they first appear.
QStringList tablesOf(const ListEntries& entries);

/// The text of an entry on one line: the line breaks of a multi-line message become blanks.
QString oneLine(const QString& text);

/// The entries as CSV for a spreadsheet: a heading "tabella;riga;colonna;bloccante;testo",
/// then one line per entry (the first cell of its location; a form gives its field in the
/// table column), fields with ";" or quotes quoted, UTF-8 with its byte-order mark, lines
/// ended by CR LF.
QByteArray entriesCsv(const ListEntries& entries);

} // namespace checks
