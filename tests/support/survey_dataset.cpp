/*
 * Fills a program folder with the settings and tables of one imaginary entity, using fixed figures
 * so that each run gives the same data. The folder is laid out first, because the settings and
 * tables are loaded from it, changed and saved again. Headcounts come from small formulas on the
 * category number, and the movement tables use the same constants as datasetMen, so the counts and
 * the movements agree. Each table is saved when its Table object goes out of scope.
 */
#include "support/survey_dataset.h"

#include <QDate>
#include <QDir>

#include "base/error.h"
#include "base/shipped_files.h"
#include "grid/workbook.h"
#include "store/contract_info.h"
#include "store/entity_settings.h"
#include "store/installation_settings.h"
#include "store/survey_state.h"

namespace testsupport {

namespace {

/// A transfer from one category to another, a hiring and a leaving keep the staff
/// balance of their categories.
constexpr int TRANSFER_FROM = 31; // category moving one man out
constexpr int TRANSFER_TO = 32;
constexpr int HIRED_IN = 11;  // one man hired
constexpr int LEFT_FROM = 40; // one man left

// Runs from 1 to 5 and is never 0, so taking one man away cannot give a negative count.
int previousMen(int k)
{
    return k % 5 + 1;
}

int previousWomen(int k)
{
    return k % 3 + 1;
}

// One table file, open for changes: the constructor reads it, the chained setters fill it and the
// destructor writes it back to the same path.
class Table
{
public:
    Table(const base::ProgramFolder& folder, const char* stem)
        : m_path(folder.path(QString::fromLatin1(stem) + QStringLiteral(".vts")))
    {
        m_wb.ReadWorkbook(m_path);
        // Automatic recalculation stays off while the cells are filled and comes back on just
        // before the file is written.
        m_wb.SetAutoRecalc(false);
    }
    // Writing can throw, and a destructor is noexcept by default, which would end the program
    // instead of passing the error on.
    ~Table() noexcept(false)
    {
        m_wb.SetAutoRecalc(true);
        m_wb.WriteWorkbook(m_path, grid::FILE_TYPE_VTS);
    }
    Table& number(int r, int c, double v)
    {
        m_wb.SetCellNumber(r, c, v);
        return *this;
    }
    Table& text(int r, int c, const QString& s)
    {
        m_wb.SetCellString(r, c, s);
        return *this;
    }
    grid::Workbook& workbook() { return m_wb; }

private:
    QString m_path;
    grid::Workbook m_wb;
};

void writeSettings(const base::ProgramFolder& folder, const DatasetOptions& options)
{
    store::SurveyState state;
    if (store::LoadEntitySettings(state, folder, store::InstallationSettings::load(folder)))
        store::SaveFirstRunEntitySettings(state, folder);
    const std::pair<const char*, const char*> values[] = {
        {"ENTE", "COMUNE DI ROMA"}, {"PIVA", "01057861005"}, {"CODFIS", "02438750586"}, {"PREFTEL", "06"},
        {"TEL", "67101"}, {"PREFFAX", "06"}, {"FAX", "67102"}, {"EMAIL", "protocollo@comune.roma.example"},
        {"VIA", "PIAZZA DEL CAMPIDOGLIO"}, {"NUMCIV", "1"}, {"CAP", "00186"}, {"CITTA", "ROMA"}, {"PROV", "RM"},
        {"BELFIORE", "H501"}, {"IGOP", "6144"}, {"TIPOENTE", "1"}, {"TIPOENTE_UNIONE_COMUNI", "0"},
        {"COGN1", "ROSSI"}, {"NOME1", "MARIO"}, {"E_MAIL1", "revisore@example.it"}, {"RESPCOGN", "BIANCHI"},
        {"RESPNOME", "ANNA"}, {"RESPPREFTEL", "06"}, {"RESPTEL", "67103"}, {"RESPPREFFAX", "06"},
        {"RESPFAX", "67104"}, {"RESPEMAIL", "personale@comune.roma.example"}, {"zDOMANDA5", "3"},
        // Attached: every table but 10; S.I. 1A CONV not, as question 15 is answered "NO".
        {"TABCOMP", "SSSSSSSSSNSSSSSSNSSSSN"},
        {"SICI_DataContrIntegrDIRIGENTE", "15/03/2016"}, {"SICI_DataContrIntegrNonDIRIGENTE", "20/04/2016"},
        {"x1DirigenteGenerale", "1"}, {"x1ConvenzioneAltriEnti", "1"}, {"x1PercSpesaPersonale", "28,5"},
        {"x1NDirigenti", "1"}, {"x1NCatD", "2"}, {"x1NCatC", "3"}};
    // Each key must be one that findKey knows, since its result is dereferenced. The values are
    // written as stored text and parsed by the key's definition.
    for (const auto& [key, value] : values) {
        const store::KeyDef* def = store::SurveyState::findKey(QString::fromLatin1(key));
        state.setValue(*def, store::SurveyState::parseStored(*def, QString::fromUtf8(value)));
    }
    // Applied after the values above because it replaces two of them: the last letter of TABCOMP
    // turns from N to S, and x1ConvenzioneAltriEnti from 1 to 0.
    if (options.agreements) {
        std::vector<std::pair<QString, QString>> agreements = {
            {QStringLiteral("TABCOMP"), QStringLiteral("SSSSSSSSSNSSSSSSNSSSSS")},
            {QStringLiteral("x1ConvenzioneAltriEnti"), QStringLiteral("0")},
            // The first agreement is led by another entity, the second by this one.
            {QStringLiteral("x1ConvenzioneStipulata"), QStringLiteral("0")},
            {QStringLiteral("x1CodiceEnteCapofila"), QStringLiteral("6145")},
            {QStringLiteral("x2ConvenzioneStipulata"), QStringLiteral("1")},
            {QStringLiteral("x2CodiceEnteCapofila"), QStringLiteral("6144")},
        };
        // The first agreement answers "1" for 36, 39, 42 and 45 and "0" for the rest; the second
        // has answers only for the even numbers, all "0".
        for (int q = 35; q <= 45; ++q) {
            const QString answer = q % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0");
            agreements.emplace_back(QStringLiteral("x1Opt%1").arg(q), answer);
            if (q % 2 == 0)
                agreements.emplace_back(QStringLiteral("x2Opt%1").arg(q), QStringLiteral("0"));
        }
        for (const auto& [key, value] : agreements) {
            const store::KeyDef* def = store::SurveyState::findKey(key);
            state.setValue(*def, store::SurveyState::parseStored(*def, value));
        }
    }
    store::SaveEntitySettings(state, folder, QDate(2017, 3, 5));
    store::SaveContractInfo(state, folder);
}

void writeStaffTables(const base::ProgramFolder& folder)
{
    // All eight tables stay open during the loop, so one pass gives a category the same headcount
    // in each of them.
    Table tab1(folder, "Tab1");
    Table tab3(folder, "Tab3");
    Table tab7(folder, "Tab7");
    Table tab8(folder, "Tab8");
    Table tab9(folder, "Tab9");
    Table tab11(folder, "Tab11");
    Table tab12(folder, "Tab12");
    Table tab13(folder, "Tab13");
    for (int k = 1; k <= 44; ++k) {
        const int men = datasetMen(k);
        const int women = datasetWomen(k);
        // The first row differs between tables: category 1 is in row 11 here, in row 10 of Tab9
        // and in row 12 of Tab11.
        const int r = k + 10;
        tab1.number(r, 3, previousMen(k)).number(r, 4, previousWomen(k)).number(r, 5, men + women + 1);
        tab1.number(r, 6, men).number(r, 7, women);
        tab7.number(r, 5, men).number(r, 6, women);
        tab8.number(r, 9, men).number(r, 10, women);
        tab9.number(k + 9, 5, men).number(k + 9, 6, women);
        const int staff = men + women;
        tab11.number(k + 11, 3, 4 * men).number(k + 11, 4, 4 * women).number(k + 11, 19, 1);
        // The amounts grow with the staff: category 1 has 2 men and 2 women, which gives 48, 84000
        // and 3200 here.
        tab12.number(r, 3, 12 * staff).number(r, 4, 21000.0 * staff).number(r, 6, 800.0 * staff);
        tab13.number(r, 3, 150.5 * staff).number(r, 9, 40.0 * staff);
        if (k <= 3)
            tab3.number(r, 3, 1);
    }
    tab1.text(58, 1, QStringLiteral("Personale rilevato al 31 dicembre dall'ufficio del personale."));
    tab1.text(59, 1, QStringLiteral("Nessuna variazione di rilievo."));
}

// Records the movements behind the changes made in datasetMen, one man each. The transfer from 31
// to 32 lands in row 41, column 34.
void writeMovements(const base::ProgramFolder& folder)
{
    Table tab4(folder, "Tab4");
    tab4.number(TRANSFER_FROM + 10, TRANSFER_TO + 2, 1);
    Table tab5(folder, "Tab5");
    tab5.number(LEFT_FROM + 11, 5, 1); // cause 03, one man
    Table tab6(folder, "Tab6");
    tab6.number(HIRED_IN + 11, 3, 1); // cause 23, one man
}

// Each block closes its table, and so saves it, before the next one is opened.
void writeSpending(const base::ProgramFolder& folder)
{
    {
        Table tab2(folder, "Tab2");
        tab2.number(11, 3, 1.5).number(12, 4, 0.5);
    }
    {
        Table tab2a(folder, "Tab2A");
        tab2a.number(17, 3, 2).number(14, 4, 1);
    }
    {
        Table tab14(folder, "Tab14");
        tab14.number(9, 3, 12000).number(12, 3, 3500.75).number(21, 3, 45000).number(25, 3, 250000).number(27, 3, 80000);
        tab14.text(27, 4, QStringLiteral("TRUE"));
        tab14.text(38, 1, QStringLiteral("Spese del personale in linea con l'anno precedente."));
    }
    {
        Table fund1(folder, "Tab15_1");
        // Columns 3 and 7 add up to the same total: 120000 + 10000 and 100000 + 30000.
        fund1.number(12, 3, 120000).number(30, 3, 10000).number(12, 7, 100000).number(13, 7, 30000);
    }
    {
        Table fund2(folder, "Tab15_2");
        // Balanced too: 300000 against 150000 + 150000.
        fund2.number(11, 3, 300000).number(11, 7, 150000).number(23, 7, 150000);
    }
    {
        Table rec(folder, "TabRiconciliazione");
        rec.number(11, 3, 1500).number(14, 3, 200);
        rec.text(20, 4, QStringLiteral("Nessun incarico nell'anno."));
    }
}

void writeContractTables(const base::ProgramFolder& folder)
{
    for (const char* stem : {"TabSici1", "TabSici2"}) {
        Table sici(folder, stem);
        // The eighth character of the stem tells the two tables apart. The dates repeat those that
        // writeSettings stores, so a change has to be made in both places.
        sici.workbook().SetCellEntry(11, 5, stem[7] == '1' ? QStringLiteral("15/03/2016") : QStringLiteral("20/04/2016"));
        sici.number(12, 5, 0).text(13, 5, QStringLiteral("S"));
        sici.text(65, 4, QStringLiteral("Contratto integrativo sottoscritto nei termini."));
    }
}

void writeReportTables(const base::ProgramFolder& folder)
{
    Table t18(folder, "TabXX18");
    Table t19(folder, "TabXX19");
    Table t20(folder, "TabXX20");
    // Two areas run directly by the entity, one through an external body.
    t18.number(8, 3, 100);
    // The shares in a row must reach 100, here 60 + 40; the other two rows have a single share of
    // 100.
    t18.number(11, 3, 60).number(11, 5, 40);
    t18.number(22, 4, 100);
    t19.number(12, 3, 800).number(12, 5, 400);
    t19.number(15, 3, 1200).number(15, 6, 300);
    t20.number(8, 5, 35).number(9, 5, 120).number(13, 5, 15400.4);
    t18.text(74, 1, QStringLiteral("Relazione predisposta dall'ufficio del personale."));
}

} // namespace

int datasetMen(int k)
{
    // Last year's men corrected by the movements: 31 goes from 2 to 1, 32 from 3 to 4, 11 from 2
    // to 3, and 40 from 1 to 0.
    int men = previousMen(k);
    if (k == TRANSFER_FROM || k == LEFT_FROM)
        --men;
    if (k == TRANSFER_TO || k == HIRED_IN)
        ++men;
    return men;
}

int datasetWomen(int k)
{
    // No woman moves, so the count stays that of the year before.
    return previousWomen(k);
}

void writeSurveyDataset(const base::ProgramFolder& folder)
{
    writeSurveyDataset(folder, DatasetOptions{});
}

void writeSurveyDataset(const base::ProgramFolder& folder, const DatasetOptions& options)
{
    // Must come first: the steps below open files that have to be in the folder already.
    base::layOutProgramFolder(folder);
    writeSettings(folder, options);
    writeStaffTables(folder);
    writeMovements(folder);
    writeSpending(folder);
    writeContractTables(folder);
    writeReportTables(folder);
}

} // namespace testsupport
