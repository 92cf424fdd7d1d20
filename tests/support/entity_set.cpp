/*
 * Builds a set of entity folders for tests, each with a complete survey return, the identity of a
 * different municipality and a chosen fault. Municipalities are picked from the institutions table
 * of the installation. The return is generated for the first folder and copied to the others; a
 * second pass then writes identities and faults. That order matters, because the first folder is
 * the source of the copies and must stay unchanged until the last one is made.
 */
#include "support/entity_set.h"

#include <QDir>
#include <QFile>

#include "base/error.h"
#include "base/program_folder.h"
#include "base/safe_file.h"
#include "grid/workbook.h"
#include "store/entity_settings.h"
#include "store/ini_file.h"
#include "store/reference_db.h"
#include "store/reference_schema.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_statement.h"
#include "support/survey_dataset.h"

namespace testsupport {

namespace {

// One row of the institutions table: code is COD_CATAST, igop is Codice and name is Denominazione,
// in the order the query selects them.
struct Municipality
{
    QString code;
    QString igop;
    QString name;
};

/// `count` municipalities spread evenly over the institutions table, in its order.
std::vector<Municipality> municipalities(const QString& installDir, int count)
{
    const base::ProgramFolder install(installDir);
    const QString path = store::ReferenceDb::filePath(install, store::reference::institutionsFile());
    const store::SqliteConnection db = store::SqliteConnection::openReadOnly(path, path);
    // The name filter guarantees the prefix that setIdentity cuts off. The length tests drop rows
    // without a code, since length of NULL is NULL and does not pass. Sorting by rowid makes the
    // choice the same on each run.
    store::SqliteStatement select(db, QStringLiteral("SELECT COD_CATAST, Codice, Denominazione FROM ISTITUZ "
                                                     "WHERE Denominazione LIKE 'COMUNE DI %' AND "
                                                     "length(COD_CATAST) = 4 AND length(Codice) > 2 "
                                                     "ORDER BY rowid"));
    std::vector<Municipality> all;
    while (select.step())
        all.push_back({select.value(0).toString(), select.value(1).toString(), select.value(2).toString()});
    // With at least as many rows as requested, the step below is 1 or more and no municipality is
    // taken twice.
    if (count > static_cast<int>(all.size()))
        throw base::Error(QStringLiteral("La tabella degli enti ha solo %1 comuni.").arg(all.size()));
    std::vector<Municipality> chosen;
    for (int i = 0; i < count; ++i)
        chosen.push_back(all[static_cast<std::size_t>(i) * all.size() / static_cast<std::size_t>(count)]);
    return chosen;
}

// Copies the files directly inside the folder, hidden ones included. Subfolders are not followed,
// so anything the return kept in one would be missing from the copies.
void copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        throw base::Error(QStringLiteral("Impossibile creare la cartella ") + to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(source.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw base::Error(QStringLiteral("Impossibile leggere il file ") + file.fileName());
        base::writeFileAtomically(QDir(to).filePath(name), file.readAll());
    }
}

void setIdentity(const base::ProgramFolder& folder, const Municipality& m)
{
    store::IniFile ini(folder.path(store::entitySettingsFileName()));
    const QString section = QStringLiteral("ENTEINI");
    ini.setValue(section, QStringLiteral("ENTE"), m.name);
    ini.setValue(section, QStringLiteral("BELFIORE"), m.code);
    ini.setValue(section, QStringLiteral("IGOP"), m.igop);
    // Drops the prefix by its length: "COMUNE DI ROMA" becomes "ROMA". A name without the prefix
    // would lose its first ten characters, which the query's filter rules out.
    ini.setValue(section, QStringLiteral("CITTA"), m.name.mid(QStringLiteral("COMUNE DI ").size()));
    ini.save(base::FileAccess::Private);
}

// Changes one cell by reading the whole table, setting the number and writing the table back under
// the same name. The stem is the file name without its extension: "Tab7" stands for Tab7.vts.
void setNumber(const base::ProgramFolder& folder, const char* stem, int row, int col, double value)
{
    const QString path = folder.path(QString::fromLatin1(stem) + QStringLiteral(".vts"));
    grid::Workbook wb;
    wb.ReadWorkbook(path);
    wb.SetCellNumber(row, col, value);
    wb.WriteWorkbook(path, grid::FILE_TYPE_VTS);
}

void applyFault(const base::ProgramFolder& folder, EntityFault fault)
{
    // Findings and Blocking put one number into a table that can still be read, while DamagedTable
    // replaces a table file with text that is not a table. The cells refer to the tables made by
    // writeSurveyDataset and have to be adjusted if their layout changes.
    switch (fault) {
    case EntityFault::None:
        break;
    case EntityFault::Findings:
        setNumber(folder, "Tab15_2", 11, 7, 149000);
        break;
    case EntityFault::Blocking:
        setNumber(folder, "TabXX18", 22, 4, 90);
        break;
    case EntityFault::DamagedTable:
        base::writeFileAtomically(folder.path(QStringLiteral("Tab7.vts")), "{ non è una tabella");
        break;
    }
}

} // namespace

// Spreads the faults by the last digit of the zero-based index, so among 20 entities 3 and 13 have
// findings, 6 and 16 are blocking, and 9 and 19 have a damaged table. With faults off, the index
// plays no part.
EntityFault entityFault(int index, bool faults)
{
    if (!faults)
        return EntityFault::None;
    switch (index % 10) {
    case 3:
        return EntityFault::Findings;
    case 6:
        return EntityFault::Blocking;
    case 9:
        return EntityFault::DamagedTable;
    default:
        return EntityFault::None;
    }
}

// Returns one entry per element of faults, in the same order; an empty list gives an empty result.
// The municipalities are chosen first, so a table with too few of them raises an error before any
// folder is written.
std::vector<GeneratedEntity> writeEntitySet(const QString& dir, const std::vector<EntityFault>& faults,
                                            const QString& installDir)
{
    const int count = static_cast<int>(faults.size());
    const std::vector<Municipality> chosen = municipalities(installDir, count);
    std::vector<GeneratedEntity> written;
    // The return is written once and copied: the entities differ in who they are and in
    // their faults.
    QString first;
    for (int i = 0; i < count; ++i) {
        // Numbers start at 1 and are padded to three digits: index 0 gives ente001 and index 11
        // gives ente012.
        const QString folderPath = QDir(dir).filePath(QStringLiteral("ente%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        const base::ProgramFolder folder(folderPath, installDir);
        if (first.isEmpty()) {
            writeSurveyDataset(folder);
            first = folderPath;
        } else {
            copyFolder(first, folderPath);
        }
        written.push_back({folderPath, chosen[static_cast<std::size_t>(i)].name,
                           chosen[static_cast<std::size_t>(i)].code, faults[static_cast<std::size_t>(i)]});
    }
    // Faults last, so that no copy inherits the first entity's.
    for (int i = 0; i < count; ++i) {
        const base::ProgramFolder folder(written[static_cast<std::size_t>(i)].folder, installDir);
        // The identity goes in before the fault, and both act on this entity's own folder, so the
        // others are not touched.
        setIdentity(folder, chosen[static_cast<std::size_t>(i)]);
        applyFault(folder, written[static_cast<std::size_t>(i)].fault);
    }
    return written;
}

} // namespace testsupport
