#include "store/institutions_import.h"

#include <QFileInfo>

#include "base/error.h"
#include "store/institution_list_writer.h"
#include "store/reference_csv.h"
#include "store/reference_records.h"
#include "store/reference_schema.h"
#include "store/reference_table_writer.h"

namespace store {

int importInstitutions(const base::ProgramFolder& folder, const QString& csvPath)
{
    const QString unchanged = QStringLiteral("\nLa tabella delle istituzioni (") + reference::institutionsFile() +
                              QStringLiteral(") non è stata modificata.");
    if (!QFileInfo(csvPath).isFile())
        throw base::Error(QStringLiteral("Il file ") + csvPath + QStringLiteral(" non esiste.") + unchanged);
    QList<InstitutionRecord> rows;
    try {
        rows = ReferenceCsv::readInstitutions(csvPath);
        ReferenceTableWriter::writeInstitutions(rows, folder.path(reference::institutionsFile()));
    } catch (const base::Error& e) {
        throw base::Error(e.userText() + unchanged);
    }
    try {
        InstitutionListWriter::write(rows, folder.path(reference::institutionListFile()));
    } catch (const base::Error& e) {
        throw base::Error(QStringLiteral("La tabella delle istituzioni è stata sostituita, ma la lista dei codici ") +
                          reference::institutionListFile() + QStringLiteral(" non è stata aggiornata: ") +
                          e.userText());
    }
    return static_cast<int>(rows.size());
}

} // namespace store
