#pragma once

#include <QByteArray>
#include <list>
#include <mutex>
#include <optional>

#include "base/zip_deflate.h"

namespace base {

/// The streams this process compressed lately, kept so that the same bytes at the same
/// level are not compressed again: a second "Crea File" in one session finds the tables
/// it did not change already compressed. A stream is given back only for exactly the
/// same bytes at the same level, so it is the stream compressing them would give. Holds
/// at most `limit` bytes of plain data, the least lately used going first. For any
/// thread.
class DeflatedStore
{
public:
    static constexpr qsizetype STORE_LIMIT = 48 * 1024 * 1024;

    /// The process's store.
    static DeflatedStore& shared();

    explicit DeflatedStore(qsizetype limit = STORE_LIMIT)
        : m_limit(limit)
    {
    }
    DeflatedStore(const DeflatedStore&) = delete;
    DeflatedStore& operator=(const DeflatedStore&) = delete;

    std::optional<Deflated> find(const QByteArray& data, int level);
    /// Keeps `deflated`, the stream of `data` at `level`, when it is whole and fits.
    void keep(const QByteArray& data, int level, const Deflated& deflated);
    /// Drops every stream kept.
    void clear();

    /// find(), or deflateEntry() and keep() when the bytes are not there.
    Deflated deflate(const QByteArray& data, int level);

    qsizetype keptBytes() const;

private:
    struct Kept
    {
        QByteArray data;
        int level;
        Deflated deflated;
    };

    /// The kept stream of those bytes at that level; the caller holds the mutex.
    std::list<Kept>::iterator locate(const QByteArray& data, int level);

    const qsizetype m_limit;
    mutable std::mutex m_mutex;
    std::list<Kept> m_kept; // most lately used first
    qsizetype m_bytes = 0;
};

} // namespace base
