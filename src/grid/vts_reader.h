#pragma once

#include <QByteArray>
#include <QString>

#include "grid/workbook_data.h"

namespace grid {

class FormulaEngine;

/// Reads a .vts file. Throws WorkbookError naming the file when it is missing,
/// unreadable, larger than VTS_MAX_FILE_SIZE, not JSON, not a workbook of a version this
/// program knows, or when any part fails validation (wrong types, indexes outside the
/// sheet, overlapping merged ranges, unknown styles, formulas that are not well built).
/// With `engine` (an empty one), the cells are loaded into it as they are checked
/// (FormulaEngine::load), so that a reader calculating them parses each formula once;
/// after a failure the engine holds nothing of use. A workbook that recalculates by
/// itself must then be calculated whole: its stored results are not given to the engine.
WorkbookData readVtsFile(const QString& path, FormulaEngine* engine = nullptr);

/// The bytes of a .vts file, with the messages of readVtsFile when it is missing,
/// unreadable or larger than VTS_MAX_FILE_SIZE.
QByteArray readVtsBytes(const QString& path);

/// "Il file <fileName> è danneggiato o non è una tabella del programma (<detail>)." The
/// one message of a workbook file that cannot be used.
QString damagedWorkbookMessage(const QString& fileName, const QString& detail);

/// The same checks on bytes already read; `fileName` is what the message names.
WorkbookData parseVts(const QByteArray& bytes, const QString& fileName, FormulaEngine* engine = nullptr);

} // namespace grid
