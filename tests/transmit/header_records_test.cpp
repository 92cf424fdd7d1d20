/*
 * Checks the header line that opens a section, for both file kinds: where its fields stand, when
 * it is left out and how a bad entity code ends the call. Whether a section is written depends on
 * its TABCOMP position, which sectionTabcompPosition supplies, with 0 for sections that are not
 * governed. The tests set values in the fixture, call WriteSectionHeader and look at the lines,
 * messages and progress it leaves behind.
 */
#include <gtest/gtest.h>

#include "record_fixture.h"
#include "transmit/header_records.h"

using namespace transmit;
using namespace transmittest;

TEST(SectionHeader, AccountHeaderFieldByField)
{
    Fixture f;
    f.set({{"EMAIL", "ufficio.personale@comune.example.it"}, {"TABCOMP", "SSSSSSSSNSSSSSSSSSSSSS"}});
    ASSERT_TRUE(WriteSectionHeader(f.ctx, FileKind::Account, 14));
    ASSERT_EQ(f.lines.all.size(), 1);
    const QString h = f.lines.all[0];
    EXPECT_EQ(h.size(), 4250);
    EXPECT_EQ(field(h, 1, 3), QStringLiteral("T14"));
    EXPECT_EQ(field(h, 4, 30), QStringLiteral("U_SICO_VM") + blanks(21));
    EXPECT_EQ(field(h, 34, 10), QStringLiteral("05/03/2017"));
    EXPECT_EQ(field(h, 44, 80), QStringLiteral("trasmissione@conto-annuale.example").leftJustified(80));
    // Four parts joined: the entity, the file kind (01 here, 02 in a report) with RALN, the
    // section codes for 14 (0204) and the year.
    EXPECT_EQ(field(h, 124, 26), QStringLiteral("E00123000011" "01RALN" "0204" "2016"));
    EXPECT_EQ(field(h, 150, 30), blanks(30));
    EXPECT_EQ(field(h, 180, 80), QStringLiteral("ufficio.personale@comune.example.it").leftJustified(80));
    EXPECT_EQ(field(h, 260, 3990), blanks(3990));
    EXPECT_EQ(field(h, 4250, 1), QStringLiteral("X"));
    // Progress moves to the section number once the header is written.
    EXPECT_EQ(f.progress, std::vector<int>{14});
}

TEST(SectionHeader, ReportHeaderIs179CharactersOfFieldsThenBlanks)
{
    Fixture f;
    f.set({{"EMAIL", "a@b.it"}, {"TABCOMP", "NNNNNNNNNNNNNNNNNNNNNN"}});
    ASSERT_TRUE(WriteSectionHeader(f.ctx, FileKind::Report, 19));
    const QString h = f.lines.all.value(0);
    // Report lines are 800 long and end in blanks; the X that closes a 4250-character account line
    // is missing here.
    EXPECT_EQ(h.size(), 800);
    EXPECT_EQ(field(h, 1, 3), QStringLiteral("T19"));
    EXPECT_EQ(field(h, 4, 20), QStringLiteral("U_SICO_VM") + blanks(11));
    EXPECT_EQ(field(h, 24, 10), QStringLiteral("05/03/2017"));
    // The two address fields are 50 wide in a report and 80 in an account file, so the positions
    // after them differ.
    EXPECT_EQ(field(h, 34, 50), QStringLiteral("trasmissione@conto-annuale.example").leftJustified(50));
    EXPECT_EQ(field(h, 84, 26), QStringLiteral("E00123000011" "02RALN" "0705" "2016"));
    EXPECT_EQ(field(h, 110, 20), blanks(20));
    EXPECT_EQ(field(h, 130, 50), QStringLiteral("a@b.it").leftJustified(50));
    EXPECT_EQ(field(h, 180, 621), blanks(621));
}

TEST(SectionHeader, SectionsOffInTabcompAreSkippedWithoutMovingTheProgress)
{
    Fixture f;
    // N stands at positions 1, 20 and 21, which belong to sections 1, 31 and 39.
    f.set({{"TABCOMP", "NSSSSSSSSSSSSSSSSSSNNS"}});
    for (int section : {1, 31, 39})
        EXPECT_TRUE(WriteSectionHeader(f.ctx, FileKind::Account, section)) << section;
    EXPECT_TRUE(f.lines.all.isEmpty());
    EXPECT_TRUE(f.progress.empty());

    f.set({{"TABCOMP", "NNNNNNNNNNNNNNNNNNNNNN"}});
    EXPECT_TRUE(WriteSectionHeader(f.ctx, FileKind::Account, 26)); // always written
    EXPECT_TRUE(WriteSectionHeader(f.ctx, FileKind::Report, 18));  // report sections are not governed
    EXPECT_EQ(f.lines.all.size(), 2);
}

TEST(SectionHeader, SectionCodesAndTabcompPositions)
{
    // Section, its two codes joined, and its TABCOMP position. Number and position agree up to 15
    // and then part: 29 is governed by 18, 40 by 22 and 43 by 16.
    const std::tuple<int, const char*, int> expected[] = {
        {1, "0101", 1},   {2, "0102", 2},   {3, "0101", 3},   {9, "0101", 9},   {11, "0501", 11},
        {12, "0201", 12}, {13, "0201", 13}, {14, "0204", 14}, {15, "0203", 15}, {18, "0306", 0},
        {19, "0705", 0},  {20, "0407", 0},  {26, "0604", 0},  {29, "0103", 18}, {30, "0103", 19},
        {31, "0102", 20}, {39, "0101", 21}, {40, "0101", 22}, {43, "0603", 16}};
    for (const auto& [section, codes, position] : expected) {
        const auto [first, second] = sectionCodes(section);
        EXPECT_EQ(first + second, QString::fromLatin1(codes)) << section;
        EXPECT_EQ(sectionTabcompPosition(section), position) << section;
    }
}

TEST(SectionHeader, EntityCodeTooLongFailsAndNotANumberIsAnError)
{
    Fixture f;
    // Six digits do not fit the entity field. This is reported as a message and a false result,
    // while the empty code below throws.
    f.igop = QStringLiteral("123456");
    EXPECT_FALSE(WriteSectionHeader(f.ctx, FileKind::Account, 26));
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("errore header")});
    EXPECT_TRUE(f.lines.all.isEmpty());

    f.igop = QString(); // the look-up has already asked for the code
    // The empty code is tried on the same fixture, so the check after it covers both attempts:
    // neither may leave a partial line.
    EXPECT_THROW(WriteSectionHeader(f.ctx, FileKind::Account, 26), WriteError);
    EXPECT_TRUE(f.lines.all.isEmpty());
}
