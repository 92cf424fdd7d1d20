#pragma once

#include <chrono>

#include <QObject>
#include <QString>
#include <QStringList>

namespace base {

/// How a desktop command (xdg-open, xdg-email) ended within its hand-over time.
struct HandOver
{
    enum class Kind { StillRunning, FailedToStart, Crashed, Exited };
    Kind kind = Kind::FailedToStart;
    int exitCode = 0; // with Exited
};

/// Starts `program` with `arguments` (a list, never through a shell; no standard input or
/// output) and waits, with an event loop, until it ends or `handOverTime` passes. A command
/// still running then waits for the program it started (the document or the mail is on the
/// screen); it belongs to `owner` and is stopped with it.
HandOver runHandingOver(QObject* owner, const QString& program, const QStringList& arguments,
                        std::chrono::milliseconds handOverTime);

} // namespace base
