#pragma once

#include "base/cell_source.h"
#include "transmit/transmission_builder.h"

namespace transmit {

/// The table sections of both files, each read from its saved workbook through `load`.
class WorkbookSectionWriters : public TableSectionWriters
{
public:
    explicit WorkbookSectionWriters(WorkbookLoader load);

    bool writeAccountSection(int section, WriterContext& ctx) override;
    bool writeReportSection(int section, WriterContext& ctx) override;
    QString sectionTable(int section) const override;

private:
    WorkbookLoader m_load;
};

} // namespace transmit
