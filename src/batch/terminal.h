#pragma once

#include <cstdio>

class QTextStream;

namespace batch {

/// Whether a standard stream (stdout, stderr) is a terminal rather than a file or a pipe.
bool isTerminal(std::FILE* stream);

/// Whether a stream writes to the process's standard error and that is a terminal (a
/// stream over a string or a file is not).
bool writesToTerminal(QTextStream& stream);

/// The width of the terminal of a stream in characters; the COLUMNS variable or 80 when
/// the system does not tell.
int terminalWidth(std::FILE* stream);

} // namespace batch
