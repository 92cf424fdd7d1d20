/*
 * Exercises the sheet model, the view, the cell painter's font and number fitting, and the PDF
 * printer against sample workbooks. The view tests share a fixture in which one workbook feeds a
 * model and the model feeds a shown view; keys and clicks go in through the view, and results are
 * read back from the workbook. Workbook and view count rows and columns from 1, while model
 * indexes count from 0, so index(10, 2) is cell C11. The painter tests derive their widths from
 * the font metrics at run time, so they don't depend on one machine's font rendering. Tests of the
 * view must call showTable() before sending input.
 */
#include <QAbstractItemModelTester>
#include <QImage>
#include <QApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "grid/workbook.h"
#include "sample_tables.h"
#include "tables/ui/cell_painter.h"
#include "tables/ui/sheet_model.h"
#include "tables/ui/sheet_printer.h"
#include "tables/ui/sheet_view.h"

using tables::ui::SheetModel;
using tables::ui::SheetView;

namespace {

/// A sample table in a shown view, with frozen panes as the table window sets them.
class SheetViewTest : public ::testing::Test
{
protected:
    // The order of these members matters: they are destroyed in reverse, so the view goes before
    // the model it shows, and the model before the workbook it refers to.
    grid::Workbook wb;
    SheetModel model{wb};
    SheetView view;

    // Fills the workbook, freezes the panes and waits until the window is really on screen, since
    // cell rectangles and focus mean little before that. fixedRow is the first row of the heading
    // block and fixedRows its height: 6 and 5 cover rows 6 to 10. It returns void because
    // ASSERT_TRUE can only be used in such a function.
    void showTable(void (*build)(grid::Workbook &), int fixedRow, int fixedRows, int fixedCols)
    {
        build(wb);
        wb.modifyView([&](grid::SheetView &v) {
            v.FixedRow = fixedRow;
            v.FixedRows = fixedRows;
            v.FixedCol = 1;
            v.FixedCols = fixedCols;
            v.ShowRowHeading = false;
            v.ShowColHeading = false;
            v.ShowGridLines = false;
            v.AllowFormulas = false;
        });
        view.setModel(&model);
        view.resize(900, 500);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.activateWindow();
        view.setFocus();
        QApplication::processEvents();
    }

    // Moves the cursor in the workbook, not through the view, so tests that use it also depend on
    // the view following the workbook.
    void moveTo(int row, int col) { wb.MoveActiveCell(row, col); }
};

} // namespace

