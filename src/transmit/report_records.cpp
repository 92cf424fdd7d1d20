/*
 * Turns the cells of three report workbooks into fixed-width lines for the sink in the writer
 * context. Each writer loads its sheet, walks the rows its layout table names, assembles one
 * record per cell, checks the record's length and writes it only when the cell is above zero.
 * Table 19 takes an extra pass over whole columns first, because every record carries its cell's
 * share of the column total. A writer returns false as soon as a refusal says to stop, and the
 * lines already written stay in the sink.
 */
#include "transmit/report_records.h"

#include <cmath>

#include "transmit/record_builder.h"
#include "transmit/record_layouts.h"

namespace transmit {

namespace {

/// The rows read of Table 18 (offset 0) or 19 (offset 4) with their area codes.
std::vector<std::pair<int, const char*>> areaRows(int offset)
{
    std::vector<std::pair<int, const char*>> rows;
    for (const AreaRows& a : reportAreas()) {
        // Both ends of a range count: rows 5 to 7 with offset 4 give 9, 10 and 11, all with the
        // same area code.
        for (int row = a.first; row <= a.last; ++row)
            rows.emplace_back(row + offset, a.code);
    }
    return rows;
}

void writeReportLine(WriterContext& ctx, const RecordBuilder& r)
{
    // Padding fills short records with blanks but does not cut long ones, so each writer checks
    // the length before calling this.
    ctx.out.writeLine(r.record().leftJustified(REPORT_RECORD_LENGTH, QLatin1Char(' ')));
}

} // namespace

bool WriteTab18Records(WriterContext& ctx, const WorkbookLoader& load)
{
    const std::unique_ptr<CellSource> sheet = load(QStringLiteral("TabXX18.vts"));
    QString note;
    // The four cells are joined without a separator, and the resulting note is repeated in every
    // record of the table.
    for (int row = 74; row <= 77; ++row)
        note += sheet->text(row, 1).trimmed();
    for (const auto& [row, area] : areaRows(0)) {
        for (int col = TAB18_FIRST_COL; col <= TAB18_LAST_COL; ++col) {
            const double v = sheet->number(row, col);
            RecordBuilder r(QStringLiteral("D18"));
            r.literal(area)
                .number(sheet->number(row, 1), REPORT_ROW_NUMBER_DIGITS)
                .number(col - 2, 2)
                .number(v, TAB18_DIGITS)
                .text(note, 500)
                .blanks(286);
            // The length is tested before the value, so a malformed record is refused even when
            // its cell is zero and would not be written.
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
    // The size of the list stands for "no positive row", an index the loop below never reaches.
    std::size_t last = values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] > 0) {
            total += values[i];
            last = i;
        }
    }
    // A column without positive numbers keeps all its shares at zero, which also avoids dividing
    // by zero.
    if (!(total > 0))
        return shares;
    // Whole hundredths keep the running sum exact.
    int running = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Adding 0.5 before the floor rounds to the nearest hundredth: three equal values give
        // 3333, 3333 and, for the last, the remaining 3334.
        int share = static_cast<int>(std::floor(values[i] / total * 10000.0 + 0.5));
        // Rounding up can use up the total early. With six values of 1666.6 and one of 0.4, the
        // sixth would take 8335 to 10002, so it gets 1665 and the last gets 0.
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
    const auto rows = areaRows(TAB19_ROW_OFFSET);
    std::vector<std::vector<int>> shares; // per column 3 .. 15, per row read
    for (int col = TAB19_FIRST_COL; col <= TAB19_LAST_COL; ++col) {
        std::vector<double> values;
        // The values keep the order of `rows`, since the second pass finds a share again by the
        // same row index.
        for (const auto& entry : rows)
            values.push_back(sheet->number(entry.first, col));
        shares.push_back(tab19SharesInHundredths(values));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [row, area] = rows[i];
        for (int col = TAB19_FIRST_COL; col <= TAB19_LAST_COL; ++col) {
            const double v = sheet->number(row, col);
            RecordBuilder r(QStringLiteral("D19RALN"));
            // The codes and the shares both start at sheet column 3, hence col - 3. A share of
            // 3334 goes out as 33.34.
            r.literal(tab19ColumnCodes().at(col - 3))
                .literal(area)
                .number(sheet->number(row, 1), REPORT_ROW_NUMBER_DIGITS)
                .decimal(shares[static_cast<std::size_t>(col - 3)][i] / 100.0, 3)
                .number(v, TAB19_DIGITS);
            // This is the length before padding; the blanks up to the full line are added only on
            // writing.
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
    for (const Tab20Rows& group : tab20Rows()) {
        for (int row = group.first; row <= group.last; ++row) {
            const double amount = sheet->number(row, TAB20_AMOUNT_COL);
            RecordBuilder r(QStringLiteral("D20"));
            // The amount field is followed by a fixed ",00", which counts towards the 28
            // characters checked below.
            r.literal(group.code1)
                .literal(group.code2)
                .number(sheet->number(row, TAB20_ROW_NUMBER_COL), REPORT_ROW_NUMBER_DIGITS)
                .number(amount, TAB20_DIGITS)
                .literal(",00");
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
