#pragma once

#include <QString>
#include <QStringList>

namespace base {

/// The folder every file of the program lives in: by default the folder of the
/// executable; `--dir PATH` on the command line, or else the environment variable
/// CONTOANNUALE_DIR, selects another one so that one installation can serve several
/// entities. The installation folder (where the executables and shipped files are) stays
/// the executable's folder.
class ProgramFolder
{
public:
    /// A folder given explicitly; `installDir` defaults to the same folder.
    explicit ProgramFolder(const QString& dir, const QString& installDir = {});

    /// Chooses the folder from the arguments (`--dir PATH` or `--dir=PATH`, removed from
    /// `args`), the environment and the executable's folder, in this order.
    static ProgramFolder fromArguments(QStringList& args, const QString& executableDir);

    /// Absolute path of the folder, without a trailing separator.
    const QString& dir() const noexcept { return m_dir; }
    const QString& installDir() const noexcept { return m_installDir; }
    /// Absolute path of a file or sub-folder of the program folder.
    QString path(const QString& relative) const;
    /// The previous year's installation: the folder "RUOLA<year-1>" beside this one.
    QString previousYearDir() const;

private:
    QString m_dir;
    QString m_installDir;
};

} // namespace base