TEST(SheetModel, PassesTheModelTesterThroughEditsExtentChangesAndReads)
{
    grid::Workbook wb;
    tabletest::buildSampleTab1(wb);
    SheetModel model(wb);
    // The tester stays connected to the model's signals, so it also checks the row and column
    // changes further down. In Fatal mode an inconsistency aborts the run instead of being logged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 65);
    EXPECT_EQ(model.columnCount(), 13);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The point is a thousands separator here: the entry is stored as 1234, as the 0.00 format
    // shows below with 1234,00.
    EXPECT_TRUE(model.setData(model.index(10, 2), QStringLiteral("1.234")));
    EXPECT_EQ(model.data(model.index(10, 2)).toString(), QStringLiteral("1.234"));
    EXPECT_EQ(model.data(model.index(54, 2)).toString(), QStringLiteral("1.234")) << "the total follows";
    // At least two, because the edited cell and the total that depends on it both change; a higher
    // count is allowed.
    EXPECT_GE(changed.count(), 2);
    EXPECT_FALSE(model.setData(model.index(54, 2), QStringLiteral("5"))) << "a locked total";
    EXPECT_FALSE(model.flags(model.index(54, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(10, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::FontRole).value<QFont>().bold(), true);

    // The extent is changed on the workbook, not on the model, which has to notice by itself.
    wb.SetMaxRow(70);
    EXPECT_EQ(model.rowCount(), 70);
    // Shrinking to five columns keeps column C, so the entry made above can still be read after
    // the format change.
    wb.SetMaxCol(5);
    EXPECT_EQ(model.columnCount(), 5);
    wb.setNumberFormat(grid::CellRange(11, 3, 11, 3), QStringLiteral("0.00"));
    EXPECT_EQ(model.data(model.index(10, 2)).toString(), QStringLiteral("1234,00"));
    // Reading a file replaces everything.
    QTemporaryDir dir;
    // The file is 7 by 3 while the open sheet is 70 by 5 by now, so matching counts can only come
    // from the reading.
    grid::Workbook other;
    other.SetMaxRow(7);
    other.SetMaxCol(3);
    other.WriteWorkbook(dir.filePath(QStringLiteral("t.vts")), grid::FILE_TYPE_VTS);
    wb.ReadWorkbook(dir.filePath(QStringLiteral("t.vts")));
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.columnCount(), 3);
}

TEST_F(SheetViewTest, TypingStoresTheEntryAndEnterMovesDown)
{
    showTable(tabletest::buildSampleTab1, 6, 5, 2);
    moveTo(11, 3);
    // Both keys are sent to the view. The first opens the editor and the second has to reach it,
    // otherwise the text would be only part of 12.
    QTest::keyClicks(&view, QStringLiteral("12"));
    ASSERT_TRUE(view.isEditing());
    EXPECT_EQ(view.editor()->text(), QStringLiteral("12"));
    QTest::keyClick(view.editor(), Qt::Key_Return);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(wb.CellNumber(11, 3), 12.0);
    // C55 adds C11 to C54, and C11 is the only filled cell among them.
    EXPECT_EQ(wb.CellNumber(55, 3), 12.0);
    EXPECT_EQ(wb.Row(), 12);

    // Escape drops what is typed; Tab stores and moves right; F2 edits the content.
    QTest::keyClicks(&view, QStringLiteral("99"));
    // Escape leaves the cursor on row 12, which is why the 7 typed next lands in the same cell.
    QTest::keyClick(view.editor(), Qt::Key_Escape);
    EXPECT_EQ(wb.CellText(12, 3), QString());
    QTest::keyClicks(&view, QStringLiteral("7"));
    QTest::keyClick(view.editor(), Qt::Key_Tab);
    EXPECT_EQ(wb.CellNumber(12, 3), 7.0);
    EXPECT_EQ(wb.Col(), 4);
    // Tab has moved to column 4, so Left returns to the 7 before F2 opens it.
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_F2);
    ASSERT_TRUE(view.isEditing());
    EXPECT_EQ(view.editor()->text(), QStringLiteral("7"));
    // An editor opened by F2 keeps Left for its caret, whereas one opened by typing is ended by
    // the same key, as the refused entry test shows. Down ends the edit in both.
    QTest::keyClick(view.editor(), Qt::Key_Left);
    EXPECT_TRUE(view.isEditing()) << "arrows move the caret while editing the content";
    QTest::keyClick(view.editor(), Qt::Key_Down);
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(wb.Row(), 13);

    // Delete empties the cell; a locked cell never opens an editor.
    moveTo(12, 3);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(wb.CellText(12, 3), QString());
    moveTo(55, 3);
    QTest::keyClicks(&view, QStringLiteral("5"));
    EXPECT_FALSE(view.isEditing());
    // The total is 12 again because the 7 in row 12 has just been deleted; the 5 typed here went
    // nowhere.
    EXPECT_EQ(wb.CellNumber(55, 3), 12.0);
}

// Handlers answer through pointers, so they must run during the signal itself. Lambdas connected
// without a context object are called directly, which gives the view its answer before it goes on.
// They may also take fewer arguments than the signal sends.
TEST_F(SheetViewTest, HandlersCanRefuseReplaceOrDropAnEntry)
{
    showTable(tabletest::buildSampleTab1, 6, 5, 2);
    QObject::connect(&view, &SheetView::startEdit,
                     [](int, int col, const QString &, bool *cancel) { *cancel = col == 4; });
    // Clearing the entry and cancelling it differ: the first stores an empty cell, the second
    // leaves the old value. Rows 20 and 21 are both preset to 8 so that the two outcomes can be
    // told apart.
    QObject::connect(&view, &SheetView::endEdit, [](int row, int, QString *entry, bool *cancel) {
        if (row == 20)
            entry->clear();
        if (row == 21)
            *cancel = true;
    });
    moveTo(11, 4);
    QTest::keyClicks(&view, QStringLiteral("3"));
    EXPECT_FALSE(view.isEditing()) << "refused at the start";
    EXPECT_EQ(wb.CellText(11, 4), QString());

    wb.SetCellNumber(20, 3, 8);
    wb.SetCellNumber(21, 3, 8);
    moveTo(20, 3);
    QTest::keyClicks(&view, QStringLiteral("5"));
    QTest::keyClick(view.editor(), Qt::Key_Return);
    EXPECT_EQ(wb.CellText(20, 3), QString()) << "emptied";
    // No move is needed before this entry, because Enter on row 20 has stepped down to row 21.
    QTest::keyClicks(&view, QStringLiteral("5"));
    QTest::keyClick(view.editor(), Qt::Key_Return);
    EXPECT_EQ(wb.CellNumber(21, 3), 8.0) << "dropped: the cell keeps its value";
}

