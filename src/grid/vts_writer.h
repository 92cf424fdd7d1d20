#pragma once

#include <QByteArray>
#include <QString>

#include "grid/workbook_data.h"

namespace grid {

/// The .vts form of the data (UTF-8 JSON, docs/workbook-format.md): one line per cell,
/// style, column, row and merged range, so that files compare well line by line.
/// Data the reader would refuse (beyond a limit of grid/workbook_limits.h, a formula
/// that is not well built, a file above VTS_MAX_FILE_SIZE) is not written: WorkbookError
/// tells what is wrong, so that a saved table always opens again.
QByteArray serializeVts(const WorkbookData& data);

/// Writes the .vts file atomically: the old file is replaced only once the new one is
/// complete on disk. Throws WorkbookError naming the file on failure.
void writeVtsFile(const WorkbookData& data, const QString& path);

} // namespace grid
