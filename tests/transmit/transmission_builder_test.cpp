/*
 * Runs TransmissionBuilder against a temporary folder, a scripted prompter and fake table writers,
 * and checks the export files, the archive, the messages and the progress it leaves behind.
 * BuildFixture starts from settings that let a build succeed, and tests then break one or more
 * things and look at where the build stops. A build takes its code and confirmation from the
 * prompter's queues, so those must be filled before it runs. The last tests compare the dry run,
 * which collects obstacles as findings, with the real build, which shows the first one and stops.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/safe_file.h"
#include "base/zip_archive.h"
#include "support/scripted_prompter.h"
#include "support/temp_program_folder.h"
#include "transmit/transmission_builder.h"

using namespace transmit;
using Answer = base::Prompter::Answer;

namespace {

// A fixed day makes the output predictable: 05032017 in the file names and 05/03/2017 in the file
// header.
const QDate DAY(2017, 3, 5);
const QString NOTICE = QStringLiteral(
    "Attenzione!\rLa funzione che hai attivato è riservata ai clienti aderenti al servizio VELMORA\rdi trasmissione "
    "dati del Conto Annuale verso la Ragioneria dello Stato.\rSe non si aderisce al servizio l'e-mail sarà "
    "automaticamente scartata.");
// Closes a build that was stopped by the Table 10 check or by a section writer returning false;
// the specific message comes before it.
const QString STOPPED = QStringLiteral("Creazione file interrotta. Rimuovere il problema e riprovare.");
const QString DONE = QStringLiteral("Creazione file terminata con successo.");

/// Table writers that write one line per account section they are asked for, and can be
/// told to fail at one section.
class FakeTables : public TableSectionWriters
{
public:
    // Stands in for the real tables with three outcomes: a refusal with a message, success with a
    // D line, or success with no line when the table is not marked compiled. The builder writes
    // the T line of a section itself, before calling here.
    bool writeAccountSection(int section, WriterContext& ctx) override
    {
        // Recorded before the failure test, so a refused section still appears as the last one
        // asked.
        asked.push_back(section);
        if (section == failAt) {
            // The message must go through the context's prompter and not the fixture's. That lets
            // a dry run turn it into a finding while the fixture's prompter stays silent.
            ctx.prompter.message(QStringLiteral("Errore della tabella"));
            return false;
        }
        // Sections above 15, such as 31, are looked up under index 0 instead of their own number.
        if (ctx.state.tabcompSelected(section <= 15 ? section : 0))
            ctx.out.writeLine(QStringLiteral("D%1").arg(section, 2, 10, QLatin1Char('0')));
        return true;
    }
    // Writes without looking at TABCOMP, so each report section asked for adds exactly one line.
    bool writeReportSection(int section, WriterContext& ctx) override
    {
        ctx.out.writeLine(QStringLiteral("D%1 relazione").arg(section));
        return true;
    }
    std::vector<int> asked;
    int failAt = -1;
};

// Kept apart from the gtest fixture so that table-driven tests can create a new one for each case.
// The services made by builder() hold pointers to this object, so it must stay in place and
// outlive the builder.
struct BuildFixture
{
    BuildFixture()
    {
        // These values pass every check a full build makes with code H501, and only Table 1 is
        // marked compiled. A check added to the builder may need a further value here, or tests
        // expecting success will stop early.
        const std::pair<const char*, const char*> values[] = {
            {"ENTE", "COMUNE DI ROMA"}, {"IGOP", "123"}, {"BELFIORE", "H501"}, {"CODFIS", "1"}, {"PREFTEL", "06"},
            {"TEL", "1"}, {"PREFFAX", "06"}, {"FAX", "1"}, {"EMAIL", "a@b.it"}, {"VIA", "V"}, {"NUMCIV", "1"},
            {"CAP", "00100"}, {"CITTA", "ROMA"}, {"PROV", "RM"}, {"COGN1", "A"}, {"NOME1", "B"}, {"E_MAIL1", "c"},
            {"RESPCOGN", "A"}, {"RESPNOME", "B"}, {"RESPPREFTEL", "06"}, {"RESPTEL", "1"}, {"RESPPREFFAX", "06"},
            {"RESPFAX", "1"}, {"RESPEMAIL", "r@b.it"}, {"SICI_DataContrIntegrDIRIGENTE", "15/03/2016"},
            {"SICI_DataContrIntegrNonDIRIGENTE", "15/03/2016"}, {"x1DirigenteGenerale", "1"},
            {"x1ConvenzioneAltriEnti", "1"}, {"TABCOMP", "SNNNNNNNNNNNNNNNNNNNNN"}};
        for (const auto& [key, value] : values) {
            const store::KeyDef* def = store::SurveyState::findKey(QString::fromLatin1(key));
            state.setValue(*def, store::SurveyState::parseStored(*def, QString::fromUtf8(value)));
        }
        installation.transmissionServiceAddress = QStringLiteral("trasmissione@conto-annuale.example");
        // Ente.ini and Tab1.vts are the folder's files that the archive is expected to hold after
        // the exported texts.
        tmp.writeFile(QStringLiteral("Ente.ini"), "[LOGIN]\nPASSWORD=segreto\n");
        tmp.writeFile(QStringLiteral("Tab1.vts"), "{}");
    }

    TransmissionBuilder builder()
    {
        BuilderServices services;
        // Reports through the prompter it is handed, so the caller decides whether the message is
        // shown or collected. An empty result means refusal: 12 is too short, while 12A passes
        // here and fails later as a number.
        services.entityCode = [this](base::Prompter& shown) {
            const QString igop = state.text(QStringLiteral("IGOP"));
            if (igop.size() > 2)
                return igop;
            shown.message(QStringLiteral("Inserire il codice IGOP nella maschera di personalizzazione dei dati "
                                            "dell'Ente."));
            return QString();
        };
        // H501 in either case is the one known institution, so any other well-formed code, such as
        // Z999, reaches the refusal for an unknown entity.
        services.institutionName = [](const QString& code) -> std::optional<QString> {
            if (code.compare(QStringLiteral("H501"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("ROMA");
            return std::nullopt;
        };
        // Reads the flag when called, so a test may still change it after making the builder.
        services.reportBlockingErrors = [this] { return reportBlocking; };
        services.tables = &tables;
        services.progress = [this](int p) { progress.push_back(p); };
        // Copied at this moment, unlike the flag above: a test must assign saveSettings before
        // calling builder(), or the builder keeps the earlier function.
        services.saveSettings = saveSettings;
        return TransmissionBuilder(state, tmp.folder(), installation, prompter, services);
    }

    /// Answers the entity-code prompt and the confirmation.
    void confirm(const QString& code = QStringLiteral("H501"))
    {
        // Serves one build that reaches the prompt; a test that builds again has to call this
        // again.
        prompter.queueInput(code);
        prompter.queueAnswer(Answer::Yes);
    }

    QStringList fileLines(const QString& name) const
    {
        // Skipping empty parts drops the piece after the final line end, so the list size equals
        // the number of non-empty lines. Latin-1 gives one character per byte, so a line's size is
        // also its length in the file.
        return QString::fromLatin1(tmp.readFile(name)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    store::SurveyState state;
    store::InstallationSettings installation;
    testsupport::ScriptedPrompter prompter;
    testsupport::TempProgramFolder tmp;
    FakeTables tables;
    bool reportBlocking = false;
    std::vector<int> progress;
    // Left empty by default, and builds must succeed without it.
    std::function<void()> saveSettings;
};

// gtest makes a new object for each TEST_F, so settings, folder and prompter never carry over
// between tests.
class Builder : public ::testing::Test, public BuildFixture
{
};

} // namespace

TEST_F(Builder, WritesBothFilesAndTheArchive)
{
    confirm();
    TransmissionBuilder b = builder();
    // On failure the output lists the messages shown, which usually name the check that stopped
    // the build.
    ASSERT_TRUE(b.build(true, true, DAY)) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter.texts(), (QStringList{NOTICE, QStringLiteral("Inserire Codice Ente (COD. BELFIORE di 4 caratteri):"),
                                             QStringLiteral("L'Ente che trasmette è: ROMA.\rE' esatto?"), DONE}));
    ASSERT_TRUE(b.lastPaths());
    EXPECT_EQ(b.lastPaths()->accountFile, tmp.path(QStringLiteral("Export_H501_05032017.txt")));
    EXPECT_EQ(b.lastPaths()->reportFile, tmp.path(QStringLiteral("Export_H501_05032017_relazione.txt")));
    EXPECT_EQ(b.lastPaths()->archive, tmp.path(QStringLiteral("invio/Export_H501_05032017.zip")));

    const QStringList account = fileLines(QStringLiteral("Export_H501_05032017.txt"));
    // Guards the indexed reads below, which go up to element 7.
    ASSERT_GE(account.size(), 8);
    EXPECT_EQ(account.mid(0, 4), (QStringList{QStringLiteral("12.05"), QStringLiteral("COMUNE DI ROMA"),
                                              QStringLiteral("05/03/2017"), QStringLiteral("BEGIN")}));
    EXPECT_TRUE(account[4].startsWith(QStringLiteral("T26")));
    EXPECT_TRUE(account[5].startsWith(QStringLiteral("D26")));
    EXPECT_TRUE(account[6].startsWith(QStringLiteral("T01")));
    EXPECT_EQ(account[7], QStringLiteral("D01"));
    EXPECT_EQ(account.last(), QStringLiteral("END"));
    EXPECT_EQ(account.size(), 9); // only Table 1 is marked compiled
    EXPECT_TRUE(tmp.readFile(QStringLiteral("Export_H501_05032017.txt")).endsWith("END\r\n"));

    const QStringList report = fileLines(QStringLiteral("Export_H501_05032017_relazione.txt"));
    // Four header lines, six body lines and END.
    EXPECT_EQ(report.size(), 4 + 6 + 1);
    // The fake writes only short report lines, so this 800-character record comes from the builder
    // itself.
    EXPECT_EQ(report[4].size(), 800);

    QStringList names;
    const QList<base::ZipEntryData> entries = base::readZip(b.lastPaths()->archive);
    for (const auto& e : entries)
        names << e.name;
    // The order counts as well as the names: exported texts first, then the table file, then the
    // settings.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Export_H501_05032017.txt"),
                                  QStringLiteral("Export_H501_05032017_relazione.txt"), QStringLiteral("Tab1.vts"),
                                  QStringLiteral("Ente.ini")}));
    // The two text files go into the archive as written, byte for byte.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].data, tmp.readFile(QStringLiteral("Export_H501_05032017.txt")));
    EXPECT_EQ(entries[1].data, tmp.readFile(QStringLiteral("Export_H501_05032017_relazione.txt")));
    EXPECT_EQ(entries[2].data, tmp.readFile(QStringLiteral("Tab1.vts")));
    // Progress starts at 0, passes through 26 and is set back to 0 at the end.
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 0);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 26), progress.end());
}

TEST_F(Builder, OnlyTheReportChoiceLeavesTheAccountFileWithItsFrame)
{
    // An empty CODFIS stops a build that includes the account data, as the dry-run test further
    // down shows.
    state.setText(QStringLiteral("CODFIS"), QString()); // form checks only matter for the account data
    confirm();
    TransmissionBuilder b = builder();
    ASSERT_TRUE(b.build(false, true, DAY));
    // The account file is still written with its four header lines and END, but the archive below
    // must leave it out.
    EXPECT_EQ(fileLines(QStringLiteral("Export_H501_05032017.txt")),
              (QStringList{QStringLiteral("12.05"), QStringLiteral("COMUNE DI ROMA"), QStringLiteral("05/03/2017"),
                           QStringLiteral("BEGIN"), QStringLiteral("END")}));
    QStringList names;
    for (const auto& e : base::readZip(b.lastPaths()->archive))
        names << e.name;
    EXPECT_FALSE(names.contains(QStringLiteral("Export_H501_05032017.txt")));
    EXPECT_TRUE(names.contains(QStringLiteral("Export_H501_05032017_relazione.txt")));
}

// Each case breaks one thing and lists every message expected, in order. The lists also fix the
// order of the checks: the missing choice, blocking report errors and the IGOP code are met before
// the notice, and the contract dates, the general form and the entity code after it.
TEST_F(Builder, StopsBeforeWritingAnything)
{
    struct Case
    {
        const char* name;
        std::function<void(BuildFixture&)> setup;
        bool account;
        bool report;
        QStringList shown;
    };
    const QString igop = QStringLiteral("Inserire il codice IGOP nella maschera di personalizzazione dei dati dell'Ente.");
    // A date holding only its separators counts as missing, just as an empty one does. Z999 has
    // the right shape and fails in the lookup, while ../x is refused for its shape before any
    // lookup.
    const Case cases[] = {
        {"no choice", [](BuildFixture&) {}, false, false, {QStringLiteral("Selezionare i Dati da esportare.")}},
        {"blocking report errors", [](BuildFixture& t) { t.reportBlocking = true; }, true, true,
         {QStringLiteral("Attenzione! Non è possibile esportare i dati della Relazione se nelle tabelle relative "
                         "esistono errori bloccanti. Correggere prima gli errori bloccanti. ")}},
        {"short IGOP", [](BuildFixture& t) { t.state.setText(QStringLiteral("IGOP"), QStringLiteral("12")); }, true,
         false, {igop}},
        {"managers' contract date and note missing",
         [](BuildFixture& t) { t.state.setText(QStringLiteral("SICI_DataContrIntegrDIRIGENTE"), QStringLiteral("/  /")); },
         true, false,
         {NOTICE, QStringLiteral("Errore bloccante - In SICI(1) non è compilato il campo GEN196 per il PERSONALE "
                                 "DIRIGENTE : compilare almeno il campo note INF127 ")}},
        {"non-managers' date missing", [](BuildFixture& t) {
             t.state.setText(QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE"), QString());
         }, true, false,
         {NOTICE, QStringLiteral("Errore bloccante - In SICI(2) non è compilato il il campo GEN196 per il PERSONALE "
                                 "NON DIRIGENTE: compilare almeno il campo note INF127 ")}},
        {"general form problem", [](BuildFixture& t) { t.state.setText(QStringLiteral("EMAIL"), QString()); }, true, true,
         {NOTICE, QStringLiteral("Rilevati problemi nei dati generali dell'Ente:\r- Email Ente assente\r")}},
        {"entity code cancelled", [](BuildFixture& t) { t.prompter.queueInput(std::nullopt); }, true, false,
         {NOTICE, QStringLiteral("Inserire Codice Ente (COD. BELFIORE di 4 caratteri):")}},
        {"unknown entity code", [](BuildFixture& t) { t.prompter.queueInput(QStringLiteral("Z999")); }, true, false,
         {NOTICE, QStringLiteral("Inserire Codice Ente (COD. BELFIORE di 4 caratteri):"),
          QStringLiteral("Codice fisco (Z999) dell'Ente non valido")}},
        {"code that would leave the folder", [](BuildFixture& t) { t.prompter.queueInput(QStringLiteral("../x")); }, true,
         false,
         {NOTICE, QStringLiteral("Inserire Codice Ente (COD. BELFIORE di 4 caratteri):"),
          QStringLiteral("Il codice Ente (../x) deve essere il codice Belfiore di 4 lettere o cifre.")}},
        {"entity not confirmed", [](BuildFixture& t) {
             // Lower case is accepted: the question still names ROMA, so the build stops because
             // of the answer No and not because of the code.
             t.prompter.queueInput(QStringLiteral("h501"));
             t.prompter.queueAnswer(Answer::No);
         }, true, false,
         {NOTICE, QStringLiteral("Inserire Codice Ente (COD. BELFIORE di 4 caratteri):"),
          QStringLiteral("L'Ente che trasmette è: ROMA.\rE' esatto?")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps queued input, changed settings and shown messages from
        // leaking into the next.
        BuildFixture t;
        c.setup(t);
        TransmissionBuilder b = t.builder();
        EXPECT_FALSE(b.build(c.account, c.report, DAY));
        EXPECT_EQ(t.prompter.texts(), c.shown);
        // Even the archive's folder must not be created by a build that stops this early.
        EXPECT_FALSE(QFileInfo::exists(t.tmp.path(QStringLiteral("invio"))));
        // Paths are set only once the build gets as far as composing its files, so a stop before
        // that leaves them empty.
        EXPECT_FALSE(b.lastPaths());
        // A code typed at the prompt replaces BELFIORE, unless it is refused.
        EXPECT_NE(t.state.text(QStringLiteral("BELFIORE")), QStringLiteral("../x"));
    }
}

TEST_F(Builder, TableTenStopsAfterTheFrame)
{
    // The tenth letter is S, which marks Table 10 and makes the builder refuse the selection.
    state.setText(QStringLiteral("TABCOMP"), QStringLiteral("SSSSSSSSSSSSSSSSSS"));
    confirm();
    TransmissionBuilder b = builder();
    EXPECT_FALSE(b.build(true, true, DAY));
    // Skipping three entries leaves out the notice, the code prompt and the confirmation question.
    EXPECT_EQ(prompter.texts().mid(3), (QStringList{QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" "
                                                                   "la Tabella 10 non può essere selezionata."),
                                                    STOPPED}));
    // Both files hold just the version, the entity name, the date and BEGIN. The paths are set
    // although the build failed, which is why the archive's path can be read below.
    EXPECT_EQ(fileLines(QStringLiteral("Export_H501_05032017.txt")).size(), 4);
    EXPECT_EQ(fileLines(QStringLiteral("Export_H501_05032017_relazione.txt")).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(b.lastPaths()->archive));
}

TEST_F(Builder, AFailingWriterKeepsEarlierSectionsAndWritesNoArchive)
{
    // Marks Tables 1 to 3, so sections 1 and 2 succeed before the refusal at 3.
    state.setText(QStringLiteral("TABCOMP"), QStringLiteral("SSSNNNNNNNNNNNNNNNNNNN"));
    tables.failAt = 3;
    confirm();
    TransmissionBuilder b = builder();
    EXPECT_FALSE(b.build(true, false, DAY));
    EXPECT_EQ(prompter.texts().mid(3), (QStringList{QStringLiteral("Errore della tabella"), STOPPED}));
    const QStringList account = fileLines(QStringLiteral("Export_H501_05032017.txt"));
    // The T line of section 3 is already in the file when its writer refuses, so the file ends
    // there, with no D03 and no END.
    EXPECT_EQ(account.last().left(3), QStringLiteral("T03"));
    EXPECT_FALSE(account.contains(QStringLiteral("END")));
    EXPECT_TRUE(account.contains(QStringLiteral("D02")));
    EXPECT_FALSE(QFileInfo::exists(b.lastPaths()->archive));
    // Section 31 is asked between 2 and 3, so the sections do not run in plain numeric order, and
    // nothing is asked after the refusal.
    EXPECT_EQ(tables.asked, (std::vector<int>{1, 2, 31, 3}));
}

TEST_F(Builder, UnexpectedErrorIsReportedOnce)
{
    state.setText(QStringLiteral("IGOP"), QStringLiteral("12A")); // passes the length test, is not a number
    confirm();
    TransmissionBuilder b = builder();
    EXPECT_FALSE(b.build(true, false, DAY));
    // Here the closing text is the one for unknown errors and not STOPPED, and progress still has
    // to return to 0.
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Creazione file interrotta a causa di un errore sconosciuto."));
    EXPECT_EQ(progress.back(), 0);
}

// The confirmed code reaches Ente.ini before any transmission file is written; a build
// that cannot save it writes nothing, and one that fails while writing keeps the files
// of an earlier build and leaves the settings alone.
TEST_F(Builder, TheSettingsAreSavedBeforeTheFilesAndFailuresKeepTheOldFiles)
{
    const QString accountName = QStringLiteral("Export_H501_05032017.txt");
    const QString reportName = QStringLiteral("Export_H501_05032017_relazione.txt");
    int saves = 0;
    // Notes at each save whether the account file exists already; a single false proves that
    // saving comes before writing.
    std::vector<bool> filesExistedAtSave;
    saveSettings = [&] {
        ++saves;
        EXPECT_EQ(state.text(QStringLiteral("BELFIORE")), QStringLiteral("H501"));
        filesExistedAtSave.push_back(QFileInfo::exists(tmp.path(accountName)));
    };
    confirm();
    ASSERT_TRUE(builder().build(true, true, DAY));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(filesExistedAtSave, std::vector<bool>{false});

    const QByteArray oldAccount = tmp.readFile(accountName);
    const QByteArray oldReport = tmp.readFile(reportName);
    const QString full = QStringLiteral("Impossibile salvare il file Ente.ini: il disco è pieno");
    // A failed save shows the error's own text, without the wording used for errors during
    // writing. The function is replaced before builder() is called because the builder takes its
    // copy there.
    saveSettings = [&] { throw base::Error(full); };
    confirm();
    TransmissionBuilder refused = builder();
    EXPECT_FALSE(refused.build(true, true, DAY));
    EXPECT_EQ(refused.lastOutcome(), TransmissionBuilder::Outcome::Failed);
    EXPECT_EQ(prompter.shown().back().text, full);
    EXPECT_EQ(prompter.shown().back().icon, base::Prompter::Icon::Error);
    EXPECT_FALSE(refused.lastPaths()) << "nothing was composed or written";

    // Counting restarts with a save that succeeds, so the next builds get past it and fail while
    // writing.
    saves = 0;
    saveSettings = [&] { ++saves; };
    // Covers a failure while a file's content is written and one while the file is renamed into
    // place; both must leave the earlier files as they were.
    for (const base::FileStep step : {base::FileStep::Write, base::FileStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        confirm();
        TransmissionBuilder failing = builder();
        {
            // The inner block limits the fault to the build, so it is gone before the files are
            // read back and before the next round.
            const base::ScopedFileFault fault(step, step == base::FileStep::Write ? 5 : 1);
            EXPECT_FALSE(failing.build(true, true, DAY));
        }
        EXPECT_EQ(failing.lastOutcome(), TransmissionBuilder::Outcome::Failed);
        // The message joins the general text, a line break and the cause. Only its start and end
        // are compared, which leaves the file named between them open.
        EXPECT_TRUE(prompter.texts().last().startsWith(
            QStringLiteral("Creazione file interrotta a causa di un errore sconosciuto.\r\nImpossibile salvare il file ")))
            << prompter.texts().last().toStdString();
        EXPECT_TRUE(prompter.texts().last().endsWith(QStringLiteral(": il disco è pieno")));
        // Compares against the bytes of the first, successful build, so a truncated or
        // half-written file would show.
        EXPECT_EQ(tmp.readFile(accountName), oldAccount);
        EXPECT_EQ(tmp.readFile(reportName), oldReport);
    }
    // Both failing builds saved once, as saving comes before the step that fails.
    EXPECT_EQ(saves, 2) << "only before each build";
}

namespace {

/// The message with which a build stopped: the first one that is not the notice, a
/// question or a closing "interrupted".
QString stopMessage(const QStringList& shown)
{
    // The text for an unknown error is not filtered out and so counts as a stop. DONE is not
    // filtered either, so this is meant for builds that did not succeed; an empty result means
    // that nothing but the skipped texts was shown.
    for (const QString& text : shown) {
        if (text != NOTICE && text != STOPPED && !text.startsWith(QStringLiteral("Inserire Codice Ente")) &&
            !text.startsWith(QStringLiteral("L'Ente che trasmette")))
            return text;
    }
    return {};
}

} // namespace

TEST_F(Builder, DryRunListsEveryObstacleAndWritesNothing)
{
    // Five obstacles at once; the build meets only the first.
    reportBlocking = true;
    // The two empty fields give a finding each, so six findings are expected below.
    state.setText(QStringLiteral("CODFIS"), QString());
    state.setText(QStringLiteral("EMAIL"), QString());
    state.setText(QStringLiteral("TABCOMP"), QStringLiteral("SNNNNNNNNSNNNNNNNNNNNN"));
    tables.failAt = 1;
    // Taken before the dry run, so that any file added to or removed from the folder shows up in
    // the comparison.
    const QStringList before = QDir(tmp.path(QString())).entryList(QDir::Files);

    TransmissionBuilder dry = builder();
    // The code comes in as an argument, so no prompt is needed. ZZZZ has a valid shape but no
    // institution, and it must not replace the stored BELFIORE.
    const checks::Findings listed = dry.dryRun(true, true, QStringLiteral("ZZZZ"), DAY);
    EXPECT_TRUE(prompter.texts().isEmpty());
    EXPECT_EQ(QDir(tmp.path(QString())).entryList(QDir::Files), before);
    EXPECT_FALSE(QFileInfo::exists(tmp.path(QStringLiteral("invio"))));
    EXPECT_EQ(state.text(QStringLiteral("BELFIORE")), QStringLiteral("H501"));
    EXPECT_TRUE(progress.empty());

    using checks::Location;
    const QString general = QStringLiteral("Rilevati problemi nei dati generali dell'Ente:\r");
    // Listed in the order of the checks, as the comparison goes by index. The dry run carries on
    // past every obstacle, even past Table 10 to the section writers. The unknown code and the
    // writer's message point to no form or table, so their location is empty.
    const std::vector<std::pair<QString, Location>> expected = {
        {QStringLiteral("Attenzione! Non è possibile esportare i dati della Relazione se nelle tabelle relative "
                        "esistono errori bloccanti. Correggere prima gli errori bloccanti. "),
         Location::inTable(QStringLiteral("TabXX18"))},
        {general + QStringLiteral("- Codice fiscale Ente non impostato "),
         Location::inForm(checks::form_items::GENERAL, QStringLiteral("CODFIS"))},
        {general + QStringLiteral("- Email Ente assente"),
         Location::inForm(checks::form_items::GENERAL, QStringLiteral("EMAIL"))},
        {QStringLiteral("Codice fisco (ZZZZ) dell'Ente non valido"), Location{}},
        {QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 10 non può essere "
                        "selezionata."),
         Location::inForm(checks::form_items::GENERAL, QStringLiteral("TABCOMP"))},
        {QStringLiteral("Errore della tabella"), Location{}},
    };
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listed[i].text, expected[i].first);
        EXPECT_EQ(listed[i].where, expected[i].second);
        EXPECT_TRUE(listed[i].blocking);
    }

    // The build stops at the first of them.
    confirm(QStringLiteral("ZZZZ"));
    TransmissionBuilder real = builder();
    EXPECT_FALSE(real.build(true, true, DAY));
    // The report check comes before the notice and the code prompt, so the queued code and answer
    // are never used.
    EXPECT_EQ(prompter.texts(), QStringList{expected[0].first});
}

// Runs the same obstacle through both paths: the dry run must list nothing exactly when the build
// succeeds, and otherwise its first finding must be the message that stopped the build. A check
// added to one path alone breaks this.
TEST_F(Builder, DryRunAgreesWithTheBuild)
{
    struct Case
    {
        const char* name;
        std::function<void(BuildFixture&)> change;
        QString code;
    };
    // H5/1 is refused for its shape and A000 by the lookup, so both ways of rejecting a code are
    // compared.
    const Case cases[] = {
        {"nothing in the way", [](BuildFixture&) {}, QStringLiteral("H501")},
        {"report tables blocked", [](BuildFixture& f) { f.reportBlocking = true; }, QStringLiteral("H501")},
        {"no IGOP code", [](BuildFixture& f) { f.state.setText(QStringLiteral("IGOP"), QStringLiteral("12")); },
         QStringLiteral("H501")},
        {"managers' contract without date or note",
         [](BuildFixture& f) { f.state.setText(QStringLiteral("SICI_DataContrIntegrDIRIGENTE"), QString()); },
         QStringLiteral("H501")},
        {"phone missing", [](BuildFixture& f) { f.state.setText(QStringLiteral("TEL"), QString()); },
         QStringLiteral("H501")},
        {"code not a Belfiore code", [](BuildFixture&) {}, QStringLiteral("H5/1")},
        {"unknown institution", [](BuildFixture&) {}, QStringLiteral("A000")},
        {"Table 10 marked",
         [](BuildFixture& f) { f.state.setText(QStringLiteral("TABCOMP"), QStringLiteral("SNNNNNNNNSNNNNNNNNNNNN")); },
         QStringLiteral("H501")},
        {"a writer refuses", [](BuildFixture& f) { f.tables.failAt = 1; }, QStringLiteral("H501")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildFixture dryFixture;
        c.change(dryFixture);
        const checks::Findings listed = dryFixture.builder().dryRun(true, true, c.code, DAY);
        EXPECT_TRUE(dryFixture.prompter.texts().isEmpty());

        // The build gets a fixture of its own with the same change, so nothing the dry run might
        // leave behind can affect it.
        BuildFixture buildFixture;
        c.change(buildFixture);
        // Queued for every case, even where the build stops before it asks.
        buildFixture.confirm(c.code);
        TransmissionBuilder b = buildFixture.builder();
        const bool built = b.build(true, true, DAY);
        EXPECT_EQ(built, listed.empty());
        if (!listed.empty()) {
            // A form check shows its lines each ended by a carriage return.
            const QString stop = stopMessage(buildFixture.prompter.texts());
            // With the phone missing, the build shows the heading and the line closed by a
            // carriage return, while the finding has no such ending; other obstacles match
            // exactly.
            EXPECT_TRUE(stop == listed[0].text || stop == listed[0].text + QLatin1Char('\r')) << stop.toStdString();
        }
    }
}
