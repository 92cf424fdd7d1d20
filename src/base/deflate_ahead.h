#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/zip_deflate.h"

namespace base {

/// Compresses files for a later ZipWriter on a thread of its own, while the program does
/// other work (a check run before the archive is written). The files are read when the
/// thread comes to them; the writer takes an entry's stream from here only when the bytes
/// it stores are exactly the bytes compressed here at the same level, and compresses any
/// other entry itself, so a file changed in between is never stored stale.
class DeflateAhead
{
public:
    DeflateAhead(QStringList paths, int level);
    /// Stops at the next file and waits for the thread.
    ~DeflateAhead();
    DeflateAhead(const DeflateAhead&) = delete;
    DeflateAhead& operator=(const DeflateAhead&) = delete;

    /// A stream at this level, for a file the program is writing now: its bytes and their
    /// stream are given back to adopt() once the file is whole.
    std::unique_ptr<DeflateStream> stream() const { return std::make_unique<DeflateStream>(m_level); }
    /// Keeps `deflated`, the stream of `data`, for find().
    void adopt(QByteArray data, Deflated deflated);

    /// Waits until every file is compressed, then gives the stream of `data` at `level`;
    /// nullptr when it was not compressed here (or not at that level). For one thread at
    /// a time.
    const Deflated* find(const QByteArray& data, int level) const;

private:
    struct Entry
    {
        QByteArray data;
        Deflated deflated;
    };

    void run() noexcept;
    void waitForThread() const;

    QStringList m_paths;
    int m_level;
    std::vector<Entry> m_entries; // written by the thread until it ends
    std::vector<Entry> m_adopted;
    std::atomic<bool> m_stop = false;
    mutable std::thread m_thread;
};

} // namespace base
