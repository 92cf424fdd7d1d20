#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/cli_app.h"
#include "support/temp_program_folder.h"

namespace testsupport {

/// What one in-process run of the command-line program gave.
struct CliRun
{
    int code;
    QString out;
    QString err;
};

/// Runs the command-line program in-process on the temporary program folder.
inline CliRun runCli(const testsupport::TempProgramFolder &tmp, QStringList args)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    args.prepend(tmp.folder().dir());
    args.prepend(QStringLiteral("--dir"));
    const int code = cli::runCli(args, QStringLiteral(CA_TEST_PROGRAM_DIR), outStream, errStream);
    return {code, out, err};
}

} // namespace testsupport
