#pragma once

#include "transmit/writer_context.h"

namespace transmit {

/// The two transmission files.
enum class FileKind { Account, Report };

/// The TABCOMP position that governs an account section, or 0 for section 26 (always
/// written) and the report sections (never governed).
int sectionTabcompPosition(int section);

/// The two section codes of a section ("01", "02"...).
std::pair<QString, QString> sectionCodes(int section);

/// Writes the "T" record that opens a section: skipped (success, nothing written) when
/// the section's TABCOMP character is not "S"; "errore header" and false when the
/// fields do not come out at their length (an entity code above 99999). Throws
/// WriteError when the entity code is not a whole number.
bool WriteSectionHeader(WriterContext& ctx, FileKind kind, int section);

} // namespace transmit
