/*
 * Checks the general information record (D26) and the D29, D30 and D40 records built from the
 * return's stored answers. The tests put key and value pairs into a fixture, call one writer and
 * compare slices of the fixed 4250-character line by 1-based position. They also cover tables
 * switched off in TABCOMP, values that do not fit, and the rule that ties the D40 record to an
 * answer used in D30.
 */
#include <gtest/gtest.h>

#include "record_fixture.h"
#include "transmit/info_records.h"

using namespace transmit;
using namespace transmittest;

namespace {

// N stands at positions 9 and 16. The positions that govern the records tested here, 18, 19 and
// 22, are all S.
const char* const FULL_TABCOMP = "SSSSSSSSNSSSSSSNSSSSSS";

// Gives most counts their own question number as value, so a count written in the wrong place
// shows at once. TABCOMP ends in ABCDEF for the same reason: its positions 17 to 22 are scattered
// over the record and can be told apart.
void fillGeneral(Fixture& f)
{
    f.set({{"CODFIS", "80012345678"},
           {"PIVA", "01234567890"},
           {"PREFTEL", "06"},
           {"TEL", "1234567"},
           {"PREFFAX", "06"},
           {"FAX", "7654321"},
           {"EMAIL", "protocollo@comune.example.it"},
           {"VIA", "PIAZZA DEL CAMPIDOGLIO"},
           {"NUMCIV", "1"},
           {"BELFIORE", "H501"},
           {"CAP", "00186"},
           {"COGN1", "ROSSI"},
           {"NOME1", "MARIO"},
           {"E_MAIL1", "m.rossi@example.it"},
           {"COGN6", "VERDI"},
           {"RESPCOGN", "BIANCHI"},
           {"RESPNOME", "ANNA"},
           {"RESPEMAIL", "a.bianchi@example.it"},
           {"RESPCOGN2", "NERI"},
           {"RESPEMAIL2", "neri@example.it"},
           {"RESPCOGN3", "GIALLI"},
           {"RESPEMAIL3", "gialli@example.it"},
           {"zDOMANDA5", "5"},
           {"zDOMANDA6", "6"},
           {"zDOMANDA7", "7"},
           {"zDOMANDA8", "8"},
           {"zDOMANDA9", "9"},
           {"zDOMANDA10", "10"},
           {"zDOMANDA31", "31"},
           {"zDOMANDA32", "32"},
           {"zDOMANDA33", "33"},
           {"zDOMANDA39", "39"},
           {"zDOMANDA40", "40"},
           {"SUGG", "Note dell'ente"},
           {"INDIRIZZO_WEB_ENTE", "https://www.comune.example.it"},
           {"TABCOMP", "SNSNSNSNNSSSSSSSABCDEF"}});
}

QString zeros(int n)
{
    return QString(n, QLatin1Char('0'));
}

// The counts of D26 and D30 are twelve digits wide, so 7 becomes 000000000007.
QString num12(int v)
{
    return QString::number(v).rightJustified(12, QLatin1Char('0'));
}

} // namespace