// Runs the keys that end an edit twice from E20, once with a refused entry and once with an
// accepted one. After a refusal the cursor must not move, so that the user can type again at once;
// after an accepted entry it takes its usual single step.
TEST_F(SheetViewTest, ARefusedEntryKeepsTheCursorOnItsCell)
{
    showTable(tabletest::buildSampleTab1, 6, 5, 2);
    // Entries of 13 and more are refused, as a table's entry rule refuses them.
    QObject::connect(&view, &SheetView::endEdit, [](int, int, QString *entry, bool *cancel, bool *refused) {
        if (entry->toInt() >= 13) {
            *cancel = true;
            *refused = true;
        }
    });
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int typedRow, typedCol; // where the entry is typed
        int movedRow, movedCol; // where an accepted entry moves the cursor
    };
    // Column 5 has open cells on both sides, so Left to 4 and Right to 6 both have somewhere to
    // go. Backtab carries the Shift modifier because Qt reports Shift+Tab that way.
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, 20, 5, 21, 5},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, 20, 5, 19, 5},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 20, 5, 20, 6},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 20, 5, 20, 4},
        {"Down", Qt::Key_Down, Qt::NoModifier, 20, 5, 21, 5},
        {"Up", Qt::Key_Up, Qt::NoModifier, 20, 5, 19, 5},
        {"Right", Qt::Key_Right, Qt::NoModifier, 20, 5, 20, 6},
        {"Left", Qt::Key_Left, Qt::NoModifier, 20, 5, 20, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts 1 back in E20, where the case before left a 7, so that a kept value can be told
        // from a stored one.
        wb.SetCellNumber(c.typedRow, c.typedCol, 1);
        moveTo(c.typedRow, c.typedCol);
        QTest::keyClicks(&view, QStringLiteral("99"));
        ASSERT_TRUE(view.isEditing());
        QTest::keyClick(view.editor(), c.key, c.modifiers);
        EXPECT_FALSE(view.isEditing());
        EXPECT_EQ(wb.CellNumber(c.typedRow, c.typedCol), 1.0) << "the refused entry is not stored";
        EXPECT_EQ(wb.Row(), c.typedRow);
        EXPECT_EQ(wb.Col(), c.typedCol);

        // Typed without moving first: it reaches the right cell only because the refusal left the
        // cursor there.
        QTest::keyClicks(&view, QStringLiteral("7"));
        QTest::keyClick(view.editor(), c.key, c.modifiers);
        EXPECT_EQ(wb.CellNumber(c.typedRow, c.typedCol), 7.0);
        EXPECT_EQ(wb.Row(), c.movedRow);
        EXPECT_EQ(wb.Col(), c.movedCol);
    }

    // A click elsewhere that ends a refused edit leaves the cursor where the entry was.
    moveTo(25, 5);
    QTest::keyClicks(&view, QStringLiteral("50"));
    // The click takes focus from the open editor and so ends the edit. Without the refusal it
    // would also have selected F30.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualCellRect(30, 6).center());
    EXPECT_EQ(wb.Row(), 25);
    EXPECT_EQ(wb.Col(), 5);
}

