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

/// What importing `file` into the open table would change and what it refuses, for every
/// cell of the table. Nothing of the table or of `state` changes: the values are typed,
/// through the table window's own rules, into a copy of the table in a hidden scratch
/// folder inside the table's program folder, removed afterwards, so that rules which write
/// settings at once (the contract dates) write them there.
///
/// A cell open for input (the notes' cells included) whose value does not change is left
/// out. One whose value the entry rules refuse is listed as refused with the rules' own
/// message and planned to keep its value; so are a formula, a date, a true/false value, an
/// error value, a text longer than a cell holds or with control characters, and a cell in
/// a merged range the table does not have. Any other cell (a formula, a total, a label, a
/// protected cell) may repeat what the table shows once the changes are made; a value the
/// file changes there is refused as "cella calcolata" (a formula) or "cella protetta". The
/// refusals come row by row. Throws base::Error when the scratch copy cannot be made.
tables::ImportPlan planImport(const SheetFile &file, const tables::TableWindowLogic &table,
                              const store::SurveyState &state);

/// readSheetFile(), checkLayout() and planImport() in one. Throws base::Error.
tables::ImportPlan planImportFile(const QString &path, const tables::TableWindowLogic &table,
                                  const store::SurveyState &state);

/// A value of a plan as its lists show it (command line, preview): one line (line breaks
/// and runs of blanks as one blank), control characters as U+FFFD, at most
/// MAX_SHOWN_VALUE_CHARS characters and then "…".
inline constexpr int MAX_SHOWN_VALUE_CHARS = 80;
QString shownImportValue(const QString &text);

} // namespace tableimport
