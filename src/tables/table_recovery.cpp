/*
 * Restores one table workbook from the copy kept in BackupTab. The list built by recoveryItems()
 * gives both the names shown and the files behind them, so the ticked index that recover()
 * receives also picks the file. After the checks and the confirmation the copy is read completely
 * into memory and only then written over the current table, in one atomic step. Each way out
 * before that leaves the table's file alone.
 */
#include "tables/table_recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "base/safe_file.h"
#include "base/save_observer.h"

namespace tables {

const std::vector<RecoveryItem>& recoveryItems()
{
    // Built once, on the first call, and shared from then on. Callers pass positions in it, so its
    // order matters: 0 to 13 are tables 1 to 14, 14 is 15_1, 20 the reconciliation, and 21 and 22
    // the two SICI tables.
    static const std::vector<RecoveryItem> items = [] {
        std::vector<RecoveryItem> v;
        for (int n = 1; n <= 14; ++n)
            v.push_back({QStringLiteral("Tabella %1").arg(n), QStringLiteral("Tab%1.vts").arg(n)});
        v.push_back({QStringLiteral("Tabella 15_1"), QStringLiteral("Tab15_1.vts")});
        v.push_back({QStringLiteral("Tabella 15_2"), QStringLiteral("Tab15_2.vts")});
        for (int n = 18; n <= 20; ++n)
            v.push_back({QStringLiteral("Tabella %1").arg(n), QStringLiteral("TabXX%1.vts").arg(n)});
        v.push_back({QStringLiteral("Tabella 2A"), QStringLiteral("Tab2A.vts")});
        v.push_back({QStringLiteral("Tabella Riconciliazione"), QStringLiteral("TabRiconciliazione.vts")});
        // The contract-information tables are saved with their copies like every other.
        v.push_back({QStringLiteral("SICI(1) - dirigenti"), QStringLiteral("TabSici1.vts")});
        v.push_back({QStringLiteral("SICI(2) - non dirigenti"), QStringLiteral("TabSici2.vts")});
        return v;
    }();
    return items;
}

TableRecovery::TableRecovery(const base::ProgramFolder& folder, base::Prompter& prompter)
    : m_folder(folder)
    , m_prompter(prompter)
{
}

bool TableRecovery::recover(const std::vector<int>& ticked)
{
    using Icon = base::Prompter::Icon;
    using Answer = base::Prompter::Answer;
    // The size is tested first, so ticked[0] is not read from an empty list; an index outside the
    // list gets the same message.
    if (ticked.size() != 1 || ticked[0] < 0 || ticked[0] >= static_cast<int>(recoveryItems().size())) {
        m_prompter.message(QStringLiteral("Bisogna selezionare una ed una sola tabella."), Icon::Information);
        return false;
    }
    if (m_prompter.ask(QStringLiteral("Conferma"),
                       QStringLiteral("Ripristino i dati dell'ultimo salvataggio della tabella selezionata?"),
                       Icon::Question, {Answer::Yes, Answer::No}, Answer::Yes) != Answer::Yes)
        return false;

    const QString name = recoveryItems()[static_cast<std::size_t>(ticked[0])].fileName;
    const QString copy = QDir(m_folder.path(QStringLiteral("BackupTab"))).filePath(name);
    if (!QFileInfo::exists(copy)) {
        m_prompter.message(QStringLiteral("Spiacente, ma non esiste una copia della tabella da ripristinate."),
                           Icon::Information);
        return false;
    }
    // The table is replaced atomically: a failed read or write leaves the current file as it was.
    QFile source(copy);
    bool ok = source.open(QIODevice::ReadOnly);
    const QByteArray bytes = ok ? source.readAll() : QByteArray();
    // readAll() gives back what it could read even after an error, so the error state decides
    // whether the bytes are complete.
    ok = ok && source.error() == QFileDevice::NoError;
    if (ok) {
        try {
            const base::ScopedSaveCause cause(QStringLiteral("Recupero dalla copia"));
            base::writeFileAtomically(m_folder.path(name), bytes, base::FileAccess::Shared);
        } catch (const base::Error&) {
            ok = false;
        }
    }
    if (!ok) {
        m_prompter.message(QStringLiteral("Problemi nell'operazione di ripristino."), Icon::Error);
        return false;
    }
    m_prompter.message(QStringLiteral("Ripristino eseguito con successo"), Icon::Information);
    m_closeAfterRecover = true;
    return true;
}

} // namespace tables
