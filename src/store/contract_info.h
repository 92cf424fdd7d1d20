#pragma once

#include "base/program_folder.h"
#include "store/survey_state.h"

namespace store {

inline QString contractInfoFileName() { return QStringLiteral("SI2.ini"); }

/// Reads every key of SI2.ini (section INFO) into the state, replacing what is in memory;
/// a missing file or key, or an unreadable number, gives the key's default. Then the
/// reset rule: a missing contract date (managers or non-managers) puts that group's
/// yes/no answers back to 2 (no answer). The file is not rewritten.
void LoadContractInfo(SurveyState& state, const base::ProgramFolder& folder);

/// Writes every key of SI2.ini from the state, keeping whatever else the file holds.
/// Atomic, following the umask: on failure the old file stays whole and base::Error
/// ("Impossibile salvare il file <path>: <cause>") is thrown.
void SaveContractInfo(const SurveyState& state, const base::ProgramFolder& folder);

} // namespace store
