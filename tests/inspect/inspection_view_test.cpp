/*
 * Checks how the parsed records of an inspection become the entries of the section list, using
 * records made by hand with no fields, since file, section, type and title are enough for the
 * labels.
 */
#include <gtest/gtest.h>

#include "inspect/inspection_view.h"

namespace {

inspect::ParsedRecord record(int line, const char* type, const char* title, int section)
{
    inspect::ParsedRecord r;
    r.line = line;
    r.type = QString::fromLatin1(type);
    r.title = QString::fromLatin1(title);
    r.section = section;
    return r;
}

// A section whose records come in two runs is shown twice, each entry counting every
// record of the section; headers are not counted, records before any header are apart.
TEST(InspectionView, SectionEntriesFollowTheRunsOfTheFile)
{
    inspect::Inspection in;
    inspect::ParsedFile account;
    account.records = {record(5, "D05", "Tabella 5", 0),          record(6, "T", "Intestazione", 26),
                       record(7, "D26", "Informazioni generali", 26), record(8, "T", "Intestazione", 5),
                       record(9, "D05", "Tabella 5", 5),          record(10, "D05", "Tabella 5", 5),
                       record(11, "D26", "Informazioni generali", 26)};
    inspect::ParsedFile report;
    report.records = {record(5, "T", "Intestazione", 18)};
    in.files = {account, report};

    const std::vector<inspect::SectionEntry> entries = inspect::sectionEntries(in);
    // Plain tuples let one comparison cover the number, the order and the content of the entries.
    std::vector<std::tuple<int, int, QString>> shown;
    for (const inspect::SectionEntry& e : entries)
        shown.emplace_back(e.file, e.section, e.label);
    const std::vector<std::tuple<int, int, QString>> expected = {
        {0, 0, QStringLiteral("Fuori sezione - Tabella 5 (1 record)")},
        {0, 26, QStringLiteral("Sezione 26 - Informazioni generali (2 record)")},
        {0, 5, QStringLiteral("Sezione 5 - Tabella 5 (2 record)")},
        {0, 26, QStringLiteral("Sezione 26 - Informazioni generali (2 record)")},
        {1, 18, QStringLiteral("Sezione 18 (0 record)")},
    };
    EXPECT_EQ(shown, expected);
}

} // namespace
