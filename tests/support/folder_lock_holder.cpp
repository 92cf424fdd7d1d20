/*
 * Runs the helper as a child process and talks to it over its pipes: a line on its output says
 * that the lock is held, and closing its input tells it to end.
 */
#include "support/folder_lock_holder.h"

#include <gtest/gtest.h>

namespace testsupport {

FolderLockHolder::FolderLockHolder(const QString& dir)
{
    m_process.setProgram(QStringLiteral(CA_TEST_HOLD_FOLDER_LOCK));
    m_process.setArguments({dir});
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        ADD_FAILURE() << "hold_folder_lock did not start";
        return;
    }
    // Output may arrive in pieces, so this waits for a whole line; each wait gets its own ten
    // seconds.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            ADD_FAILURE() << "hold_folder_lock did not take the lock: "
                          << m_process.readAllStandardError().toStdString();
            return;
        }
    }
    EXPECT_EQ(m_process.readLine(), QByteArray("held\n"));
}

FolderLockHolder::~FolderLockHolder()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(10000);
}

void FolderLockHolder::kill()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

} // namespace testsupport
