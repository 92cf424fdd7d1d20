#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace layouts {

// The record layouts of the two transmission files, kept once as data. The section
// writers build their records from the table descriptions below, the file inspector
// reads records back with the field lists made from the same descriptions, and the table
// entry rules take from them the largest value each cell's field holds (cell_limits.h).

/// The version written as the first frame line of both files.
inline constexpr const char* FILE_VERSION_TEXT = "12.05";

// ---- table descriptions shared by the writers and the reader ------------------------------

/// One record per row of a fixed run of number columns (D01, D02, D31, D03).
struct FixedColumnsTable
{
    const char* stem;
    const char* type;
    int tabcomp;
    const char* errorName; // "Errore TAB<name> riga: "
    const char* emptyName; // "... la Tabella <name>  è selezionata ..."
    std::vector<int> rows;
    bool skipBlankCode;
    int firstCol;
    int lastCol;
    int digits;
    bool decimal;
    int codeWidth;
    int notesWidth; // 0: no notes field
    int trailingBlanks;
};
const std::vector<FixedColumnsTable>& fixedColumnsTables();
/// The code Table 2A writes for a row (fixed by row: 14 "XX", 17 "CD" ... 21 "PC").
QString tab2aRowCode(int row);

enum class ItemKind { Pair, Single, ColumnCoded };

struct ItemColumn
{
    int col;
    const char* code;
};

/// One record per row with the row's coded items (D04 to D09, D11 to D13).
struct CodedItemsTable
{
    const char* stem;
    const char* type;
    int tabcomp;
    const char* number;
    int firstRow;
    int lastRow;
    const char* suffix;
    ItemKind kind;
    std::vector<ItemColumn> items;
    int digits;
    int itemsPerRecord;
    const char* filler;
    int trailingBlanks;
    int codeWidth;     // width of the row code
    int itemCodeWidth; // width of an item code
};
const std::vector<CodedItemsTable>& codedItemsTables();
/// Table 4 codes its items by column: columns 3 to 46, the code in row 10.
inline constexpr int TAB4_FIRST_ITEM_COL = 3;
inline constexpr int TAB4_LAST_ITEM_COL = 46;
/// Table 12 writes "M000" with two real decimals and the other items as whole numbers
/// followed by ",00".
inline bool tab12RealDecimals(const QString& code)
{
    return code == QLatin1String("M000");
}

/// One pass over Table 15_1 or 15_2.
struct Tab15Pass
{
    int first;
    int last;
    std::vector<int> skipped;
    int col;
    int codeCol;
    const char* letter;
    std::function<const char*(int row)> kind;