TEST(GeneralInfoRecord, FieldByField)
{
    Fixture f;
    fillGeneral(f);
    ASSERT_TRUE(WriteGeneralInfoRecord(f.ctx)) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
    // value(0) yields an empty string when no line was written, so the size check fails cleanly
    // instead of reading past the list.
    const QString r = f.lines.all.value(0);
    ASSERT_EQ(r.size(), 4250);
    // Position, width and expected text. The six contact blocks are 140 wide (30 + 30 + 80) from
    // 218 on, so the sixth begins at 918 and the next group at 1058. TABCOMP is split up:
    // positions 1 to 16 stand at 1319, 17 at 3008, 18 to 20 at 3069, 21 at 3587 and 22 at 3673.
    // Questions with no stored answer appear as zeros, such as 34 to 38 between 33 and 39.
    const std::tuple<int, int, QString> fields[] = {
        {1, 3, QStringLiteral("D26")},
        {4, 16, QStringLiteral("80012345678     ")},
        {20, 11, QStringLiteral("01234567890")},
        {31, 5, QStringLiteral("06   ")},
        {36, 20, QStringLiteral("1234567").leftJustified(20)},
        {81, 80, QStringLiteral("protocollo@comune.example.it").leftJustified(80)},
        {161, 40, QStringLiteral("PIAZZA DEL CAMPIDOGLIO").leftJustified(40)},
        {201, 8, QStringLiteral("1       ")},
        {209, 4, QStringLiteral("H501")},
        {213, 5, QStringLiteral("00186")},
        {218, 30, QStringLiteral("ROSSI").leftJustified(30)},
        {248, 30, QStringLiteral("MARIO").leftJustified(30)},
        {278, 80, QStringLiteral("m.rossi@example.it").leftJustified(80)},
        {218 + 140 * 5, 30, QStringLiteral("VERDI").leftJustified(30)},
        {1058, 30, QStringLiteral("BIANCHI").leftJustified(30)},
        {1088, 30, QStringLiteral("ANNA").leftJustified(30)},
        {1168, 30, QStringLiteral("NERI").leftJustified(30)},
        {1278, 5, QStringLiteral("S    ")},
        {1283, 36, num12(5) + num12(6) + num12(7)},
        {1319, 16, QStringLiteral("SNSNSNSNNSSSSSSS")},
        {1335, 1500, QStringLiteral("Note dell'ente").leftJustified(1500)},
        {2835, 80, QStringLiteral("a.bianchi@example.it").leftJustified(80)},
        {2915, 80, QStringLiteral("neri@example.it").leftJustified(80)},
        {2995, 12, num12(8)},
        {3007, 2, QStringLiteral("1A")},
        {3009, 24, num12(9) + num12(10)},
        {3033, 36, zeros(36)},
        {3069, 3, QStringLiteral("BCD")},
        {3072, 200, QStringLiteral("https://www.comune.example.it").leftJustified(200)},
        {3272, 12, zeros(12)},
        {3284, 24, num12(31) + num12(32)},
        {3308, 5, QStringLiteral("NNNNN")},
        {3313, 84, num12(33) + zeros(12 * 5) + num12(39)},
        {3397, 30, QStringLiteral("GIALLI").leftJustified(30)},
        {3507, 80, QStringLiteral("gialli@example.it").leftJustified(80)},
        {3587, 2, QStringLiteral("EN")},
        {3589, 12, num12(40)},
        {3601, 72, zeros(72)},
        {3673, 2, QStringLiteral("FN")},
        {3675, 24, zeros(24)},
        {3699, 551, blanks(551)},
        {4250, 1, QStringLiteral("X")},
    };
    for (const auto& [pos, width, expected] : fields)
        EXPECT_EQ(field(r, pos, width), expected) << "position " << pos;
}

TEST(GeneralInfoRecord, LengthFailures)
{
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> values;
    };
    const Case cases[] = {
        {"negative count", {{"zDOMANDA7", "-1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        fillGeneral(f);
        // Applied after fillGeneral so that the case's value replaces the good one; the rest of
        // the record stays valid and the count alone can cause the failure.
        f.set(c.values);
        EXPECT_FALSE(WriteGeneralInfoRecord(f.ctx));
        EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("Errore SI1")});
        // A failed build must not leave a partial line.
        EXPECT_TRUE(f.lines.all.isEmpty());
    }
}

TEST(GeneralInfoRecord, AShortTabcompIsWrittenAtItsFullLength)
{
    // A new return holds 18 positions until the general form is first saved.
    Fixture f;
    fillGeneral(f);
    // Eighteen positions, four short of the full 22.
    f.set({{"TABCOMP", "SSSSSSSSSSSSSSSSSS"}});
    ASSERT_TRUE(WriteGeneralInfoRecord(f.ctx)) << f.prompter.texts().join(QLatin1Char('|')).toStdString();
    const QString r = f.lines.all.value(0);
    ASSERT_EQ(r.size(), 4250);
    EXPECT_EQ(field(r, 1319, 16), QString(16, QLatin1Char('S')));
    EXPECT_EQ(field(r, 3008, 1), QStringLiteral("S"));
    // Position 18 is present and gives S; 19 and 20 are missing and count as N, as do 21 and 22 in
    // the checks below.
    EXPECT_EQ(field(r, 3069, 3), QStringLiteral("SNN"));
    EXPECT_EQ(field(r, 3587, 2), QStringLiteral("NN"));
    EXPECT_EQ(field(r, 3673, 2), QStringLiteral("NN"));
}

TEST(GeneralInfoRecord, LongNotesAndAddressesAreCut)
{
    Fixture f;
    fillGeneral(f);
    // One text is 100 characters too long and the other 10. Text is shortened to its field,
    // whereas a number that does not fit fails the record.
    f.set({{"SUGG", std::string(1600, 'n')}, {"EMAIL", std::string(90, 'm')}});
    ASSERT_TRUE(WriteGeneralInfoRecord(f.ctx));
    EXPECT_EQ(field(f.lines.all[0], 1335, 1500), QString(1500, QLatin1Char('n')));
    EXPECT_EQ(field(f.lines.all[0], 81, 80), QString(80, QLatin1Char('m')));
}

