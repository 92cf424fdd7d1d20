#pragma once

#include <vector>

#include <QString>

namespace checks {

/// A cell of a table, numbered from 1 as the grid numbers its rows and columns.
struct CellRef
{
    int row = 0;
    int col = 0;

    friend bool operator==(const CellRef&, const CellRef&) = default;
};

/// Where a finding or an obstacle points: cells of a table, a field of an information
/// form, or nowhere in particular.
struct Location
{
    enum class Kind { None, Table, Form };

    Kind kind = Kind::None;
    /// The workbook stem of the table ("Tab7", "TabXX18").
    QString table;
    /// The cells concerned, the first one being the one to show; empty for the table
    /// as a whole.
    std::vector<CellRef> cells;
    /// The catalogue item code of the form that edits the field; 0 when no window of
    /// the program edits it.
    int formItem = 0;
    /// The settings key of the field.
    QString field;

    static Location inTable(const QString& stem, std::vector<CellRef> cells = {});
    static Location inForm(int formItem, const QString& field);

    bool isNone() const { return kind == Kind::None; }
    /// The cell to show first, or nothing for a whole table or a form.
    const CellRef* firstCell() const { return cells.empty() ? nullptr : &cells.front(); }

    /// A short Italian description ("Tab7 riga 12 colonna 23", "Prospetto Generale, campo
    /// CODFIS"), empty for no location.
    QString describe() const;

    friend bool operator==(const Location&, const Location&) = default;
};

/// The catalogue item codes of the information forms.
namespace form_items {
inline constexpr int GENERAL = 1;
inline constexpr int COCOCO = 30;
inline constexpr int SI1A = 31;
inline constexpr int SI1A_CONV = 33;
} // namespace form_items

} // namespace checks
