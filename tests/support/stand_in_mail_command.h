#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

/// A stand-in for xdg-email: a small shell script, written into a temporary folder,
/// that records each argument it receives and ends with a chosen exit status, or, when
/// asked to pause, keeps running like a command that waits for the mail client it started.
class StandInMailCommand
{
public:
    explicit StandInMailCommand(int exitStatus = 0, int pauseSeconds = 0); // a pause ignores the status

    /// The script's path, to hand to net::XdgEmailComposer. The script is named
    /// "xdg-email", so putting folder() first on PATH stands it in for a whole program.
    QString program() const;
    QString folder() const { return m_dir.path(); }
    /// The arguments of every run, in order.
    QList<QStringList> runs() const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
