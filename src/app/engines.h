#pragma once

#include <functional>
#include <memory>

#include "base/program_folder.h"
#include "base/prompter.h"
#include "checks/check_runner.h"
#include "grid/workbook_cache.h"
#include "store/installation_settings.h"
#include "store/reference_db.h"
#include "store/survey_state.h"
#include "transmit/transmission_builder.h"
#include "transmit/workbook_section_writers.h"

namespace app {

/// The check run over the program folder's saved workbooks and Iu.dat.
std::unique_ptr<checks::CheckRunner> makeCheckRunner(const store::SurveyState& state,
                                                     const base::ProgramFolder& folder,
                                                     const store::ReferenceDb& reference, base::Prompter& prompter,
                                                     checks::FindingsView view);
/// The same, reading the workbooks through `cache` (which must outlive the runner), so
/// that a run and the build after it under one WorkbookCache::Hold read each file once.
std::unique_ptr<checks::CheckRunner> makeCheckRunner(const store::SurveyState& state, grid::WorkbookCache& cache,
                                                     const store::ReferenceDb& reference, base::Prompter& prompter,
                                                     checks::FindingsView view);

/// The transmission builder over the program folder's saved workbooks (read as the check
/// run reads them), the institutions table and the flags of the last check run. Ente.ini is saved once the entity code is
/// confirmed, before the transmission files are written.
class TransmissionEngine
{
public:
    TransmissionEngine(store::SurveyState& state, const base::ProgramFolder& folder,
                       const store::InstallationSettings& installation, const store::ReferenceDb& reference,
                       const checks::CheckRunner& checks, base::Prompter& prompter,
                       std::function<void(int)> progressRange = {}, std::function<void(int)> progress = {});

    transmit::TransmissionBuilder& builder() { return m_builder; }

private:
    transmit::WorkbookSectionWriters m_tables;
    transmit::TransmissionBuilder m_builder;
};

/// After the check run that precedes the transmission: whether to go on. No finding goes
/// on; blocking findings ask "Procedere comunque" (only Yes goes on); other findings ask
/// "Vuoi continuare lo stesso ?" (No is the default).
bool proceedToTransmission(base::Prompter& prompter, bool findings, bool blocking);

} // namespace app
