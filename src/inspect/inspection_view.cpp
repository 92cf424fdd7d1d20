/*
 * Turns an inspection into what a viewer shows: the sections to choose from, the field rows of one
 * section, and the findings as lines. An entry made by sectionEntries() is handed back to
 * sectionRows(), which finds the records by its file index and section number, so it must be used
 * with the inspection it came from.
 */
#include "inspect/inspection_view.h"

#include <map>
#include <set>

namespace inspect {

std::vector<SectionEntry> sectionEntries(const Inspection& inspection)
{
    // One walk over the records: a section whose records come in several runs is one entry
    // per run, each counting every record of its section.
    struct Count
    {
        int records = 0;
        QString title;
    };
    std::vector<SectionEntry> out;
    std::map<std::pair<int, int>, Count> counts;
    for (std::size_t i = 0; i < inspection.files.size(); ++i) {
        const int file = static_cast<int>(i);
        for (const ParsedRecord& r : inspection.files[i].records) {
            // Records in sections 5, 6 and 5 again give three entries, and the two for section 5
            // end up with the same label.
            if (out.empty() || out.back().file != file || out.back().section != r.section)
                out.push_back(SectionEntry{file, r.section, {}});
            Count& count = counts[{file, r.section}];
            // A header opens the entry of its section but is not counted, so a section with
            // nothing else reads "(0 record)".
            if (r.type == u"T")
                continue;
            ++count.records;
            if (count.title.isEmpty())
                count.title = r.title;
        }
    }
    for (SectionEntry& e : out) {
        const Count& count = counts[{e.file, e.section}];
        e.label = e.section == 0 ? QStringLiteral("Fuori sezione") : QStringLiteral("Sezione %1").arg(e.section);
        if (!count.title.isEmpty())
            e.label += QStringLiteral(" - ") + count.title;
        e.label += QStringLiteral(" (%1 record)").arg(count.records);
    }
    return out;
}

std::vector<FieldRow> sectionRows(const Inspection& inspection, const SectionEntry& entry)
{
    std::vector<FieldRow> out;
    if (entry.file < 0 || static_cast<std::size_t>(entry.file) >= inspection.files.size())
        return out;
    const ParsedFile& file = inspection.files[static_cast<std::size_t>(entry.file)];
    std::set<std::pair<int, QString>> faulty;
    for (const Finding& f : inspection.findings) {
        // The field is stored as the reader names it, "item / name" or the name alone. The text
        // built below must keep that form, or no row would be marked faulty.
        if (f.file == file.name && f.line > 0)
            faulty.insert({f.line, f.field});
    }
    for (const ParsedRecord& r : file.records) {
        if (r.section != entry.section)
            continue;
        for (const ParsedField& f : r.fields) {
            if (f.kind == FieldKind::Filler)
                continue;
            const QString named = f.item.isEmpty() ? f.name : f.item + QStringLiteral(" / ") + f.name;
            out.push_back(FieldRow{r.line, r.type, f.item, f.name, f.start, f.width, f.value(), describeSource(f.source),
                                   f.source, faulty.count({r.line, named}) > 0});
        }
    }
    return out;
}

QStringList findingLines(const Inspection& inspection)
{
    QStringList out;
    for (const Finding& f : inspection.findings)
        out << f.describe();
    return out;
}

} // namespace inspect
