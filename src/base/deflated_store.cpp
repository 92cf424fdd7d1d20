/*
 * Caches compressed streams in a mutex-guarded list, searched by level and exact bytes, with the
 * latest used in front. deflate() locks separately for the lookup and for the storing, so
 * compression itself runs unlocked and two threads may compress the same bytes at once.
 */
#include "base/deflated_store.h"

#include <algorithm>

namespace base {

DeflatedStore& DeflatedStore::shared()
{
    static DeflatedStore store;
    return store;
}

std::list<DeflatedStore::Kept>::iterator DeflatedStore::locate(const QByteArray& data, int level)
{
    return std::find_if(m_kept.begin(), m_kept.end(),
                        [&](const Kept& k) { return k.level == level && sameBytes(k.data, data); });
}

std::optional<Deflated> DeflatedStore::find(const QByteArray& data, int level)
{
    const std::lock_guard lock(m_mutex);
    const auto it = locate(data, level);
    if (it == m_kept.end())
        return std::nullopt;
    // splice() relinks the node without copying it, and the iterator stays valid for the return
    // below.
    m_kept.splice(m_kept.begin(), m_kept, it);
    return it->deflated;
}

void DeflatedStore::keep(const QByteArray& data, int level, const Deflated& deflated)
{
    // Refusing oversized data here means the eviction loop below never has to drop the entry just
    // added.
    if (!deflated.ok || data.size() > m_limit)
        return;
    const std::lock_guard lock(m_mutex);
    // Another thread may have stored the same bytes since the caller's find(); a duplicate would
    // be counted twice in m_bytes.
    if (locate(data, level) != m_kept.end())
        return;
    m_kept.push_front({data, level, deflated});
    m_bytes += data.size();
    // Only plain bytes count. With a limit of 48, adding 10 to 40 gives 50, so entries leave from
    // the back until the sum is 48 or less.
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
