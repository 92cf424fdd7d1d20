/*
 * Serves workbooks by reading the file's bytes on every call and skipping only the parsing and
 * calculation when a kept entry matches those bytes. One mutex covers the entries and the hold
 * count, and is released during the slow work. Callers get a thin wrapper sharing ownership of the
 * source, so dropping or replacing an entry never pulls a workbook from under its reader.
 */
#include "grid/workbook_cache.h"

#include "grid/vts_reader.h"
#include "grid/workbook_cell_source.h"

namespace grid {

namespace {

/// A kept workbook lent to one reader; the workbook stays alive while any reader has it.
class SharedCellSource : public base::CellSource
{
public:
    explicit SharedCellSource(std::shared_ptr<const WorkbookCellSource> source)
        : m_source(std::move(source))
    {
    }

    double number(int row, int col) const override { return m_source->number(row, col); }
    QString text(int row, int col) const override { return m_source->text(row, col); }
    QString formattedText(int row, int col) const override { return m_source->formattedText(row, col); }

private:
    std::shared_ptr<const WorkbookCellSource> m_source;
};

} // namespace

WorkbookCache::WorkbookCache(const base::ProgramFolder& folder)
    : m_folder(folder)
{
}

WorkbookCache::~WorkbookCache() = default;

WorkbookCache::Hold::Hold(WorkbookCache& cache)
    : m_cache(cache)
{
    const std::lock_guard lock(m_cache.m_mutex);
    ++m_cache.m_holds;
}

WorkbookCache::Hold::~Hold()
{
    // Locals are destroyed in reverse order, so this map must be declared before the lock for its
    // contents to be freed after the unlock.
    std::map<QString, Entry> dropped; // freed outside the lock
    const std::lock_guard lock(m_cache.m_mutex);
    if (--m_cache.m_holds == 0)
        dropped.swap(m_cache.m_entries);
}

int WorkbookCache::kept() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

std::unique_ptr<base::CellSource> WorkbookCache::load(const QString& fileName)
{
    const QString path = m_folder.path(fileName);
    QByteArray bytes = readVtsBytes(path);
    {
        const std::lock_guard lock(m_mutex);
        if (m_holds > 0) {
            if (const auto it = m_entries.find(path); it != m_entries.end() && it->second.bytes == bytes)
                return std::make_unique<SharedCellSource>(it->second.source);
        }
    }
    // Read and calculated outside the lock, so that other workbooks are read meanwhile.
    auto workbook = std::make_unique<Workbook>();
    workbook->ReadWorkbookBytes(bytes, path);
    auto source = std::make_shared<const WorkbookCellSource>(std::move(workbook));
    // The hold count is tested again because the lock was released meanwhile. Two threads that
    // both missed the same path each calculate it; the later one replaces the entry and the
    // earlier reader keeps its own source.
    const std::lock_guard lock(m_mutex);
    if (m_holds > 0)
        m_entries[path] = Entry{std::move(bytes), source};
    return std::make_unique<SharedCellSource>(std::move(source));
}

base::WorkbookLoader WorkbookCache::loader()
{
    return [this](const QString& fileName) { return load(fileName); };
}

} // namespace grid
