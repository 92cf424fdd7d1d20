/*
 * Routes a section number to the function that writes its records, passing on the one stored
 * loader and returning the writer's own result. sectionTable() tells which table belongs to a
 * number from a switch of its own, so a change of table in one place has to be repeated in the
 * other.
 */
#include "transmit/workbook_section_writers.h"

#include "transmit/account_records.h"
#include "transmit/contract_records.h"
#include "transmit/report_records.h"

namespace transmit {

WorkbookSectionWriters::WorkbookSectionWriters(WorkbookLoader load)
    : m_load(std::move(load))
{
}

bool WorkbookSectionWriters::writeAccountSection(int section, WriterContext& ctx)
{
    switch (section) {
    case 1:
        return WriteFixedColumnRecords(ctx, m_load, QStringLiteral("Tab1"));
    case 2:
        return WriteFixedColumnRecords(ctx, m_load, QStringLiteral("Tab2"));
    case 31:
        return WriteFixedColumnRecords(ctx, m_load, QStringLiteral("Tab2A"));
    case 3:
        return WriteFixedColumnRecords(ctx, m_load, QStringLiteral("Tab3"));
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
        // The table name follows from the number: section 7 passes "Tab7". Section 10 has no case
        // and falls to the default.
        return WriteCodedItemRecords(ctx, m_load, QStringLiteral("Tab") + QString::number(section));
    case 14:
        return WriteTab14Record(ctx, m_load);
    case 15:
        return WriteTab15Records(ctx, m_load);
    case 39:
        return WriteReconciliationRecords(ctx, m_load);
    case 43:
        return WriteContractInfoRecords(ctx, m_load);
    default:
        // Debug builds abort here; with assertions off, the false return stops the build.
        Q_ASSERT_X(false, "WorkbookSectionWriters", "not a table section");
        return false;
    }
}

QString WorkbookSectionWriters::sectionTable(int section) const
{
    switch (section) {
    case 31:
        return QStringLiteral("Tab2A");
    case 15:
        return QStringLiteral("Tab15_1");
    case 39:
        return QStringLiteral("TabRiconciliazione");
    case 43:
        return QStringLiteral("TabSici1");
    case 18:
    case 19:
    case 20:
        return QStringLiteral("TabXX") + QString::number(section);
    default:
        // 13 gives "Tab13", while 10, 16 or 0 give a null string. There is no assertion here, so a
        // number without a table may be asked for.
        return section >= 1 && section <= 14 && section != 10 ? QStringLiteral("Tab") + QString::number(section)
                                                               : QString();
    }
}

bool WorkbookSectionWriters::writeReportSection(int section, WriterContext& ctx)
{
    switch (section) {
    case 18:
        return WriteTab18Records(ctx, m_load);
    case 19:
        return WriteTab19Records(ctx, m_load);
    case 20:
        return WriteTab20Records(ctx, m_load);
    default:
        Q_ASSERT_X(false, "WorkbookSectionWriters", "not a report section");
        return false;
    }
}

} // namespace transmit
