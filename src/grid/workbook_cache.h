#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <mutex>

#include "base/cell_source.h"
#include "base/program_folder.h"

namespace grid {

class WorkbookCellSource;

/// The saved workbooks of a program folder, each read and calculated once for the length
/// of one command (a check run followed by a transmission build, say). While a Hold is
/// open, a workbook asked for again is given from memory, as long as its file still holds
/// exactly the bytes it was read from; otherwise, and whenever no Hold is open, the file
/// is read afresh. What is kept is dropped when the last Hold closes.
class WorkbookCache
{
public:
    explicit WorkbookCache(const base::ProgramFolder& folder);
    ~WorkbookCache();
    WorkbookCache(const WorkbookCache&) = delete;
    WorkbookCache& operator=(const WorkbookCache&) = delete;

    /// Keeps what is read until it is destroyed (holds may nest).
    class Hold
    {
    public:
        explicit Hold(WorkbookCache& cache);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        WorkbookCache& m_cache;
    };

    /// Reads the workbook of a file name ("Tab1.vts"), as workbookLoader() does: throws
    /// WorkbookError naming the file when it is missing, unreadable or damaged. May be
    /// called from several threads at once (holds are opened and closed by one).
    std::unique_ptr<base::CellSource> load(const QString& fileName);
    /// load() as a WorkbookLoader; the cache must outlive it.
    base::WorkbookLoader loader();

    /// How many workbooks are kept now.
    int kept() const;

private:
    struct Entry
    {
        QByteArray bytes;
        std::shared_ptr<const WorkbookCellSource> source;
    };

    base::ProgramFolder m_folder;
    mutable std::mutex m_mutex; // guards the entries and the count of holds
    std::map<QString, Entry> m_entries;
    int m_holds = 0;
};

} // namespace grid
