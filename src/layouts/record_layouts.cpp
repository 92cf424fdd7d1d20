/*
 * Describes the fixed-width records of the two transmission files: which table rows and columns
 * feed them and where each field stands in the line. The builder functions turn the table lists
 * and their own field sequences into RecordLayout objects, chaining calls on Fields so that each
 * position follows from the widths before it. recordLayouts collects the results once, and
 * findRecordLayout and layoutForLine pick one by type or by the text of a line. An account record
 * is 4250 characters long and a report record 800, so a field that grows must take its extra width
 * from a run of blanks.
 */
#include "layouts/record_layouts.h"

#include <algorithm>

namespace layouts {

// ---- table descriptions -----------------------------------------------------------------

const std::vector<FixedColumnsTable>& fixedColumnsTables()
{
    // Tab1 and Tab3 share the rows 11 to 54. Tab2A lists its rows one by one because 15 and 16 are
    // not among them.
    static const std::vector<FixedColumnsTable> tables = [] {
        std::vector<int> rows11to54;
        for (int r = 11; r <= 54; ++r)
            rows11to54.push_back(r);
        std::vector<int> rows11to18;
        for (int r = 11; r <= 18; ++r)
            rows11to18.push_back(r);
        // The last number of an entry is the run of blanks that fills the record. For Tab1, type
        // 3, row code 6, columns 5 to 11 at 8 digits 56, notes 250, blanks 3934 and the closing X
        // make 4250. Tab2 writes decimals, so each of its 14 columns takes 11 characters: 3 + 2 +
        // 154 + 4090 + 1.
        return std::vector<FixedColumnsTable>{
            {"Tab1", "D01", 1, "1", "1", rows11to54, false, 5, 11, 8, false, 6, 250, 3934},
            {"Tab2", "D02", 2, "2", "2", rows11to18, true, 3, 16, 8, true, 2, 0, 4090},
            {"Tab2A", "D31", 20, "2", "2A", {14, 17, 18, 19, 20, 21}, true, 3, 10, 7, false, 2, 0, 4188},
            {"Tab3", "D03", 3, "3", "3", rows11to54, false, 3, 18, 8, false, 6, 0, 4112},
        };
    }();
    return tables;
}

// The codes have two characters, the width of the row code in Tab2A. Row 21 is the one of its rows
// left to the default, so a row outside the table would come out as "PC" too; the result means
// something only for the rows listed in fixedColumnsTables.
QString tab2aRowCode(int row)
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

// Three things must stay in step in each entry: an item code is as long as the item code width at
// the end of the entry, the filler is as long as one whole item, and the blanks fill the record to
// 4250. For Tab7 that is type 3, row code 6, suffix 1, 15 items of 19 characters, 3954 blanks and
// the closing X. Leading blanks, as in "  6", belong to the code and keep its width.
const std::vector<CodedItemsTable>& codedItemsTables()
{
    // Tab4 has no item list, since its items come from a range of columns. Pair tables name the
    // first column of each pair, hence the steps of two. Single tables name one column per item,
    // and Tab12 passes over column 5.
    static const std::vector<CodedItemsTable> tables = {
        {"Tab4", "D04", 4, "4", 11, 54, "", ItemKind::ColumnCoded, {}, 8, 90, "      00000000", 2980, 6, 6},
        {"Tab5", "D05", 5, "5", 12, 55, "", ItemKind::Pair,
         {{3, "01"}, {5, "03"}, {7, "17"}, {9, "18"}, {11, "19"}, {13, "21"}, {15, "25"}, {17, "99"}}, 8, 10,
         "  0000000000000000", 4060, 6, 2},
        {"Tab6", "D06", 6, "6", 12, 55, "", ItemKind::Pair,
         {{3, "23"}, {5, "24"}, {7, "27"}, {9, "28"}, {11, "29"}, {13, "30"}, {15, "31"}, {17, "35"}, {19, "40"}}, 8,
         10, "  0000000000000000", 4060, 6, 2},
        {"Tab7", "D07", 7, "7", 11, 54, "A", ItemKind::Pair,
         {{3, "  0"}, {5, "  6"}, {7, " 11"}, {9, " 16"}, {11, " 21"}, {13, " 26"}, {15, " 31"}, {17, " 36"},
          {19, " 41"}, {21, " 44"}},
         8, 15, "   0000000000000000", 3954, 6, 3},
        {"Tab8", "D08", 8, "8", 11, 54, "E", ItemKind::Pair,
         {{3, "  0"}, {5, " 20"}, {7, " 25"}, {9, " 30"}, {11, " 35"}, {13, " 40"}, {15, " 45"}, {17, " 50"},
          {19, " 55"}, {21, " 60"}, {23, " 65"}, {25, " 68"}},
         8, 15, "   0000000000000000", 3954, 6, 3},
        {"Tab9", "D09", 9, "9", 10, 53, "", ItemKind::Pair,
         {{3, "003000"}, {5, "004000"}, {7, "004500"}, {9, "005000"}, {11, "007000"}, {13, "008000"}}, 8, 15,
         "      0000000000000000", 3910, 6, 6},
        {"Tab11", "D11", 11, "11", 12, 55, "", ItemKind::Pair,
         {{3, "F00"}, {5, "M04"}, {7, "O10"}, {9, "PR4"}, {11, "PR5"}, {13, "PR6"}, {15, "SC1"}, {17, "SS2"},
          {19, "Z01"}},
         12, 15, "   000000000000000000000000", 3835, 6, 3},
        {"Tab12", "D12", 12, "12", 11, 54, "", ItemKind::Single,
         {{3, "M000"}, {4, "A015"}, {6, "A030"}, {7, "A035"}, {8, "A120"}, {9, "A045"}, {10, "A070"}}, 12, 15,
         "    000000000000,00", 3955, 6, 4},
        {"Tab13", "D13", 13, "13", 11, 54, "", ItemKind::Single,
         {{3, "I422"},  {4, "I125"},  {5, "I143"},  {6, "I207"},  {7, "I212"},  {8, "I222"},  {9, "I418"},
          {10, "I424"}, {11, "S190"}, {12, "S604"}, {13, "S710"}, {14, "S615"}, {15, "S630"}, {16, "S720"},
          {17, "S740"}, {18, "S750"}, {19, "S761"}, {20, "S997"}, {21, "S998"}, {22, "S999"}, {23, "T101"}},
         12, 50, "    000000000000", 3440, 6, 4},
    };
    return tables;
}

// Tells the rows between first and last that carry no item, so a loop over the range has to ask
// for each row. An empty list skips nothing.
bool Tab15Pass::skips(int row) const
{
    return std::find(skipped.begin(), skipped.end(), row) != skipped.end();
}

// Each pass skips two rows, and its function changes the code exactly at that gap. In the first
// pass of Tab15_1, rows 12 to 27 give "007", 28 and 29 are skipped, and 30 to 43 give "009". When
// the gap moves, the number inside the function has to move with it.
const std::vector<Tab15Table>& tab15Tables()
{
    static const std::vector<Tab15Table> tables = {
        {"Tab15_1", "D15MNF", "008",
         {12, 43, {28, 29}, 3, 2, "F", [](int row) { return row <= 27 ? "007" : "009"; }},
         {12, 16, {14, 15}, 7, 6, "U", [](int row) { return row <= 13 ? "015" : "020"; }},
         "Errore TAB15 (1)"},
        {"Tab15_2", "D15MND", "025",
         {11, 44, {26, 27}, 3, 2, "F", [](int row) { return row <= 25 ? "007" : "009"; }},
         {11, 26, {21, 22}, 7, 6, "U", [](int row) { return row <= 20 ? "015" : "020"; }},
         "Errore TAB15 (2) - Numero campi maggiore di 40 "},
    };
    return tables;
}

// Each row range carries a section code of three letters, the width of the section field in
// contractInfo. Rows between the ranges, such as 16 to 18, belong to no section. The two tables
// agree up to row 37; after that the first goes on with "ORG" to row 40, while the second starts
// "PEO" there.
const std::vector<SiciTable>& siciTables()
{
    static const std::vector<SiciTable> tables = {
        {"TabSici1.vts",
         "TabSici1",
         "D43MNF",
         "Errore in SICI(1) - riga: ",
         {{11, 15, "GEN"}, {19, 26, "LEG"}, {30, 40, "ORG"}, {44, 50, "PRD"}, {54, 57, "CPL"}}},
        {"TabSici2.vts",
         "TabSici2",
         "D43MND",
         "Errore in SICI(2) - riga: ",
         {{11, 15, "GEN"}, {19, 26, "LEG"}, {30, 37, "ORG"}, {40, 45, "PEO"}, {49, 54, "PRD"}, {58, 60, "CPL"}}},
    };
    return tables;
}

const std::vector<SiciNoteBlock>& siciNoteBlocks()
{
    static const std::vector<SiciNoteBlock> blocks = {{"209", 65}, {"127", 73}};
    return blocks;
}

// The rows are those of TabXX18; the cell limits reach the matching rows of TabXX19 by adding an
// offset. Rows between two ranges, such as 17 and 21, belong to no area. A range may be a single
// row, as 22 to 22 is.
const std::vector<AreaRows>& reportAreas()
{
    static const std::vector<AreaRows> areas = {
        {8, 16, "006"},  {18, 20, "007"}, {22, 22, "008"}, {24, 27, "009"}, {29, 30, "010"}, {32, 35, "011"},
        {37, 42, "012"}, {44, 49, "013"}, {51, 51, "014"}, {53, 53, "015"}, {55, 55, "016"}, {57, 58, "017"},
        {60, 61, "018"}, {63, 63, "019"}, {65, 66, "020"}, {68, 70, "021"},
    };
    return areas;
}

// Each code fills the three characters of the column field in tab19, which is why " SP" has a
// leading blank. Trimming it would shorten the text below the field width.
const QStringList& tab19ColumnCodes()
{
    static const QStringList codes = {
        QStringLiteral("ADI"), QStringLiteral(" SP"), QStringLiteral("ACD"), QStringLiteral("ACC"),
        QStringLiteral("ACB"), QStringLiteral("ACA"), QStringLiteral("ADF"), QStringLiteral("ARP"),
        QStringLiteral("APC"), QStringLiteral("ATD"), QStringLiteral("AFL"), QStringLiteral("AIT"),
        QStringLiteral("ALU")};
    return codes;
}

// The ranges do not overlap, so a row has at most one pair of codes: row 13 and row 27 both give
// "006" and "005", row 28 gives "006" and "006". Rows such as 33 and 40 lie in no range and have
// no codes.
const std::vector<Tab20Rows>& tab20Rows()
{
    static const std::vector<Tab20Rows> rows = {
        {8, 11, "006", "001"},  {12, 12, "006", "002"}, {13, 27, "006", "005"}, {28, 29, "006", "006"},
        {30, 31, "006", "007"}, {32, 32, "006", "008"}, {34, 35, "009", "001"}, {36, 37, "009", "002"},
        {38, 39, "009", "004"}, {41, 42, "010", "001"}, {43, 44, "010", "002"}, {46, 48, "011", "002"},
        {49, 49, "011", "003"}, {50, 50, "011", "004"}, {52, 53, "012", "001"}, {54, 54, "012", "002"},
        {55, 55, "012", "003"}, {56, 56, "012", "004"}, {57, 57, "012", "006"}, {59, 59, "013", "001"},
        {60, 60, "013", "004"}, {61, 62, "013", "005"}, {64, 65, "014", "001"}, {67, 68, "015", "001"},
        {70, 70, "016", "001"}, {72, 73, "017", "001"}, {74, 74, "017", "002"}, {76, 76, "018", "002"},
        {77, 77, "018", "003"}, {79, 79, "019", "001"}, {81, 81, "020", "002"},
    };
    return rows;
}

// The sections stand in the same order as their layouts in recordLayouts, with 31, the section of
// Tab2A, between 2 and 3. sectionRecordTypes turns each number into its record types, so a section
// listed here needs a layout of that type.
const std::vector<int>& accountSectionOrder()
{
    static const std::vector<int> order = {26, 1, 2, 31, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 43, 29, 30, 39, 40};
    return order;
}

const std::vector<int>& reportSectionOrder()
{
    static const std::vector<int> order = {18, 19, 20};
    return order;
}

// The number is padded to two digits, so 1 gives "D01" and 26 gives "D26". Sections 15 and 43 are
// split over two record types and have no plain "D15" or "D43", so they must be caught before the
// default.
QStringList sectionRecordTypes(int section)
{
    switch (section) {
    case 15:
        return {QStringLiteral("D15MNF"), QStringLiteral("D15MND")};
    case 43:
        return {QStringLiteral("D43MNF"), QStringLiteral("D43MND")};
    default:
        return {QStringLiteral("D%1").arg(section, 2, 10, QLatin1Char('0'))};
    }
}

// ---- field lists --------------------------------------------------------------------------

namespace {

/// Appends fields one after the other, each starting where the last one ended.
class Fields
{
public:
    // The table name is used only by cell(). Item fields and layouts filled from settings leave it
    // empty.
    explicit Fields(QString table = {})
        : m_table(std::move(table))
    {
    }