TEST(CoCoCoRecord, TwelveCountsOfSevenDigits)
{
    Fixture f;
    f.set({{"TABCOMP", FULL_TABCOMP}, {"zCoCoCo1", "4"}, {"zCoCoCo12", "1234567"}});
    ASSERT_TRUE(WriteCoCoCoRecord(f.ctx));
    const QString r = f.lines.all.value(0);
    ASSERT_EQ(r.size(), 4250);
    // D29 and then the first count in seven digits.
    EXPECT_EQ(field(r, 1, 10), QStringLiteral("D290000004"));
    // The twelfth count follows eleven others of seven digits: 4 + 77 = 81. It ends at 87, so
    // blanks begin at 88.
    EXPECT_EQ(field(r, 4 + 7 * 11, 7), QStringLiteral("1234567"));
    EXPECT_EQ(field(r, 88, 4162), blanks(4162));

    // Eight digits in a seven-digit field. Added to the same fixture, so the earlier values
    // remain.
    f.set({{"zCoCoCo3", "12345678"}});
    EXPECT_FALSE(WriteCoCoCoRecord(f.ctx));
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("Errore lunghezza record: \"S.I. 1- CoCoCo\"")});

    Fixture off;
    // Eighteen characters with N in the last place switch the record off. The count that failed
    // above is set again to show that it does no harm once the table is off.
    off.set({{"TABCOMP", "SSSSSSSSSSSSSSSSSN"}, {"zCoCoCo3", "12345678"}});
    EXPECT_TRUE(WriteCoCoCoRecord(off.ctx));
    EXPECT_TRUE(off.lines.all.isEmpty());
}

TEST(SI1ARecord, MunicipalityVersion)
{
    Fixture f;
    // Kind 0 takes the x1 answers. They are stored as option numbers: 0 is written as S and 1 as
    // N, while 2 depends on the question.
    f.set({{"TABCOMP", FULL_TABCOMP},
           {"TIPOENTE_UNIONE_COMUNI", "0"},
           {"x1UnioneDiComuni", "1"},
           {"x1PianoRazionalizzazione", "0"},
           {"x1PianoTriennale", "1"},
           {"x1PianoAnnualeAssunzione", "2"},
           {"x1DirigenteGenerale", "0"},
           {"x1DecretoLegge", "2"},
           {"x1ConvenzioneAltriEnti", "1"},
           {"x1ServizioDisciplinare", "0"},
           {"x1PercSpesaPersonale", "25,5"},
           {"x1NumeStagionaleProgetto", "3"},
           {"x1NumeInOutMobPubPriv", "4"},
           {"x1NDirigenti", "2"},
           {"x1NCatC", "30"},
           {"x1NCatD", "12"},
           {"x1FunzioniFondamentali", "1"},
           {"x1FunzioniConvenzioni", "5"},
           {"x1FunzioniUnioneComuni", "6"},
           {"x1LSU_Stabilizzati_C", "7"},
           {"x1EquilibrioSaldi", "0"},
           {"x1AnalogaDisposizione61", "1"},
           {"x1AnalogaDisposizione62", "2"},
           {"x1AssTempDet", "0"},
           {"x1NumIncarichi", "8"}});
    ASSERT_TRUE(WriteSI1ARecord(f.ctx));
    const QString r = f.lines.all.value(0);
    ASSERT_EQ(r.size(), 4250);
    // The two percentages used by the mountain version are zero here. Position 10 stays blank and
    // 11 holds the answer to x1UnioneDiComuni.
    EXPECT_EQ(field(r, 1, 11), QStringLiteral("D30000000 N"));
    // Fifty entity codes of five characters plus one more position, all blank in this version.
    EXPECT_EQ(field(r, 12, 251), blanks(251));
    // The first three characters are the answers 0, 1 and 2 in turn, so 2 gives a blank here.
    EXPECT_EQ(field(r, 263, 8), QStringLiteral("SN SNSNS"));
    // Three digits, a comma and two decimals: 25,5 is filled out on both sides.
    EXPECT_EQ(field(r, 271, 6), QStringLiteral("025,50"));
    EXPECT_EQ(field(r, 277, 36), zeros(12) + num12(3) + num12(4));
    EXPECT_EQ(field(r, 313, 4), blanks(4));
    // The order in the record is managers, category D, then category C, so 12 comes before 30.
    EXPECT_EQ(field(r, 317, 36), num12(2) + num12(12) + num12(30));
    EXPECT_EQ(field(r, 353, 25), QStringLiteral("N") + num12(5) + num12(6));
    // These eleven answers were not set, and this version writes N for them. The union version
    // leaves unanswered ones blank.
    EXPECT_EQ(field(r, 378, 11), QString(11, QLatin1Char('N')));
    EXPECT_EQ(field(r, 389, 36), zeros(24) + num12(7));
    // At 427 the answer 2 is written as X and not as a blank.
    EXPECT_EQ(field(r, 425, 4), QStringLiteral("SNXS"));
    EXPECT_EQ(field(r, 429, 12), num12(8));
    EXPECT_EQ(field(r, 441, 3809), blanks(3809));
    EXPECT_EQ(field(r, 4250, 1), QStringLiteral("X"));
}

