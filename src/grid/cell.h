#pragma once

#include <QString>
#include <optional>

namespace grid {

/// Error values of formula results, as spreadsheets know them.
enum class ErrorValue { Null, Div0, Value, Ref, Name, Num, NA };

/// The code stored in files and written to Excel files: "#DIV/0!", "#REF!", ...
QString errorCode(ErrorValue error);
/// The text shown to the user, as an Italian spreadsheet shows it: "#DIV/0!", "#RIF!",
/// "#NOME?", "#VALORE!", "#NUM!", "#NULLO!", "#N/D".
QString errorDisplayText(ErrorValue error);
/// Reads a code written by errorCode().
std::optional<ErrorValue> errorFromCode(const QString& code);

/// A constant value or the last result of a formula.
struct CellValue
{
    enum class Kind { Empty, Number, Text, Error };

    Kind kind = Kind::Empty;
    double number = 0.0;
    QString text;
    ErrorValue error = ErrorValue::Null;

    static CellValue ofNumber(double x);
    static CellValue ofText(const QString& s);
    static CellValue ofError(ErrorValue e);
    bool isEmpty() const { return kind == Kind::Empty; }

    bool operator==(const CellValue& other) const;
};

/// Everything one cell holds. A cell whose members all have their default values is not
/// stored at all: an absent cell and a default cell are the same thing.
struct Cell
{
    /// The constant value, or for a formula cell its last calculated result.
    CellValue value;
    /// Excel syntax without the leading "="; empty when the cell holds no formula.
    QString formula;
    /// Excel number format code ("0.00", "#,##0", "dd/mm/yyyy", "@"); empty is General.
    QString numberFormat;
    /// Locked cells refuse user edits while protection is enabled. Cells are locked
    /// unless unlocked, as in spreadsheets.
    bool locked = true;
    /// Hidden cells do not show their formula while protection is enabled.
    bool hidden = false;
    /// Index into the workbook's styles; 0 is the plain style.
    int style = 0;

    bool hasFormula() const { return !formula.isEmpty(); }
    bool isDefault() const;
    bool operator==(const Cell&) const = default;
};

} // namespace grid