    // The width is the length of the text, so a constant narrower than its field has to be padded
    // by the caller, as sectionHeader does with leftJustified.
    Fields& constant(const QString& name, const QString& text)
    {
        return add(name, static_cast<int>(text.size()), FieldKind::Constant, text, {});
    }
    Fields& text(const QString& name, int width, FieldSource source = {})
    {
        return add(name, width, FieldKind::Text, {}, std::move(source));
    }
    Fields& number(const QString& name, int width, FieldSource source = {})
    {
        return add(name, width, FieldKind::Number, {}, std::move(source));
    }
    Fields& decimal(const QString& name, int width, FieldSource source = {})
    {
        return add(name, width, FieldKind::Decimal, {}, std::move(source));
    }
    Fields& date(const QString& name)
    {
        return add(name, 10, FieldKind::Date, {}, {});
    }
    /// A one-character answer; `allowed` lists the characters it may hold.
    Fields& flag(const QString& name, const QString& allowed, FieldSource source = {})
    {
        return add(name, 1, FieldKind::Flag, allowed, std::move(source));
    }
    /// An S/N flag of a choice answer ("S", "N" or a blank).
    Fields& choice(const QString& key)
    {
        return flag(key, QStringLiteral("SN "), setting(key, 0, SettingForm::Choice));
    }
    Fields& blanks(int width)
    {
        return add(QStringLiteral("(spazi)"), width, FieldKind::Filler, QString(width, QLatin1Char(' ')), {});
    }
    Fields& zeros(int width)
    {
        return add(QStringLiteral("(zeri)"), width, FieldKind::Filler, QString(width, QLatin1Char('0')), {});
    }
    Fields& textSetting(const QString& key, int width) { return text(key, width, setting(key)); }
    Fields& countSetting(const QString& key, int width = 12) { return number(key, width, setting(key)); }
    Fields& end() { return constant(QStringLiteral("Fine record"), QStringLiteral("X")); }
    /// Leaves room for a group of items.
    Fields& skip(int width)
    {
        // No field is recorded for this room. An ItemGroup describes it instead, and the next
        // field starts behind the last item.
        m_next += width;
        return *this;
    }

