/*
 * Checks the survey, writes the account and report text files and packs them into an archive, or
 * rehearses the same run without writing. build() and dryRun() share the checks, the code lookup
 * and the section writers; a non-null m_dryRun makes refuse() and prompter() list obstacles where
 * a build would show a message. A build asks for and confirms the entity code, saves the settings,
 * then writes both files through TextFile. Background compression begun early is shared by those
 * files and the archive writer, so the files must be closed before the archive is made.
 */
#include "transmit/transmission_builder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/italian.h"
#include "base/safe_file.h"
#include "forms/info_checks.h"
#include "forms/si1a_conv_form_logic.h"
#include "store/global.h"
#include "transmit/archive.h"
#include "transmit/header_records.h"
#include "transmit/info_records.h"
#include "transmit/record_layouts.h"

namespace transmit {

namespace {

const QString STOPPED = QStringLiteral("Creazione file interrotta. Rimuovere il problema e riprovare.");
const QString UNKNOWN_ERROR = QStringLiteral("Creazione file interrotta a causa di un errore sconosciuto.");

/// A transmission text file: Windows-1252, every line ended by CR LF, written to a
/// temporary file that takes the file's place at close(). A build stopped by a writer
/// closes its files, so they stay as written so far (without "END"); a build stopped by
/// an error leaves the files of an earlier build as they were.
class TextFile : public LineSink
{
public:
    /// With `ahead`, the file is compressed for the archive while it is written.
    TextFile(const QString& path, base::DeflateAhead* ahead)
        : m_file(path, base::FileAccess::Shared)
        , m_ahead(ahead)
        , m_stream(ahead ? ahead->stream() : nullptr)
    {
    }

    void writeLine(const QString& line) override
    {
        // The file and the compression stream receive the same encoded bytes, so the compressed
        // copy matches what is on disk.
        const QByteArray bytes = base::encodeCp1252(line) + "\r\n";
        m_file.write(bytes);
        if (m_stream)
            m_stream->append(bytes);
    }

    void close()
    {
        if (m_closed)
            return;
        // The flag is set first, so a second call does nothing even if the commit threw. The
        // compressed copy is handed over only after a successful commit.
        m_closed = true;
        m_file.commit();
        if (m_stream) {
            base::Deflated deflated = m_stream->finish();
            m_ahead->adopt(m_stream->data(), std::move(deflated));
        }
    }

    /// Once closed, when the file was compressed while written: every byte of it, so that
    /// the archive takes them from here and the file is not read back.
    std::optional<std::pair<QString, QByteArray>> written() const
    {
        if (!m_closed || !m_stream)
            return std::nullopt;
        return std::pair{m_file.path(), m_stream->data()};
    }

private:
    base::SafeFile m_file;
    // Borrowed from build(), which outlives this object. When it is null there is no stream
    // either, so testing m_stream is enough before using both.
    base::DeflateAhead* m_ahead;
    std::unique_ptr<base::DeflateStream> m_stream;
    bool m_closed = false;
};

/// Account sections in their order; 15 has two writers under one header.
constexpr int ACCOUNT_SECTIONS[] = {26, 1, 2, 31, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 43, 29, 30, 39, 40};
constexpr int REPORT_SECTIONS[] = {18, 19, 20};

/// Lists an obstacle of a dry run once: the same stop met again (the entity code read by
/// every section header) adds nothing.
void listObstacle(checks::Findings& list, const QString& text, checks::Location where)
{
    checks::Finding obstacle{text, true, false, std::move(where)};
    // The location takes part in the comparison, so one text can be listed at two different
    // places.
    if (std::find(list.begin(), list.end(), obstacle) == list.end())
        list.push_back(std::move(obstacle));
}

/// The prompter of a dry run: messages are listed as obstacles at `where`, each text once,
/// nothing is asked.
class ListingPrompter : public base::Prompter
{
public:
    explicit ListingPrompter(checks::Findings& list)
        : m_list(list)
    {
    }

