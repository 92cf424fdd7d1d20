#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QString>

#include "base/program_folder.h"
#include "base/prompter.h"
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
};

/// What the builder asks of the rest of the program.
struct BuilderServices
{
    /// EntityCode: the IGOP code, or an empty text after its message.
    std::function<QString()> entityCode;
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

    /// How the last build() ended: the archive was written; it stopped on a check, an
    /// answer or a writer's refusal; or it stopped on an error (a file that could not be
    /// written, an unexpected failure).
    enum class Outcome { Built, Refused, Failed };
    Outcome lastOutcome() const { return m_outcome; }

    /// The paths of the last build that got past the entity confirmation (empty before).
    const std::optional<TransmissionPaths>& lastPaths() const { return m_paths; }

    /// The export folder: program folder + "invio".
    QString exportFolder() const;

    static constexpr int PROGRESS_MAXIMUM = 20;

private:
    bool checkBeforeWriting(bool exportAccount, bool exportReport);
    bool writeFiles(bool exportAccount, bool exportReport, const QDate& today);
    void progress(int position);

    store::SurveyState& m_state;
    base::ProgramFolder m_folder;
    store::InstallationSettings m_installation;
    base::Prompter& m_prompter;
    BuilderServices m_services;
    std::optional<TransmissionPaths> m_paths;
    Outcome m_outcome = Outcome::Refused;
};

} // namespace transmit
