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
        Q_ASSERT_X(false, "WorkbookSectionWriters", "not a table section");
        return false;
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
