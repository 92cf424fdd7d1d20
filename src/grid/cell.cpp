/*
 * Translates error values to and from their names through one table, and builds and compares cell
 * values. The factories set the kind together with the one member that belongs to it, and the
 * comparison relies on that pairing.
 */
#include "grid/cell.h"

#include <array>

namespace grid {

namespace {

struct ErrorNames
{
    ErrorValue error;
    const char* code;
    const char* display;
};

constexpr std::array<ErrorNames, 7> ERROR_NAMES = {{
    {ErrorValue::Null, "#NULL!", "#NULLO!"},
    {ErrorValue::Div0, "#DIV/0!", "#DIV/0!"},
    {ErrorValue::Value, "#VALUE!", "#VALORE!"},
    {ErrorValue::Ref, "#REF!", "#RIF!"},
    {ErrorValue::Name, "#NAME?", "#NOME?"},
    {ErrorValue::Num, "#NUM!", "#NUM!"},
    {ErrorValue::NA, "#N/A", "#N/D"},
}};

// Each enumerator has a row in the table, so the fallback to the first row serves only a value
// outside the enumeration.
const ErrorNames& namesOf(ErrorValue error)
{
    for (const ErrorNames& n : ERROR_NAMES) {
        if (n.error == error)
            return n;
    }
    return ERROR_NAMES[0];
}

} // namespace

QString errorCode(ErrorValue error)
{
    return QString::fromLatin1(namesOf(error).code);
}

QString errorDisplayText(ErrorValue error)
{
    return QString::fromLatin1(namesOf(error).display);
}

std::optional<ErrorValue> errorFromCode(const QString& code)
{
    // Compares the code column alone, with exact case: "#REF!" is found, while the display text
    // "#RIF!" gives nothing.
    for (const ErrorNames& n : ERROR_NAMES) {
        if (code == QLatin1String(n.code))
            return n.error;
    }
    return std::nullopt;
}

CellValue CellValue::ofNumber(double x)
{
    CellValue v;
    v.kind = Kind::Number;
    v.number = x;
    return v;
}

CellValue CellValue::ofText(const QString& s)
{
    CellValue v;
    v.kind = Kind::Text;
    v.text = s;
    return v;
}

CellValue CellValue::ofError(ErrorValue e)
{
    CellValue v;
    v.kind = Kind::Error;
    v.error = e;
    return v;
}

bool CellValue::operator==(const CellValue& other) const
{
    // Only the member chosen by the kind is compared, so leftovers in the others do not matter. A
    // NaN number is unequal even to itself.
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Empty:
        return true;
    case Kind::Number:
        return number == other.number;
    case Kind::Text:
        return text == other.text;
    case Kind::Error:
        return error == other.error;
    }
    return false;
}

bool Cell::isDefault() const
{
    // Locked is the default, so an empty but unlocked cell is not a default cell and has to be
    // stored.
    return value.isEmpty() && formula.isEmpty() && numberFormat.isEmpty() && locked && !hidden && style == 0;
}

} // namespace grid
