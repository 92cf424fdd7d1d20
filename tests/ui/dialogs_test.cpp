/*
 * Drives the findings, transmit and import preview dialogs as real widgets and checks the texts,
 * states and files they produce. A modal dialog blocks its caller, so a test first queues its
 * checks with whileShown and then opens the dialog, whose event loop runs them and ends when the
 * dialog is rejected. Other checks read a dialog that is never opened, or look up child widgets by
 * object name, which makes those names part of the tested contract. Each test builds its own
 * dialog, and all of them rely on the one QApplication that main creates first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "checks/ui/findings_dialog.h"
#include "tableimport/import_planner.h"
#include "tableimport/ui/import_preview_dialog.h"
#include "transmit/ui/transmit_dialog.h"

namespace {

/// Runs `check` once the modal dialog is up, then closes it.
void whileShown(QDialog& dialog, const std::function<void()>& check)
{
    // The timer fires only once an event loop runs, so this must be called before the dialog is
    // opened; if none runs, the check is silently skipped. `check` is copied because this function
    // returns before it is used, while the dialog and whatever the check captures by reference
    // must outlive the wait. With the dialog as context object, destroying it first cancels the
    // call.
    QTimer::singleShot(0, &dialog, [&dialog, check] {
        check();
        // Ends the modal loop; without it exec() would wait for a user and the test run would
        // hang.
        dialog.reject();
    });
}

} // namespace

TEST(FindingsDialog, ShowsOneFindingPerLineAndPrintsThem)
{
    checks::ui::FindingsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Squadrature e/o incongruenze riscontrate"));
    const QStringList lines{QStringLiteral("Squadratura n. 1 <DIRIGENTE>"), QStringLiteral("Incongruenza 9 - Tabella 15.1")};
    whileShown(dialog, [&] { EXPECT_TRUE(dialog.isVisible()); });
    dialog.showFindings(lines);
    EXPECT_EQ(dialog.lines(), lines);
    EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("btnStampa")), nullptr);

    QTemporaryDir tmp;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath(QStringLiteral("findings.pdf")));
    dialog.printTo(printer);
    // QFileInfo gives size 0 for a missing file, so this fails both when nothing was written and
    // when the output is implausibly small.
    EXPECT_GT(QFileInfo(tmp.filePath(QStringLiteral("findings.pdf"))).size(), 500);

    // "Salva PDF" beside it keeps the same print as a document.
    EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("btnSalvaPdf")), nullptr);
    const QByteArray pdf = dialog.pdf();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 500);
}

TEST(FindingsDialog, CountsFiltersAndTheCsvOfWhatIsShown)
{
    using checks::Location;
    checks::ui::FindingsDialog dialog;
    // The first list holds findings, the second obstacles to creating the file. Each entry is
    // counted once: the first is blocking, the third has both flags set and counts only under
    // "Relazione", the second and fourth have neither, and the lone entry of the second list is
    // the obstacle, giving 1, 1, 2 and 1.
    dialog.setEntries(checks::listEntries(
        {{QStringLiteral("Squadratura 2 - Tabella 7 <A> UOMINI"), true, false, Location::inTable(QStringLiteral("Tab7"), {{11, 23}})},
         {QStringLiteral("Tabella 13; nota \"x\""), false, false, Location::inTable(QStringLiteral("Tab13"), {{55, 21}})},
         {QStringLiteral("Tab 18, Codice/Area = 1/A"), true, true, Location::inTable(QStringLiteral("TabXX18"), {{8, 18}})},
         {QStringLiteral("Tabella 1  - Incongruenza 3"), false, false, Location::inForm(1, QStringLiteral("zDOMANDA10"))}},
        {{QStringLiteral("Titolo:\r - riga"), true, false, Location::inTable(QStringLiteral("Tab7"))}}));
    EXPECT_EQ(dialog.counts()->text(),
              QStringLiteral("Bloccanti: 1    Relazione: 1    Non bloccanti: 2    Ostacoli alla creazione del file: 1"));

    struct Case
    {
        int filterIndex;
        QStringList lines;
    };
    // Index 0 shows everything in input order. Index 1 keeps the entries whose first flag is true,
    // including the obstacle and the "Relazione" one. Index 2 keeps those located in Tab7, with or
    // without a cell, which is why its label ends in (2).
    const Case cases[] = {
        {0, {QStringLiteral("Squadratura 2 - Tabella 7 <A> UOMINI"), QStringLiteral("Tabella 13; nota \"x\""),
             QStringLiteral("Tab 18, Codice/Area = 1/A"), QStringLiteral("Tabella 1  - Incongruenza 3"),
             QStringLiteral("Titolo:\r - riga")}},
        {1, {QStringLiteral("Squadratura 2 - Tabella 7 <A> UOMINI"), QStringLiteral("Tab 18, Codice/Area = 1/A"),
             QStringLiteral("Titolo:\r - riga")}},
        {2, {QStringLiteral("Squadratura 2 - Tabella 7 <A> UOMINI"), QStringLiteral("Titolo:\r - riga")}}, // Tab7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filterIndex);
        dialog.filter()->setCurrentIndex(c.filterIndex);
        EXPECT_EQ(dialog.lines(), c.lines);
        EXPECT_EQ(dialog.list()->count(), c.lines.size());
    }
    EXPECT_EQ(dialog.filter()->itemText(2), QStringLiteral("Tabella Tab7 (2)"));

    // The loop leaves the filter on Tab7, while the export expected below has all five entries.
    dialog.filter()->setCurrentIndex(0);
    QTemporaryDir tmp;
    const QString csv = tmp.filePath(QStringLiteral("segnalazioni.csv"));
    ASSERT_TRUE(dialog.exportCsv(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes must match exactly, from the UTF-8 byte order mark to the CRLF line ends. A text
    // with a semicolon or quote is quoted and its inner quotes doubled, but a comma alone needs no
    // quoting. A form location fills the first column and leaves row and column empty, and the
    // carriage return in "Titolo:" becomes a space, hence the two spaces.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                         "tabella;riga;colonna;bloccante;testo\r\n"
                                         "Tab7;11;23;S;Squadratura 2 - Tabella 7 <A> UOMINI\r\n"
                                         "Tab13;55;21;N;\"Tabella 13; nota \"\"x\"\"\"\r\n"
                                         "TabXX18;8;18;S;Tab 18, Codice/Area = 1/A\r\n"
                                         "S.I. 1 - Generale, campo zDOMANDA10;;;N;Tabella 1  - Incongruenza 3\r\n"
                                         "Tab7;;;S;Titolo:  - riga\r\n"));
}

TEST(TransmitDialog, OpensWithBothChoicesAndTheFolder)
{
    transmit::ui::TransmitDialog dialog(QStringLiteral("/srv/ente/invio"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Creazione File Trasmissione"));
    whileShown(dialog, [&] {
        EXPECT_TRUE(dialog.accountChoice()->isChecked());
        EXPECT_TRUE(dialog.reportChoice()->isChecked());
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("direxp"))->text(), QStringLiteral("/srv/ente/invio/"));
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->isEnabled());
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn3"))->isEnabled());
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("&Crea File"));
    });
    // Cleared before opening, yet the queued check expects it ticked: showing the dialog sets the
    // choice again.
    dialog.accountChoice()->setChecked(false);
    dialog.exec();
}

TEST(TransmitDialog, ViewButtonComesWithAViewerAndWaitsForABuild)
{
    transmit::ui::TransmitDialog dialog(QStringLiteral("/srv/ente/invio"));
    auto* view = dialog.findChild<QPushButton*>(QStringLiteral("BtnVisualizzaFile"));
    ASSERT_NE(view, nullptr);
    // A child of a hidden dialog also reports itself as not visible, so this says something only
    // while the dialog is up.
    whileShown(dialog, [&] { EXPECT_FALSE(view->isVisible()); });
    dialog.exec();
    // An empty viewer is enough to make the button appear the next time the same dialog opens; it
    // stays disabled because nothing was built.
    dialog.setView([](const QString&) {});
    whileShown(dialog, [&] {
        EXPECT_TRUE(view->isVisible());
        EXPECT_FALSE(view->isEnabled());
        EXPECT_EQ(view->text(), QStringLiteral("&Visualizza file"));
    });
    dialog.exec();
}

TEST(TransmitDialog, OpenFolderSaysWhenTheFolderIsGone)
{
    QTemporaryDir tmp;
    // Never created, so the folder is missing while its parent exists.
    const QString gone = tmp.path() + QStringLiteral("/invio");
    transmit::ui::TransmitDialog dialog(gone);
    QStringList said;
    dialog.setErrorSink([&](const QString& text) { said << text; });
    auto* open = dialog.findChild<QPushButton*>(QStringLiteral("BitBtn3"));
    whileShown(dialog, [&] {
        // click() does nothing on a disabled button.
        open->setEnabled(true); // as after a build whose folder was removed since
        open->click();
    });
    dialog.exec();
    // Stops here if nothing was reported, since front() needs a non-empty list.
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().contains(QDir::toNativeSeparators(gone))) << said.front().toStdString();
    EXPECT_TRUE(said.front().contains(QStringLiteral("non esiste più")));
}

TEST(ImportPreviewDialog, ListsTheRefusedCellsBesideTheChanges)
{
    tables::ImportPlan plan;
    plan.fileName = QStringLiteral("/srv/ente/tab1.xlsx");
    plan.tableTag = QStringLiteral("Tab1");
    plan.changes.push_back({11, 4, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3")});
    plan.refusals.push_back({11, 3, QStringLiteral("abc"), QStringLiteral("Inserire solo valori Numerici.")});
    plan.refusals.push_back({12, 3, QString(100000, QLatin1Char('x')), QStringLiteral("Inserire solo valori Numerici.")});
    // The literal is split because a hex escape takes every hex digit that follows, so "\x01b"
    // would be one character.
    plan.refusals.push_back({55, 4, QStringLiteral("a\x01" "b"), QStringLiteral("cella calcolata")});

    struct Case
    {
        const char* name;
        bool withChanges;
    };
    // Without changes the refusals must still be listed, but there is nothing to import and the
    // button is disabled.
    for (const Case c : {Case{"changes and refusals", true}, Case{"refusals only", false}}) {
        SCOPED_TRACE(c.name);
        tables::ImportPlan shown = plan;
        if (!c.withChanges)
            shown.changes.clear();
        tableimport::ui::ImportPreviewDialog dialog(shown);
        auto* refusals = dialog.findChild<QTableWidget*>(QStringLiteral("refusals"));
        ASSERT_NE(refusals, nullptr);
        ASSERT_EQ(refusals->rowCount(), 3);
        // Row 11, column 3 is shown as a spreadsheet reference, with columns counted from 1: 3
        // gives C, and 4 gives the D of D55.
        EXPECT_EQ(refusals->item(0, 0)->text(), QStringLiteral("C11"));
        EXPECT_EQ(refusals->item(0, 1)->text(), QStringLiteral("abc"));
        EXPECT_EQ(refusals->item(0, 2)->text(), QStringLiteral("Inserire solo valori Numerici."));
        // The 100000-character value is cut to the limit and marked with an ellipsis.
        EXPECT_EQ(refusals->item(1, 1)->text(), QString(tableimport::MAX_SHOWN_VALUE_CHARS, QLatin1Char('x')) +
                                                    QStringLiteral("…"));
        EXPECT_EQ(refusals->item(2, 0)->text(), QStringLiteral("D55"));
        // The control character is shown as the replacement character.
        EXPECT_EQ(refusals->item(2, 1)->text(), QStringLiteral("a\uFFFDb"));
        EXPECT_EQ(refusals->item(2, 2)->text(), QStringLiteral("cella calcolata"));
        EXPECT_EQ(dialog.findChild<QTableWidget*>(QStringLiteral("changes"))->rowCount(), c.withChanges ? 1 : 0);
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("importa"))->isEnabled(), c.withChanges);
    }
}

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget is constructed, so it precedes the tests
    // and lives until they finish.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
