#include "transmit/report_records.h"

#include <cmath>

#include "transmit/record_builder.h"

namespace transmit {

namespace {

struct AreaRows
{
    int first;
    int last;
    const char* code;
};

// The rows of Table 18 grouped by area; Table 19 has the same layout four rows lower.
// Rows between the groups are never read.
const AreaRows TAB18_AREAS[] = {
    {8, 16, "006"},  {18, 20, "007"}, {22, 22, "008"}, {24, 27, "009"}, {29, 30, "010"}, {32, 35, "011"},
    {37, 42, "012"}, {44, 49, "013"}, {51, 51, "014"}, {53, 53, "015"}, {55, 55, "016"}, {57, 58, "017"},
    {60, 61, "018"}, {63, 63, "019"}, {65, 66, "020"}, {68, 70, "021"},
};

struct Tab20Rows
{
    int first;
    int last;
    const char* code1;
    const char* code2;
};

const Tab20Rows TAB20_ROWS[] = {
    {8, 11, "006", "001"},  {12, 12, "006", "002"}, {13, 27, "006", "005"}, {28, 29, "006", "006"},
    {30, 31, "006", "007"}, {32, 32, "006", "008"}, {34, 35, "009", "001"}, {36, 37, "009", "002"},
    {38, 39, "009", "004"}, {41, 42, "010", "001"}, {43, 44, "010", "002"}, {46, 48, "011", "002"},
    {49, 49, "011", "003"}, {50, 50, "011", "004"}, {52, 53, "012", "001"}, {54, 54, "012", "002"},
    {55, 55, "012", "003"}, {56, 56, "012", "004"}, {57, 57, "012", "006"}, {59, 59, "013", "001"},
    {60, 60, "013", "004"}, {61, 62, "013", "005"}, {64, 65, "014", "001"}, {67, 68, "015", "001"},
    {70, 70, "016", "001"}, {72, 73, "017", "001"}, {74, 74, "017", "002"}, {76, 76, "018", "002"},
    {77, 77, "018", "003"}, {79, 79, "019", "001"}, {81, 81, "020", "002"},
};

/// The rows read of Table 18 (offset 0) or 19 (offset 4) with their area codes.
std::vector<std::pair<int, const char*>> areaRows(int offset)
{
    std::vector<std::pair<int, const char*>> rows;
    for (const AreaRows& a : TAB18_AREAS) {
        for (int row = a.first; row <= a.last; ++row)
            rows.emplace_back(row + offset, a.code);
    }
    return rows;
}

const char* const TAB19_COLUMN_CODES[] = {"ADI", " SP", "ACD", "ACC", "ACB", "ACA", "ADF",
                                          "ARP", "APC", "ATD", "AFL", "AIT", "ALU"};

void writeReportLine(WriterContext& ctx, const RecordBuilder& r)
{
    ctx.out.writeLine(r.record().leftJustified(REPORT_RECORD_LENGTH, QLatin1Char(' ')));
}

} // namespace

bool WriteTab18Records(WriterContext& ctx, const WorkbookLoader& load)
{
    const std::unique_ptr<CellSource> sheet = load(QStringLiteral("TabXX18.vts"));
    QString note;
    for (int row = 74; row <= 77; ++row)
        note += sheet->text(row, 1).trimmed();
    for (const auto& [row, area] : areaRows(0)) {
        for (int col = 3; col <= 17; ++col) {
            const double v = sheet->number(row, col);
            RecordBuilder r(QStringLiteral("D18"));
            r.literal(area).number(sheet->number(row, 1), 3).number(col - 2, 2).number(v, 3).text(note, 500).blanks(286);
            if (r.length() != REPORT_RECORD_LENGTH) {
                if (!refuse(ctx, QStringLiteral("Errore TAB18 riga: ") + QString::number(row),
                            checks::Location::inTable(QStringLiteral("TabXX18"), {{row, col}})))
                    return false;
                continue;
            }
            if (v > 0)
                writeReportLine(ctx, r);
        }
    }
    return true;
}

std::vector<int> tab19SharesInHundredths(const std::vector<double>& values)
{
    std::vector<int> shares(values.size(), 0);
    double total = 0;
    std::size_t last = values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] > 0) {
            total += values[i];
            last = i;
        }
    }
    if (!(total > 0))
        return shares;
    // Whole hundredths keep the running sum exact.
    int running = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        int share = static_cast<int>(std::floor(values[i] / total * 10000.0 + 0.5));
        if (i == last || running + share > 10000)
            share = 10000 - running;
        shares[i] = share;
        running += share;
    }
    return shares;
}

bool WriteTab19Records(WriterContext& ctx, const WorkbookLoader& load)
{
    const std::unique_ptr<CellSource> sheet = load(QStringLiteral("TabXX19.vts"));
    const auto rows = areaRows(4);
    std::vector<std::vector<int>> shares; // per column 3 .. 15, per row read
    for (int col = 3; col <= 15; ++col) {
        std::vector<double> values;
        for (const auto& entry : rows)
            values.push_back(sheet->number(entry.first, col));
        shares.push_back(tab19SharesInHundredths(values));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [row, area] = rows[i];
        for (int col = 3; col <= 15; ++col) {
            const double v = sheet->number(row, col);
            RecordBuilder r(QStringLiteral("D19RALN"));
            r.literal(TAB19_COLUMN_CODES[col - 3])
                .literal(area)
                .number(sheet->number(row, 1), 3)
                .decimal(shares[static_cast<std::size_t>(col - 3)][i] / 100.0, 3)
                .number(v, 9);
            if (r.length() != 31) {
                if (!refuse(ctx,
                            QStringLiteral("Errore TAB19 riga: ") + QString::number(row) + QStringLiteral("colonna") +
                                QString::number(col),
                            checks::Location::inTable(QStringLiteral("TabXX19"), {{row, col}})))
                    return false;
                continue;
            }
            if (v > 0)
                writeReportLine(ctx, r);
        }
    }
    return true;
}

bool WriteTab20Records(WriterContext& ctx, const WorkbookLoader& load)
{
    const std::unique_ptr<CellSource> sheet = load(QStringLiteral("TabXX20.vts"));
    for (const Tab20Rows& group : TAB20_ROWS) {
        for (int row = group.first; row <= group.last; ++row) {
            const double amount = sheet->number(row, 5);
            RecordBuilder r(QStringLiteral("D20"));
            r.literal(group.code1).literal(group.code2).number(sheet->number(row, 3), 3).number(amount, 13).literal(",00");
            if (r.length() != 28) {
                if (!refuse(ctx, QStringLiteral("Errore TAB20 riga: ") + QString::number(row),
                            checks::Location::inTable(QStringLiteral("TabXX20"), {{row, 5}})))
                    return false;
                continue;
            }
            if (amount > 0)
                writeReportLine(ctx, r);
        }
    }
    return true;
}

} // namespace transmit