    int next() const { return m_next; }
    // Moves the list out, so it has to be the last use of the fields and can serve one layout
    // only. next() still gives the right position afterwards, as the counter is left alone.
    std::vector<FieldDef> take() { return std::move(m_fields); }

    // The three leading empty values are the table, row and column, which a setting does not have.
    // firstChar counts from 1 when a field takes part of a longer answer, as in tabcomp, and stays
    // 0 otherwise.
    static FieldSource setting(const QString& key, int firstChar = 0, SettingForm form = SettingForm::AsStored,
                               int answer = 0)
    {
        return FieldSource{{}, 0, 0, key, firstChar, form, answer};
    }
    static FieldSource setting(const QString& key, SettingForm form, int answer = 0)
    {
        return setting(key, 0, form, answer);
    }
    // The column comes before the row: cell(1, 58) is column 1 of row 58. The row stays 0 where it
    // changes from record to record, and is given where the value sits in one fixed cell.
    FieldSource cell(int col, int row = 0) const { return FieldSource{m_table, row, col, {}, 0}; }

private:
    // Both the order and the position of the fields come from here: each takes the next free
    // position and moves it on by its width. Positions count from 1, so in D01 the type stands at
    // 1, the six-character row code at 4 and the first value at 10.
    Fields& add(const QString& name, int width, FieldKind kind, const QString& constant, FieldSource source)
    {
        m_fields.push_back(FieldDef{name, m_next, width, kind, constant, std::move(source)});
        m_next += width;
        return *this;
    }