TEST_F(SheetViewTest, PageDownAndEndStopAtTheEndOfTheTable)
{
    // The sample table ends with its note rows (58 to 61, open for typing) and column M;
    // the sheet goes on, empty, to row 65.
    showTable(tabletest::buildSampleTab1, 6, 5, 2);
    struct Case
    {
        const char *name;
        int fromRow, fromCol;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row, col;
    };
    // End stays on its row and goes to column 13. Ctrl+End takes the last row and the last column
    // separately, which gives M61 although only column A is open on that row. From row 58 a whole
    // page would overshoot, so the cursor stops at 61.
    const Case cases[] = {
        {"End", 20, 3, Qt::Key_End, Qt::NoModifier, 20, 13},
        {"Ctrl+End", 20, 3, Qt::Key_End, Qt::ControlModifier, 61, 13},
        {"PageDown near the end", 58, 1, Qt::Key_PageDown, Qt::NoModifier, 61, 1},
        {"PageDown at the end", 61, 1, Qt::Key_PageDown, Qt::NoModifier, 61, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        moveTo(c.fromRow, c.fromCol);
        QTest::keyClick(&view, c.key, c.modifiers);
        EXPECT_EQ(wb.Row(), c.row);
        EXPECT_EQ(wb.Col(), c.col);
    }
    // Paging down from the top walks through the table and ends on its last row.
    moveTo(11, 3);
    // Twenty pages are more than enough: from row 11 to row 61 there are 50 rows, so even a page
    // of three rows arrives. The presses left over check that the cursor stays on the last row.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(wb.Row(), 61);
    // The last row has to be visible down to its lower edge, not merely selected.
    EXPECT_LE(view.visualCellRect(61, 3).bottom(), view.viewport()->height());
}

// A number cut short would read as a different number, so one that doesn't fit is replaced by as
// many hashes as the width holds. Expected values come from the same metrics as the call, so the
// test holds even if another font is substituted.
TEST(CellPainter, NumbersTooWideForTheirCellShowAsHashes)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const QString big = QStringLiteral("123.456.789.012.345.678.901.234.567.890");
    const int hash = metrics.horizontalAdvance(QLatin1Char('#'));
    struct Case
    {
        QString text;
        int width;
        QString shown;
    };
    // The second and third cases sit on either side of the limit: the exact text width still shows
    // the number, one pixel less does not. Hashes are counted by whole division, so with a hash 8
    // pixels wide a cell of 60 would get 7. A cell 1 pixel wide gives zero by that sum, yet one
    // hash is still expected.
    const Case cases[] = {
        {QStringLiteral("12"), 200, QStringLiteral("12")},
        {big, metrics.horizontalAdvance(big), big},
        {big, metrics.horizontalAdvance(big) - 1,
         QString(((metrics.horizontalAdvance(big) - 1) / hash), u'#')},
        {big, 60, QString(60 / hash, u'#')},
        {QStringLiteral("1.000"), 1, QStringLiteral("#")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.width));
        const QString shown = tables::ui::fittedNumber(c.text, metrics, c.width);
        EXPECT_EQ(shown, c.shown);
        // The single hash of the narrowest case is wider than its cell, so a text of one character
        // is left out of this check.
        if (shown.size() > 1) {
            EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << "never wider than the cell";
        }
    }
}

