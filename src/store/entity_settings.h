#pragma once

#include <QDate>

#include "base/program_folder.h"
#include "store/installation_settings.h"
#include "store/survey_state.h"

namespace store {

inline QString entitySettingsFileName() { return QStringLiteral("Ente.ini"); }

/// Reads Ente.ini of the program folder into the state; a missing file or key gives the
/// key's default. Never writes. When the file is missing or lacks its first-run marker
/// (INTERNALVERSION), the state receives the first run's values as well: the initial
/// password of the installation in its hash form, today's dates and CONSERVA_PASSWORD "1";
/// the function then returns true, and SaveFirstRunEntitySettings() stores them.
/// LAST_PASSWORD_CHANGE and LAST_LOGIN that are absent or not a date read as today; an
/// absent or unreadable SPOT DATE reads as no date. Throws base::Error, the state
/// untouched, when the file exists but cannot be read (see store::IniFile).
bool LoadEntitySettings(SurveyState& state, const base::ProgramFolder& folder,
                        const InstallationSettings& installation, const QDate& today = QDate::currentDate());

/// Stores the first run's values that LoadEntitySettings() put in the state
/// (INTERNALVERSION and the four LOGIN keys) into Ente.ini, keeping whatever else the file
/// holds; owner-only and atomic. Throws base::Error. Only whoever holds the folder for
/// writing calls it.
void SaveFirstRunEntitySettings(const SurveyState& state, const base::ProgramFolder& folder);

/// Writes every key of Ente.ini but INTERNALVERSION, section by section in the program's
/// order, keeping whatever else the file holds. LAST_LOGIN receives `today`; the SPOT
/// DATE with no date is written as the day zero. The file holds the password hash, so it
/// is the owner's alone (0600). Atomic: on failure the old file stays whole and
/// base::Error("Impossibile salvare il file <path>: <cause>") is thrown.
void SaveEntitySettings(const SurveyState& state, const base::ProgramFolder& folder,
                        const QDate& today = QDate::currentDate());

} // namespace store
