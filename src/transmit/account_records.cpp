#include "transmit/account_records.h"

#include <cmath>
#include <vector>

#include "store/global.h"
#include "transmit/record_builder.h"

namespace transmit {

namespace {

struct Range
{
    int first;
    int last;
    std::vector<int> skipped;

    bool skips(int row) const { return std::find(skipped.begin(), skipped.end(), row) != skipped.end(); }
};

/// Trimmed text of a cell; without any blank when `squeeze` is set.
QString cellCode(const CellSource& sheet, int row, int col, bool squeeze = false)
{
    QString text = sheet.text(row, col).trimmed();
    if (squeeze)
        text.remove(QLatin1Char(' '));
    return text;
}

/// The trimmed texts of column 1 of `rows`, joined without separator.
QString joinedNotes(const CellSource& sheet, std::initializer_list<int> rows, int col = 1)
{
    QString notes;
    for (const int row : rows)
        notes += sheet.text(row, col).trimmed();
    return notes;
}

/// A refusal that ends the writer (in a dry run too: there is nothing after it).
bool recordError(WriterContext& ctx, const QString& message, checks::Location where)
{
    refuse(ctx, message, std::move(where));
    return false;
}

checks::Location rowCell(const QString& stem, int row, int col)
{
    return checks::Location::inTable(stem, {{row, col}});
}

checks::Location wholeTable(const QString& stem)
{
    return checks::Location::inTable(stem);
}

QString rowError(const QString& table, int row)
{
    return QStringLiteral("Errore TAB") + table + QStringLiteral(" riga: ") + QString::number(row);
}

// ---- fixed columns ----------------------------------------------------------------

struct FixedTable
{
    const char* stem;
    const char* type;
    int tabcomp;
    const char* errorName;  // "Errore TAB<name> riga: "
    const char* emptyName;  // "... la Tabella <name>  è selezionata ..."
    std::vector<int> rows;
    bool skipBlankCode;
    int firstCol;
    int lastCol;
    int digits;
    bool decimal;
    int trailingBlanks;
};

const std::vector<FixedTable>& fixedTables()
{
    static const std::vector<FixedTable> tables = [] {
        std::vector<int> tab1Rows;
        for (int r = 11; r <= 54; ++r)
            tab1Rows.push_back(r);
        std::vector<int> tab2Rows;
        for (int r = 11; r <= 18; ++r)
            tab2Rows.push_back(r);
        return std::vector<FixedTable>{
            {"Tab1", "D01", 1, "1", "1", tab1Rows, false, 5, 11, 8, false, 3934},
            {"Tab2", "D02", 2, "2", "2", tab2Rows, true, 3, 16, 8, true, 4090},
            {"Tab2A", "D31", 20, "2", "2A", {14, 17, 18, 19, 20, 21}, true, 3, 10, 7, false, 4188},
            {"Tab3", "D03", 3, "3", "3", tab1Rows, false, 3, 18, 8, false, 4112},
        };
    }();
    return tables;
}

/// The codes of Table 2A are fixed by row.
QString tab2aCode(int row)
{
    switch (row) {
    case 14:
        return QStringLiteral("XX");
    case 17:
        return QStringLiteral("CD");
    case 18:
        return QStringLiteral("CC");
    case 19:
        return QStringLiteral("CB");
    case 20:
        return QStringLiteral("CA");
    default:
        return QStringLiteral("PC");
    }
}

// ---- coded items ------------------------------------------------------------------

enum class ItemKind { Pair, Single, ColumnCoded };

struct Item
{
    int col;
    const char* code;
};

struct CodedTable
{
    const char* stem;
    const char* type;
    int tabcomp;
    const char* number;
    int firstRow;
    int lastRow;
    const char* suffix;
    ItemKind kind;
    std::vector<Item> items;
    int digits;
    int itemsPerRecord;
    const char* filler;
    int trailingBlanks;
};

const std::vector<CodedTable>& codedTables()
{
    static const std::vector<CodedTable> tables = {
        {"Tab4", "D04", 4, "4", 11, 54, "", ItemKind::ColumnCoded, {}, 8, 90, "      00000000", 2980},
        {"Tab5", "D05", 5, "5", 12, 55, "", ItemKind::Pair,
         {{3, "01"}, {5, "03"}, {7, "17"}, {9, "18"}, {11, "19"}, {13, "21"}, {15, "25"}, {17, "99"}}, 8, 10,
         "  0000000000000000", 4060},
        {"Tab6", "D06", 6, "6", 12, 55, "", ItemKind::Pair,
         {{3, "23"}, {5, "24"}, {7, "27"}, {9, "28"}, {11, "29"}, {13, "30"}, {15, "31"}, {17, "35"}, {19, "40"}}, 8,
         10, "  0000000000000000", 4060},
        {"Tab7", "D07", 7, "7", 11, 54, "A", ItemKind::Pair,
         {{3, "  0"}, {5, "  6"}, {7, " 11"}, {9, " 16"}, {11, " 21"}, {13, " 26"}, {15, " 31"}, {17, " 36"},
          {19, " 41"}, {21, " 44"}},
         8, 15, "   0000000000000000", 3954},
        {"Tab8", "D08", 8, "8", 11, 54, "E", ItemKind::Pair,
         {{3, "  0"}, {5, " 20"}, {7, " 25"}, {9, " 30"}, {11, " 35"}, {13, " 40"}, {15, " 45"}, {17, " 50"},
          {19, " 55"}, {21, " 60"}, {23, " 65"}, {25, " 68"}},
         8, 15, "   0000000000000000", 3954},
        {"Tab9", "D09", 9, "9", 10, 53, "", ItemKind::Pair,
         {{3, "003000"}, {5, "004000"}, {7, "004500"}, {9, "005000"}, {11, "007000"}, {13, "008000"}}, 8, 15,
         "      0000000000000000", 3910},
        {"Tab11", "D11", 11, "11", 12, 55, "", ItemKind::Pair,
         {{3, "F00"}, {5, "M04"}, {7, "O10"}, {9, "PR4"}, {11, "PR5"}, {13, "PR6"}, {15, "SC1"}, {17, "SS2"},
          {19, "Z01"}},
         12, 15, "   000000000000000000000000", 3835},
        {"Tab12", "D12", 12, "12", 11, 54, "", ItemKind::Single,
         {{3, "M000"}, {4, "A015"}, {6, "A030"}, {7, "A035"}, {8, "A120"}, {9, "A045"}, {10, "A070"}}, 12, 15,
         "    000000000000,00", 3955},
        {"Tab13", "D13", 13, "13", 11, 54, "", ItemKind::Single,
         {{3, "I422"},  {4, "I125"},  {5, "I143"},  {6, "I207"},  {7, "I212"},  {8, "I222"},  {9, "I418"},
          {10, "I424"}, {11, "S190"}, {12, "S604"}, {13, "S710"}, {14, "S615"}, {15, "S630"}, {16, "S720"},
          {17, "S740"}, {18, "S750"}, {19, "S761"}, {20, "S997"}, {21, "S998"}, {22, "S999"}, {23, "T101"}},
         12, 50, "    000000000000", 3440},
    };
    return tables;
}

template <typename T>
const T* findTable(const std::vector<T>& tables, const QString& stem)
{
    for (const T& t : tables) {
        if (stem == QLatin1String(t.stem))
            return &t;
    }
    return nullptr;
}

QString workbookName(const char* stem)
{
    return QString::fromLatin1(stem) + QStringLiteral(".vts");
}

/// Appends one value of Table 12: "M000" with two real decimals, the others as whole
/// numbers followed by ",00".
void tab12Value(RecordBuilder& r, const char* code, double value, int digits)
{
    if (QLatin1String(code) == QLatin1String("M000"))
        r.decimal(value, digits);
    else
        r.number(value, digits).literal(",00");
}

// ---- Table 15 ---------------------------------------------------------------------

struct Tab15Pass
{
    Range rows;
    int col;
    int codeCol;
    const char* letter;
    std::function<const char*(int row)> kind;
};

struct Tab15Table
{
    const char* stem;
    const char* type;
    const char* group;
    Tab15Pass first;
    Tab15Pass second;
    const char* error;
};

} // namespace

QString emptyTableMessage(const QString& tableName)
{
    return QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella ") + tableName +
           QStringLiteral("  è selezionata, ma risulta vuota.");
}

bool WriteFixedColumnRecords(WriterContext& ctx, const WorkbookLoader& load, const QString& stem)
{
    const FixedTable* t = findTable(fixedTables(), stem);
    Q_ASSERT(t);
    if (!ctx.state.tabcompSelected(t->tabcomp))
        return true;
    const std::unique_ptr<CellSource> sheet = load(workbookName(t->stem));
    const bool tab1 = stem == u"Tab1";
    const QString notes = tab1 ? store::FitText(joinedNotes(*sheet, {58, 59, 60, 61}), 250) : QString();

    int positive = 0;
    for (const int row : t->rows) {
        if (t->skipBlankCode && sheet->text(row, 2).trimmed().isEmpty())
            continue;
        RecordBuilder r(QString::fromLatin1(t->type));
        r.literal(stem == u"Tab2A" ? tab2aCode(row) : cellCode(*sheet, row, 2));
        int rowPositive = 0;
        for (int col = t->firstCol; col <= t->lastCol; ++col) {
            const double v = sheet->number(row, col);
            if (v > 0)
                ++rowPositive;
            if (t->decimal)
                r.decimal(v, t->digits);
            else
                r.number(v, t->digits);
        }
        r.literal(notes).blanks(t->trailingBlanks).literal("X");
        if (r.length() != ACCOUNT_RECORD_LENGTH) {
            if (!refuse(ctx, rowError(QString::fromLatin1(t->errorName), row), rowCell(stem, row, t->firstCol)))
                return false;
            continue;
        }
        if (rowPositive > 0)
            ctx.out.writeLine(r.record());
        positive += rowPositive;
    }
    if (positive == 0)
        return recordError(ctx, emptyTableMessage(QString::fromLatin1(t->emptyName)), wholeTable(stem));
    return true;
}

bool WriteCodedItemRecords(WriterContext& ctx, const WorkbookLoader& load, const QString& stem)
{
    const CodedTable* t = findTable(codedTables(), stem);
    Q_ASSERT(t);
    if (!ctx.state.tabcompSelected(t->tabcomp))
        return true;
    const std::unique_ptr<CellSource> sheet = load(workbookName(t->stem));

    int itemCount = 0;
    for (int row = t->firstRow; row <= t->lastRow; ++row) {
        RecordBuilder r(QString::fromLatin1(t->type));
        r.literal(cellCode(*sheet, row, 2, t->kind == ItemKind::ColumnCoded)).literal(t->suffix);
        int items = 0;
        switch (t->kind) {
        case ItemKind::ColumnCoded:
            for (int col = 3; col <= 46; ++col) {
                const double v = sheet->number(row, col);
                if (v > 0) {
                    r.literal(cellCode(*sheet, 10, col, true)).number(v, t->digits);
                    ++items;
                }
            }
            break;
        case ItemKind::Pair:
            for (const Item& item : t->items) {
                const double a = sheet->number(row, item.col);
                const double b = sheet->number(row, item.col + 1);
                if (a > 0 || b > 0) {
                    r.literal(item.code).number(a, t->digits).number(b, t->digits);
                    ++items;
                }
            }
            break;
        case ItemKind::Single:
            for (const Item& item : t->items) {
                const double v = sheet->number(row, item.col);
                if (v > 0) {
                    r.literal(item.code);
                    if (stem == u"Tab12")
                        tab12Value(r, item.code, v, t->digits);
                    else
                        r.number(v, t->digits);
                    ++items;
                }
            }
            break;
        }
        if (items == 0)
            continue;
        for (int i = items; i < t->itemsPerRecord; ++i)
            r.literal(t->filler);
        r.blanks(t->trailingBlanks).literal("X");
        if (r.length() != ACCOUNT_RECORD_LENGTH) {
            if (!refuse(ctx, rowError(QString::fromLatin1(t->number), row), rowCell(stem, row, 3)))
                return false;
            continue;
        }
        ctx.out.writeLine(r.record());
        itemCount += items;
    }
    if (itemCount == 0)
        return recordError(ctx, emptyTableMessage(QString::fromLatin1(t->number)), wholeTable(stem));
    return true;
}

bool WriteTab14Record(WriterContext& ctx, const WorkbookLoader& load)
{
    if (!ctx.state.tabcompSelected(14))
        return true;
    const std::unique_ptr<CellSource> sheet = load(QStringLiteral("Tab14.vts"));
    RecordBuilder r(QStringLiteral("D14"));
    int items = 0;
    for (int row = 9; row <= 34; ++row) {
        const double v = sheet->number(row, 3);
        if (v > 0) {
            r.literal(cellCode(*sheet, row, 2)).number(v, 12);
            ++items;
        }
    }
    if (items == 0)
        return recordError(ctx, emptyTableMessage(QStringLiteral("14")), wholeTable(QStringLiteral("Tab14")));
    for (int i = items; i < 50; ++i)
        r.literal("    000000000000");
    r.text(joinedNotes(*sheet, {38, 39, 40, 41}), 1000)
        .text(joinedNotes(*sheet, {45, 46, 47, 48}), 1000)
        .literal(sheet->text(27, 4) == u"TRUE" ? "S" : "N")
        .blanks(1445)
        .literal("X");
    if (r.length() != ACCOUNT_RECORD_LENGTH)
        return recordError(ctx, QStringLiteral("Errore TAB14"), wholeTable(QStringLiteral("Tab14")));
    ctx.out.writeLine(r.record());
    return true;
}

namespace {

/// Builds and writes one record of Table 15; returns the items found, or -1 after the
/// record error.
int writeTab15Table(WriterContext& ctx, const WorkbookLoader& load, const Tab15Table& t)
{
    const std::unique_ptr<CellSource> sheet = load(workbookName(t.stem));
    RecordBuilder r(QString::fromLatin1(t.type));
    int items = 0;
    for (const Tab15Pass* pass : {&t.first, &t.second}) {
        for (int row = pass->rows.first; row <= pass->rows.last; ++row) {
            if (pass->rows.skips(row))
                continue;
            const double v = sheet->number(row, pass->col);
            if (v == 0)
                continue;
            r.literal(t.group)
                .literal(pass->kind(row))
                .literal(cellCode(*sheet, row, pass->codeCol))
                .literal(pass->letter)
                .number(std::fabs(v), 12);
            ++items;
        }
    }
    if (items == 0)
        return 0;
    for (int i = items; i < 50; ++i)
        r.literal("000000     000000000000");
    r.blanks(3093).literal("X");
    if (r.length() != ACCOUNT_RECORD_LENGTH) {
        refuse(ctx, QString::fromUtf8(t.error), wholeTable(QString::fromLatin1(t.stem)));
        return -1;
    }
    ctx.out.writeLine(r.record());
    return items;
}

} // namespace

bool WriteTab15Records(WriterContext& ctx, const WorkbookLoader& load)
{
    if (!ctx.state.tabcompSelected(15))
        return true;
    const Tab15Table tab15_1{
        "Tab15_1", "D15MNF", "008",
        {{12, 43, {28, 29}}, 3, 2, "F", [](int row) { return row <= 27 ? "007" : "009"; }},
        {{12, 16, {14, 15}}, 7, 6, "U", [](int row) { return row <= 13 ? "015" : "020"; }},
        "Errore TAB15 (1)"};
    const Tab15Table tab15_2{
        "Tab15_2", "D15MND", "025",
        {{11, 44, {26, 27}}, 3, 2, "F", [](int row) { return row <= 25 ? "007" : "009"; }},
        {{11, 26, {21, 22}}, 7, 6, "U", [](int row) { return row <= 20 ? "015" : "020"; }},
        "Errore TAB15 (2) - Numero campi maggiore di 40 "};

    const int first = writeTab15Table(ctx, load, tab15_1);
    if (first < 0)
        return false;
    const int second = writeTab15Table(ctx, load, tab15_2);
    if (second < 0)
        return false;
    if (first == 0 && second == 0) {
        return recordError(ctx,
                           QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 15  è "
                                          "selezionata, ma la Tab. 15(1) e la Tab. 15(2) risultano vuote."),
                           wholeTable(QStringLiteral("Tab15_1")));
    }
    return true;
}

