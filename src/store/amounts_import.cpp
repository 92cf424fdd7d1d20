/*
 * Replaces the reference amounts table from a CSV file: the rows are read whole into memory,
 * refused if there are none, then written. Each base::Error that leaves here ends with the
 * sentence that the table was not changed.
 */
#include "store/amounts_import.h"

#include <QFileInfo>

#include "base/error.h"
#include "store/reference_csv.h"
#include "store/reference_records.h"
#include "store/reference_schema.h"
#include "store/reference_table_writer.h"

namespace store {

int importAmounts(const base::ProgramFolder& folder, const QString& csvPath)
{
    const QString unchanged = QStringLiteral("\nLa tabella degli importi di riferimento (") +
                              reference::amountsFile() + QStringLiteral(") non è stata modificata.");
    // Thrown outside the try block, so it adds the closing sentence itself; inside, the handler
    // would add it a second time.
    if (!QFileInfo(csvPath).isFile())
        throw base::Error(QStringLiteral("Il file ") + csvPath + QStringLiteral(" non esiste.") + unchanged);
    try {
        const QList<AmountRecord> rows = ReferenceCsv::readAmounts(csvPath);
        // An empty table switches the salary check off: that takes no file of its own.
        if (rows.isEmpty())
            throw base::Error(QStringLiteral("Il file ") + QFileInfo(csvPath).fileName() +
                              QStringLiteral(" non contiene importi dopo l'intestazione ") +
                              reference::amountFields().join(QLatin1Char(';')) + QLatin1Char('.'));
        // Reached only after the whole file has been read, so a faulty line stops the import
        // before the writer is called.
        ReferenceTableWriter::writeAmounts(rows, folder.path(reference::amountsFile()));
        return static_cast<int>(rows.size());
    } catch (const base::Error& e) {
        throw base::Error(e.userText() + unchanged);
    }
}

} // namespace store
