/*
 * Binds the table window's logic to one table without a window; m_logic already refers to m_state
 * when the constructor fills it, before setTable().
 */
#include "app/table_session.h"

#include "app/folder_access.h"

namespace app {

const store::TableDef* TableSession::windowTable(const QString& tableName)
{
    const store::TableDef* def = store::catalogue::byTableName(tableName);
    return def && def->isTable() ? def : nullptr;
}

TableSession::TableSession(FolderAccess& access, const store::TableDef& table, base::Prompter& prompter)
    : m_logic(prompter, m_state, access.folder(), m_textWindow)
{
    access.loadSettings(m_state);
    m_logic.setTable(table);
}

} // namespace app
