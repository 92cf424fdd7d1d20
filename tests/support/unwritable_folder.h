#pragma once

#include <functional>

#include <QString>

namespace testsupport {

/// Runs `attempt` while `dir` cannot be written. The folder is made read-only; when the
/// tests run as root (who writes anyway) the attempt runs in a child process that has
/// given up root. Returns what `attempt` returned (true: it failed as expected).
bool runWithUnwritableFolder(const QString& dir, const std::function<bool()>& attempt);

} // namespace testsupport