    QString m_table;
    int m_next = 1;
    std::vector<FieldDef> m_fields;
};

// Reads the literal as Latin-1, so it suits plain ASCII text. A literal with an accent goes
// through fromUtf8, as the titles in si1a do.
QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// One sequence serves both files, with wider program and address fields in the account file. There
// the fields before the last run of blanks take 259 characters, and 3990 blanks and the closing X
// make 4250. In the report file they take 179, and 621 blanks make 800 with no X at the end. The
// year is a constant as wide as its own text, so the sums need it to have four digits.
RecordLayout sectionHeader(bool account)
{
    Fields f;
    const int wide = account ? 30 : 20;
    const int address = account ? 80 : 50;
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("T"))
        .number(QStringLiteral("Sezione"), 2)
        .constant(QStringLiteral("Programma"), QStringLiteral("U_SICO_VM").leftJustified(wide, QLatin1Char(' ')))
        .date(QStringLiteral("Data"))
        .text(QStringLiteral("Indirizzo del servizio di trasmissione"), address)
        .constant(QStringLiteral("Tipo ente"), QStringLiteral("E"))
        .number(QStringLiteral("Codice IGOP"), 5, Fields::setting(QStringLiteral("IGOP")))
        .constant(QStringLiteral("Progressivo"), QStringLiteral("00001"))
        .constant(QStringLiteral("Invio"), QStringLiteral("1"))
        .constant(QStringLiteral("Tipo file"), account ? QStringLiteral("01") : QStringLiteral("02"))
        .constant(QStringLiteral("Rilevazione"), QStringLiteral("RALN"))
        .text(QStringLiteral("Primo codice sezione"), 2)
        .text(QStringLiteral("Secondo codice sezione"), 2)
        .constant(QStringLiteral("Anno"), QString::number(CA_SURVEY_YEAR))
        .blanks(account ? 30 : 20)
        .textSetting(QStringLiteral("EMAIL"), address);
    if (account)
        f.blanks(3990).end();
    else
        f.blanks(621);
    return RecordLayout{QStringLiteral("T"), QStringLiteral("Intestazione di sezione"), {},
                        account ? 4250 : 800, f.take(), std::nullopt};
}

// Adds 110 characters, or 190 with the mail address. The suffix is put behind each key, so "2"
// reads "RESPCOGN2" and so on, and an empty suffix reads the first person. The mail address is
// optional because generalInfo places those of the first two persons further on in the record.
void person(Fields& f, const QString& suffix, bool withMail)
{
    for (const auto& [key, width] : std::initializer_list<std::pair<const char*, int>>{
             {"RESPCOGN", 30}, {"RESPNOME", 30}, {"RESPPREFTEL", 5}, {"RESPTEL", 20}, {"RESPPREFFAX", 5}, {"RESPFAX", 20}})
        f.textSetting(s(key) + suffix, width);
    if (withMail)
        f.textSetting(QStringLiteral("RESPEMAIL") + suffix, 80);
}

// Each key becomes a number of 12 digits, the default width of countSetting, so three keys take 36
// characters.
void counts(Fields& f, std::initializer_list<const char*> keys)
{
    for (const char* k : keys)
        f.countSetting(s(k));
}

// Takes the characters from `from` to `to` of one long answer. A run has to be a text, because a
// flag is one character wide: 1 to 16 gives a text of 16, while 17 alone gives an S/N flag. The
// calls in generalInfo together cover the characters 1 to 22 once each, in order.
Fields& tabcomp(Fields& f, int from, int to)
{
    const QString name = from == to ? QStringLiteral("TABCOMP %1").arg(from) : QStringLiteral("TABCOMP %1-%2").arg(from).arg(to);
    if (from == to)
        return f.flag(name, QStringLiteral("SN"), Fields::setting(QStringLiteral("TABCOMP"), from));
    return f.text(name, to - from + 1, Fields::setting(QStringLiteral("TABCOMP"), from));
}

// The order of the calls is the order of the record, so constants and runs of zeros stand between
// the answers and no call can be moved to tidy the grouping. A new field can be paid for from the
// 551 blanks before the closing X, which bring the sum to 4250; it then shifts each field behind
// it.
RecordLayout generalInfo()
{
    Fields f;
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D26"));
    for (const auto& [key, width] : std::initializer_list<std::pair<const char*, int>>{
             {"CODFIS", 16}, {"PIVA", 11}, {"PREFTEL", 5}, {"TEL", 20}, {"PREFFAX", 5}, {"FAX", 20}, {"EMAIL", 80},
             {"VIA", 40}, {"NUMCIV", 8}, {"BELFIORE", 4}, {"CAP", 5}})
        f.textSetting(s(key), width);
    // Six blocks of 140 characters, with the number at the end of each key: "COGN1", "NOME1",
    // "E_MAIL1", then "COGN2". Together they take 840.
    for (int n = 1; n <= 6; ++n) {
        const QString i = QString::number(n);
        f.textSetting(QStringLiteral("COGN") + i, 30)
            .textSetting(QStringLiteral("NOME") + i, 30)
            .textSetting(QStringLiteral("E_MAIL") + i, 80);
    }
    person(f, {}, false);
    person(f, QStringLiteral("2"), false);
    f.constant(QStringLiteral("Costante S"), QStringLiteral("S")).blanks(4);
    counts(f, {"zDOMANDA5", "zDOMANDA6", "zDOMANDA7"});
    tabcomp(f, 1, 16)
        .textSetting(QStringLiteral("SUGG"), 1500)
        .textSetting(QStringLiteral("RESPEMAIL"), 80)
        .textSetting(QStringLiteral("RESPEMAIL2"), 80);
    counts(f, {"zDOMANDA8"});
    f.constant(QStringLiteral("Costante 1"), QStringLiteral("1"));
    tabcomp(f, 17, 17);
    counts(f, {"zDOMANDA9", "zDOMANDA10"});
    f.zeros(36);
    tabcomp(f, 18, 20).textSetting(QStringLiteral("INDIRIZZO_WEB_ENTE"), 200).zeros(12);
    counts(f, {"zDOMANDA31", "zDOMANDA32"});
    f.constant(QStringLiteral("Costante NNNNN"), QStringLiteral("NNNNN"));
    counts(f, {"zDOMANDA33", "zDOMANDA34", "zDOMANDA35", "zDOMANDA36", "zDOMANDA37", "zDOMANDA38", "zDOMANDA39"});
    person(f, QStringLiteral("3"), true);
    tabcomp(f, 21, 21).constant(QStringLiteral("Costante N"), QStringLiteral("N"));
    counts(f, {"zDOMANDA40"});
    f.zeros(72);
    tabcomp(f, 22, 22).constant(QStringLiteral("Costante N"), QStringLiteral("N")).zeros(24).blanks(551).end();
    return RecordLayout{QStringLiteral("D26"), QStringLiteral("Informazioni generali (S.I. 1)"), {}, 4250, f.take(),
                        std::nullopt};
}

// The twelve counts are 7 digits wide instead of the default 12: 3 for the type, 84 for the
// counts, 4162 blanks and the closing X make 4250.
RecordLayout cococo()
{
    Fields f;
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D29"));
    for (int n = 1; n <= 12; ++n)
        f.countSetting(QStringLiteral("zCoCoCo") + QString::number(n), 7);
    f.blanks(4162).end();
    return RecordLayout{QStringLiteral("D29"), QStringLiteral("S.I. 1 CoCoCo"), {}, 4250, f.take(), std::nullopt};
}

/// D30 in its three versions: 0 municipality, 1 union of municipalities, 2 mountain
/// community.
RecordLayout si1a(int version)
{
    // The keys begin with "x1", "x2" or "x3", one more than the version. The two sides of each
    // branch below must add the same number of characters, so that the fields the versions share
    // stand at the same positions in all three.
    const QString p = QStringLiteral("x%1").arg(version + 1);
    auto key = [&](const char* name) -> QString { return p + s(name); };
    const bool municipality = version == 0;
    Fields f;
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D30"));
    // Positions 4 to 9 hold two percentages of 3 digits for the mountain community and six zeros
    // for the others. layoutForLine relies on this difference.
    if (version == 2) {
        for (const QString& k : {QStringLiteral("x3PercSupAreaMontana"), QStringLiteral("x3PercResidenteAreaMontana")})
            f.number(k, 3, Fields::setting(k, SettingForm::Amount));
    } else
        f.zeros(6);
    // Both sides take 252 characters: a blank, a flag and 250 blanks, or a flag, a blank and 50
    // codes of 5. The flag stands at 11 for the municipality and at 10 for the other two, which
    // layoutForLine also uses.
    if (municipality) {
        f.blanks(1).choice(key("UnioneDiComuni")).blanks(250);
    } else {
        f.choice(key("SedeAutonoma")).blanks(1);
        for (int n = 1; n <= 50; ++n)
            f.textSetting(p + QStringLiteral("CodEnte") + QString::number(n), 5);
    }
    f.blanks(1).choice(key("PianoRazionalizzazione")).choice(key("PianoTriennale")).choice(key("PianoAnnualeAssunzione"));
    // Four characters on either side. For the municipality one stored answer feeds two flags, the
    // first asking whether it is 1 and the second whether it is 2.
    if (municipality) {
        f.choice(key("DirigenteGenerale"))
            .flag(QStringLiteral("x1DecretoLegge = 1"), QStringLiteral("SN"),
                  Fields::setting(QStringLiteral("x1DecretoLegge"), SettingForm::IsAnswer, 1))
            .flag(QStringLiteral("x1DecretoLegge = 2"), QStringLiteral("SN"),
                  Fields::setting(QStringLiteral("x1DecretoLegge"), SettingForm::IsAnswer, 2))
            .choice(key("ConvenzioneAltriEnti"));
    } else {
        f.blanks(3).choice(key("RilevazionePresenze"));
    }
    f.choice(key("ServizioDisciplinare"))
        .decimal(key("PercSpesaPersonale"), 6, Fields::setting(key("PercSpesaPersonale"), SettingForm::Amount));
    f.zeros(12);
    // A count of 12 digits or as many zeros, so the next count starts at position 301 in every
    // version.
    if (municipality)
        f.countSetting(key("NumeStagionaleProgetto"));
    else
        f.zeros(12);
    f.countSetting(key("NumeInOutMobPubPriv")).blanks(4);
    f.countSetting(key("NDirigenti")).countSetting(key("NCatD")).countSetting(key("NCatC"));
    f.choice(key("FunzioniFondamentali")).countSetting(key("FunzioniConvenzioni")).countSetting(key("FunzioniUnioneComuni"));
    // Questions 46 to 56 are eleven flags, read only for the union; the other versions write
    // eleven times "N" in their place.
    if (version == 1) {
        for (int q = 46; q <= 56; ++q)
            f.choice(QStringLiteral("x2Opt") + QString::number(q));
    } else {
        f.constant(QStringLiteral("Costante N"), QString(11, QLatin1Char('N')));
    }
    f.countSetting(key("LSU_Stabilizzati_A")).countSetting(key("LSU_Stabilizzati_B")).countSetting(key("LSU_Stabilizzati_C"));
    if (municipality)
        f.choice(key("EquilibrioSaldi")).choice(key("AnalogaDisposizione61"));
    else
        f.blanks(2);
    // Question 62 of the union and mountain pages is kept under keys of its own.
    f.flag(key("AnalogaDisposizione62"), QStringLiteral("XN"), Fields::setting(key("AnalogaDisposizione62"), SettingForm::NotKept));
    // Thirteen characters on either side: a flag and a count of 12, or a blank and 12 zeros.
    if (municipality)
        f.choice(key("AssTempDet")).countSetting(key("NumIncarichi"));
    else
        f.blanks(1).zeros(12);
    f.blanks(3809).end();
    // Indexed by the version, so the order must match the numbers 0 to 2; any other version would
    // read past the array.
    const char* titles[] = {"S.I. 1A (comune)", "S.I. 1A (unione di comuni)", "S.I. 1A (comunità montana)"};
    return RecordLayout{QStringLiteral("D30"), QString::fromUtf8(titles[version]), {}, 4250, f.take(), std::nullopt};
}

// Five blocks of 17 characters: a flag, a code of 5 digits and the eleven flags of questions 35 to
// 45. With the type, 4161 blanks and the closing X they make 4250. Here the number behind "x" is
// that of the block, not a version as in si1a.
RecordLayout si1aConv()
{
    Fields f;
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D40"));
    for (int n = 1; n <= 5; ++n) {
        const QString p = QStringLiteral("x") + QString::number(n);
        const QString leader = p + QStringLiteral("CodiceEnteCapofila");
        f.choice(p + QStringLiteral("ConvenzioneStipulata")).number(leader, 5, Fields::setting(leader, SettingForm::CodeNumber));
        for (int q = 35; q <= 45; ++q)
            f.choice(p + QStringLiteral("Opt") + QString::number(q));
    }
    f.blanks(4161).end();
    return RecordLayout{QStringLiteral("D40"), QStringLiteral("S.I. 1A CONV"), {}, 4250, f.take(), std::nullopt};
}

QString columnName(int col)
{
    return QStringLiteral("Colonna %1").arg(col);
}

// Builds a record for one table row: the row code comes from column 2 and the values from the
// columns of the description, each from the row the record is written for.
RecordLayout fixedColumns(const FixedColumnsTable& t)
{
    Fields f(s(t.stem));
    f.constant(QStringLiteral("Tipo record"), s(t.type)).text(QStringLiteral("Codice riga"), t.codeWidth, f.cell(2));
    for (int col = t.firstCol; col <= t.lastCol; ++col) {
        // A decimal field is three characters wider than its whole digits, for the separator and
        // two places: the 8 digits of Tab2 give a width of 11.
        if (t.decimal)
            f.decimal(columnName(col), t.digits + 3, f.cell(col));
        else
            f.number(columnName(col), t.digits, f.cell(col));
    }
    // The notes sit in one fixed cell, column 1 of row 58, whatever row the record is for. A width
    // of 0 leaves the field out; of the tables listed only Tab1 has one.
    if (t.notesWidth > 0)
        f.text(QStringLiteral("Note"), t.notesWidth, f.cell(1, 58));
    f.blanks(t.trailingBlanks).end();
    return RecordLayout{s(t.type), QStringLiteral("Tabella ") + s(t.emptyName), s(t.stem), 4250, f.take(), std::nullopt};
}

// Builds a record whose middle is a row of equal slots, each with an item code and its values. The
// item is described once in the group, and the record itself only leaves room for the slots.
RecordLayout codedItems(const CodedItemsTable& t)
{
    Fields f(s(t.stem));
    f.constant(QStringLiteral("Tipo record"), s(t.type)).text(QStringLiteral("Codice riga"), t.codeWidth, f.cell(2));
    // Only Tab7 and Tab8 have a suffix. For the others no field is added, and the items start one
    // position earlier.
    if (*t.suffix)
        f.constant(QStringLiteral("Suffisso"), s(t.suffix));
    // A second Fields starts again at 1, so the item positions are relative to the slot and next()
    // - 1 is the slot width. For Tab5 that is 2 + 8 + 8 = 18, the length of its filler.
    Fields item;
    item.text(QStringLiteral("Codice voce"), t.itemCodeWidth);
    switch (t.kind) {
    case ItemKind::Pair:
        item.number(QStringLiteral("Primo valore"), t.digits).number(QStringLiteral("Secondo valore"), t.digits);
        break;
    case ItemKind::Single:
        // Tab12 is the one single-value table written with decimals, so its value is 12 + 3 = 15
        // wide and its filler ends in ",00".
        if (QLatin1String(t.stem) == QLatin1String("Tab12"))
            item.decimal(QStringLiteral("Valore"), t.digits + 3);
        else
            item.number(QStringLiteral("Valore"), t.digits);
        break;
    case ItemKind::ColumnCoded:
        item.number(QStringLiteral("Valore"), t.digits);
        break;
    }
    ItemGroup group;
    // Has to be read before skip moves the position on. The items start at 10 in Tab5 and, behind
    // the suffix, at 11 in Tab7.
    group.start = f.next();
    group.count = t.itemsPerRecord;
    group.width = item.next() - 1;
    group.filler = s(t.filler);
    group.fields = item.take();
    // The list is empty for Tab4, so its group has no codes.
    for (const ItemColumn& c : t.items)
        group.codes << s(c.code);
    f.skip(group.count * group.width).blanks(t.trailingBlanks).end();
    return RecordLayout{s(t.type), QStringLiteral("Tabella ") + s(t.number), s(t.stem), 4250, f.take(), group};
}

// The fields outside the items take 3450 characters, type and closing X included. That leaves 800
// for the 50 items, or 16 each: 4 for the row code and 12 for the value. A change to TAB14_DIGITS
// therefore has to be made up in the 1445 blanks, and the filler must follow it.
RecordLayout tab14()
{
    Fields f(QStringLiteral("Tab14"));
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D14"));
    Fields item;
    item.text(QStringLiteral("Codice riga"), 4).number(QStringLiteral("Valore"), TAB14_DIGITS);
    ItemGroup group{f.next(), 50, item.next() - 1, s(TAB14_FILLER), item.take(), {}};
    // The notes and the box come from fixed cells, so they do not depend on the rows held in the
    // items. Each note is read from the first row of its block.
    f.skip(group.count * group.width)
        .text(QStringLiteral("Note (righe 38-41)"), 1000, f.cell(1, 38))
        .text(QStringLiteral("Note (righe 45-48)"), 1000, f.cell(1, 45))
        .flag(QStringLiteral("Casella (27, 4)"), QStringLiteral("SN"), f.cell(4, 27))
        .blanks(1445)
        .end();
    return RecordLayout{QStringLiteral("D14"), QStringLiteral("Tabella 14"), QStringLiteral("Tab14"), 4250, f.take(), group};
}

// Type, blanks and closing X take 3100 characters, which leaves 1150 for 50 items, or 23 each.
// Group, item type, row code and letter use 11 of them, so 12 remain for the value. Both tables
// fit in one record: without the skipped rows Tab15_1 has 30 + 3 rows and Tab15_2 has 32 + 14.
RecordLayout tab15(const Tab15Table& t)
{
    Fields f(s(t.stem));
    f.constant(QStringLiteral("Tipo record"), s(t.type));
    Fields item;
    item.text(QStringLiteral("Gruppo"), 3)
        .text(QStringLiteral("Tipo voce"), 3)
        .text(QStringLiteral("Codice riga"), 4)
        .flag(QStringLiteral("Lettera"), QStringLiteral("FU"))
        .number(QStringLiteral("Valore"), TAB15_DIGITS);
    ItemGroup group{f.next(), 50, item.next() - 1, s(TAB15_FILLER), item.take(), {}};
    f.skip(group.count * group.width).blanks(3093).end();
    const bool first = QLatin1String(t.stem) == QLatin1String("Tab15_1");
    return RecordLayout{s(t.type), first ? QStringLiteral("Tabella 15 (1)") : QStringLiteral("Tabella 15 (2)"),
                        s(t.stem), 4250, f.take(), group};
}

// A record describes a single row, so there is no item group and no cell names a fixed row. The
// code is in column 1 and the note in column 4.
RecordLayout reconciliation()
{
    Fields f(QStringLiteral("TabRiconciliazione"));
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D39"))
        .text(QStringLiteral("Codice riga"), 4, f.cell(1))
        .number(QStringLiteral("Importo"), RIC_DIGITS, f.cell(RIC_AMOUNT_COL))
        .text(QStringLiteral("Nota"), 500, f.cell(4))
        .blanks(3722)
        .end();
    return RecordLayout{QStringLiteral("D39"), QStringLiteral("Tabella di riconciliazione"),
                        QStringLiteral("TabRiconciliazione"), 4250, f.take(), std::nullopt};
}

// The section has no source cell, because its code belongs to the row range in siciTables and not
// to the sheet. The answer may take 1500 characters, and 2726 blanks and the closing X bring the
// record to 4250.
RecordLayout contractInfo(const SiciTable& t)
{
    Fields f(s(t.stem));
    f.constant(QStringLiteral("Tipo record"), s(t.type))
        .blanks(4)
        .text(QStringLiteral("Sezione"), 3)
        .blanks(2)
        .text(QStringLiteral("Voce"), 3, f.cell(2))
        .text(QStringLiteral("Tipo"), 5, f.cell(3))
        .text(QStringLiteral("Risposta"), 1500, f.cell(5))
        .blanks(2726)
        .end();
    const bool managers = QLatin1String(t.stem) == QLatin1String("TabSici1");
    return RecordLayout{s(t.type),
                        managers ? QStringLiteral("C.I. Personale Dirigente") : QStringLiteral("C.I. Personale Non Dirigente"),
                        s(t.stem), 4250, f.take(), std::nullopt};
}

// A record carries one value, so area, column and value have no source cell of their own: they
// change with the row and column being written. The note is always the one in column 1 of row 74.
// All fields but the value take 797 of the 800 characters, and there is no closing X.
RecordLayout tab18()
{
    Fields f(QStringLiteral("TabXX18"));
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D18"))
        .text(QStringLiteral("Area"), 3)
        .number(QStringLiteral("Numero riga"), 3, f.cell(1))
        .number(QStringLiteral("Colonna"), 2)
        .number(QStringLiteral("Valore"), TAB18_DIGITS)
        .text(QStringLiteral("Nota"), 500, f.cell(1, 74))
        .blanks(286);
    return RecordLayout{QStringLiteral("D18"), QStringLiteral("Tabella 18"), QStringLiteral("TabXX18"), 800, f.take(),
                        std::nullopt};
}

// The column is a code of three characters here, as in tab19ColumnCodes, not a number as in tab18.
// The other fields take 791 characters and leave 9 for the hours.
RecordLayout tab19()
{
    Fields f(QStringLiteral("TabXX19"));
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D19"))
        .constant(QStringLiteral("Rilevazione"), QStringLiteral("RALN"))
        .text(QStringLiteral("Colonna"), 3)
        .text(QStringLiteral("Area"), 3)
        .number(QStringLiteral("Numero riga"), 3, f.cell(1))
        .decimal(QStringLiteral("Quota"), 6)
        .number(QStringLiteral("Ore"), TAB19_DIGITS)
        .blanks(769);
    return RecordLayout{QStringLiteral("D19"), QStringLiteral("Tabella 19"), QStringLiteral("TabXX19"), 800, f.take(),
                        std::nullopt};
}

// The amount is a whole number and the decimals are the constant ",00", so 125 ends in "125,00"
// and the cell limit has no decimal places. The two codes have no source cell, as they come from
// the range in tab20Rows that holds the row.
RecordLayout tab20()
{
    Fields f(QStringLiteral("TabXX20"));
    f.constant(QStringLiteral("Tipo record"), QStringLiteral("D20"))
        .text(QStringLiteral("Primo codice"), 3)
        .text(QStringLiteral("Secondo codice"), 3)
        .number(QStringLiteral("Numero riga"), 3, f.cell(3))
        .number(QStringLiteral("Importo"), TAB20_DIGITS, f.cell(TAB20_AMOUNT_COL))
        .constant(QStringLiteral("Decimali"), QStringLiteral(",00"))
        .blanks(772);
    return RecordLayout{QStringLiteral("D20"), QStringLiteral("Tabella 20"), QStringLiteral("TabXX20"), 800, f.take(),
                        std::nullopt};
}

} // namespace

