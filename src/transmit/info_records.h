#pragma once

#include "transmit/writer_context.h"

namespace transmit {

/// The records of the information forms in the account file. Each builds its whole
/// record, tests its length (4250) and writes it, or shows its message and returns false.

/// D26, the general information form; written in every account file.
bool WriteGeneralInfoRecord(WriterContext& ctx);
/// D29, S.I. 1 CoCoCo; nothing written unless TABCOMP character 18 is "S".
bool WriteCoCoCoRecord(WriterContext& ctx);
/// D30, S.I. 1A in the version of the kind of entity; nothing written unless TABCOMP
/// character 19 is "S".
bool WriteSI1ARecord(WriterContext& ctx);
/// D40, S.I. 1A CONV; its agreement with question 15 of S.I. 1A is checked whatever
/// TABCOMP character 22 says.
bool WriteSI1AConvRecord(WriterContext& ctx);

} // namespace transmit
