#pragma once

#include <QString>

#include "base/prompter.h"

namespace store {

class SurveyState;

/// The entity's survey code, `IGOP`, when it has more than 2 characters. Otherwise shows
/// "Inserire il codice IGOP nella maschera di personalizzazione dei dati dell'Ente." and
/// returns an empty text; the caller then stops or shows an empty code.
QString entityCode(const QString& igop, base::Prompter& prompter);

/// The same for the `IGOP` key of the survey state.
QString entityCode(const SurveyState& state, base::Prompter& prompter);

} // namespace store