    bool skips(int row) const;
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
/// Table 15_1 (D15MNF) and Table 15_2 (D15MND), in this order.
const std::vector<Tab15Table>& tab15Tables();
inline constexpr const char* TAB14_FILLER = "    000000000000";
/// Table 14: one item for each row 9 to 34, its value in column 3.
inline constexpr int TAB14_FIRST_ROW = 9;
inline constexpr int TAB14_LAST_ROW = 34;
inline constexpr int TAB14_VALUE_COL = 3;
inline constexpr int TAB14_DIGITS = 12;
/// Table 15: every item's value is written as its magnitude (its side is the letter).
inline constexpr int TAB15_DIGITS = 12;
inline constexpr const char* TAB15_FILLER = "000000     000000000000";

/// A group of rows of the contract-information tables with its section code.
struct SiciRows
{
    int first;
    int last;
    const char* code;
};
struct SiciTable
{
    const char* file;
    const char* stem;
    const char* type;
    const char* error;
    std::vector<SiciRows> sections; // rows between the groups are never read
};
/// TabSici1 (D43MNF), then TabSici2 (D43MND).
const std::vector<SiciTable>& siciTables();
/// The two note blocks of a contract-information table: its number and first row (six
/// rows, column 4).
struct SiciNoteBlock
{
    const char* number;
    int firstRow;
};
const std::vector<SiciNoteBlock>& siciNoteBlocks();

/// Areas of the report tables 18 and 19 (Table 19 has the layout four rows lower).
struct AreaRows
{
    int first;
    int last;
    const char* code;
};
const std::vector<AreaRows>& reportAreas();
inline constexpr int TAB19_ROW_OFFSET = 4;
/// The column codes of Table 19, columns 3 to 15.
const QStringList& tab19ColumnCodes();

/// The value columns of Tables 18 (3 to 17, three digits) and 19 (3 to 15, nine digits).
inline constexpr int TAB18_FIRST_COL = 3;
inline constexpr int TAB18_LAST_COL = 17;
inline constexpr int TAB18_DIGITS = 3;
inline constexpr int TAB19_FIRST_COL = 3;
inline constexpr int TAB19_LAST_COL = 15;
inline constexpr int TAB19_DIGITS = 9;
/// The row number every report record carries: three digits from column 1 (18, 19) or 3 (20).
inline constexpr int REPORT_ROW_NUMBER_DIGITS = 3;

struct Tab20Rows
{
    int first;
    int last;
    const char* code1;
    const char* code2;
};
const std::vector<Tab20Rows>& tab20Rows();
/// Table 20: the row number in column 3, the amount (whole, then ",00") in column 5.
inline constexpr int TAB20_ROW_NUMBER_COL = 3;
inline constexpr int TAB20_AMOUNT_COL = 5;
inline constexpr int TAB20_DIGITS = 13;

/// The reconciliation table: one record for each row 11 to 34 but 33, the amount in
/// column 3, the note in column 4.
inline constexpr int RIC_FIRST_ROW = 11;
inline constexpr int RIC_LAST_ROW = 34;
inline constexpr int RIC_SKIPPED_ROW = 33;
inline constexpr int RIC_AMOUNT_COL = 3;
inline constexpr int RIC_DIGITS = 20;

/// Order of the account sections (data records in brackets): 26, 1, 2, 31, 3 .. 9,
/// 11 .. 15, 43, 29, 30, 39, 40; of the report sections: 18, 19, 20.
const std::vector<int>& accountSectionOrder();
const std::vector<int>& reportSectionOrder();
/// The record types a section carries ("D01"; "D15MNF", "D15MND"; ...).
QStringList sectionRecordTypes(int section);

// ---- field lists --------------------------------------------------------------------------

/// How a field is written.
enum class FieldKind {
    Constant, // a fixed text
    Text,     // cut to its width, blanks on the right
    Number,   // a whole number with leading zeros, no sign
    Decimal,  // leading zeros, a comma and two decimals
    Date,     // "dd/mm/yyyy"
    Flag,     // one character of a small set ("S", "N", blank...)
    Filler,   // blanks (or zeros) that carry nothing
};

/// How the value of a setting becomes the characters of its field.
enum class SettingForm {
    AsStored,   // a text cut to its width, a count with leading zeros, a part of TABCOMP
    Choice,     // the index of a choice: 0 "S", 1 "N", anything else a blank
    IsAnswer,   // "S" when the index of the choice is the source's `answer`, else "N"
    NotKept,    // "X" when the answer is 2 ("Non tenuto"), else "N"
    Amount,     // a real number, rounded to the field's whole digits or to two decimals
    CodeNumber, // the whole number of a code text; a text that is not one counts as 0
};

/// Where the value of a field comes from: a cell of a table workbook or a setting.
struct FieldSource
{
    QString table;   // workbook stem ("Tab1"); empty for settings
    int row = 0;     // 0: the row the record stands for
    int col = 0;
    QString setting; // key of Ente.ini or SI2.ini
    /// For a setting: 0 for the whole value, or the position (from 1) of the characters
    /// the field carries as they stand, as many as its width (a part of TABCOMP).
    int firstChar = 0;
    SettingForm form = SettingForm::AsStored;
    int answer = 0; // IsAnswer: the index of the choice that writes "S"

    bool isCell() const { return !table.isEmpty() && col > 0; }
    bool isEmpty() const { return table.isEmpty() && setting.isEmpty(); }
    friend bool operator==(const FieldSource&, const FieldSource&) = default;
};

struct FieldDef
{
    QString name;
    int start = 1; // 1-based
    int width = 0;
    FieldKind kind = FieldKind::Text;
    QString constant; // Constant and Filler: the exact text; Flag: the allowed characters
    FieldSource source;
};

/// A run of equal-width items (the coded items of a row, the items of Tables 14 and 15):
/// each either an item, whose code says which cells its values come from, or the filler.
struct ItemGroup
{
    int start = 1;
    int count = 0;
    int width = 0;
    QString filler;
    /// The fields of one item, positions counted from 1 inside the item.
    std::vector<FieldDef> fields;
    /// The known item codes (empty: the codes are the table's own row or column codes).
    QStringList codes;
};

/// One record kind.
struct RecordLayout
{
    QString type;   // the record's first characters: "T", "D01", "D15MNF", "D30" ...
    QString title;  // Italian description
    QString table;  // workbook stem the record comes from, or empty for settings
    int length = 0; // line length
    std::vector<FieldDef> fields; // absolute positions, items excepted
    std::optional<ItemGroup> items;
};

enum class TransmissionFile { Account, Report };

/// Every record layout of a file ("T" first).
const std::vector<RecordLayout>& recordLayouts(TransmissionFile file);
/// The layout of that record type, or nullptr; `version` tells apart the versions of a
/// type that has more than one (D30: 0 municipality, 1 union of municipalities, 2
/// mountain community).
const RecordLayout* findRecordLayout(TransmissionFile file, const QString& type, int version = 0);
/// The layout that reads `line`, or nullptr for a line of no known kind. The three
/// versions of D30 are told apart by their contents.
const RecordLayout* layoutForLine(TransmissionFile file, const QString& line);

} // namespace layouts
