#include "support/stand_in_mail_command.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace testsupport {

StandInMailCommand::StandInMailCommand(int exitStatus, int pauseSeconds)
{
    // One file per run ("run0", "run1", ...), each argument followed by a NUL byte, so
    // that any text survives unchanged.
    const QByteArray dir = QFile::encodeName(m_dir.path());
    QByteArray script = "#!/bin/sh\n"
                        "n=$(ls '" + dir + "' | grep -c '^run')\n"
                        "f='" + dir + "'/run$n\n"
                        ": > \"$f\"\n"
                        "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$f\"; done\n";
    // A pause replaces the script, so that stopping the command stops the pause too.
    if (pauseSeconds > 0)
        script += "exec sleep " + QByteArray::number(pauseSeconds) + "\n";
    else
        script += "exit " + QByteArray::number(exitStatus) + "\n";
    QFile file(program());
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        ADD_FAILURE() << "the stand-in mail command could not be written";
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString StandInMailCommand::program() const
{
    return m_dir.filePath(QStringLiteral("xdg-email"));
}

QList<QStringList> StandInMailCommand::runs() const
{
    QList<QStringList> runs;
    for (int n = 0;; ++n) {
        QFile file(m_dir.filePath(QStringLiteral("run") + QString::number(n)));
        if (!file.open(QIODevice::ReadOnly))
            return runs;
        QList<QByteArray> parts = file.readAll().split('\0');
        parts.removeLast(); // what follows the last NUL
        QStringList args;
        for (const QByteArray& part : parts)
            args << QString::fromUtf8(part);
        runs << args;
    }
}

} // namespace testsupport
