/*
 * Declares the format marks of .vts files and the conversions between style values and their
 * stored strings. The reading direction returns an empty optional for an unknown string, leaving
 * the caller to decide what follows.
 */
#pragma once

#include <QString>
#include <optional>

#include "grid/style.h"
#include "grid/workbook_limits.h"

namespace grid {

/// Names shared by the .vts reader and writer (docs/workbook-format.md).
constexpr char VTS_FORMAT_NAME[] = "ContoAnnuale.Workbook";
constexpr int VTS_FORMAT_VERSION = 1;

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
