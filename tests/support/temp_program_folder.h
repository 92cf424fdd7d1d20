#pragma once

#include <QTemporaryDir>

#include "base/program_folder.h"

namespace testsupport {

/// An empty program folder in a temporary place, removed with the object. Its
/// installation folder is the build's program folder, so shipped files can be copied
/// from there.
class TempProgramFolder
{
public:
    TempProgramFolder();

    const base::ProgramFolder& folder() const { return m_folder; }
    QString path(const QString& relative) const { return m_folder.path(relative); }
    /// Writes bytes into a file of the folder, creating sub-folders.
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;
    /// Copies a shipped file from the build's program folder.
    void copyShipped(const QString& name) const;

private:
    QTemporaryDir m_tmp;
    base::ProgramFolder m_folder;
};

} // namespace testsupport
