// Writes the test dataset (a complete return of an imaginary municipality) into a folder,
// to try the programs on realistic data by hand:
//   build/test/tools/ca_make_dataset /tmp/ente && build/test/RUOLA2016/contoannuale --dir /tmp/ente
#include <QCoreApplication>
#include <QTextStream>

#include "base/error.h"
#include "support/survey_dataset.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "Uso: ca_make_dataset CARTELLA\n";
        return 2;
    }
    try {
        testsupport::writeSurveyDataset(base::ProgramFolder(args[1], QStringLiteral(CA_TEST_PROGRAM_DIR)));
    } catch (const base::Error& e) {
        err << e.userText() << '\n';
        return 2;
    }
    return 0;
}
