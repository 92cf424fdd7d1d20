#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TempProgramFolder::TempProgramFolder()
    : m_folder(m_tmp.path(), QStringLiteral(CA_TEST_PROGRAM_DIR))
{
}

void TempProgramFolder::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    file.write(bytes);
}

QByteArray TempProgramFolder::readFile(const QString& relative) const
{
    QFile file(path(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TempProgramFolder::copyShipped(const QString& name) const
{
    const QString source = QDir(QStringLiteral(CA_TEST_PROGRAM_DIR)).filePath(name);
    QFile::remove(path(name));
    ASSERT_TRUE(QFile::copy(source, path(name))) << source.toStdString();
    QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

} // namespace testsupport
