#pragma once

#include <vector>

#include <QString>

namespace store {

/// Optional button of the table window shown for a table.
enum class OptionalButton { None, PreviousYearImport, ContractCode };

struct CellPos
{
    int row = 0;
    int col = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

/// One item the user can open: a survey table (a workbook of the program folder) or an
/// information form. Rows and columns count from 1.
struct TableDef
{
    int itemCode = 0;
    QString fileName;     // workbook file; empty for forms and for refused tables
    QString tag;          // identity of the open table ("Tab1", "Tab 2A", "TabRic", ...)
    int treeNode = 0;     // index of the node of the index tree that opens it
    QString treeCaption;
    int frozenFirstRow = 1;
    int frozenRowCount = 0;
    int frozenFirstCol = 1;
    int frozenColCount = 0;
    int lastRow = 0;
    int lastCol = 0;
    CellPos headingCell;
    CellPos openingCell;
    bool accountTable = false;
    OptionalButton optionalButton = OptionalButton::None;
    bool checkNotes = false;
    int helpContext = 0;
    int tabcompPosition = 0; // 0: the item has no TABCOMP flag
    QString refusal;         // not empty: the item is never opened; this message is shown
    QString formWindow;      // not empty: the item is an information form shown by this window

    bool isForm() const { return !formWindow.isEmpty(); }
    bool isTable() const { return formWindow.isEmpty() && refusal.isEmpty(); }
    /// The workbook's stem ("Tab1", "TabXX18"); the name the command-line program uses.
    QString stem() const;
};

/// A node of the index tree "Indice Tabelle".
struct TreeNode
{
    int index;
    int level;
    QString caption;
    bool folder;
    int image;         // image of the tree's image list
    int selectedImage; // image while selected
};

namespace catalogue {

/// Every item, in the order of the index tree.
const std::vector<TableDef>& items();
/// The item of that code, or nullptr.
const TableDef* byItemCode(int itemCode);
/// The table whose workbook has this stem ("Tab1") or file name ("Tab1.vts"), compared
/// without regard to letter case, or nullptr.
const TableDef* byTableName(const QString& name);

/// The 31 nodes of the index tree, in order.
const std::vector<TreeNode>& treeNodes();
/// The item code a tree node opens (a fixed function of the node index; folder nodes
/// map to themselves).
int itemCodeForNode(int nodeIndex);

/// The topic of "NORMATIVA.hlp" for a workbook file name or the form names "pi1" and
/// "pi2", compared without regard to letter case; 0 for anything else.
int helpContext(const QString& fileName);

/// The report tables 18, 19 and 20 (item codes 23 to 25; 26 is kept with them as the
/// tree's check does).
bool isReportTable(int itemCode);
/// Report tables can be opened only when the population class TIPOENTE is "0" or "1".
bool reportTablesAllowed(const QString& tipoEnte);
/// The message shown instead of a report table while TIPOENTE is not set.
QString reportTablesRefusal();

} // namespace catalogue

} // namespace store
