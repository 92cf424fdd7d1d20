#pragma once

#include <QString>
#include <optional>

#include "grid/style.h"

namespace grid {

/// Names shared by the .vts reader and writer (docs/workbook-format.md).
constexpr char VTS_FORMAT_NAME[] = "ContoAnnuale.Workbook";
constexpr int VTS_FORMAT_VERSION = 1;
/// Larger files are refused before they are read.
constexpr qint64 VTS_MAX_FILE_SIZE = 16 * 1024 * 1024;
/// Most cells a file may list (a table has a few thousand).
constexpr int VTS_MAX_CELLS = 500000;
/// Deepest nesting of arrays and objects in a valid file is 5.
constexpr int VTS_MAX_DEPTH = 8;
/// Longest text a cell may hold, as in Excel.
constexpr int MAX_TEXT_LENGTH = 32767;

QString hAlignName(HAlign a);
std::optional<HAlign> hAlignFromName(const QString& name);
QString vAlignName(VAlign a);
std::optional<VAlign> vAlignFromName(const QString& name);
QString lineStyleName(LineStyle s);
std::optional<LineStyle> lineStyleFromName(const QString& name);
/// "#RRGGBB".
QString colorName(Rgb color);
std::optional<Rgb> colorFromName(const QString& name);

} // namespace grid