    void message(const QString& text, Icon = Icon::None, const QString& = {}) override
    {
        // Only the text is compared here, unlike in listObstacle(), so a message already listed is
        // not repeated under another location.
        const bool listed = std::any_of(m_list.begin(), m_list.end(),
                                        [&](const checks::Finding& f) { return f.text == text; });
        if (!listed)
            listObstacle(m_list, text, where);
    }
    Answer ask(const QString&, const QString&, Icon, QList<Answer>, Answer defaultAnswer) override
    {
        // The caller goes on as if the proposed answer had been given.
        return defaultAnswer;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }

    // Set by dryRun() before each stage; a message is listed at whatever location stands here when
    // it arrives.
    checks::Location where;

private:
    checks::Findings& m_list;
};

/// The records of a dry run go nowhere.
class DiscardingSink : public LineSink
{
public:
    void writeLine(const QString&) override {}
};

/// A field of a form check: the field of the form the check is about; a field of the
/// agreements (S.I. 1A CONV) asked about by the S.I. 1A check opens that form.
checks::Location fieldLocation(const checks::Location& form, const QString& key)
{
    // A check that points at a table keeps its location as it is, because its keys are not
    // resolved to form fields.
    if (form.kind != checks::Location::Kind::Form)
        return form;
    for (const forms::Si1aConvFormLogic::Page& page : forms::Si1aConvFormLogic::pages()) {
        for (const forms::FieldDef& field : page.fields) {
            if (field.key == key)
                return checks::Location::inForm(checks::form_items::SI1A_CONV, key);
        }
    }
    return checks::Location::inForm(form.formItem, key);
}

} // namespace

TransmissionBuilder::TransmissionBuilder(store::SurveyState& state, const base::ProgramFolder& folder,
                                         const store::InstallationSettings& installation, base::Prompter& prompter,
                                         BuilderServices services)
    : m_state(state)
    , m_folder(folder)
    , m_installation(installation)
    , m_prompter(prompter)
    , m_services(std::move(services))
{
}

QString TransmissionBuilder::exportFolder() const
{
    return m_folder.path(QStringLiteral("invio"));
}

void TransmissionBuilder::progress(int position)
{
    // A dry run leaves the progress bar alone, and a program without a bar may leave the callback
    // unset.
    if (!m_dryRun && m_services.progress)
        m_services.progress(position);
}

bool TransmissionBuilder::refuse(const QString& message, checks::Location where)
{
    // Callers stop on false and fall through on true, which lets one sequence of checks serve both
    // modes: a build ends at its first obstacle, a dry run collects them.
    if (m_dryRun) {
        listObstacle(*m_dryRun, message, std::move(where));
        return true;
    }
    m_prompter.message(message);
    return false;
}

bool TransmissionBuilder::checkBeforeWriting(bool exportAccount, bool exportReport)
{
    // False is returned in a dry run too: with neither file chosen there is nothing further to
    // check.
    if (!exportAccount && !exportReport) {
        refuse(QStringLiteral("Selezionare i Dati da esportare."));
        return false;
    }
    // An unset service counts as no blocking errors, and it is not consulted at all for an
    // account-only export.
    if (exportReport && m_services.reportBlockingErrors && m_services.reportBlockingErrors()) {
        if (!refuse(QStringLiteral("Attenzione! Non è possibile esportare i dati della Relazione se nelle "
                                   "tabelle relative esistono errori bloccanti. Correggere prima gli errori "
                                   "bloccanti. "),
                    checks::Location::inTable(QStringLiteral("TabXX18"))))
            return false;
    }
    // The code itself is not kept; the call is made for its message. It stands before the dry-run
    // test so that a dry run also makes it and gets the message listed.
    if (m_services.entityCode(prompter()).isEmpty() && !m_dryRun)
        return false;
    // This notice is information and not an obstacle. Sent through prompter() in a dry run, it
    // would end up in the list.
    if (!m_dryRun) {
        m_prompter.message(QStringLiteral("Attenzione!\rLa funzione che hai attivato è riservata ai clienti aderenti al "
                                          "servizio VELMORA\rdi trasmissione dati del Conto Annuale verso la Ragioneria "
                                          "dello Stato.\rSe non si aderisce al servizio l'e-mail sarà automaticamente "
                                          "scartata."));
    }
    // The remaining checks concern the account data, so an export of the report alone is done
    // here.
    if (!exportAccount)
        return true;

    // A missing date is accepted when the note explains it; a note made only of blanks counts as
    // empty.
    if (store::IsDateMissing(m_state.text(QStringLiteral("SICI_DataContrIntegrDIRIGENTE"))) &&
        m_state.text(QStringLiteral("SICI_NoteDIRIGENTE")).trimmed().isEmpty()) {
        if (!refuse(QStringLiteral("Errore bloccante - In SICI(1) non è compilato il campo GEN196 per il "
                                   "PERSONALE DIRIGENTE : compilare almeno il campo note INF127 "),
                    checks::Location::inTable(QStringLiteral("TabSici1"), {{65, 4}})))
            return false;
    }
    if (store::IsDateMissing(m_state.text(QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE"))) &&
        m_state.text(QStringLiteral("SICI_NoteNonDIRIGENTE")).trimmed().isEmpty()) {
        if (!refuse(QStringLiteral("Errore bloccante - In SICI(2) non è compilato il il campo GEN196 per il "
                                   "PERSONALE NON DIRIGENTE: compilare almeno il campo note INF127 "),
                    checks::Location::inTable(QStringLiteral("TabSici2"), {{65, 4}})))
            return false;
    }
    // Each form has two views of its problems: `check` returns one joined text for the message of
    // a build, `problems` returns separate entries with field keys for a dry run.
    struct FormCheck
    {
        forms::InfoProblems (*problems)(const store::SurveyState&);
        QString (*check)(const store::SurveyState&);
        const char* title;
        checks::Location where;
    };
    const FormCheck formChecks[] = {
        {forms::GeneralProblems, forms::CheckGenerale, "Rilevati problemi nei dati generali dell'Ente:\r",
         checks::Location::inForm(checks::form_items::GENERAL, {})},
        {forms::DirigentiProblems, forms::CheckDirigenti, "Rilevati problemi nella 'C.I. Personale Dirigente':\r",
         checks::Location::inTable(QStringLiteral("TabSici1"))},
        {forms::NonDirigentiProblems, forms::CheckNonDirigenti,
         "Rilevati problemi nella 'C.I. Personale Non Dirigente':\r", checks::Location::inTable(QStringLiteral("TabSici2"))},
        {forms::CoCoCoProblems, forms::CheckCoCoCo, "Rilevati problemi nella 'S.I. 1- CoCoCo':\r",
         checks::Location::inForm(checks::form_items::COCOCO, {})},
        {forms::SI1AProblems, forms::CheckSI1A, "Rilevati problemi nella 'S.I. 1A':\r",
         checks::Location::inForm(checks::form_items::SI1A, {})},
        {forms::SI1AConvProblems, forms::CheckSI1AConv, "Rilevati problemi nella 'S.I. 1A CONV':\r",
         checks::Location::inForm(checks::form_items::SI1A_CONV, {})},
    };
    for (const FormCheck& f : formChecks) {
        if (!m_dryRun) {
            // A build stops at the first form with problems and shows that form's problems
            // together; later forms are not looked at until the next attempt.
            const QString problems = f.check(m_state);
            if (!problems.isEmpty()) {
                m_prompter.message(QString::fromUtf8(f.title) + problems);
                return false;
            }
            continue;
        }
        // Line by line, each at the field it concerns.
        for (const forms::InfoProblem& problem : f.problems(m_state))
            listObstacle(*m_dryRun, QString::fromUtf8(f.title) + problem.text, fieldLocation(f.where, problem.key));
    }
    return true;
}

std::optional<QString> TransmissionBuilder::checkInstitution(const QString& code)
{
    // The code becomes part of three file names: only four letters or digits can.
    static const QRegularExpression safeCode(QStringLiteral("^[A-Za-z0-9]{4}$"));
    // "A1B2" passes, while "A12" and "A-12" are refused, as is an empty text.
    if (!safeCode.match(code).hasMatch()) {
        // The answer of refuse() is ignored because there is no name to return in either mode.
        // dryRun() disregards the empty result and goes on to the sections.
        refuse(QStringLiteral("Il codice Ente (") + code +
               QStringLiteral(") deve essere il codice Belfiore di 4 lettere o cifre."));
        return std::nullopt;
    }
    // The code is stored before the lookup, so even an unknown one is what the next build offers
    // in its input prompt. A dry run must leave the survey unchanged.
    if (!m_dryRun)
        m_state.setText(QStringLiteral("BELFIORE"), code);
    std::optional<QString> name = m_services.institutionName(code);
    if (!name)
        refuse(QStringLiteral("Codice fisco (") + code + QStringLiteral(") dell'Ente non valido"));
    return name;
}

void TransmissionBuilder::compressArchiveAhead()
{
    // Repeated calls keep the work already started. build() empties this pointer, so the call
    // after a build starts afresh.
    if (!m_archiveAhead)
        m_archiveAhead = compressArchiveFilesAhead(m_folder);
}

bool TransmissionBuilder::build(bool exportAccount, bool exportReport, const QDate& today)
{
    // While the code is asked for and the records are written, the archive's files are
    // compressed; whatever the build's end, the work is let go with it.
    compressArchiveAhead();
    // Taking the work into a local variable ties it to this call: every return below releases it,
    // and nothing is carried over to the next build.
    const std::unique_ptr<base::DeflateAhead> ahead = std::move(m_archiveAhead);
    m_aheadInUse = ahead.get();
    // Declared after `ahead`, the guard runs before it is destroyed, so m_aheadInUse never points
    // at released work.
    const auto done = qScopeGuard([this] { m_aheadInUse = nullptr; });
    // Refused is the starting value, so the early returns below need not set it; only errors and
    // success change it.
    m_outcome = Outcome::Refused;
    if (!checkBeforeWriting(exportAccount, exportReport))
        return false;

    const std::optional<QString> typed =
        m_prompter.inputText(QStringLiteral("Codice Ente"), QStringLiteral("Inserire Codice Ente (COD. BELFIORE di 4 caratteri):"),
                             m_state.text(QStringLiteral("BELFIORE")));
    // A cancelled prompt ends the build without a message, whereas an empty text goes on to
    // checkInstitution() and is refused there.
    if (!typed)
        return false;
    const QString code = *typed;
    const std::optional<QString> name = checkInstitution(code);
    if (!name)
        return false;
    if (m_prompter.ask(QStringLiteral("Verifica Ente"),
                       QStringLiteral("L'Ente che trasmette è: ") + *name + QStringLiteral(".\rE' esatto?"),
                       base::Prompter::Icon::Question, {base::Prompter::Answer::Yes, base::Prompter::Answer::No},
                       base::Prompter::Answer::Yes) != base::Prompter::Answer::Yes)
        return false;
    // The confirmed code is on disk before the transmission files are: a build that then
    // fails has nothing left to write to the settings.
    if (m_services.saveSettings) {
        // Handled apart from the errors of writing: the cause is shown by itself, without the
        // general text, and no path has been composed yet.
        try {
            m_services.saveSettings();
        } catch (const base::Error& e) {
            m_prompter.message(e.userText(), base::Prompter::Icon::Error);
            m_outcome = Outcome::Failed;
            return false;
        }
    }

    // For code A1B2 the names begin with "Export_A1B2_" and the date. The two text files go into
    // the program folder, the archive into the export folder.
    const QString stem = QStringLiteral("Export_") + code + QLatin1Char('_') + base::formatFileNameDate(today);
    m_paths = TransmissionPaths{m_folder.path(stem + QStringLiteral(".txt")),
                                m_folder.path(stem + QStringLiteral("_relazione.txt")),
                                QDir(exportFolder()).filePath(stem + QStringLiteral(".zip"))};
    if (m_services.progressRange)
        m_services.progressRange(PROGRESS_MAXIMUM);
    progress(0);
    base::BusyCursor busy(m_prompter);
    try {
        // A writer's refusal comes back as false without an exception and leaves the outcome at
        // Refused; the handlers below turn errors into Failed.
        return writeFiles(exportAccount, exportReport, today);
    } catch (const base::Error& e) {
        // The cause (a full disk, a folder that cannot be written) follows on a line of its own.
        m_prompter.message(UNKNOWN_ERROR + QStringLiteral("\r\n") + e.userText());
        progress(0);
        m_outcome = Outcome::Failed;
        return false;
    } catch (const std::exception&) {
        m_prompter.message(UNKNOWN_ERROR);
        progress(0);
        m_outcome = Outcome::Failed;
        return false;
    }
}

bool TransmissionBuilder::writeSections(bool exportAccount, bool exportReport, const QDate& today,
                                        LineSink& account, LineSink& report)
{
    // Each file gets its own context, differing only in the sink. The callbacks go through this
    // object, so they follow the mode in force when a writer calls them.
    auto context = [&](LineSink& out) {
        return WriterContext{m_state,
                             prompter(),
                             out,
                             m_installation.transmissionServiceAddress,
                             today,
                             [this] { return m_services.entityCode(prompter()); },
                             [this](int s) { progress(s); },
                             m_dryRun};
    };
    // One step of a writer. In a build its errors go up to build(); in a dry run they are
    // listed at the step's table and the run goes on.
    auto step = [&](int section, const std::function<bool()>& write) -> bool {
        // A build passes on the writer's result unchanged, so false ends writeSections().
        if (!m_dryRun)
            return write();
        // Section headers run as step 0, so an error in one is not looked up under the number of
        // the section it introduces.
        const QString stem = m_services.tables ? m_services.tables->sectionTable(section) : QString();
        const checks::Location where = stem.isEmpty() ? checks::Location{} : checks::Location::inTable(stem);
        try {
            write();
        } catch (const base::Error& e) {
            listObstacle(*m_dryRun, UNKNOWN_ERROR + QStringLiteral("\r\n") + e.userText(), where);
        } catch (const std::exception&) {
            listObstacle(*m_dryRun, UNKNOWN_ERROR, where);
        }
        // The writer's own result is dropped in a dry run, so a section that refuses or throws
        // does not keep the later ones from being tried.
        return true;
    };

    if (exportAccount) {
        WriterContext ctx = context(account);
        // In a build the opening lines are already in both files at this point, so a stop here
        // leaves them with "BEGIN" but no section.
        if (m_state.tabcompSelected(10)) {
            if (!refuse(QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 10 non "
                                       "può essere selezionata."),
                        checks::Location::inForm(checks::form_items::GENERAL, QStringLiteral("TABCOMP"))))
                return false;
        }
        // The header comes before the section's data, and in a build a failed header means the
        // data is not attempted.
        for (const int section : ACCOUNT_SECTIONS) {
            if (!step(0, [&] { return WriteSectionHeader(ctx, FileKind::Account, section); }))
                return false;
            const bool ok = step(section, [&] {
                switch (section) {
                case 26:
                    return WriteGeneralInfoRecord(ctx);
                case 29:
                    return WriteCoCoCoRecord(ctx);
                case 30:
                    return WriteSI1ARecord(ctx);
                case 40:
                    return WriteSI1AConvRecord(ctx);
                default:
                    // Without table writers the result is false, which stops a build; writeFiles()
                    // then shows the general stop message.
                    return m_services.tables && m_services.tables->writeAccountSection(section, ctx);
                }
            });
            if (!ok)
                return false;
        }
    }
    if (exportReport) {
        WriterContext ctx = context(report);
        for (const int section : REPORT_SECTIONS) {
            // The || keeps the section's data from being written when its header step has failed.
            if (!step(0, [&] { return WriteSectionHeader(ctx, FileKind::Report, section); }) ||
                !step(section, [&] { return m_services.tables && m_services.tables->writeReportSection(section, ctx); }))
                return false;
        }
    }
    return true;
}

checks::Findings TransmissionBuilder::dryRun(bool exportAccount, bool exportReport, const QString& code,
                                             const QDate& today)
{
    checks::Findings obstacles;
    ListingPrompter silent(obstacles);
    // Both pointers refer to locals of this function and switch every shared method to listing, so
    // they are set before the first check.
    m_dryRun = &obstacles;
    m_silent = &silent;
    // The pointers are cleared on every way out, exceptions included; left set, they would send
    // the next build's messages to a destroyed list.
    const auto reset = qScopeGuard([this] {
        m_dryRun = nullptr;
        m_silent = nullptr;
    });
    // The messages of the entity-code service concern the IGOP code of the entity's settings.
    silent.where = checks::Location::inForm(checks::form_items::GENERAL, QStringLiteral("IGOP"));
    // In a dry run this is false only when neither file was chosen, since every other obstacle is
    // listed and passed over.
    if (!checkBeforeWriting(exportAccount, exportReport))
        return obstacles;
    // Messages from the section writers do not concern the code field, so the location is cleared
    // first.
    silent.where = {};
    checkInstitution(code.isEmpty() ? m_state.text(QStringLiteral("BELFIORE")) : code);
    DiscardingSink account;
    DiscardingSink report;
    // The result carries nothing in a dry run: each refusal and each step returns true, and what
    // went wrong is in `obstacles`.
    writeSections(exportAccount, exportReport, today, account, report);
    return obstacles;
}

bool TransmissionBuilder::writeFiles(bool exportAccount, bool exportReport, const QDate& today)
{
    // Thrown before either text file is opened; build() catches it and shows the cause.
    if (!QDir().mkpath(exportFolder()))
        throw base::Error(QStringLiteral("Impossibile creare la cartella ") + exportFolder());
    // Both files are written whatever was chosen. One that was not chosen holds only the four
    // opening lines and "END", and is left out of the archive list.
    TextFile account(m_paths->accountFile, m_aheadInUse);
    TextFile report(m_paths->reportFile, m_aheadInUse);
    for (TextFile* file : {&account, &report}) {
        file->writeLine(QString::fromLatin1(FILE_VERSION_TEXT));
        file->writeLine(m_state.text(QStringLiteral("ENTE")));
        file->writeLine(base::formatDate(today));
        file->writeLine(QStringLiteral("BEGIN"));
    }
    // The partial files are closed on purpose, so they replace earlier ones and lack "END". No
    // archive is made, and the outcome stays Refused.
    if (!writeSections(exportAccount, exportReport, today, account, report)) {
        m_prompter.message(STOPPED);
        account.close();
        report.close();
        return false;
    }
    account.writeLine(QStringLiteral("END"));
    // Closing commits the file and hands over its compressed copy; before that, written() returns
    // nothing for the archive.
    account.close();
    report.writeLine(QStringLiteral("END"));
    report.close();

    // An empty path stands for a file that was not chosen.
    const QStringList files = transmissionArchiveFiles(m_folder, exportAccount ? m_paths->accountFile : QString(),
                                                       exportReport ? m_paths->reportFile : QString());
    progress(PROGRESS_MAXIMUM);
    QList<std::pair<QString, QByteArray>> written;
    // The bytes of both files are offered, even of one whose path was left out of `files`.
    for (const TextFile* file : {&account, &report}) {
        if (auto bytes = file->written())
            written.append(std::move(*bytes));
    }
    int stored = 0;
    QString cause;
    try {
        // Errors are caught here and not in build(), so the message speaks of the archive. The
        // text files are already committed and remain in place.
        stored = writeTransmissionArchive(m_paths->archive, files, m_aheadInUse, written);
    } catch (const base::Error& e) {
        stored = 0;
        cause = QStringLiteral("\r\n") + e.userText();
    }
    progress(0);
    // Zero covers both an error and an archive in which nothing was stored; in the second case the
    // message has no cause added.
    if (stored < 1) {
        m_prompter.message(QStringLiteral("Errore nella Creazione del file") + cause);
        m_outcome = Outcome::Failed;
        return false;
    }
    m_outcome = Outcome::Built;
    m_prompter.message(QStringLiteral("Creazione file terminata con successo."));
    return true;
}

} // namespace transmit
