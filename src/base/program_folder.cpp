/*
 * Settles which folder the program works in and builds paths from it. Both folders are made
 * absolute and clean once, at construction, so a later change of the working directory does not
 * move them.
 */
#include "base/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace base {

namespace {

QString cleanAbsolute(const QString& dir)
{
    return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

} // namespace

ProgramFolder::ProgramFolder(const QString& dir, const QString& installDir)
    : m_dir(cleanAbsolute(dir))
    , m_installDir(installDir.isEmpty() ? m_dir : cleanAbsolute(installDir))
{
}

ProgramFolder ProgramFolder::fromArguments(QStringList& args, const QString& executableDir)
{
    QString chosen;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Only the first option found is taken out. A "--dir" with nothing after it stays in the
        // list.
        if (arg == u"--dir" && i + 1 < args.size()) {
            chosen = args.at(i + 1);
            args.remove(i, 2);
            break;
        }
        if (arg.startsWith(u"--dir=")) {
            chosen = arg.mid(6);
            args.remove(i);
            break;
        }
    }
    // An empty value, as in "--dir=", counts as no choice and falls through to the environment,
    // then to the executable's folder.
    if (chosen.isEmpty())
        chosen = QProcessEnvironment::systemEnvironment().value(QStringLiteral("CONTOANNUALE_DIR"));
    if (chosen.isEmpty())
        chosen = executableDir;
    return ProgramFolder(chosen, executableDir);
}

QString ProgramFolder::path(const QString& relative) const
{
    return QDir(m_dir).filePath(relative);
}

QString ProgramFolder::previousYearDir() const
{
    // cleanPath() resolves ".." in the text alone, so the last part of the folder's path is
    // replaced without looking at the disk.
    return QDir::cleanPath(m_dir + QStringLiteral("/../RUOLA") + QString::number(CA_PREVIOUS_YEAR));
}

} // namespace base
