#pragma once

#include <QStringList>

namespace checks {

/// Remarks of a check run that are not findings: checks the run could not carry out,
/// told beside the findings and never among them (they change no count, flag or exit
/// status).
using RunNotes = QStringList;

/// The remark of a run made while the reference amounts table (Iu.dat) holds no row: the
/// Table 12 salary check had nothing to compare with.
QString salaryCheckSkippedNote();

/// The remarks of a run, given whether any reference amount is loaded.
RunNotes runNotes(bool referenceAmountsLoaded);

} // namespace checks
