#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDate>
#include <QString>

#include "base/deflate_ahead.h"
#include "base/program_folder.h"
#include "base/prompter.h"
#include "checks/finding.h"
#include "store/installation_settings.h"
#include "store/survey_state.h"
#include "transmit/writer_context.h"

namespace transmit {

/// The writers of the table sections (account tables, contract-information tables,
/// report tables), under the contract of every section writer: true to go on, false
/// after showing their own message; errors they raise are caught by the builder.
class TableSectionWriters
{
public:
    virtual ~TableSectionWriters() = default;
    /// The data records of an account section (1 to 15, 31, 39, 43).
    virtual bool writeAccountSection(int section, WriterContext& ctx) = 0;
    /// The data records of a report section (18, 19, 20).
    virtual bool writeReportSection(int section, WriterContext& ctx) = 0;
    /// The workbook stem a table section reads ("Tab7"), empty when none.
    virtual QString sectionTable(int /*section*/) const { return {}; }
};

/// What the builder asks of the rest of the program.
struct BuilderServices
{
    /// EntityCode: the IGOP code, or an empty text after its message, shown through the
    /// prompter given.
    std::function<QString(base::Prompter&)> entityCode;
    /// The name (Denominazione) of the institution with that cadastral code, ignoring
    /// letter case, or nothing.
    std::function<std::optional<QString>(const QString& cadastral)> institutionName;
    /// Set by the last check run: a blocking finding in the report tables.
    std::function<bool()> reportBlockingErrors;
    TableSectionWriters* tables = nullptr;
    /// Progress bar: range and position.
    std::function<void(int maximum)> progressRange;
    std::function<void(int position)> progress;
    /// Writes Ente.ini (with the code just confirmed) before the transmission files are
    /// written; throws base::Error, which stops the build with its message.
    std::function<void()> saveSettings;
};

/// The three paths of a build, composed once the entity code is confirmed.
struct TransmissionPaths
{
    QString accountFile;
    QString reportFile;
    QString archive;
};

/// Builds the two transmission files and their archive ("Crea File").
class TransmissionBuilder
{
public:
    TransmissionBuilder(store::SurveyState& state, const base::ProgramFolder& folder,
                        const store::InstallationSettings& installation, base::Prompter& prompter,
                        BuilderServices services);

    /// The account choice ("Esporta i Dati del Conto ") and the report choice ("Esporta i
    /// Dati della Relazione"). Returns true when the archive was written.
    bool build(bool exportAccount, bool exportReport, const QDate& today = QDate::currentDate());
    /// Starts compressing the folder's files for the archive of the next build, on a thread
    /// of its own, so that the work before the build (a check run) covers it. build()
    /// starts it itself when not started, and ends it.
    void compressArchiveAhead();

    /// How the last build() ended: the archive was written; it stopped on a check, an
    /// answer or a writer's refusal; or it stopped on an error (a file that could not be
    /// written, an unexpected failure).
    enum class Outcome { Built, Refused, Failed };
    Outcome lastOutcome() const { return m_outcome; }

    /// The paths of the last build that got past the entity confirmation (empty before).
    const std::optional<TransmissionPaths>& lastPaths() const { return m_paths; }

    /// The export folder: program folder + "invio".
    QString exportFolder() const;

    /// The same build as a dry run: every check, gate and record writer of build() runs,
    /// in the same order, but nothing is written, nothing is asked and nothing is shown;
    /// where build() would stop, the obstacle is listed with its location and the run
    /// goes on. The entity code is `code`, or the saved BELFIORE when it is empty. An
    /// empty list means build() would get as far as writing the files.
    checks::Findings dryRun(bool exportAccount, bool exportReport, const QString& code = {},
                            const QDate& today = QDate::currentDate());

    static constexpr int PROGRESS_MAXIMUM = 20;

private:
    bool checkBeforeWriting(bool exportAccount, bool exportReport);
    /// The entity code's form and its lookup in the institutions table: the
    /// institution's name, or nothing to stop.
    std::optional<QString> checkInstitution(const QString& code);
    bool writeFiles(bool exportAccount, bool exportReport, const QDate& today);
    /// The sections of both files into their sinks; false to stop.
    bool writeSections(bool exportAccount, bool exportReport, const QDate& today, LineSink& account,
                       LineSink& report);
    /// A stop of the build: its message is shown and false returned; in a dry run the
    /// obstacle is listed and true returned (the run goes on).
    bool refuse(const QString& message, checks::Location where = {});
    base::Prompter& prompter() { return m_dryRun ? *m_silent : m_prompter; }
    void progress(int position);

    store::SurveyState& m_state;
    base::ProgramFolder m_folder;
    store::InstallationSettings m_installation;
    base::Prompter& m_prompter;
    BuilderServices m_services;
    std::optional<TransmissionPaths> m_paths;
    std::unique_ptr<base::DeflateAhead> m_archiveAhead;
    base::DeflateAhead* m_aheadInUse = nullptr; // during build()
    Outcome m_outcome = Outcome::Refused;
    /// During dryRun(): the obstacles listed so far, and the prompter that lists the
    /// messages of the services in place of showing them.
    checks::Findings* m_dryRun = nullptr;
    base::Prompter* m_silent = nullptr;
};

} // namespace transmit
