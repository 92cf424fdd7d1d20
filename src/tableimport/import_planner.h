#pragma once

#include <QString>

#include "store/survey_state.h"
#include "tableimport/sheet_file.h"
#include "tables/import_plan.h"
#include "tables/table_window_logic.h"

namespace tableimport {

/// The sheet must be the open table as "Salva in formato Excel" writes it: every label of
/// the table (a protected cell holding a text, not a formula, other than the heading with
/// the institution's name) must stand in the same cell of the sheet with the same text,
/// line breaks and repeated blanks aside. Throws base::Error naming the file and the
/// first cell that differs.
void checkLayout(const SheetFile &file, const tables::TableWindowLogic &table);

/// What importing `file` into the open table would change and what its entry rules
/// refuse, for every cell a user may write (the notes' cells included). Nothing of the
/// table, of its folder or of `state` changes: the values are typed, through the table
/// window's own rules, into a copy of the table in a scratch folder that is removed
/// afterwards, so that rules which write settings at once (the contract dates) write
/// them there. Cells holding a formula, a date, a true/false value or lying in a merged
/// range the table does not have are refused, as is a value in a protected empty cell;
/// cells whose value does not change are left out.
tables::ImportPlan planImport(const SheetFile &file, const tables::TableWindowLogic &table,
                              const store::SurveyState &state);

/// readSheetFile(), checkLayout() and planImport() in one. Throws base::Error.
tables::ImportPlan planImportFile(const QString &path, const tables::TableWindowLogic &table,
                                  const store::SurveyState &state);

} // namespace tableimport