bool WriteReconciliationRecords(WriterContext& ctx, const WorkbookLoader& load)
{
    if (!ctx.state.tabcompSelected(21))
        return true;
    const std::unique_ptr<CellSource> sheet = load(QStringLiteral("TabRiconciliazione.vts"));
    int written = 0;
    for (int row = 11; row <= 34; ++row) {
        if (row == 33)
            continue;
        const double v = sheet->number(row, 3);
        const QString note = sheet->text(row, 4).trimmed();
        if (!(v > 0) && note.isEmpty())
            continue;
        QString code;
        if (row == 11)
            code = QStringLiteral("A999");
        else if (row == 32)
            code = QStringLiteral("P998");
        else if (row == 34)
            code = QStringLiteral("P999");
        else
            code = sheet->text(row, 1).trimmed().left(4);
        RecordBuilder r(QStringLiteral("D39"));
        r.literal(code).number(v, 20).text(note, 500).blanks(3722).literal("X");
        if (r.length() != ACCOUNT_RECORD_LENGTH) {
            if (!refuse(ctx, QStringLiteral("Errore TAB Conciliazione"), rowCell(QStringLiteral("TabRiconciliazione"), row, 3)))
                return false;
            continue;
        }
        ctx.out.writeLine(r.record());
        ++written;
    }
    if (written == 0)
        return recordError(ctx, emptyTableMessage(QStringLiteral("Conciliazione")),
                           wholeTable(QStringLiteral("TabRiconciliazione")));
    return true;
}

} // namespace transmit
