#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace grid {

/// A colour as 0xRRGGBB.
using Rgb = quint32;

enum class HAlign { General, Left, Center, Right, Justify };
enum class VAlign { Bottom, Center, Top };
enum class LineStyle { None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair };

struct Border
{
    LineStyle line = LineStyle::None;
    Rgb color = 0x000000;

    bool operator==(const Border&) const = default;
};

/// How a cell looks. Cells share styles by index (see WorkbookData::styles); the default
/// constructed Style is the plain one: the workbook's default font, no colours, no borders,
/// general alignment.
struct Style
{
    /// Empty: the workbook's default font.
    QString fontName;
    /// In points; 0: the size of the workbook's default font.
    double fontSize = 0.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    /// Nothing: automatic (black).
    std::optional<Rgb> textColor;
    /// Nothing: no fill.
    std::optional<Rgb> fillColor;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    Border left;
    Border top;
    Border right;
    Border bottom;

    bool operator==(const Style&) const = default;
};

} // namespace grid
