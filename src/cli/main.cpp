/*
 * Turns the process arguments, without the program name, into one cli::runCli call on stdout and
 * stderr and returns its result as exit code.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "base/memory_policy.h"
#include "cli/cli_app.h"

int main(int argc, char* argv[])
{
    base::applyMemoryPolicy();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Conto Annuale"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cli::runCli(args, QCoreApplication::applicationDirPath(), out, err);
}
