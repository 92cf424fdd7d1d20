#include "transmit/transmission_builder.h"

#include "transmit/record_layouts.h"

#include <QDir>
#include <QRegularExpression>

#include "base/cp1252.h"
#include "base/error.h"
#include "base/italian.h"
#include "base/safe_file.h"
#include "forms/info_checks.h"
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
    explicit TextFile(const QString& path)
        : m_file(path, base::FileAccess::Shared)
    {
    }

    void writeLine(const QString& line) override { m_file.write(base::encodeCp1252(line) + "\r\n"); }

    void close()
    {
        if (m_closed)
            return;
        m_closed = true;
        m_file.commit();
    }

private:
    base::SafeFile m_file;
    bool m_closed = false;
};

/// Account sections in their order; 15 has two writers under one header.
constexpr int ACCOUNT_SECTIONS[] = {26, 1, 2, 31, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 43, 29, 30, 39, 40};
constexpr int REPORT_SECTIONS[] = {18, 19, 20};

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
    if (m_services.progress)
        m_services.progress(position);
}

bool TransmissionBuilder::checkBeforeWriting(bool exportAccount, bool exportReport)
{
    if (!exportAccount && !exportReport) {
        m_prompter.message(QStringLiteral("Selezionare i Dati da esportare."));
        return false;
    }
    if (exportReport && m_services.reportBlockingErrors && m_services.reportBlockingErrors()) {
        m_prompter.message(QStringLiteral("Attenzione! Non è possibile esportare i dati della Relazione se nelle "
                                          "tabelle relative esistono errori bloccanti. Correggere prima gli errori "
                                          "bloccanti. "));
        return false;
    }
    if (m_services.entityCode().isEmpty())
        return false;
    m_prompter.message(QStringLiteral("Attenzione!\rLa funzione che hai attivato è riservata ai clienti aderenti al "
                                      "servizio VELMORA\rdi trasmissione dati del Conto Annuale verso la Ragioneria "
                                      "dello Stato.\rSe non si aderisce al servizio l'e-mail sarà automaticamente "
                                      "scartata."));
    if (!exportAccount)
        return true;

    if (store::IsDateMissing(m_state.text(QStringLiteral("SICI_DataContrIntegrDIRIGENTE"))) &&
        m_state.text(QStringLiteral("SICI_NoteDIRIGENTE")).trimmed().isEmpty()) {
        m_prompter.message(QStringLiteral("Errore bloccante - In SICI(1) non è compilato il campo GEN196 per il "
                                          "PERSONALE DIRIGENTE : compilare almeno il campo note INF127 "));
        return false;
    }
    if (store::IsDateMissing(m_state.text(QStringLiteral("SICI_DataContrIntegrNonDIRIGENTE"))) &&
        m_state.text(QStringLiteral("SICI_NoteNonDIRIGENTE")).trimmed().isEmpty()) {
        m_prompter.message(QStringLiteral("Errore bloccante - In SICI(2) non è compilato il il campo GEN196 per il "
                                          "PERSONALE NON DIRIGENTE: compilare almeno il campo note INF127 "));
        return false;
    }
    const std::pair<QString (*)(const store::SurveyState&), const char*> checks[] = {
        {forms::CheckGenerale, "Rilevati problemi nei dati generali dell'Ente:\r"},
        {forms::CheckDirigenti, "Rilevati problemi nella 'C.I. Personale Dirigente':\r"},
        {forms::CheckNonDirigenti, "Rilevati problemi nella 'C.I. Personale Non Dirigente':\r"},
        {forms::CheckCoCoCo, "Rilevati problemi nella 'S.I. 1- CoCoCo':\r"},
        {forms::CheckSI1A, "Rilevati problemi nella 'S.I. 1A':\r"},
        {forms::CheckSI1AConv, "Rilevati problemi nella 'S.I. 1A CONV':\r"},
    };
    for (const auto& [check, title] : checks) {
        const QString problems = check(m_state);
        if (!problems.isEmpty()) {
            m_prompter.message(QString::fromUtf8(title) + problems);
            return false;
        }
    }
    return true;
}

