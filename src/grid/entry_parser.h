#pragma once

#include <QString>

#include "grid/cell.h"

namespace grid {

/// What a typed entry becomes.
struct ParsedEntry
{
    enum class Kind { Empty, Number, Text, Formula };

    Kind kind = Kind::Empty;
    double number = 0.0;
    QString text;    ///< Kind::Text
    QString formula; ///< Kind::Formula, without the "="
    /// A number format the entry brings ("0%" for "12%", "dd/mm/yyyy" for a date) when
    /// the cell's format does not already show it that way; empty: keep the cell's format.
    QString numberFormat;
};

/// Reads an entry as a user types it into a cell whose format is `cellFormat`:
/// blank -> empty; "'..." -> the text after the quote; anything in a "@" cell -> text;
/// "=..." -> a formula when `allowFormulas`; Italian numbers ("1.234,5", "-3");
/// percentages ("12%", "12,5 %"); dates "31/12/2016"; anything else -> text.
ParsedEntry parseEntry(const QString& typed, const QString& cellFormat, bool allowFormulas);

/// The content of a cell as the user would type it again: "=" and the formula, numbers
/// in Italian general form ("1234,5"; "12%" in percent cells; "31/12/2016" in date cells),
/// texts as they are, with a leading "'" when typing them would give something else.
/// parseEntry(entryText(cell)) gives the cell's content back.
QString entryText(const Cell& cell, bool allowFormulas);

} // namespace grid