TEST(CellPainter, AWrappedTextThatDoesNotFitIsSetSmallerUntilItShowsWhole)
{
    // Nothing is painted on this image; it only gives the metrics a device with a fixed resolution
    // to measure for.
    QImage device(10, 10, QImage::Format_RGB32);
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // Measures the wrapped text with the same flags and device that are passed to the fitting
    // function, so that both judge the fit alike. Only the size of the result is used, not its
    // position.
    const auto needed = [&](const QFont &f, const QString &text, const QRect &area) {
        return QFontMetrics(f, &device).boundingRect(area, flags, text);
    };
    const QString word = QStringLiteral("SPECIALIZZAZIONI");
    const int wordWidth = QFontMetrics(font, &device).horizontalAdvance(word);
    const int line = QFontMetrics(font, &device).height();
    struct Case
    {
        const char *name;
        QString text;
        QRect area;
        bool shrinks;
        bool fits; // false: too long even at the smallest size
    };
    // The first area holds the long word and two lines, so nothing changes. In the second the word
    // can't be broken and must lose about a tenth of its size. In the third, two lines have to
    // share the height of one and a half, which points to roughly 7.5 points. In the last, 64
    // unbroken letters get a quarter of one word's width, which would need about a sixteenth of 10
    // points, far below the minimum of 6.
    const Case cases[] = {
        {"fits as it is", QStringLiteral("ALTE SPECIALIZZAZIONI"), QRect(0, 0, wordWidth + 4, 3 * line), false, true},
        {"a word wider than the column", QStringLiteral("ALTE SPECIALIZZAZIONI"),
         QRect(0, 0, wordWidth * 9 / 10, 3 * line), true, true},
        {"more lines than the row holds", QStringLiteral("UNO DUE TRE QUATTRO CINQUE SEI"),
         QRect(0, 0, wordWidth, line + line / 2), true, true},
        {"never below the smallest size", word.repeated(4), QRect(0, 0, wordWidth / 4, line), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QFont fitted = tables::ui::fittedWrappedFont(font, c.text, c.area, flags, &device);
        EXPECT_EQ(fitted.pointSizeF() < font.pointSizeF(), c.shrinks);
        EXPECT_GE(fitted.pointSizeF(), 6.0);
        const QRect rect = needed(fitted, c.text, c.area);
        // Compared for equality so that the last case is checked as well: there the text must
        // still be too large at the smallest size.
        EXPECT_EQ(rect.width() <= c.area.width() && rect.height() <= c.area.height(), c.fits);
        EXPECT_EQ(fitted.family(), font.family());
    }
    // The grid's fonts are set in pixels: a word wider than the column shrinks them too.
    QFont pixels(QStringLiteral("DejaVu Sans"));
    // A font set in pixels reports -1 as its point size, so this part compares pixel sizes
    // instead.
    pixels.setPixelSize(13);
    const QString label = QStringLiteral("ALTE SPECIALIZZAZIONI");
    const int pixelWord = QFontMetrics(pixels, &device).horizontalAdvance(word);
    // Four lines of height leave only the width to force a change: nine tenths of 13 is 11.7, so a
    // size of about 11 is expected, above the lower bound of 8.
    const QRect narrow(0, 0, pixelWord * 9 / 10, 4 * QFontMetrics(pixels, &device).height());
    const QFont fitted = tables::ui::fittedWrappedFont(pixels, label, narrow, flags, &device);
    EXPECT_LT(fitted.pixelSize(), 13);
    EXPECT_GE(fitted.pixelSize(), 8);
    EXPECT_LE(needed(fitted, label, narrow).width(), narrow.width());
}

TEST(SheetPrinter, ThePdfHoldsThePagesOfThePrint)
{
    // Counts page objects in the raw PDF. The lookahead skips the /Pages node that groups them,
    // which would otherwise add to the count. Latin-1 turns each byte into one character, so
    // binary streams in the file do no harm to the search.
    const auto pageCount = [](const QByteArray &pdf) {
        return static_cast<int>(
            QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    };
    struct Case
    {
        const char *name;
        int pagesTall; // 0: as many as needed
        int scale;
    };
    // The two cases pull in opposite directions: one squeezes 65 rows onto a single page, the
    // other enlarges four times so that the table must spill over.
    const Case cases[] = {{"fitted to one page", 1, 100}, {"at full size", 0, 400}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid::Workbook wb;
        tabletest::buildSampleTab1(wb);
        wb.modifyPrint([&](grid::PrintSetup &p) {
            p.PrintLandscape = true;
            p.PrintScale = c.scale;
            p.PrintLeftMargin = p.PrintRightMargin = p.PrintTopMargin = p.PrintBottomMargin = 0.5;
        });
        // The print area is taken from the selection, so the range has to be selected first. It
        // covers the whole sheet, with its empty last rows.
        wb.SelectRange(1, 1, 65, 13);
        wb.SelectionToPrintArea();
        if (c.pagesTall > 0)
            wb.SetPrintFit(100, true, 1, c.pagesTall);
        const tables::ui::SheetPrinter printer(wb);
        const QByteArray pdf = printer.pdf(QStringLiteral("Tabella 1"));
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        // Has to match the paper, direction and margins of the print, or the pages would be split
        // differently. A4 lying down is 842 by 595 points; half an inch is 36 points, which leaves
        // 770 by 523.
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                 QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        const int expected =
            static_cast<int>(printer.pages(layout.paintRect(QPageLayout::Point).size()).size());
        EXPECT_EQ(pageCount(pdf), expected);
        // Comparing the PDF with the printer's own page list could pass with both wrong in the
        // same way, so the list is checked against the case too.
        if (c.pagesTall > 0) {
            EXPECT_EQ(expected, 1);
        } else {
            EXPECT_GT(expected, 1);
        }
    }
}

TEST_F(SheetViewTest, FrozenRowsAndColumnsStayInViewWhileTheRestScrolls)
{
    // The heading block starts at row 5 and is 6 rows high, so it ends at row 10. The rows above
    // it are frozen with it, which is why ten are expected and not six.
    showTable(tabletest::buildSampleTab4, 5, 6, 2);
    EXPECT_EQ(view.frozenRows(), 10);
    EXPECT_EQ(view.frozenCols(), 2);
    // Positions taken before scrolling, one for each part of the view: corner, column headings,
    // row labels and the cells that scroll.
    const QRect title = view.visualCellRect(1, 1);
    const QRect heading = view.visualCellRect(9, 3);
    const QRect label = view.visualCellRect(30, 1);
    const QRect data = view.visualCellRect(20, 3);
    ASSERT_FALSE(heading.isEmpty());
    ASSERT_FALSE(data.isEmpty());

    view.scrollToCell(54, 46);
    QApplication::processEvents();
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    EXPECT_GT(view.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view.visualCellRect(1, 1), title) << "the title corner does not move";
    // Another column of the same heading row: it has moved sideways, so only its top can be
    // compared.
    const QRect movedHeading = view.visualCellRect(9, 46);
    EXPECT_EQ(movedHeading.top(), heading.top()) << "the column headings stay on top";
    EXPECT_EQ(view.visualCellRect(40, 1).left(), label.left()) << "the row labels stay on the left";
    EXPECT_TRUE(view.visualCellRect(20, 3).isEmpty()) << "scrolled out of sight";
    const QRect corner = view.visualCellRect(54, 46);
    EXPECT_TRUE(view.viewport()->rect().contains(corner)) << "the cell asked for is in sight";
    // A cell hidden behind the frozen headings would still lie inside the viewport, so its top is
    // checked against them as well.
    EXPECT_GE(corner.top(), heading.bottom());

    // The cell under a point follows the scrolling, except in the frozen part.
    EXPECT_EQ(view.cellAt(corner.center())->row, 54);
    EXPECT_EQ(view.cellAt(corner.center())->col, 46);
    EXPECT_EQ(view.cellAt(movedHeading.center())->row, 9);
    // Takes x from the frozen labels and y from the scrolled cell: the column must be found
    // without the horizontal offset.
    EXPECT_EQ(view.cellAt(QPoint(label.center().x(), corner.center().y()))->col, 1);

    // Moving with the keyboard scrolls back.
    moveTo(54, 46);
    // A1 lies in the frozen corner and is visible at any scroll position. C11 is the first cell
    // that scrolls, so moving there must bring both bars back to zero.
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(wb.Row(), 1);
    moveTo(11, 3);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view.visualCellRect(20, 3), data);

    // Another workbook read into the grid shows from its top-left corner.
    view.scrollToCell(54, 46);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab4.vts"));
    wb.WriteWorkbook(path, grid::FILE_TYPE_VTS);
    wb.ReadWorkbook(path);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 0);
}