// Both lists are built on the first call, whichever file is asked for, and stay unchanged until
// the program ends. That is why the two search functions below can return pointers into them.
const std::vector<RecordLayout>& recordLayouts(TransmissionFile file)
{
    static const std::vector<RecordLayout> account = [] {
        std::vector<RecordLayout> all{sectionHeader(true), generalInfo()};
        for (const FixedColumnsTable& t : fixedColumnsTables())
            all.push_back(fixedColumns(t));
        for (const CodedItemsTable& t : codedItemsTables())
            all.push_back(codedItems(t));
        all.push_back(tab14());
        for (const Tab15Table& t : tab15Tables())
            all.push_back(tab15(t));
        for (const SiciTable& t : siciTables())
            all.push_back(contractInfo(t));
        all.push_back(cococo());
        // findRecordLayout counts layouts of the same type in list order, so the versions must be
        // added as 0, 1 and 2.
        for (int v = 0; v <= 2; ++v)
            all.push_back(si1a(v));
        all.push_back(reconciliation());
        all.push_back(si1aConv());
        return all;
    }();
    static const std::vector<RecordLayout> report = {sectionHeader(false), tab18(), tab19(), tab20()};
    return file == TransmissionFile::Account ? account : report;
}

// Returns the layout of that type with `version` others of the same type before it, or null when
// there is none. A type with a single layout is found only with version 0.
const RecordLayout* findRecordLayout(TransmissionFile file, const QString& type, int version)
{
    int seen = 0;
    for (const RecordLayout& l : recordLayouts(file)) {
        // The counter moves only when the type matches, since && stops at the first false. Version
        // 1 of D30 is thus the second D30 in the list, however many other layouts stand before it.
        if (l.type == type && seen++ == version)
            return &l;
    }
    return nullptr;
}

