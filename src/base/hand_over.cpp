/*
 * Starts a child process with its standard channels on the null device and waits in a local event
 * loop until it ends, fails to start or the time runs out. The signal handlers only record the end
 * and leave the loop; the outcome is read from the process afterwards.
 */
#include "base/hand_over.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace base {

HandOver runHandingOver(QObject* owner, const QString& program, const QStringList& arguments,
                        std::chrono::milliseconds handOverTime)
{
    auto* process = new QProcess(owner);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop loop;
    bool ended = false;
    QObject::connect(process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended = true;
            loop.quit();
        }
    });
    QTimer handOver;
    handOver.setSingleShot(true);
    QObject::connect(&handOver, &QTimer::timeout, &loop, &QEventLoop::quit);
    process->start();
    handOver.start(handOverTime);
    // start() may report a failure before the loop runs, and quitting a loop that is not running
    // has no effect: without the flag, exec() would wait out the full time.
    if (!ended)
        loop.exec();

    if (!ended) {
        // The connections made above end with the loop on return, so a process that outlives this
        // call needs its own to be deleted.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return {HandOver::Kind::StillRunning, 0};
    }
    HandOver result;
    if (process->error() == QProcess::FailedToStart)
        result = {HandOver::Kind::FailedToStart, 0};
    else if (process->exitStatus() == QProcess::CrashExit)
        result = {HandOver::Kind::Crashed, 0};
    else
        result = {HandOver::Kind::Exited, process->exitCode()};
    process->deleteLater();
    return result;
}

} // namespace base