TEST(SI1ARecord, UnionAndMountainVersions)
{
    Fixture u;
    // Kind 1 takes the x2 answers. The x1 count is set as a decoy and must not reach the record.
    u.set({{"TABCOMP", FULL_TABCOMP},
           {"TIPOENTE_UNIONE_COMUNI", "1"},
           {"x2SedeAutonoma", "0"},
           {"x2CodEnte1", "H501"},
           {"x2CodEnte3", "A12"},
           {"x2CodEnte50", "Z9999"},
           {"x2RilevazionePresenze", "1"},
           {"x2Opt46", "0"},
           {"x2Opt56", "1"},
           {"x2AnalogaDisposizione62", "2"},
           {"x1NumIncarichi", "9"}});
    ASSERT_TRUE(WriteSI1ARecord(u.ctx));
    const QString r = u.lines.all.value(0);
    ASSERT_EQ(r.size(), 4250);
    EXPECT_EQ(field(r, 1, 11), QStringLiteral("D30000000S "));
    // Codes go into five-character slots by their number: the first at 12, the empty second at 17,
    // the third at 22.
    EXPECT_EQ(field(r, 12, 15), QStringLiteral("H501      A12  "));
    // Slot 50 starts at 12 + 49 * 5 = 257.
    EXPECT_EQ(field(r, 257, 5), QStringLiteral("Z9999"));
    EXPECT_EQ(field(r, 266, 4), QStringLiteral("   N"));
    EXPECT_EQ(field(r, 289, 12), zeros(12));
    EXPECT_EQ(field(r, 378, 11), QStringLiteral("S         N")); // 47 to 55 not answered
    EXPECT_EQ(field(r, 425, 4), QStringLiteral("  X "));
    // The field that carries x1NumIncarichi in the municipality version stays at zero, although
    // that key holds 9.
    EXPECT_EQ(field(r, 429, 12), zeros(12));

    Fixture m;
    // Kind 2 takes the x3 answers and fills the two area percentages that follow D30.
    m.set({{"TABCOMP", FULL_TABCOMP},
           {"TIPOENTE_UNIONE_COMUNI", "2"},
           {"x3PercSupAreaMontana", "62,5"},
           {"x3PercResidenteAreaMontana", "7,4"},
           {"x3CodEnte2", "B1"},
           {"x3PercSpesaPersonale", "100"}});
    ASSERT_TRUE(WriteSI1ARecord(m.ctx));
    const QString rm = m.lines.all.value(0);
    // Both percentages are rounded to whole numbers in three digits: 62,5 becomes 063 and 7,4
    // becomes 007.
    EXPECT_EQ(field(rm, 1, 11), QStringLiteral("D30063007S "));
    EXPECT_EQ(field(rm, 17, 5), QStringLiteral("B1   "));
    EXPECT_EQ(field(rm, 271, 6), QStringLiteral("100,00"));
    EXPECT_EQ(field(rm, 378, 11), QString(11, QLatin1Char('N')));
    EXPECT_EQ(field(rm, 427, 1), QStringLiteral("N"));
}

TEST(SI1ARecord, FailuresAndSkips)
{
    struct Case
    {
        const char* name;
        std::map<std::string, std::string> values;
    };
    // Three different causes end in the same message: a percentage with four digits before the
    // comma, a kind outside those handled, and a count below zero.
    const Case failing[] = {
        {"percentage of 1000", {{"TIPOENTE_UNIONE_COMUNI", "0"}, {"x1PercSpesaPersonale", "1000"}}},
        {"unknown kind of entity", {{"TIPOENTE_UNIONE_COMUNI", "5"}}},
        {"negative count", {{"TIPOENTE_UNIONE_COMUNI", "1"}, {"x2NCatC", "-2"}}},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // TABCOMP goes in first and must leave the table on, otherwise the writer would skip the
        // record and report success.
        f.set({{"TABCOMP", FULL_TABCOMP}});
        f.set(c.values);
        EXPECT_FALSE(WriteSI1ARecord(f.ctx));
        EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("Errore lunghezza record: \"S.I. 1 A\"")});
    }
    Fixture off;
    // The N at position 19 switches the record off, so even the unknown kind, which fails above,
    // goes unnoticed.
    off.set({{"TABCOMP", "SSSSSSSSSSSSSSSSSSN"}, {"TIPOENTE_UNIONE_COMUNI", "5"}});
    EXPECT_TRUE(WriteSI1ARecord(off.ctx));
    EXPECT_TRUE(off.lines.all.isEmpty());
}

