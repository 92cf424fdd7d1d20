#pragma once

#include <functional>
#include <memory>

#include <QString>

namespace base {

/// A saved table workbook as the checks and the record writers read it. Rows and columns
/// count from 1.
class CellSource
{
public:
    virtual ~CellSource() = default;
    /// The cell's number; a text that reads as a number counts as that number, an empty
    /// cell or any other text as 0.
    virtual double number(int row, int col) const = 0;
    /// The cell's text as stored (a number cell gives its plain digits).
    virtual QString text(int row, int col) const = 0;
    /// The text as the cell's number format shows it (a date cell: "31/12/2016").
    virtual QString formattedText(int row, int col) const = 0;
};

/// Reads the saved workbook of that file name from the program folder; throws when the
/// file is missing or unreadable.
using WorkbookLoader = std::function<std::unique_ptr<CellSource>(const QString& fileName)>;

} // namespace base
