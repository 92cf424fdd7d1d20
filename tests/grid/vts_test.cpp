/*
 * Writes workbooks to .vts files, reads them back and checks both what survives and what is
 * refused. Damaged files are made from one small valid text by replacing a piece of it, so each
 * case differs from a good file in one known way. Two promises run through the tests: a failed
 * read leaves the workbook as it was, and a failed write leaves the file as it was. Files live in
 * temporary folders that vanish with the test.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

#include "grid/vts_reader.h"
#include "grid/vts_writer.h"
#include "grid/workbook.h"
#include "grid_fixtures.h"

using namespace grid;

namespace {

// Gives empty bytes when the file cannot be opened, so an unreadable file looks like an empty one
// to the caller.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void. On failure it leaves this helper, not the test that
// called it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

/// A small valid file to damage in the tests.
QByteArray validFile()
{
    // The tests replace exact pieces of this text, spaces included, so a change in its layout has
    // to be carried over to them. A2 is a formula with a stored result, and style 0 is the plain
    // one.
    return QByteArrayLiteral(R"({"format": "ContoAnnuale.Workbook", "version": 1,
 "extent": {"rows": 10, "cols": 5},
 "styles": [{}, {"bold": true}],
 "cells": [{"ref": "A1", "value": 1}, {"ref": "A2", "formula": "A1*2", "value": 2, "style": 1}]})");
}

} // namespace

TEST(VtsFile, RoundTripKeepsEveryStoredFeature)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab1.vts"));
    Workbook wb;
    gridtest::buildRichWorkbook(wb);
    wb.WriteWorkbook(path, FILE_TYPE_VTS);

    Workbook back;
    gridtest::RecordingListener listener;
    back.addListener(&listener);
    int fileType = 0;
    back.ReadWorkbook(path, fileType);
    EXPECT_EQ(fileType, FILE_TYPE_VTS);
    EXPECT_TRUE(back.data() == wb.data());
    // The listener was added before the read, so this proves that reading sends one reset and no
    // notices for single cells.
    EXPECT_EQ(listener.log(), QStringList{QStringLiteral("reset")});

    // Spot checks that the comparison above covers what the features mean.
    EXPECT_EQ(back.CellText(1, 1), QStringLiteral("Tabella di prova\nseconda riga"));
    EXPECT_EQ(back.CellStyle(1, 1).right, (Border{LineStyle::Dashed, 0x00FF00}));
    EXPECT_EQ(back.CellFormula(5, 5), QStringLiteral("SUM(B5:D5)"));
    EXPECT_EQ(back.CellFormattedText(7, 5), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(back.CellFormattedText(4, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(back.CellNumber(6, 2), 1e-300);
    EXPECT_TRUE(back.CellHidden(4, 5));
    EXPECT_FALSE(back.CellLocked(4, 2));
    EXPECT_TRUE(back.rowHidden(21));
    EXPECT_EQ(back.columnWidth(1), 40.5);
    EXPECT_EQ(back.Print().PrintDevMode, wb.Print().PrintDevMode);
    EXPECT_EQ(back.View().FixedRows, 3);

    const QString again = dir.filePath(QStringLiteral("again.vts"));
    back.WriteWorkbook(again, FILE_TYPE_VTS);
    // Equal bytes need a fixed order of cells and styles in the writer and numbers written without
    // loss.
    EXPECT_EQ(readAll(again), readAll(path)) << "writing what was read gives the same bytes";
}

TEST(VtsFile, StoredResultsAreShownWithoutRecalculation)
{
    QByteArray bytes = validFile();
    // The right result of A1*2 is 2, so a stored 99 tells a value taken from the file from one
    // that was calculated.
    bytes.replace(R"("value": 2)", R"("value": 99)");
    bytes.replace(R"("version": 1,)", R"("version": 1, "autoRecalc": false,)");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.vts"));
    writeAll(path, bytes);
    Workbook wb;
    wb.ReadWorkbook(path);
    EXPECT_EQ(wb.CellNumber(2, 1), 99.0);
    // The stored result gives way as soon as a recalculation is asked for: 4*2 = 8.
    wb.SetCellNumber(1, 1, 4);
    wb.Recalc();
    EXPECT_EQ(wb.CellNumber(2, 1), 8.0);

    // The valid file has no autoRecalc entry, which counts as on, so the 99 is replaced by 2
    // during the read.
    writeAll(path, validFile().replace(R"("value": 2)", R"("value": 99)"));
    wb.ReadWorkbook(path);
    EXPECT_EQ(wb.CellNumber(2, 1), 2.0) << "with AutoRecalc on, reading recalculates";
}

TEST(VtsFile, DamagedFilesAreRefusedWithTheFileName)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray valid = validFile();
    // A parser that calls itself for each bracket without a limit would use up the stack on these
    // 100000 levels.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += '[';
    QByteArray badUtf8 = valid;
    // 0xC3 opens a two-byte UTF-8 character, but 0x28 cannot continue one.
    badUtf8.replace("A1*2", "A1\xC3\x28");
    // QByteArray(valid) makes a copy first, because replace() changes the bytes in place. A
    // replacement that finds nothing leaves the file valid, and the case then fails with "read
    // without error". The huge index does not fit in 64 bits, and A70000 is past row 65536.
    // SUM(B1:IV10000) leaves out column A, so it is refused for its 2,550,000 cells and not as a
    // circle through A2.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"truncated", valid.left(valid.size() / 2)},
        {"not json", "Formula One workbook"},
        {"not an object", "[1, 2, 3]"},
        {"another format", QByteArray(valid).replace("ContoAnnuale.Workbook", "Other")},
        {"newer version", QByteArray(valid).replace(R"("version": 1)", R"("version": 2)")},
        {"missing extent", QByteArray(valid).replace(R"("extent")", R"("extnt")")},
        {"text for a number", QByteArray(valid).replace(R"("rows": 10)", R"("rows": "10")")},
        {"negative index", QByteArray(valid).replace(R"("rows": 10)", R"("rows": -10)")},
        {"huge index", QByteArray(valid).replace(R"("rows": 10)", R"("rows": 99999999999999999999)")},
        {"cell outside the sheet", QByteArray(valid).replace(R"("A1")", R"("A70000")")},
        {"bad cell reference", QByteArray(valid).replace(R"("A1")", R"("1A")")},
        {"two values", QByteArray(valid).replace(R"("value": 1)", R"("value": 1, "text": "x")")},
        {"same cell twice", QByteArray(valid).replace(R"("A2")", R"("A1")")},
        {"unknown style", QByteArray(valid).replace(R"("style": 1)", R"("style": 7)")},
        {"plain style missing", QByteArray(valid).replace(R"([{}, )", "[")},
        {"formula that does not parse", QByteArray(valid).replace("A1*2", "SUM(A1")},
        {"formula with a name", QByteArray(valid).replace("A1*2", "Totale*2")},
        {"formula over too many cells", QByteArray(valid).replace("A1*2", "SUM(B1:IV10000)")},
        {"reference without a column", QByteArray(valid).replace("A1*2", "$42")},
        {"call on a reference without a column", QByteArray(valid).replace("A1*2", "SUM($4)")},
        {"row number past the sheet", QByteArray(valid).replace("A1*2", "A99999999999*2")},
        {"range past the last row", QByteArray(valid).replace("A1*2", "SUM(A1:A99999999)")},
        {"invalid utf-8", badUtf8},
        {"deep nesting", deep},
        {"nested too deep in a cell",
         QByteArray(valid).replace(R"("value": 1)", R"("value": [[[[[[[[1]]]]]]]])")},
        {"overlapping merges",
         QByteArray(valid).replace(R"("styles")", R"("merged": ["A1:B2", "B2:C3"], "styles")")},
        {"unknown error code", QByteArray(valid).replace(R"("value": 1)", R"("error": "#BOH")")},
        {"bad colour", QByteArray(valid).replace(R"({"bold": true})", R"({"fill": "red"})")},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab 2A.vts"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.bytes);
        Workbook wb;
        // A known value from before the read, which shows afterwards whether the failed read
        // touched the workbook.
        wb.SetCellNumber(1, 1, 42);
        try {
            wb.ReadWorkbook(path);
            ADD_FAILURE() << "read without error";
        } catch (const WorkbookError& e) {
            // The message must hold the full path, here one with a space in the file name, and
            // open with the Italian words for "The file".
            EXPECT_TRUE(e.userText().contains(path)) << e.userText().toStdString();
            EXPECT_TRUE(e.userText().startsWith(QStringLiteral("Il file "))) << e.userText().toStdString();
        }
        EXPECT_EQ(wb.CellNumber(1, 1), 42.0) << "a failed read changes nothing";
    }
}

TEST(VtsFile, MissingFileAndFailedWrite)
{
    QTemporaryDir dir;
    Workbook wb;
    const QString missing = dir.filePath(QStringLiteral("Tab9.vts"));
    try {
        wb.ReadWorkbook(missing);
        ADD_FAILURE();
    } catch (const WorkbookError& e) {
        EXPECT_EQ(e.userText(), QStringLiteral("Il file %1 non esiste.").arg(missing));
    }
    // The folders do not exist, so neither file type can be written there.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/Tab9.vts"));
    EXPECT_THROW(wb.WriteWorkbook(nowhere, FILE_TYPE_VTS), WorkbookError);
    EXPECT_THROW(wb.WriteWorkbook(nowhere, FILE_TYPE_XLSX), WorkbookError);

    // A folder bearing the file's name blocks the write, whichever type is asked for.
    const QString folderInTheWay = dir.filePath(QStringLiteral("Tab1.xlsx"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Tab1.xlsx")));
    EXPECT_THROW(wb.WriteWorkbook(folderInTheWay, FILE_TYPE_XLSX), WorkbookError);
    EXPECT_THROW(wb.WriteWorkbook(folderInTheWay, FILE_TYPE_VTS), WorkbookError);
    // rmdir succeeds only on an empty folder, so this also shows that the failed writes left
    // nothing inside it.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Tab1.xlsx")));

    const QString existing = dir.filePath(QStringLiteral("Tab1.vts"));
    writeAll(existing, "old content");
    // 3 is not a file type that can be written. The refusal has to come before the existing file
    // is touched.
    EXPECT_THROW(wb.WriteWorkbook(existing, 3), WorkbookError);
    EXPECT_EQ(readAll(existing), QByteArray("old content"));
    // Hidden files are listed as well, since a temporary file may have a name starting with a
    // point.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tab1.vts")})
        << "no temporary file is left behind";
}

TEST(VtsFile, ValidDataIsWhatSetDataAccepts)
{
    Workbook wb;
    WorkbookData data;
    // The two ranges share B2, and merged ranges may not overlap.
    data.mergedRanges = {CellRange(1, 1, 2, 2), CellRange(2, 2, 3, 3)};
    EXPECT_THROW(wb.setData(data), WorkbookError);
    data.mergedRanges.clear();
    // The cell gets a formula but no result; setData calculates it, so 1+1 reads as 2.
    data.cells[CellKey{1, 1}].formula = QStringLiteral("1+1");
    wb.setData(data);
    EXPECT_EQ(wb.CellNumber(1, 1), 2.0);
}

// The workbook accepts these contents while editing, and the check comes at saving. Without it a
// file could be saved that the reader then refuses to open.
TEST(VtsFile, WriterRefusesWhatTheReaderRefuses)
{
    struct Case
    {
        const char* name;
        std::function<void(Workbook&)> change;
        const char* problem;
    };
    // Each problem text states the actual length and the limit. "1" followed by 8192 / 2 = 4096
    // times "+1" has 1 + 8192 = 8193 characters, one more than allowed, and is otherwise a good
    // formula.
    const Case cases[] = {
        {"text too long",
         [](Workbook& wb) { wb.SetCellString(2, 2, QString(MAX_TEXT_LENGTH + 1, QLatin1Char('x'))); },
         "il testo della cella B2 ha 32768 caratteri, più dei 32767 ammessi"},
        {"formula too long",
         [](Workbook& wb) { wb.SetCellFormula(2, 2, QStringLiteral("1") + QStringLiteral("+1").repeated(MAX_FORMULA_LENGTH / 2)); },
         "la formula della cella B2 ha 8193 caratteri, più dei 8192 ammessi"},
        {"formula not well built", [](Workbook& wb) { wb.SetCellFormula(2, 2, QStringLiteral("SUM(A1")); },
         "la formula della cella B2 non è valida"},
        {"reference without a column", [](Workbook& wb) { wb.SetCellFormula(2, 2, QStringLiteral("$42")); },
         "la formula della cella B2 non è valida"},
        {"print header too long",
         [](Workbook& wb) {
             wb.modifyPrint([](PrintSetup& p) { p.PrintHeader = QString(MAX_PRINT_TEXT_LENGTH + 1, QLatin1Char('h')); });
         },
         "impostazioni di stampa troppo lunghe"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tab1.vts"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb;
        gridtest::buildSumTable(wb, 2, 2);
        // A good save comes first, so there is a file that the refused save could spoil.
        wb.WriteWorkbook(path, FILE_TYPE_VTS);
        const QByteArray before = readAll(path);
        c.change(wb);
        try {
            wb.WriteWorkbook(path, FILE_TYPE_VTS);
            ADD_FAILURE() << "saved";
        } catch (const WorkbookError& e) {
            // The whole message is compared, including the closing promise that the file was not
            // modified, which the byte comparison below then checks.
            EXPECT_EQ(e.userText(), QStringLiteral("Impossibile salvare la tabella: %1. Il file non è stato modificato.")
                                        .arg(QString::fromUtf8(c.problem)));
        }
        EXPECT_EQ(readAll(path), before);
        Workbook read;
        EXPECT_NO_THROW(read.ReadWorkbook(path));
    }
}