TEST(SI1AConvRecord, FiveBlocks)
{
    Fixture f;
    // The record needs both the S at position 22 and the answer 0 to x1ConvenzioneAltriEnti; the
    // next test covers what happens when they disagree.
    f.set({{"TABCOMP", FULL_TABCOMP},
           {"x1ConvenzioneAltriEnti", "0"},
           {"x1ConvenzioneStipulata", "0"},
           {"x1CodiceEnteCapofila", "123"},
           {"x1Opt35", "0"},
           {"x1Opt45", "1"},
           {"x3ConvenzioneStipulata", "1"},
           {"x3CodiceEnteCapofila", "H501"},
           {"x5Opt40", "0"}});
    ASSERT_TRUE(WriteSI1AConvRecord(f.ctx));
    const QString r = f.lines.all.value(0);
    ASSERT_EQ(r.size(), 4250);
    EXPECT_EQ(field(r, 1, 3), QStringLiteral("D40"));
    // A block is 17 wide: the agreement answer, a five-digit entity code and the options 35 to 45.
    // Option 35 is S and option 45 is N, with nine unanswered blanks between them.
    EXPECT_EQ(field(r, 4, 17), QStringLiteral("S00123S         N"));
    // With nothing set, a block still writes zeros for the code and blanks for the answers.
    EXPECT_EQ(field(r, 21, 17), QStringLiteral(" 00000           "));
    EXPECT_EQ(field(r, 38, 6), QStringLiteral("N00000")); // a code that is not a number counts as 0
    // The fifth block starts at 4 + 4 * 17 = 72. Option 40 is the sixth of the eleven, hence five
    // blanks before the S.
    EXPECT_EQ(field(r, 72, 17), QStringLiteral(" 00000     S     "));
    EXPECT_EQ(field(r, 89, 4161), blanks(4161));
}

TEST(SI1AConvRecord, AgreementWithQuestionFifteen)
{
    // Full message texts, compared word for word, so a change of wording in the writer has to be
    // made here too.
    const QString mustSend = QStringLiteral(
        "Attenzione!! Se in SI_1A alla domanda 15 si risponde Sì, allora deve essere compilata la SI_1A_Conv (si "
        "veda la scheda \"S.I.1 Generale\" e bottone \"TAB.COMPILATE\": si deve spuntare la tabella SI_1A_Conv)");
    const QString mustNotSend = QStringLiteral(
        "Attenzione!! Se in SI_1A alla domanda 15 si risponde No, allora non deve essere trasmessa la SI_1A_Conv "
        "(si veda la scheda \"S.I.1 Generale\" e bottone \"TAB.COMPILATE\": NON si deve spuntare la tabella "
        "SI_1A_Conv)");
    struct Case
    {
        const char* tabcomp;
        const char* question15;
        bool ok;
        QString message;
        int lines;
    };
    // Position 22 is set against the stored answer. Answer 0 with the table off, or answer 1 with
    // it on, fails with a message. Answer 1 with the table off succeeds without a record, and
    // answer 2 with it on writes one. A TABCOMP of 18 characters has no position 22 and counts as
    // off.
    const Case cases[] = {
        {"SSSSSSSSSSSSSSSSSSSSSN", "0", false, mustSend, 0},
        {"SSSSSSSSSSSSSSSSSSSSSN", "1", true, QString(), 0},
        {"SSSSSSSSSSSSSSSSSS", "0", false, mustSend, 0},
        {"SSSSSSSSSSSSSSSSSSSSSS", "1", false, mustNotSend, 0},
        {"SSSSSSSSSSSSSSSSSSSSSS", "2", true, QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tabcomp) + " " + c.question15);
        Fixture f;
        f.set({{"TABCOMP", c.tabcomp}, {"x1ConvenzioneAltriEnti", c.question15}});
        EXPECT_EQ(WriteSI1AConvRecord(f.ctx), c.ok);
        EXPECT_EQ(f.prompter.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(f.lines.all.size(), c.lines);
    }
}