TEST_F(SheetViewTest, ClicksSelectCellsAndSayWhere)
{
    showTable(tabletest::buildSampleTab1, 6, 5, 2);
    QSignalSpy clicked(&view, &SheetView::clicked);
    QSignalSpy rightClicked(&view, &SheetView::rightClicked);
    QSignalSpy selection(&view, &SheetView::selectionChanged);
    const QRect rect = view.visualCellRect(14, 5);
    // Mouse events go to the viewport, because a scroll area receives them there and cell
    // rectangles use its coordinates.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(wb.Row(), 14);
    EXPECT_EQ(wb.Col(), 5);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 14);
    EXPECT_GE(selection.count(), 1);

    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.visualCellRect(15, 6).center());
    ASSERT_EQ(rightClicked.count(), 1);
    EXPECT_EQ(wb.Row(), 15);

    // A merged heading is one cell: a click selects its top-left cell.
    const QRect merged = view.visualCellRect(7, 4);
    ASSERT_FALSE(merged.isEmpty());
    EXPECT_EQ(merged, view.visualCellRect(6, 3));
    // Two pixels in from the lower right corner is over D8, the cell farthest from the one that
    // should be selected.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, merged.bottomRight() - QPoint(2, 2));
    EXPECT_EQ(wb.Row(), 6);
    EXPECT_EQ(wb.Col(), 3);

    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.visualCellRect(20, 3).center());
    EXPECT_TRUE(view.isEditing());
    // Closes the editor so that the fixture is not taken down in the middle of an edit.
    view.cancelEdit();
}

// Both scales are measured against the first width, which shows that they replace each other: if
// they multiplied, 120 and then 80 would give 96 percent. The two pixels of tolerance absorb
// rounding.
TEST_F(SheetViewTest, ZoomScalesTheSheet)
{
    showTable(tabletest::buildSampleTab1, 6, 5, 2);
    const int width = view.visualCellRect(11, 3).width();
    wb.modifyView([](grid::SheetView &v) { v.ViewScale = 120; });
    EXPECT_NEAR(view.visualCellRect(11, 3).width(), width * 1.2, 2);
    wb.modifyView([](grid::SheetView &v) { v.ViewScale = 80; });
    EXPECT_NEAR(view.visualCellRect(11, 3).width(), width * 0.8, 2);
}
