#pragma once

#include <QString>
#include <vector>

namespace tables {

/// One value a file brings into the table: the cell, what it shows now, what it will
/// show, and the entry typed to get there (as a user types it: decimal comma).
struct ImportChange
{
    int row = 0;
    int col = 0;
    QString oldText;
    QString newText;
    QString entry;
};

/// A value of the file the table does not take, and why (in Italian, ready to show).
struct ImportRefusal
{
    int row = 0;
    int col = 0;
    QString value;
    QString reason;
};

/// What importing a file into a table would do, worked out before anything changes.
struct ImportPlan
{
    /// The file as the user chose it, for messages.
    QString fileName;
    /// The tag of the table the plan was made for.
    QString tableTag;
    std::vector<ImportChange> changes;
    std::vector<ImportRefusal> refusals;
};

} // namespace tables
