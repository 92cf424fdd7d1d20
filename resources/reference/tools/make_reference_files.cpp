// Builds the shipped reference files of the program folder from their CSV sources:
//   make_reference_files INSTITUTIONS.csv AMOUNTS.csv FOLDER
// writes FOLDER/ISTITUZ.DAT, FOLDER/Iu.dat and FOLDER/ListaIstituzioni.xlsx with the same
// checks and writers the program uses for the institutions import.

#include <cstdio>

#include <QDir>
#include <QStringList>

#include "base/error.h"
#include "store/institution_list_writer.h"
#include "store/reference_csv.h"
#include "store/reference_schema.h"
#include "store/reference_table_writer.h"

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: make_reference_files INSTITUTIONS.csv AMOUNTS.csv FOLDER\n", stderr);
        return 2;
    }
    const QString institutionsCsv = QString::fromLocal8Bit(argv[1]);
    const QString amountsCsv = QString::fromLocal8Bit(argv[2]);
    const QDir folder(QString::fromLocal8Bit(argv[3]));
    try {
        if (!QDir().mkpath(folder.path()))
            throw base::Error(QStringLiteral("Impossibile creare la cartella ") + folder.path());
        const QList<store::InstitutionRecord> institutions = store::ReferenceCsv::readInstitutions(institutionsCsv);
        const QList<store::AmountRecord> amounts = store::ReferenceCsv::readAmounts(amountsCsv);
        store::ReferenceTableWriter::writeInstitutions(institutions,
                                                       folder.filePath(store::reference::institutionsFile()));
        store::ReferenceTableWriter::writeAmounts(amounts, folder.filePath(store::reference::amountsFile()));
        store::InstitutionListWriter::write(institutions, folder.filePath(store::reference::institutionListFile()));
    } catch (const base::Error& e) {
        std::fprintf(stderr, "%s\n", e.userText().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
