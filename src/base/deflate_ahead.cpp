/*
 * Reads and compresses a list of files on one background thread, keeping each file's bytes beside
 * its stream for find() to compare. No mutex guards m_entries: find() joins the thread before
 * reading them. adopt() fills a separate list, so it does not touch what the thread is writing.
 */
#include "base/deflate_ahead.h"

#include <QFile>

#include "base/deflated_store.h"

namespace base {

DeflateAhead::DeflateAhead(QStringList paths, int level)
    : m_paths(std::move(paths))
    , m_level(level)
{
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread: the writer compresses everything itself, as without this.
    }
}

DeflateAhead::~DeflateAhead()
{
    // The flag is checked only between files, so the wait can last as long as the file in hand
    // takes.
    m_stop = true;
    waitForThread();
}

void DeflateAhead::run() noexcept
{
    for (const QString& path : std::as_const(m_paths)) {
        if (m_stop)
            return;
        try {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QByteArray data = file.readAll();
            // readAll() returns what it got before a read error; such partial bytes are dropped.
            if (file.error() != QFileDevice::NoError)
                continue;
            Deflated deflated = DeflatedStore::shared().deflate(data, m_level);
            if (deflated.ok)
                m_entries.push_back({std::move(data), std::move(deflated)});
        } catch (...) {
            // Out of memory: that file is compressed by the writer.
        }
    }
}

void DeflateAhead::waitForThread() const
{
    // False once joined or when no thread started, so repeated find() calls do not join twice.
    if (m_thread.joinable())
        m_thread.join();
}

void DeflateAhead::adopt(QByteArray data, Deflated deflated)
{
    if (deflated.ok)
        m_adopted.push_back({std::move(data), std::move(deflated)});
}

const Deflated* DeflateAhead::find(const QByteArray& data, int level) const
{
    waitForThread();
    if (level != m_level)
        return nullptr;
    // The pointer returned leads into a vector; a later adopt() may move the entries of m_adopted
    // and invalidate it.
    for (const std::vector<Entry>* entries : {&m_adopted, &m_entries}) {
        for (const Entry& entry : *entries) {
            if (sameBytes(entry.data, data))
                return &entry.deflated;
        }
    }
    return nullptr;
}

} // namespace base
