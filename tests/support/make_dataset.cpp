// Writes the test dataset (a complete return of an imaginary municipality) into a folder,
// to try the programs on realistic data by hand:
//   build/test/tools/ca_make_dataset /tmp/ente && build/test/RUOLA2016/contoannuale --dir /tmp/ente
// with S.I. 1A CONV answered and attached (the account file then carries its record):
//   build/test/tools/ca_make_dataset --agreements /tmp/ente
// or many entities at once, one sub-folder each, for the batch command:
//   build/test/tools/ca_make_dataset --entities 50 --faults /tmp/enti
#include <QCoreApplication>
#include <QTextStream>

#include "base/error.h"
#include "support/entity_set.h"
#include "support/survey_dataset.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int entities = 0;
    bool faults = false;
    bool wrong = false;
    testsupport::DatasetOptions options;
    QString dir;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--entities" && i + 1 < args.size()) {
            bool ok = false;
            entities = args[++i].toInt(&ok);
            wrong = wrong || !ok || entities < 1;
        } else if (args[i] == u"--faults") {
            faults = true;
        } else if (args[i] == u"--agreements") {
            options.agreements = true;
        } else if (dir.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            dir = args[i];
        } else {
            wrong = true;
        }
    }
    if (wrong || dir.isEmpty() || (faults && entities == 0) || (options.agreements && entities > 0)) {
        err << "Uso: ca_make_dataset [--agreements] CARTELLA\n"
               "     ca_make_dataset --entities N [--faults] CARTELLA\n";
        return 2;
    }
    try {
        if (entities == 0) {
            testsupport::writeSurveyDataset(base::ProgramFolder(dir, QStringLiteral(CA_TEST_PROGRAM_DIR)), options);
        } else {
            std::vector<testsupport::EntityFault> kinds;
            for (int i = 0; i < entities; ++i)
                kinds.push_back(testsupport::entityFault(i, faults));
            testsupport::writeEntitySet(dir, kinds, QStringLiteral(CA_TEST_PROGRAM_DIR));
        }
    } catch (const base::Error& e) {
        err << e.userText() << '\n';
        return 2;
    }
    return 0;
}