// Recognises the record by the start of the line and returns null when no type of that file
// matches, so the caller has to check. Type D30 is shared by three layouts and needs a second look
// at the content.
const RecordLayout* layoutForLine(TransmissionFile file, const QString& line)
{
    const std::vector<RecordLayout>& all = recordLayouts(file);
    const RecordLayout* found = nullptr;
    for (const RecordLayout& l : all) {
        if (!line.startsWith(l.type))
            continue;
        // The longest type wins ("D15MNF" before a shorter type of the same start).
        if (!found || l.type.size() > found->type.size())
            found = &l;
    }
    if (!found || found->type != u"D30")
        return found;
    // The three versions of D30: the mountain community has its percentages at 4 to 9,
    // the municipality its flag at 11.
    int version = 1;
    // QString counts from 0 and the layout from 1, so mid(3, 6) covers the positions 4 to 9 and
    // at(10) is position 11. The size is checked first because at() needs an index inside the
    // text.
    if (line.mid(3, 6) != u"000000")
        version = 2;
    else if (line.size() > 10 && line.at(10) != QLatin1Char(' '))
        version = 0;
    // Goes through the list again and counts the D30 layouts in the order recordLayouts added
    // them, as findRecordLayout does.
    int seen = 0;
    for (const RecordLayout& l : all) {
        if (l.type == u"D30" && seen++ == version)
            return &l;
    }
    return found;
}

} // namespace layouts
