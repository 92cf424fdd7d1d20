#include "base/deflated_store.h"

namespace base {

DeflatedStore& DeflatedStore::shared()
{
    static DeflatedStore store;
    return store;
}

std::optional<Deflated> DeflatedStore::find(const QByteArray& data, int level)
{
    const std::lock_guard lock(m_mutex);
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->level == level && it->data.size() == data.size() &&
            (it->data.constData() == data.constData() || it->data == data)) {
            m_kept.splice(m_kept.begin(), m_kept, it);
            return it->deflated;
        }
    }
    return std::nullopt;
}

void DeflatedStore::keep(const QByteArray& data, int level, const Deflated& deflated)
{
    if (!deflated.ok || data.size() > m_limit)
        return;
    const std::lock_guard lock(m_mutex);
    for (const Kept& k : m_kept) {
        if (k.level == level && k.data == data)
            return;
    }
    m_kept.push_front({data, level, deflated});
    m_bytes += data.size();
    while (m_bytes > m_limit) {
        m_bytes -= m_kept.back().data.size();
        m_kept.pop_back();
    }
}

void DeflatedStore::clear()
{
    std::list<Kept> dropped; // freed outside the lock
    const std::lock_guard lock(m_mutex);
    dropped.swap(m_kept);
    m_bytes = 0;
}

Deflated DeflatedStore::deflate(const QByteArray& data, int level)
{
    if (std::optional<Deflated> known = find(data, level))
        return *std::move(known);
    Deflated deflated = deflateEntry(data, level);
    keep(data, level, deflated);
    return deflated;
}

qsizetype DeflatedStore::keptBytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_bytes;
}

} // namespace base
