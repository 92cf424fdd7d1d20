/*
 * Drives the inspection window without a user: a small account file is built in memory with the
 * record writers, inspected against the sheet it was written from, and handed to the window, whose
 * widgets are then read directly. SmallReturn keeps the written lines and the sheet together, so
 * one test shows the good file and the other the same file with one character spoiled. Both tests
 * select a section in the tree before they read the field table.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "inspect/transmission_inspector.h"
#include "inspect/ui/inspect_window.h"
#include "support/fake_sheet.h"
#include "support/scripted_prompter.h"
#include "transmit/account_records.h"
#include "transmit/header_records.h"

namespace {

class Lines : public transmit::LineSink
{
public:
    void writeLine(const QString& line) override { all << line; }
    QStringList all;
};

/// An account file of two sections (26 and 5) written by the record writers from a
/// table 5 with one row, and the same table for the inspector to find its cells in.
struct SmallReturn
{
    store::SurveyState state;
    testsupport::ScriptedPrompter prompter;
    Lines lines;
    testsupport::Sheets sheets;

    // Fills lines once, in file order: the header of section 26, the header of section 5, then the
    // one record of table 5. The index used later to damage a record relies on this order.
    SmallReturn()
    {
        const store::KeyDef* tabcomp = store::SurveyState::findKey(QStringLiteral("TABCOMP"));
        state.setValue(*tabcomp, store::SurveyState::parseStored(*tabcomp, QStringLiteral("NNNNSNNNNNNNNNNNNNNNNN")));
        sheets.byName[QStringLiteral("Tab5.vts")].set(14, 2, QStringLiteral("ABC123")).set(14, 3, 7.0).set(14, 4, 2.0);
        transmit::WriterContext ctx{state, prompter, lines, QStringLiteral("servizio@example.org"), QDate(2017, 3, 5),
                                    [] { return QStringLiteral("123"); }, {}, nullptr};
        EXPECT_TRUE(transmit::WriteSectionHeader(ctx, transmit::FileKind::Account, 26));
        EXPECT_TRUE(transmit::WriteSectionHeader(ctx, transmit::FileKind::Account, 5));
        EXPECT_TRUE(transmit::WriteCodedItemRecords(ctx, sheets.loader(), QStringLiteral("Tab5")));
    }

    // Puts the four opening lines and END around the written records and ends each line, the last
    // included, with CR LF. The damage works on a local list, so the same object can still give
    // the good file.
    QByteArray file(const std::function<void(QStringList&)>& damage = {}) const
    {
        QStringList all = {QStringLiteral("12.05"), QStringLiteral("COMUNE DI PROVA"), QStringLiteral("05/03/2017"),
                           QStringLiteral("BEGIN")};
        all << lines.all << QStringLiteral("END");
        if (damage)
            damage(all);
        return (all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    }

    inspect::Inspection inspect(const QByteArray& bytes)
    {
        inspect::InspectOptions options;
        options.workbooks = sheets.loader();
        return inspect::inspectBytes(QStringLiteral("Export_H501_05032017.txt"), bytes, options);
    }
};

// Looks for the field name in column 3; the first match wins and -1 means that no row has it.
int rowOf(QTableWidget* table, const QString& field)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 3)->text() == field)
            return r;
    }
    return -1;
}

TEST(InspectWindow, ShowsSectionsFieldsAndOpensTheCellOfAField)
{
    SmallReturn ret;
    inspect::ui::InspectWindow window;
    std::vector<std::tuple<QString, int, int>> opened;
    window.setOpenCell([&](const QString& table, int row, int col) { opened.emplace_back(table, row, col); });
    window.showInspection(QStringLiteral("/tmp/Export_H501_05032017.txt"), ret.inspect(ret.file()));

    // With no problem found the list still holds one entry, the message, so the text and not the
    // count tells a good file from a damaged one.
    ASSERT_EQ(window.findings()->count(), 1);
    EXPECT_EQ(window.findings()->item(0)->text(), QStringLiteral("Nessun problema riscontrato."));
    ASSERT_EQ(window.sections()->topLevelItemCount(), 1);
    QTreeWidgetItem* file = window.sections()->topLevelItem(0);
    ASSERT_EQ(file->childCount(), 2);
    EXPECT_TRUE(file->child(0)->text(0).startsWith(QStringLiteral("Sezione 26")));
    EXPECT_EQ(file->child(1)->text(0), QStringLiteral("Sezione 5 - Tabella 5 (1 record)"));

    window.sections()->setCurrentItem(file->child(1));
    QTableWidget* table = window.fields();
    const int value = rowOf(table, QStringLiteral("Primo valore"));
    ASSERT_GE(value, 0);
    EXPECT_EQ(table->item(value, 2)->text(), QStringLiteral("01"));
    EXPECT_EQ(table->item(value, 6)->text(), QStringLiteral("7"));
    EXPECT_EQ(table->item(value, 7)->text(), QStringLiteral("Tab5 riga 14 colonna 3"));

    // A field that came from a cell opens it; one that did not (the record type) does nothing.
    emit table->cellDoubleClicked(value, 6);
    emit table->cellDoubleClicked(rowOf(table, QStringLiteral("Tipo record")), 0);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], std::make_tuple(QStringLiteral("Tab5"), 14, 3));
}

TEST(InspectWindow, DamagedFieldIsListedAndMarked)
{
    SmallReturn ret;
    inspect::ui::InspectWindow window;
    const QByteArray bad = ret.file([](QStringList& lines) {
        // Index 6 is the record of table 5: the opening lines take 0 to 3 and the two section
        // headers 4 and 5.
        QString& d05 = lines[6];
        d05[12] = QLatin1Char('X'); // inside the first value of the first item
    });
    window.showInspection(QStringLiteral("Export_H501_05032017.txt"), ret.inspect(bad));
    ASSERT_EQ(window.findings()->count(), 1);
    EXPECT_TRUE(window.findings()->item(0)->text().contains(QStringLiteral("Primo valore (Tab5 riga 14 colonna 3)")))
        << window.findings()->item(0)->text().toStdString();
    window.sections()->setCurrentItem(window.sections()->topLevelItem(0)->child(1));
    const int value = rowOf(window.fields(), QStringLiteral("Primo valore"));
    ASSERT_GE(value, 0);
    // The spoiled field has a background of its own while its neighbour in the same record keeps
    // the default brush, so the mark belongs to the field and not to the record.
    EXPECT_NE(window.fields()->item(value, 6)->background(), QBrush());
    EXPECT_EQ(window.fields()->item(rowOf(window.fields(), QStringLiteral("Secondo valore")), 6)->background(), QBrush());
}

} // namespace

int main(int argc, char** argv)
{
    // Widgets cannot be made before a QApplication exists, so it is created ahead of the tests and
    // lives until they have run.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
