/*
 * Pins the fixed catalogue of tables and forms: how the tree's nodes lead to items, what each node
 * shows, which items are refused, where a table opens, and how tables and help topics are found by
 * name. The expected values are written out here or worked out from other fields of the same item,
 * so a change in the catalogue usually needs a matching change here. The tests only read the
 * catalogue and do not depend on one another.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "store/catalogue.h"

using namespace store;

TEST(Catalogue, TreeNodesMapToTheirItems)
{
    // Indexed by node, holding item codes. The two numberings differ: node 2 leads to item 30 and
    // node 5 to item 2.
    const int expected[31] = {0, 1, 30, 31, 33, 2, 3, 4, 5, 6, 7, 29, 8, 9, 10, 11,
                              12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 32, 27, 23, 24, 25};
    for (int node = 0; node < 31; ++node)
        EXPECT_EQ(catalogue::itemCodeForNode(node), expected[node]) << "node " << node;
    // A number beyond the tree's nodes comes back unchanged.
    EXPECT_EQ(catalogue::itemCodeForNode(40), 40);

    // Goes from node to item code to item and back: the item must name the same node and caption,
    // so the mapping and the items cannot drift apart.
    for (const TreeNode& n : catalogue::treeNodes()) {
        if (n.folder)
            continue;
        const TableDef* item = catalogue::byItemCode(catalogue::itemCodeForNode(n.index));
        // Fatal, because the next checks dereference the item.
        ASSERT_NE(item, nullptr) << n.index;
        EXPECT_EQ(item->treeNode, n.index);
        EXPECT_EQ(item->treeCaption, n.caption);
    }
}

TEST(Catalogue, TreeHasThreeFoldersAndItsImages)
{
    const auto& nodes = catalogue::treeNodes();
    // Fatal on a wrong size, since captions are later read by fixed index.
    ASSERT_EQ(nodes.size(), 31u);
    QStringList folders;
    for (const TreeNode& n : nodes) {
        SCOPED_TRACE(n.index);
        if (n.folder) {
            folders << n.caption;
            EXPECT_EQ(n.level, 0);
            EXPECT_EQ(n.image, 0);
            EXPECT_EQ(n.selectedImage, 0);
        } else {
            EXPECT_EQ(n.level, 1);
            // Nodes inside folders use image 3 up to index 6 and image 1 after it; the selected
            // image is the same for both.
            EXPECT_EQ(n.image, n.index <= 6 ? 3 : 1);
            EXPECT_EQ(n.selectedImage, 2);
        }
    }
    EXPECT_EQ(folders, (QStringList{QStringLiteral("Prospetto Informativo"), QStringLiteral("Tab. di Rilevazione"),
                                    QStringLiteral("Relazione")}));
    EXPECT_EQ(nodes[9].caption, QStringLiteral("Tab 1E (per Sanità)"));
    EXPECT_EQ(nodes[2].caption, QStringLiteral("S.I. 1- CoCoCo"));
}

TEST(Catalogue, RefusedTablesCarryTheirMessages)
{
    // Compared to the letter, including the space at the end.
    EXPECT_EQ(catalogue::byItemCode(6)->refusal,
              QStringLiteral("La tabella Tab 1E è riservata solo per il Contratto Sanità "));
    EXPECT_EQ(catalogue::byItemCode(15)->refusal,
              QStringLiteral("Attenzione! Questa tabella va compilata solo dalle REGIONI"));
    // Item 6, which carries a refusal, does not count as a table, while its neighbour 5 does.
    EXPECT_FALSE(catalogue::byItemCode(6)->isTable());
    EXPECT_TRUE(catalogue::byItemCode(5)->isTable());
    EXPECT_TRUE(catalogue::byItemCode(33)->isForm());

    for (int code : {23, 24, 25})
        EXPECT_TRUE(catalogue::isReportTable(code));
    EXPECT_FALSE(catalogue::isReportTable(22));
    // The type arrives as text: only "0" and "1" of these values allow the report tables, and an
    // empty text or "-1" does not.
    for (const char* tipo : {"0", "1"})
        EXPECT_TRUE(catalogue::reportTablesAllowed(QString::fromLatin1(tipo)));
    for (const char* tipo : {"", "-1", "2"})
        EXPECT_FALSE(catalogue::reportTablesAllowed(QString::fromLatin1(tipo)));
}

TEST(Catalogue, OpeningCellsFollowTheFrozenPanesWithTheirExceptions)
{
    for (const TableDef& d : catalogue::items()) {
        if (!d.isTable())
            continue;
        SCOPED_TRACE(d.fileName.toStdString());
        // The first row below the frozen ones: with a first frozen row of 1 and 3 frozen rows this
        // gives 4. Tab9 opens one row higher, and the tables named after it open further down.
        int row = d.frozenFirstRow + d.frozenRowCount;
        if (d.stem() == u"Tab9")
            row -= 1;
        else if (d.stem() == u"TabXX18" || d.stem() == u"TabXX19")
            row += 2;
        else if (d.stem() == u"TabXX20")
            row += 5;
        // Columns follow the same rule, but the exceptions replace the result with a fixed column
        // instead of shifting it.
        int col = d.frozenFirstCol + d.frozenColCount;
        if (d.stem() == u"Tab15_1" || d.stem() == u"Tab15_2" || d.stem() == u"TabXX18" || d.stem() == u"TabXX19")
            col = 3;
        else if (d.stem() == u"TabXX20")
            col = 5;
        EXPECT_EQ(d.openingCell, (CellPos{row, col}));
    }
}

TEST(Catalogue, AccountTablesAndTabcompPositions)
{
    // A set makes the check independent of catalogue order, while one code too many or too few
    // still fails it.
    QSet<int> account;
    for (const TableDef& d : catalogue::items()) {
        if (d.accountTable)
            account.insert(d.itemCode);
    }
    EXPECT_EQ(account, (QSet<int>{2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 32}));

    // Positions are not unique: Tab15_1 and Tab15_2 share 15, and the two TabSici tables share 16.
    // Nor do they equal the item code, as item 15 at position 10 shows below.
    const std::pair<const char*, int> positions[] = {
        {"Tab1", 1},      {"Tab2", 2},      {"Tab3", 3},    {"Tab4", 4},       {"Tab9", 9},
        {"Tab11", 11},    {"Tab14", 14},    {"Tab15_1", 15}, {"Tab15_2", 15},  {"TabSici1", 16},
        {"TabSici2", 16}, {"Tab2A", 20},    {"TabRiconciliazione", 21}, {"TabXX18", 0}};
    for (const auto& [stem, pos] : positions)
        EXPECT_EQ(catalogue::byTableName(QString::fromLatin1(stem))->tabcompPosition, pos) << stem;
    EXPECT_EQ(catalogue::byItemCode(30)->tabcompPosition, 18);
    EXPECT_EQ(catalogue::byItemCode(31)->tabcompPosition, 19);
    EXPECT_EQ(catalogue::byItemCode(33)->tabcompPosition, 22);
    EXPECT_EQ(catalogue::byItemCode(15)->tabcompPosition, 10);
}

TEST(Catalogue, LooksUpTablesAndHelpWithoutRegardToCase)
{
    // The name may be given with or without its suffix, in any case; an unknown one gives a null
    // pointer.
    EXPECT_EQ(catalogue::byTableName(QStringLiteral("tab15_2"))->tag, QStringLiteral("Tab15_2"));
    EXPECT_EQ(catalogue::byTableName(QStringLiteral("TABXX19.VTS"))->tag, QStringLiteral("Tab 19"));
    EXPECT_EQ(catalogue::byTableName(QStringLiteral("Tab10")), nullptr);
    EXPECT_EQ(catalogue::byItemCode(24)->optionalButton, OptionalButton::ContractCode);
    EXPECT_EQ(catalogue::byItemCode(5)->optionalButton, OptionalButton::PreviousYearImport);

    // Unlike the table lookup, the suffix matters here: Tab1.vts has topic 5, while Tab1 gives 0,
    // as an unknown name does. The name tab10.vts has a topic although no table Tab10 can be
    // found.
    const std::pair<const char*, int> contexts[] = {
        {"Tab1.vts", 5},  {"TAB1.VTS", 5},       {"tab1.vts", 5},     {"Tab15_2.vts", 19}, {"Tab14.vts", 18},
        {"pi1", 2},       {"PI2", 3},            {"tab10.vts", 14},   {"TabXX18.vts", 0},  {"altro.vts", 0},
        {"Tab1", 0}};
    for (const auto& [name, context] : contexts)
        EXPECT_EQ(catalogue::helpContext(QString::fromLatin1(name)), context) << name;
}
