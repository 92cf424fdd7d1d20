/*
 * Writes the records of two worksheets, one after the other. For each table writeTable() loads the
 * sheet once, walks its item rows section by section and then its note blocks, and writes a line
 * only where there is an answer or a note.
 */
#include "transmit/contract_records.h"

#include <vector>

#include "transmit/record_builder.h"
#include "transmit/record_layouts.h"

namespace transmit {

namespace {

bool writeTable(WriterContext& ctx, const WorkbookLoader& load, const SiciTable& t)
{
    const std::unique_ptr<CellSource> sheet = load(QString::fromLatin1(t.file));
    for (const SiciRows& s : t.sections) {
        for (int row = s.first; row <= s.last; ++row) {
            const QString tag = sheet->text(row, 3);
            const bool date = tag == u"DATE";
            const QString answer = (date ? sheet->formattedText(row, 5) : sheet->text(row, 5)).trimmed();
            RecordBuilder r(QString::fromLatin1(t.type));
            // With a six-character type such as D43MNF and a three-character section code the
            // widths add up to 6+4+3+2+3+5+1500+2726+1 = 4250. Characters 4 to 6 of column 2 go in
            // as they stand, so a shorter text there leaves the record short.
            r.blanks(4)
                .literal(s.code)
                .blanks(2)
                .literal(sheet->text(row, 2).trimmed().mid(3, 3))
                .text(tag, 5)
                .text(answer, 1500)
                .blanks(2726)
                .literal("X");
            // Tested before the answer is looked at, so a row of the wrong length is refused even
            // when unanswered. If refuse() returns true, only this row is skipped.
            if (r.length() != ACCOUNT_RECORD_LENGTH) {
                if (!refuse(ctx, QString::fromLatin1(t.error) + QString::number(row),
                            checks::Location::inTable(QString::fromLatin1(t.file).chopped(4), {{row, 5}})))
                    return false;
                continue;
            }
            if (!answer.isEmpty())
                ctx.out.writeLine(r.record());
        }
    }
    for (const auto& [number, firstRow] : siciNoteBlocks()) {
        QString note;
        for (int row = firstRow; row < firstRow + 6; ++row)
            note += sheet->text(row, 4).trimmed();
        if (note.trimmed().isEmpty())
            continue;
        RecordBuilder r(QString::fromLatin1(t.type));
        // "INF" stands in for the section code and " NOTE" fills the five places of the tag, so
        // `number` needs three characters to reach the same width.
        r.blanks(4).literal("INF").blanks(2).literal(number).literal(" NOTE").text(note, 1500).blanks(2726).literal("X");
        ctx.out.writeLine(r.record());
    }
    return true;
}

} // namespace

bool WriteContractInfoRecords(WriterContext& ctx, const WorkbookLoader& load)
{
    if (!ctx.state.tabcompSelected(16))
        return true;
    const SiciTable& managers = siciTables().at(0);
    const SiciTable& staff = siciTables().at(1);
    return writeTable(ctx, load, managers) && writeTable(ctx, load, staff);
}

} // namespace transmit
