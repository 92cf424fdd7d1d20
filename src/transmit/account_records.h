#pragma once

#include "base/cell_source.h"
#include "transmit/writer_context.h"

namespace transmit {

/// The data records of the account tables. Each writer reads its TABCOMP character
/// first (not "S": nothing read, success), builds and length-tests its records, shows
/// the table's record error or empty error and returns false to stop the build.

/// D01, D02, D31 (Table 2A), D03: one record per row of a fixed run of columns.
bool WriteFixedColumnRecords(WriterContext& ctx, const WorkbookLoader& load, const QString& stem);
/// D04 to D09, D11 to D13: one record per row with its coded items.
bool WriteCodedItemRecords(WriterContext& ctx, const WorkbookLoader& load, const QString& stem);
/// D14: at most one record for the whole table.
bool WriteTab14Record(WriterContext& ctx, const WorkbookLoader& load);
/// D15MNF and D15MND under one section header; the second fails as empty only when the
/// first found no item either.
bool WriteTab15Records(WriterContext& ctx, const WorkbookLoader& load);
/// D39: one record per row of the reconciliation table with a number or a note.
bool WriteReconciliationRecords(WriterContext& ctx, const WorkbookLoader& load);

/// "Errore: Nella maschera ... la Tabella N  è selezionata, ma risulta vuota."
QString emptyTableMessage(const QString& tableName);

} // namespace transmit