bool TransmissionBuilder::build(bool exportAccount, bool exportReport, const QDate& today)
{
    m_outcome = Outcome::Refused;
    if (!checkBeforeWriting(exportAccount, exportReport))
        return false;

    const std::optional<QString> typed =
        m_prompter.inputText(QStringLiteral("Codice Ente"), QStringLiteral("Inserire Codice Ente (COD. BELFIORE di 4 caratteri):"),
                             m_state.text(QStringLiteral("BELFIORE")));
    if (!typed)
        return false;
    const QString code = *typed;
    // The code becomes part of three file names: only four letters or digits can.
    static const QRegularExpression safeCode(QStringLiteral("^[A-Za-z0-9]{4}$"));
    if (!safeCode.match(code).hasMatch()) {
        m_prompter.message(QStringLiteral("Il codice Ente (") + code +
                           QStringLiteral(") deve essere il codice Belfiore di 4 lettere o cifre."));
        return false;
    }
    m_state.setText(QStringLiteral("BELFIORE"), code);
    const std::optional<QString> name = m_services.institutionName(code);
    if (!name) {
        m_prompter.message(QStringLiteral("Codice fisco (") + code + QStringLiteral(") dell'Ente non valido"));
        return false;
    }
    if (m_prompter.ask(QStringLiteral("Verifica Ente"),
                       QStringLiteral("L'Ente che trasmette è: ") + *name + QStringLiteral(".\rE' esatto?"),
                       base::Prompter::Icon::Question, {base::Prompter::Answer::Yes, base::Prompter::Answer::No},
                       base::Prompter::Answer::Yes) != base::Prompter::Answer::Yes)
        return false;
    // The confirmed code is on disk before the transmission files are: a build that then
    // fails has nothing left to write to the settings.
    if (m_services.saveSettings) {
        try {
            m_services.saveSettings();
        } catch (const base::Error& e) {
            m_prompter.message(e.userText(), base::Prompter::Icon::Error);
            m_outcome = Outcome::Failed;
            return false;
        }
    }

    const QString stem = QStringLiteral("Export_") + code + QLatin1Char('_') + base::formatFileNameDate(today);
    m_paths = TransmissionPaths{m_folder.path(stem + QStringLiteral(".txt")),
                                m_folder.path(stem + QStringLiteral("_relazione.txt")),
                                QDir(exportFolder()).filePath(stem + QStringLiteral(".zip"))};
    if (m_services.progressRange)
        m_services.progressRange(PROGRESS_MAXIMUM);
    progress(0);
    base::BusyCursor busy(m_prompter);
    try {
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

bool TransmissionBuilder::writeFiles(bool exportAccount, bool exportReport, const QDate& today)
{
    if (!QDir().mkpath(exportFolder()))
        throw base::Error(QStringLiteral("Impossibile creare la cartella ") + exportFolder());
    TextFile account(m_paths->accountFile);
    TextFile report(m_paths->reportFile);
    for (TextFile* file : {&account, &report}) {
        file->writeLine(QString::fromLatin1(FILE_VERSION_TEXT));
        file->writeLine(m_state.text(QStringLiteral("ENTE")));
        file->writeLine(base::formatDate(today));
        file->writeLine(QStringLiteral("BEGIN"));
    }

    auto context = [&](LineSink& out) {
        return WriterContext{m_state,  m_prompter, out, m_installation.transmissionServiceAddress, today,
                             m_services.entityCode, [this](int s) { progress(s); }};
    };
    auto stop = [&] {
        m_prompter.message(STOPPED);
        account.close();
        report.close();
        return false;
    };

    if (exportAccount) {
        WriterContext ctx = context(account);
        if (m_state.tabcompSelected(10)) {
            m_prompter.message(QStringLiteral("Errore: Nella maschera \"Generale/TAB. COMPILATE\" la Tabella 10 non "
                                              "può essere selezionata."));
            return stop();
        }
        for (const int section : ACCOUNT_SECTIONS) {
            if (!WriteSectionHeader(ctx, FileKind::Account, section))
                return stop();
            bool ok = true;
            switch (section) {
            case 26:
                ok = WriteGeneralInfoRecord(ctx);
                break;
            case 29:
                ok = WriteCoCoCoRecord(ctx);
                break;
            case 30:
                ok = WriteSI1ARecord(ctx);
                break;
            case 40:
                ok = WriteSI1AConvRecord(ctx);
                break;
            default:
                ok = m_services.tables && m_services.tables->writeAccountSection(section, ctx);
                break;
            }
            if (!ok)
                return stop();
        }
    }
    if (exportReport) {
        WriterContext ctx = context(report);
        for (const int section : REPORT_SECTIONS) {
            if (!WriteSectionHeader(ctx, FileKind::Report, section) ||
                !(m_services.tables && m_services.tables->writeReportSection(section, ctx)))
                return stop();
        }
    }
    account.writeLine(QStringLiteral("END"));
    account.close();
    report.writeLine(QStringLiteral("END"));
    report.close();

    const QStringList files = transmissionArchiveFiles(m_folder, exportAccount ? m_paths->accountFile : QString(),
                                                       exportReport ? m_paths->reportFile : QString());
    progress(PROGRESS_MAXIMUM);
    int stored = 0;
    QString cause;
    try {
        stored = writeTransmissionArchive(m_paths->archive, files);
    } catch (const base::Error& e) {
        stored = 0;
        cause = QStringLiteral("\r\n") + e.userText();
    }
    progress(0);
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
