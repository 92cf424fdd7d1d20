#pragma once

#include <cstdio>

namespace batch {

/// Whether a standard stream (stdout, stderr) is a terminal rather than a file or a pipe.
bool isTerminal(std::FILE* stream);

/// The width of the terminal of a stream in characters; the COLUMNS variable or 80 when
/// the system does not tell.
int terminalWidth(std::FILE* stream);

} // namespace batch
