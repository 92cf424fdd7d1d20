#pragma once

#include <QString>

namespace store {

class SurveyState;

/// The positions `TABCOMP` has in the files it is written to.
constexpr int TABCOMP_LENGTH = 22;

/// `TABCOMP` as written to Ente.ini and the records: a shorter value (the one a new return
/// starts with) completed with "N" to its full length, since a position beyond its end is
/// "N"; a value of full length or longer as it is.
QString fullTabcomp(const SurveyState& state);

} // namespace store
