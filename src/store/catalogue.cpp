/*
 * Holds the fixed list of what the user can open and answers lookups on it. buildItems() merges
 * the forms, the workbook tables and two refused tables into one list in tree order; items()
 * builds it at its first call, and the lookups scan it. The index tree is made apart from it:
 * treeNodes() takes its nodes from the captions, and itemCodeForNode() computes the code that
 * leads from a node to byItemCode(). A new or moved item has to agree in all these places.
 */
#include "store/catalogue.h"

#include <algorithm>

namespace store {

// Cuts at the last dot, so "Tab15_1.vts" gives "Tab15_1"; a name without a dot comes back whole,
// and the empty name of a form stays empty.
QString TableDef::stem() const
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

namespace catalogue {

namespace {

// One line of TABLES, which is filled by position: a field added or moved here shifts the values
// of every line below.
struct Row
{
    int itemCode;
    int treeNode;
    const char* fileName;
    const char* tag;
    // In Tab1, 5 rows from row 6 end at row 10 and 2 columns from column 1 end at column 2; its
    // opening cell {11, 3} is the first one past both.
    int frozenFirstRow, frozenRowCount, frozenFirstCol, frozenColCount;
    int lastRow, lastCol;
    CellPos heading, opening;
    bool account;
    OptionalButton button;
    bool checkNotes;
    int helpContext;
    // Not unique: TabSici1 and TabSici2 share 16, Tab15_1 and Tab15_2 share 15.
    int tabcomp;
};

constexpr OptionalButton NONE = OptionalButton::None;
constexpr OptionalButton IMPORT = OptionalButton::PreviousYearImport;
constexpr OptionalButton CONTRACT = OptionalButton::ContractCode;

// clang-format off
const Row TABLES[] = {
    { 2,  5, "TabSici1.vts",           "TabSici1", 6, 3, 1, 0, 79,  6, {2,  2}, { 9, 1}, true,  IMPORT,   true,  0, 16},
    { 3,  6, "TabSici2.vts",           "TabSici2", 6, 3, 1, 0, 79,  6, {2,  2}, { 9, 1}, true,  IMPORT,   true,  0, 16},
    { 5,  8, "Tab1.vts",               "Tab1",     6, 5, 1, 2, 65, 13, {2,  8}, {11, 3}, true,  IMPORT,   true,  5,  1},
    { 7, 10, "Tab2.vts",               "Tab2",     6, 5, 1, 2, 25, 16, {2,  8}, {11, 3}, true,  NONE,     true,  6,  2},
    {29, 11, "Tab2A.vts",              "Tab 2A",   2, 2, 1, 2, 22, 10, {4,  1}, { 4, 3}, false, NONE,     true,  0, 20},
    { 8, 12, "Tab3.vts",               "Tab3",     6, 5, 1, 2, 59, 18, {2,  8}, {11, 3}, true,  NONE,     true,  7,  3},
    { 9, 13, "Tab4.vts",               "Tab4",     5, 6, 1, 2, 57, 47, {2, 30}, {11, 3}, true,  NONE,     true,  8,  4},
    {10, 14, "Tab5.vts",               "Tab5",     6, 6, 1, 2, 59, 20, {2,  9}, {12, 3}, true,  NONE,     false, 9,  5},
    {11, 15, "Tab6.vts",               "Tab6",     6, 6, 1, 2, 60, 22, {2,  8}, {12, 3}, true,  NONE,     false, 10, 6},
    {12, 16, "Tab7.vts",               "Tab7",     6, 5, 1, 2, 57, 24, {2, 14}, {11, 3}, true,  NONE,     true,  11, 7},
    {13, 17, "Tab8.vts",               "Tab8",     6, 5, 1, 2, 58, 29, {2, 19}, {11, 3}, true,  NONE,     true,  12, 8},
    {14, 18, "Tab9.vts",               "Tab9",     5, 5, 1, 2, 56, 16, {2,  8}, { 9, 3}, true,  NONE,     true,  13, 9},
    {16, 20, "Tab11.vts",              "Tab11",    6, 6, 1, 2, 58, 22, {2, 14}, {12, 3}, true,  NONE,     false, 15, 11},
    {17, 21, "Tab12.vts",              "Tab12",    6, 5, 1, 2, 59, 11, {2,  7}, {11, 3}, true,  NONE,     true,  16, 12},
    {18, 22, "Tab13.vts",              "Tab13",    6, 5, 1, 2, 58, 24, {2, 10}, {11, 3}, true,  NONE,     true,  17, 13},
    {19, 23, "Tab14.vts",              "Tab14",    6, 3, 1, 0, 52,  4, {2,  2}, { 9, 1}, true,  NONE,     true,  18, 14},
    {20, 24, "Tab15_1.vts",            "Tab15_1",  6, 5, 1, 0, 50,  7, {3,  6}, {11, 3}, true,  NONE,     true,  19, 15},
    {21, 25, "Tab15_2.vts",            "Tab15_2",  6, 4, 1, 0, 50,  7, {2,  6}, {10, 3}, false, NONE,     true,  19, 15},
    {32, 26, "TabRiconciliazione.vts", "TabRic",   6, 3, 1, 1, 36,  5, {2,  2}, { 9, 2}, true,  NONE,     false, 0, 21},
    {23, 28, "TabXX18.vts",            "Tab 18",   1, 6, 1, 2, 77, 18, {3,  1}, { 9, 3}, false, NONE,     false, 0,  0},
    {24, 29, "TabXX19.vts",            "Tab 19",   1, 9, 1, 2, 77, 15, {4,  1}, {12, 3}, false, CONTRACT, true,  0,  0},
    {25, 30, "TabXX20.vts",            "Tab 20",   1, 6, 1, 2, 84,  5, {3,  1}, {12, 5}, false, NONE,     true,  0,  0},
};
// clang-format on

struct Form
{
    int itemCode;
    int treeNode;
    const char* window;
    int tabcomp;
};

const Form FORMS[] = {
    {1, 1, "TdlgEnte", 0},
    {30, 2, "TdlgDetailCoCoCo", 18},
    {31, 3, "TdlgDetailSI_1A", 19},
    {33, 4, "TdlgDetailSI_1A_CONV", 22},
};

// The position in this array is the node index that the treeNode fields refer to, so a caption
// inserted in the middle renumbers every node after it. The array is filled during static
// initialisation: items() and treeNodes() must not be called from another file's static
// initialiser, which may run earlier.
const QString TREE_CAPTIONS[] = {
    QStringLiteral("Prospetto Informativo"),
    QStringLiteral("S.I. 1 - Generale"),
    QStringLiteral("S.I. 1- CoCoCo"),
    QStringLiteral("S.I. 1 A"),
    QStringLiteral("S.I. 1A CONV"),
    QStringLiteral("SICI(1) - dirigenti"),
    QStringLiteral("SICI(2) - non dirigenti"),
    QStringLiteral("Tab. di Rilevazione"),
    QStringLiteral("Tab 1"),
    QStringLiteral("Tab 1E (per Sanità)"),
    QStringLiteral("Tab 2"),
    QStringLiteral("Tab 2A"),
    QStringLiteral("Tab 3"),
    QStringLiteral("Tab 4"),
    QStringLiteral("Tab 5"),
    QStringLiteral("Tab 6"),
    QStringLiteral("Tab 7"),
    QStringLiteral("Tab 8"),
    QStringLiteral("Tab 9"),
    QStringLiteral("Tab 10 (per Regioni)"),
    QStringLiteral("Tab 11"),
    QStringLiteral("Tab 12"),
    QStringLiteral("Tab 13"),
    QStringLiteral("Tab 14"),
    QStringLiteral("Tab 15 (1)"),
    QStringLiteral("Tab 15 (2)"),
    QStringLiteral("Tab Riconciliazione"),
    QStringLiteral("Relazione"),
    QStringLiteral("Tab 18"),
    QStringLiteral("Tab 19"),
    QStringLiteral("Tab 20"),
};
constexpr int NODE_COUNT = 31;
// Catches a missing or extra caption, but not two that are swapped.
static_assert(std::size(TREE_CAPTIONS) == NODE_COUNT);

// These three nodes are headings; each of the other 28 has exactly one item in items().
bool isFolderNode(int index)
{
    return index == 0 || index == 7 || index == 27;
}

// Fields that are not assigned keep the defaults of TableDef, and these carry meaning: a form is
// left without a file name, a workbook table without a window or refusal, which is what isForm()
// and isTable() test.
std::vector<TableDef> buildItems()
{
    std::vector<TableDef> all;
    auto caption = [](int node) { return TREE_CAPTIONS[node]; };
    for (const Form& f : FORMS) {
        TableDef d;
        d.itemCode = f.itemCode;
        d.treeNode = f.treeNode;
        d.treeCaption = caption(f.treeNode);
        d.formWindow = QString::fromLatin1(f.window);
        d.tabcompPosition = f.tabcomp;
        all.push_back(d);
    }
    for (const Row& r : TABLES) {
        TableDef d;
        d.itemCode = r.itemCode;
        d.treeNode = r.treeNode;
        d.treeCaption = caption(r.treeNode);
        d.fileName = QString::fromLatin1(r.fileName);
        d.tag = QString::fromLatin1(r.tag);
        d.frozenFirstRow = r.frozenFirstRow;
        d.frozenRowCount = r.frozenRowCount;
        d.frozenFirstCol = r.frozenFirstCol;
        d.frozenColCount = r.frozenColCount;
        d.lastRow = r.lastRow;
        d.lastCol = r.lastCol;
        d.headingCell = r.heading;
        d.openingCell = r.opening;
        d.accountTable = r.account;
        d.optionalButton = r.button;
        d.checkNotes = r.checkNotes;
        d.helpContext = r.helpContext;
        d.tabcompPosition = r.tabcomp;
        all.push_back(d);
    }

    // The two refused tables have no file name, so byTableName() cannot find them; byItemCode()
    // does, and the caller gets the message to show from refusal.
    TableDef tab1e;
    tab1e.itemCode = 6;
    tab1e.treeNode = 9;
    tab1e.treeCaption = caption(9);
    tab1e.refusal = QStringLiteral("La tabella Tab 1E è riservata solo per il Contratto Sanità ");
    all.push_back(tab1e);

    TableDef tab10;
    tab10.itemCode = 15;
    tab10.treeNode = 19;
    tab10.treeCaption = caption(19);
    tab10.helpContext = 14;
    tab10.tabcompPosition = 10;
    tab10.refusal = QStringLiteral("Attenzione! Questa tabella va compilata solo dalle REGIONI");
    all.push_back(tab10);

    // The tree nodes are all different, so the order is fully determined although std::sort is not
    // stable.
    std::sort(all.begin(), all.end(),
              [](const TableDef& a, const TableDef& b) { return a.treeNode < b.treeNode; });
    return all;
}

} // namespace

const std::vector<TableDef>& items()
{
    // Built once and never changed, so the pointers handed out by the lookups stay valid until the
    // program's static objects are destroyed.
    static const std::vector<TableDef> all = buildItems();
    return all;
}

// Codes have gaps, 4 and 22 for example, so the result must be tested for nullptr.
const TableDef* byItemCode(int itemCode)
{
    for (const TableDef& d : items()) {
        if (d.itemCode == itemCode)
            return &d;
    }
    return nullptr;
}

// The tag is not accepted as a name: "tabxx18" finds Tab 18, "Tab 18" finds nothing.
const TableDef* byTableName(const QString& name)
{
    for (const TableDef& d : items()) {
        // Without this an empty name would match the first form, whose file name is empty as well.
        if (d.fileName.isEmpty())
            continue;
        if (d.fileName.compare(name, Qt::CaseInsensitive) == 0 || d.stem().compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

const std::vector<TreeNode>& treeNodes()
{
    static const std::vector<TreeNode> nodes = [] {
        std::vector<TreeNode> v;
        for (int i = 0; i < NODE_COUNT; ++i) {
            const bool folder = isFolderNode(i);
            int image = 0;
            if (!folder)
                image = (i >= 1 && i <= 6) ? 3 : 1;
            // Node 5 becomes level 1, image 3, selected image 2; the heading node 7 becomes level
            // 0 with both images 0.
            v.push_back({i, folder ? 0 : 1, TREE_CAPTIONS[i], folder, image, folder ? 0 : 2});
        }
        return v;
    }();
    return nodes;
}

// Must give the same pairs of node and code as FORMS, TABLES and the two refused tables. The
// switch takes the nodes whose codes break the numbering; the ranges below cover the rest by a
// fixed offset.
int itemCodeForNode(int nodeIndex)
{
    switch (nodeIndex) {
    case 1:
        return 1;
    case 2:
        return 30;
    case 3:
        return 31;
    case 4:
        return 33;
    case 11:
        return 29;
    case 26:
        return 32;
    default:
        break;
    }
    // Node 8 gives 5 (Tab1), node 12 gives 8 (Tab3) and node 28 gives 23 (Tab 18).
    if (nodeIndex >= 5 && nodeIndex <= 10)
        return nodeIndex - 3;
    if (nodeIndex >= 12 && nodeIndex <= 25)
        return nodeIndex - 4;
    if (nodeIndex >= 28 && nodeIndex <= 30)
        return nodeIndex - 5;
    // Headings end here, and node 7 returns 7, which is also the item code of Tab2. Callers have
    // to rule out folder nodes before looking the code up.
    return nodeIndex;
}

// Takes the whole file name, not the stem: "Tab1.vts" gives 5, "Tab1" gives 0. A 0 can also come
// from a known table that has no topic, such as TabSici1.vts.
int helpContext(const QString& fileName)
{
    if (fileName.compare(u"pi1", Qt::CaseInsensitive) == 0)
        return 2;
    if (fileName.compare(u"pi2", Qt::CaseInsensitive) == 0)
        return 3;
    // Tab 10 has no file name in items(), so the loop below could not find it; the number must
    // match the helpContext set in buildItems().
    if (fileName.compare(u"tab10.vts", Qt::CaseInsensitive) == 0)
        return 14;
    for (const TableDef& d : items()) {
        if (!d.fileName.isEmpty() && d.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return d.helpContext;
    }
    return 0;
}

// No item has code 26, so a true result does not mean that byItemCode() finds something.
bool isReportTable(int itemCode)
{
    return itemCode >= 23 && itemCode <= 26;
}

// An exact text comparison: an empty value, "01" or "2" is refused.
bool reportTablesAllowed(const QString& tipoEnte)
{
    return tipoEnte == u"0" || tipoEnte == u"1";
}

QString reportTablesRefusal()
{
    return QStringLiteral("Tipo di ente non impostato. Per compilare questa tabella è necessario impostare "
                          "correttamente il tipo di ente nella prospetto informativo generale");
}

} // namespace catalogue

} // namespace store
