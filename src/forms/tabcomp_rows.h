#pragma once

#include <array>

#include <QString>
#include <QStringList>

namespace forms {

/// The check list "TAB. COMPILATE" of the general form and its mapping to the TABCOMP
/// string of Ente.ini ("S" ticked, "N" not ticked, one character per position). The rows
/// are not in the order of the positions: Table 2A is row 3 but position 20, "Tabella 1E"
/// has no position, "Tabella 10" is always "N" and position 17 is reserved.
class TabcompRows
{
public:
    static constexpr int ROW_COUNT = 22;
    static constexpr int STRING_LENGTH = 22;
    using Rows = std::array<bool, ROW_COUNT>;

    /// The texts of the 22 rows, in order.
    static const QStringList& captions();

    /// The ticks shown for a stored string; a position beyond its end counts as "N".
    static Rows fromTabcomp(const QString& tabcomp);
    /// The 22-character string stored for the ticks.
    static QString toTabcomp(const Rows& rows);
};

} // namespace forms
